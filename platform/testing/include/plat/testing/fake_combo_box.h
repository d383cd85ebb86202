// A command-bar combo box that keeps its entries in memory and checks every
// index it is given the way Office does, so that a selection outside the
// list fails instead of passing unnoticed.
#pragma once
#include <string>
#include <vector>
#include "plat/office.h"

namespace plat::testing {

class FakeComboBox final : public com::Object<office::ICommandBarComboBox> {
public:
    // The text the box shows before anything is selected (what the user last
    // saw in it).
    void setText(std::u16string text) { text_ = std::move(text); }
    const std::vector<std::u16string>& entries() const { return entries_; }
    int32_t listIndex() const { return listIndex_; }
    const std::u16string& text() const { return text_; }

    com::HRESULT Clear() override;
    com::HRESULT AddItem(const std::u16string& text, int32_t index) override;
    com::HRESULT get_ListIndex(int32_t* index) override;
    com::HRESULT put_ListIndex(int32_t index) override;
    com::HRESULT get_Text(std::u16string* text) override;
    com::HRESULT get_List(int32_t index, std::u16string* text) override;
    com::HRESULT get_ListCount(int32_t* count) override;

private:
    bool isEntry(int32_t index) const { return index >= 1 && index <= static_cast<int32_t>(entries_.size()); }

    std::vector<std::u16string> entries_;
    int32_t listIndex_ = 0;
    std::u16string text_;
};

}  // namespace plat::testing
