// Which phrases of the engine's reading of a recording's text are the
// phonemes aligned in the recording, name by name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace durationdata {

// For each phrase (its phoneme names in order), the index of the aligned
// phoneme it starts at, or none when it is left out. Phrases match in order
// from the first on and from the last back; once a phrase does not match at
// its place, it and those between it and the ones matched from the end are
// left out.
std::vector<std::optional<size_t>> matchPhrases(const std::vector<std::vector<std::string>>& phrases,
                                                const std::vector<std::string>& aligned);

}  // namespace durationdata
