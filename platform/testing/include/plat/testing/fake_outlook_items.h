// Outlook items for FakeOutlook's explorers: mail items with a subject and
// bodies, items of other kinds (which answer their Class only), and the
// selection of an explorer that holds them.
#pragma once
#include <string>
#include <vector>
#include "plat/outlook.h"

namespace plat::testing {

// An item of any kind; only a mail item (Class kOlMail) answers
// IOutlookMailItem. Its Class is also read through dispatch (kDispidClass).
class FakeItem final : public com::Object<com::Dual<office::IOutlookMailItem>> {
public:
    // A mail; an empty htmlBody makes a plain-text mail.
    static com::Ptr<FakeItem> mail(std::u16string subject, std::u16string body, std::u16string htmlBody = u"");
    // An item of another kind (26 an appointment, 40 a contact, ...).
    static com::Ptr<FakeItem> ofClass(int32_t itemClass);

    com::HRESULT QueryInterface(const com::GUID& iid, void** out) override;
    com::HRESULT Invoke(com::DISPID member, uint16_t flags, com::DispParams* params, com::Variant* result,
                        com::ExcepInfo* excep, uint32_t* argErr) override;

    com::HRESULT get_Class(int32_t* itemClass) override;
    com::HRESULT get_Subject(std::u16string* subject) override;
    com::HRESULT get_Body(std::u16string* body) override;
    com::HRESULT get_HTMLBody(std::u16string* body) override;

private:
    int32_t class_ = office::kOlMail;
    std::u16string subject_, body_, htmlBody_;
};

class FakeItems final : public com::Object<com::Dual<office::IOutlookSelection>> {
public:
    const std::vector<com::Ptr<FakeItem>>& items() const { return items_; }
    void add(com::Ptr<FakeItem> item) { items_.push_back(std::move(item)); }
    void clear() { items_.clear(); }

    com::HRESULT get_Count(int32_t* count) override;
    com::HRESULT Item(const com::Variant& index, com::IDispatch** item) override;

private:
    std::vector<com::Ptr<FakeItem>> items_;
};

}  // namespace plat::testing
