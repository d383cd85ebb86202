/*
 * Places phrases greedily from both ends: a forward pass lays them end to end from the first
 * aligned phoneme, then a backward pass lays the rest against the end. Phrases that neither pass
 * reaches keep no start.
 */
#include "phrase_match.h"
#include <algorithm>

namespace durationdata {

namespace {

bool matchesAt(const std::vector<std::string>& phrase, const std::vector<std::string>& aligned, size_t at) {
    return at + phrase.size() <= aligned.size() && std::equal(phrase.begin(), phrase.end(), aligned.begin() + long(at));
}

}  // namespace

std::vector<std::optional<size_t>> matchPhrases(const std::vector<std::vector<std::string>>& phrases,
                                                const std::vector<std::string>& aligned) {
    std::vector<std::optional<size_t>> starts(phrases.size());
    size_t first = 0, at = 0;
    for (; first < phrases.size() && matchesAt(phrases[first], aligned, at); ++first) {
        starts[first] = at;
        at += phrases[first].size();
    }
    size_t end = aligned.size();
    for (size_t p = phrases.size(); p > first; --p) {
        const std::vector<std::string>& phrase = phrases[p - 1];
        // The passes cannot overlap, and the size test comes first so that the unsigned end -
        // phrase.size() cannot wrap.
        if (phrase.size() > end - at || !matchesAt(phrase, aligned, end - phrase.size())) break;
        end -= phrase.size();
        starts[p - 1] = end;
    }
    return starts;
}

}  // namespace durationdata
