// Outlook items in memory.
#include "plat/testing/fake_outlook_items.h"

namespace plat::testing {

using namespace com;
using namespace office;

namespace {

// Common ending of the plain getters below: a null out pointer is refused with E_POINTER,
// otherwise the caller receives a copy of the field.
template <class T>
HRESULT answer(const T& value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

}  // namespace

Ptr<FakeItem> FakeItem::mail(std::u16string subject, std::u16string body, std::u16string htmlBody) {
    Ptr<FakeItem> item = make<FakeItem>();
    item->subject_ = std::move(subject);
    item->body_ = std::move(body);
    item->htmlBody_ = std::move(htmlBody);
    return item;
}

Ptr<FakeItem> FakeItem::ofClass(int32_t itemClass) {
    Ptr<FakeItem> item = make<FakeItem>();
    item->class_ = itemClass;
    return item;
}

// The C++ type is the same for each item, so class_ decides here whether the mail interface is
// granted. An item of another class denies it and clears the out pointer, as a failed query must;
// other interfaces take the usual path.
HRESULT FakeItem::QueryInterface(const GUID& iid, void** out) {
    if (iid == IOutlookMailItem::kIid && class_ != kOlMail) {
        if (out) *out = nullptr;
        return out ? E_NOINTERFACE : E_POINTER;
    }
    return Object::QueryInterface(iid, out);
}

// Late-bound access offers just one member, the class number, and only for reading. The flag is
// tested as a bit, so a caller that combines property get with method call is answered too.
HRESULT FakeItem::Invoke(DISPID member, uint16_t flags, DispParams*, Variant* result, ExcepInfo*, uint32_t*) {
    if (member != kDispidClass || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (result) *result = Variant::int32(class_);
    return S_OK;
}

HRESULT FakeItem::get_Class(int32_t* itemClass) { return answer(class_, itemClass); }
HRESULT FakeItem::get_Subject(std::u16string* subject) { return answer(subject_, subject); }
HRESULT FakeItem::get_Body(std::u16string* body) { return answer(body_, body); }
HRESULT FakeItem::get_HTMLBody(std::u16string* body) { return answer(htmlBody_, body); }

HRESULT FakeItems::get_Count(int32_t* count) { return answer(static_cast<int32_t>(items_.size()), count); }

// Positions count from 1, as in Outlook's collections: with two items, 1 and 2 are found while 0
// and 3 give E_INVALIDARG. An index that yields no 32-bit integer is refused the same way.
HRESULT FakeItems::Item(const Variant& index, IDispatch** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    const int32_t* number = index.deref().asInt32();
    if (!number || *number < 1 || *number > static_cast<int32_t>(items_.size())) return E_INVALIDARG;
    const Ptr<FakeItem>& found = items_[static_cast<size_t>(*number - 1)];
    return found->QueryInterface(IDispatch::kIid, reinterpret_cast<void**>(item));
}

}  // namespace plat::testing
