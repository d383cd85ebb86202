/*
 * Keeps a drop-down list in memory with entries numbered from 1, where list index 0 means nothing
 * is selected. Choosing an entry copies its text, which stays after the selection is reset or the
 * list cleared.
 */
#include "plat/testing/fake_combo_box.h"

namespace plat::testing {

using com::E_INVALIDARG;
using com::E_POINTER;
using com::HRESULT;
using com::S_OK;

HRESULT FakeComboBox::Clear() {
    entries_.clear();
    listIndex_ = 0;
    return S_OK;
}

HRESULT FakeComboBox::AddItem(const std::u16string& text, int32_t index) {
    if (index < 1 || index > static_cast<int32_t>(entries_.size()) + 1) return E_INVALIDARG;
    entries_.insert(entries_.begin() + (index - 1), text);
    // An entry put at or before the selected one pushes it down, so the index follows: with 2
    // selected, inserting at 2 makes it 3.
    if (listIndex_ >= index) ++listIndex_;
    return S_OK;
}

HRESULT FakeComboBox::get_ListIndex(int32_t* index) {
    if (!index) return E_POINTER;
    *index = listIndex_;
    return S_OK;
}

HRESULT FakeComboBox::put_ListIndex(int32_t index) {
    if (index != 0 && !isEntry(index)) return E_INVALIDARG;
    listIndex_ = index;
    if (index != 0) text_ = entries_[index - 1];
    return S_OK;
}

HRESULT FakeComboBox::get_Text(std::u16string* text) {
    if (!text) return E_POINTER;
    *text = text_;
    return S_OK;
}

HRESULT FakeComboBox::get_List(int32_t index, std::u16string* text) {
    if (!text) return E_POINTER;
    if (!isEntry(index)) return E_INVALIDARG;
    *text = entries_[index - 1];
    return S_OK;
}

HRESULT FakeComboBox::get_ListCount(int32_t* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int32_t>(entries_.size());
    return S_OK;
}

}  // namespace plat::testing
