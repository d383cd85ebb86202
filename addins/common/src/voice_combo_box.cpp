/*
 * Reads the reader's voice list and fills a command bar's combo box with it. voiceNames checks the
 * variant and copies its texts, and fillVoiceBox then replaces the box's entries and picks one. A
 * malformed list throws, whereas a failing box call ends the filling and returns its HRESULT.
 */
#include "addin/voice_combo_box.h"
#include "addin/exception.h"
#include "addin/ole.h"

namespace addin {

using plat::com::FAILED;
using plat::com::HRESULT;
using plat::com::S_OK;

std::vector<std::u16string> voiceNames(const plat::com::Variant& list) {
    const plat::com::VariantArray* names = list.deref().asArray();
    if (!names) throw EConvertError("the reader's voice list is no list");
    std::vector<std::u16string> voices;
    // The list states its own bounds, so it need not start at 0; an upper bound below the lower
    // one gives no voices.
    for (int32_t i = names->lowerBound(); i <= names->upperBound(); ++i) {
        plat::com::Variant name;
        OleCheck(names->get(i, &name));
        const std::u16string* text = name.deref().asString();
        if (!text) throw EConvertError("entry " + std::to_string(i) + " of the reader's voice list is no text");
        voices.push_back(*text);
    }
    return voices;
}

HRESULT fillVoiceBox(plat::office::ICommandBarComboBox& box, const std::vector<std::u16string>& voices,
                     const std::u16string& defaultVoice, VoiceBoxFill& fill) {
    fill = {};
    // The text must be read before Clear empties the box, or the user's choice would be lost.
    if (HRESULT hr = box.get_Text(&fill.previous); FAILED(hr)) return hr;
    if (HRESULT hr = box.Clear(); FAILED(hr)) return hr;
    int32_t previousIndex = 0, defaultIndex = 0;
    for (int32_t i = 1; i <= static_cast<int32_t>(voices.size()); ++i) {
        if (HRESULT hr = box.AddItem(voices[i - 1], i); FAILED(hr)) return hr;
        std::u16string entry;
        // The entry is read back so that the comparison uses the text as the box holds it.
        if (HRESULT hr = box.get_List(i, &entry); FAILED(hr)) return hr;
        if (entry == fill.previous) previousIndex = i;
        if (entry == defaultVoice) defaultIndex = i;
    }
    // An empty box has no entry 1 to fall back on: nothing is selected.
    if (voices.empty()) return S_OK;
    // Entries count from 1, so 0 means not found. With voices A, B and C, previous text "X" and
    // default "B", entry 2 is chosen.
    int32_t chosen = previousIndex ? previousIndex : defaultIndex ? defaultIndex : 1;
    if (HRESULT hr = box.put_ListIndex(chosen); FAILED(hr)) return hr;
    std::u16string entry;
    if (HRESULT hr = box.get_List(chosen, &entry); FAILED(hr)) return hr;
    fill.selected = std::move(entry);
    return S_OK;
}

}  // namespace addin
