// The Office interfaces the add-ins call. So far the command-bar combo box,
// the drop-down in which the Outlook add-in lists the reader's voices.
//
// Entries are numbered from 1, as Office numbers them; a list index of 0
// means that no entry is selected.
#pragma once
#include <cstdint>
#include <string>
#include "plat/com.h"
#include "plat/outlook.h"  // Outlook, the command bars and the add-in host

namespace plat::office {

class ICommandBarComboBox : public com::IUnknown {
public:
    static constexpr com::GUID kIid = com::guid("{000C030C-0000-0000-C000-000000000046}");
    using Base = com::IUnknown;

    // Removes every entry; the box's text stays as it was.
    virtual com::HRESULT Clear() = 0;
    // Inserts text as entry index (1 to the count + 1, else E_INVALIDARG).
    virtual com::HRESULT AddItem(const std::u16string& text, int32_t index) = 0;
    virtual com::HRESULT get_ListIndex(int32_t* index) = 0;
    // Selects entry index (1 to the count) and shows its text; 0 selects
    // nothing. Any other index fails with E_INVALIDARG.
    virtual com::HRESULT put_ListIndex(int32_t index) = 0;
    // The text the box shows.
    virtual com::HRESULT get_Text(std::u16string* text) = 0;
    // The text of entry index (1 to the count, else E_INVALIDARG).
    virtual com::HRESULT get_List(int32_t index, std::u16string* text) = 0;
    virtual com::HRESULT get_ListCount(int32_t* count) = 0;
};

}  // namespace plat::office
