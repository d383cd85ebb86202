// VARIANT values, arrays of variants, calls through IDispatch and connection
// points.
#include <algorithm>
#include "plat/dispatch.h"

namespace plat::com {

// ---- arrays -----------------------------------------------------------------

int32_t VariantArray::upperBound() const { return lower_ + static_cast<int32_t>(items_.size()) - 1; }

// index counts from lower_, not from zero: with lower_ 1 and three items upperBound() is 1 + 3 - 1
// = 3, and index 3 reads items_[2]. An empty array has its upper bound one below its lower one, so
// no index passes. On failure out keeps what it held.
HRESULT VariantArray::get(int32_t index, Variant* out) const {
    if (!out) return E_POINTER;
    if (index < lower_ || index > upperBound()) return DISP_E_BADINDEX;
    *out = items_[static_cast<size_t>(index - lower_)];
    return S_OK;
}

HRESULT VariantArray::put(int32_t index, Variant value) {
    // put replaces an existing item and never grows the array; an index one past the end is
    // refused like any other outside the bounds.
    if (index < lower_ || index > upperBound()) return DISP_E_BADINDEX;
    items_[static_cast<size_t>(index - lower_)] = std::move(value);
    return S_OK;
}

// ---- variants ---------------------------------------------------------------

uint16_t Variant::type() const {
    // In the order of the alternatives of Value.
    static constexpr uint16_t kTypes[] = {
        VT_EMPTY,
        VT_I4,
        VT_BOOL,
        VT_R8,
        VT_CY,
        VT_DATE,
        VT_BSTR,
        VT_DISPATCH,
        VT_UNKNOWN,
        VT_ARRAY | VT_VARIANT,
        VT_BYREF | VT_BOOL,
        VT_BYREF | VT_VARIANT,
    };
    // Stops the build when Value gains or loses an alternative without a matching entry above. It
    // cannot notice two alternatives that changed places, so the order must be kept by hand.
    static_assert(std::size(kTypes) == std::variant_size_v<Value>);
    return kTypes[value_.index()];
}

// Null means either that the variant holds another type or that it holds a dispatch pointer that
// is itself null; type() tells the two apart.
IDispatch* Variant::asDispatch() const {
    const Ptr<IDispatch>* p = std::get_if<Ptr<IDispatch>>(&value_);
    return p ? p->get() : nullptr;
}

IUnknown* Variant::asUnknown() const {
    const Ptr<IUnknown>* p = std::get_if<Ptr<IUnknown>>(&value_);
    return p ? p->get() : nullptr;
}

VARIANT_BOOL* Variant::boolRef() const {
    VARIANT_BOOL* const* p = std::get_if<VARIANT_BOOL*>(&value_);
    return p ? *p : nullptr;
}

Variant* Variant::variantRef() const {
    Variant* const* p = std::get_if<Variant*>(&value_);
    return p ? *p : nullptr;
}

// Follows references from variant to variant until one holds something else or a null reference,
// and answers that one. The result is the variant itself, not a copy, so it lives no longer than
// the storage it was found in.
const Variant& Variant::deref() const {
    const Variant* v = this;
    while (Variant* next = v->variantRef()) v = next;
    return *v;
}

// ---- calls ------------------------------------------------------------------

DispParams DispParams::inCallOrder(std::vector<Variant> arguments) {
    // IDispatch takes its arguments last first: a call f(a, b, c) is stored as c, b, a.
    std::reverse(arguments.begin(), arguments.end());
    return DispParams{std::move(arguments), {}};
}

HRESULT invokeMethod(IDispatch* target, DISPID member, std::vector<Variant> arguments, Variant* result) {
    if (!target) return E_POINTER;
    DispParams params = DispParams::inCallOrder(std::move(arguments));
    // The two nulls decline the exception details and the index of a bad argument, so a failure
    // reaches the caller as the HRESULT alone.
    return target->Invoke(member, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

// ---- connection points ------------------------------------------------------

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, const GUID& eventIid)
    : container_(container), eventIid_(eventIid) {}

ConnectionPoint::~ConnectionPoint() = default;

HRESULT ConnectionPoint::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IUnknown::kIid && iid != IConnectionPoint::kIid) return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

// The point has no count of its own: a reference to it is a reference to its container, which
// keeps container_ valid for whoever holds the point.
uint32_t ConnectionPoint::AddRef() { return container_.AddRef(); }
uint32_t ConnectionPoint::Release() { return container_.Release(); }

HRESULT ConnectionPoint::GetConnectionInterface(GUID* iid) {
    if (!iid) return E_POINTER;
    *iid = eventIid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    // This reference belongs to the caller, who must release it.
    container_.AddRef();
    *out = &container_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
    // Cleared before the checks, so that a failed Advise leaves a cookie of 0.
    if (cookie) *cookie = 0;
    if (!sink || !cookie) return E_POINTER;
    Ptr<IUnknown> answering;
    // The sink's answer for the event interface is what gets stored, not the pointer passed in.
    // The question is asked before the lock is taken, so a sink that calls back into this point
    // here does not deadlock.
    if (FAILED(sink->QueryInterface(eventIid_, answering.putVoid()))) return CONNECT_E_CANNOTCONNECT;
    std::lock_guard guard(lock_);
    *cookie = nextCookie_++;
    connections_.push_back({*cookie, std::move(answering)});
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie) {
    Ptr<IUnknown> released;  // released after the lock is left: the sink may call back
    std::lock_guard guard(lock_);
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [cookie](const Connection& c) { return c.cookie == cookie; });
    if (it == connections_.end()) return CONNECT_E_NOCONNECTION;
    // Moved out first, so that erase destroys an empty pointer. released is declared before guard
    // and therefore destroyed after it.
    released = std::move(it->sink);
    connections_.erase(it);
    return S_OK;
}

// The copies hold references of their own, so a sink that is unadvised meanwhile stays alive until
// the caller drops the list.
std::vector<Ptr<IUnknown>> ConnectionPoint::sinks() const {
    std::lock_guard guard(lock_);
    std::vector<Ptr<IUnknown>> out;
    for (const Connection& c : connections_) out.push_back(c.sink);
    return out;
}

// Works on the list from sinks() with no lock held, so a handler may call Advise or Unadvise. A
// sink added during the event misses it; one removed during it may still be called. The same
// params go to each sink in turn, so what one writes through a by-reference argument is seen by
// the next.
void ConnectionPoint::fire(DISPID member, DispParams& params) {
    for (const Ptr<IUnknown>& sink : sinks()) {
        Ptr<IDispatch> target;
        // A sink without IDispatch is skipped, and a failing one does not keep the event from the
        // rest.
        if (SUCCEEDED(sink.as(&target))) target->Invoke(member, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
}

}  // namespace plat::com
