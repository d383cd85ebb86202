// Filling a command-bar drop-down with the reader's voices.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "plat/dispatch.h"
#include "plat/office.h"

namespace addin {

// The names of the reader's voice list, a one-dimensional array of texts;
// EConvertError for anything else.
std::vector<std::u16string> voiceNames(const plat::com::Variant& list);

// Replaces the entries of box by voices, in order, and selects the entry that
// equals the box's text from before (the voice the user had), else the one
// that equals defaultVoice, else the first (comparisons are case-sensitive; a
// later equal entry wins). An empty voice list selects nothing and leaves the
// box's text as it was.
struct VoiceBoxFill {
    std::u16string previous;                 // the box's text before it was cleared
    std::optional<std::u16string> selected;  // the selected entry; none for an empty list
};
// A failing call of the box is answered by its result, the box half filled.
plat::com::HRESULT fillVoiceBox(plat::office::ICommandBarComboBox& box, const std::vector<std::u16string>& voices,
                                const std::u16string& defaultVoice, VoiceBoxFill& fill);

}  // namespace addin
