// Automation: VARIANT values, one-dimensional arrays of variants, IDispatch
// with its DISPPARAMS, and connection points through which an object fires
// events into the sinks its clients advise.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>
#include "plat/com.h"

namespace plat::com {

// ---- VARIANT ------------------------------------------------------------

enum VarType : uint16_t {
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// An automation boolean: VARIANT_TRUE is -1, VARIANT_FALSE 0.
using VARIANT_BOOL = int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Currency: a count of ten-thousandths.
struct Currency {
    int64_t units = 0;
    friend bool operator==(const Currency&, const Currency&) = default;
};
// A date: days since 30 December 1899, the time of day as the fraction.
struct Date {
    double days = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

class IDispatch;
class Variant;

// A one-dimensional array of variants whose first index is lowerBound() and
// last upperBound() (lowerBound() - 1 when empty).
class PLAT_API VariantArray {
public:
    explicit VariantArray(int32_t lowerBound = 0);
    VariantArray(int32_t lowerBound, std::vector<Variant> items);
    int32_t lowerBound() const { return lower_; }
    int32_t upperBound() const;
    size_t size() const;
    // The element at a bounded index: DISP_E_BADINDEX outside the bounds.
    HRESULT get(int32_t index, Variant* out) const;
    HRESULT put(int32_t index, Variant value);
    void append(Variant value);

private:
    int32_t lower_;
    std::vector<Variant> items_;
};

// A value of one of the types above. Copies are deep (strings, arrays) or
// take a reference (interfaces); a by-reference value points into storage
// that its maker keeps alive for the call.
class PLAT_API Variant {
public:
    Variant() = default;
    static Variant int32(int32_t v) { return Variant(v); }
    static Variant boolean(bool v) { return Variant(v ? VARIANT_TRUE : VARIANT_FALSE); }
    static Variant real(double v) { return Variant(v); }
    static Variant currency(Currency v) { return Variant(v); }
    static Variant date(Date v) { return Variant(v); }
    static Variant string(std::u16string v) { return Variant(std::move(v)); }
    static Variant dispatch(Ptr<IDispatch> v) { return Variant(std::move(v)); }
    static Variant unknown(Ptr<IUnknown> v) { return Variant(std::move(v)); }
    static Variant array(VariantArray v) { return Variant(std::move(v)); }
    static Variant boolRef(VARIANT_BOOL* v) { return Variant(v); }
    static Variant variantRef(Variant* v) { return Variant(v); }

    // VT_ARRAY | VT_VARIANT for an array, VT_BYREF | ... for a reference.
    uint16_t type() const;
    bool empty() const { return type() == VT_EMPTY; }

    // The value when the variant holds that type, else null. No coercion
    // and no following of references (see deref()).
    const int32_t* asInt32() const { return std::get_if<int32_t>(&value_); }
    const VARIANT_BOOL* asBool() const { return std::get_if<VARIANT_BOOL>(&value_); }
    const double* asReal() const { return std::get_if<double>(&value_); }
    const Currency* asCurrency() const { return std::get_if<Currency>(&value_); }
    const Date* asDate() const { return std::get_if<Date>(&value_); }
    const std::u16string* asString() const { return std::get_if<std::u16string>(&value_); }
    IDispatch* asDispatch() const;
    IUnknown* asUnknown() const;
    const VariantArray* asArray() const { return std::get_if<VariantArray>(&value_); }
    VARIANT_BOOL* boolRef() const;
    Variant* variantRef() const;
    // The variant a VT_BYREF | VT_VARIANT points to (followed through any
    // chain), else this one.
    const Variant& deref() const;

private:
    using Value = std::variant<std::monostate, int32_t, VARIANT_BOOL, double, Currency, Date, std::u16string,
                               Ptr<IDispatch>, Ptr<IUnknown>, VariantArray, VARIANT_BOOL*, Variant*>;
    template <class T>
    explicit Variant(T v) : value_(std::in_place_type<T>, std::move(v)) {}
    Value value_;
};

inline VariantArray::VariantArray(int32_t lowerBound) : lower_(lowerBound) {}
inline VariantArray::VariantArray(int32_t lowerBound, std::vector<Variant> items)
    : lower_(lowerBound), items_(std::move(items)) {}
inline size_t VariantArray::size() const { return items_.size(); }
inline void VariantArray::append(Variant value) { items_.push_back(std::move(value)); }

// ---- IDispatch ----------------------------------------------------------

using DISPID = int32_t;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

enum DispatchFlags : uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

// The arguments of an Invoke, in reverse order as the caller pushes them:
// args[0] is the last argument. namedArgs names the first args by DISPID
// (DISPID_PROPERTYPUT for the value of a property put).
struct PLAT_API DispParams {
    std::vector<Variant> args;
    std::vector<DISPID> namedArgs;

    // Builds the reversed list from arguments in call order.
    static DispParams inCallOrder(std::vector<Variant> arguments);
    // The i-th argument in call order (0 the first); null past the end.
    Variant* argument(size_t i) { return i < args.size() ? &args[args.size() - 1 - i] : nullptr; }
};

// What a member that fails with DISP_E_EXCEPTION says about the failure.
struct ExcepInfo {
    HRESULT code = S_OK;
    std::u16string source;
    std::u16string description;
};

// Type information is not offered beyond a count (type libraries exist as
// registry keys only): an implementation answers GetTypeInfoCount with 0.
class IDispatch : public IUnknown {
public:
    static constexpr GUID kIid = guid("{00020400-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    // DISPIDs of a member name and its argument names: DISP_E_UNKNOWNNAME
    // when one is not known (its id then DISPID_UNKNOWN).
    virtual HRESULT GetIDsOfNames(const std::u16string* names, uint32_t count, DISPID* ids) = 0;
    // Calls a member. params may be null when the caller passes none;
    // result, excep and argErr may be null when the caller does not want them.
    // A by-reference argument is written through its pointer.
    virtual HRESULT Invoke(DISPID member, uint16_t flags, DispParams* params, Variant* result, ExcepInfo* excep,
                           uint32_t* argErr) = 0;
};

// The dispatch half of a dual interface I whose callers use its table of
// methods only: no type information, no names, no member by DISPID. An
// object derives from Dual<I> in place of I (com::Object finds I through it).
template <class I>
class Dual : public I {
public:
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetIDsOfNames(const std::u16string*, uint32_t count, DISPID* ids) override {
        for (uint32_t i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, uint16_t, DispParams*, Variant*, ExcepInfo*, uint32_t*) override {
        return DISP_E_MEMBERNOTFOUND;
    }
};

// Calls a method by DISPID with arguments in call order.
PLAT_API HRESULT invokeMethod(IDispatch* target, DISPID member, std::vector<Variant> arguments,
                              Variant* result = nullptr);

// ---- connection points ----------------------------------------------------

class IConnectionPointContainer;

class IConnectionPoint : public IUnknown {
public:
    static constexpr GUID kIid = guid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT GetConnectionInterface(GUID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
    // Connects a sink that answers the point's interface; *cookie names the
    // connection (never 0). CONNECT_E_CANNOTCONNECT for another sink.
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    // CONNECT_E_NOCONNECTION for a cookie that names no connection.
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
};

class IConnectionPointContainer : public IUnknown {
public:
    static constexpr GUID kIid = guid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    // The point of an event interface, else CONNECT_E_NOCONNECTION.
    virtual HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** out) = 0;
};

// One connection point, owned by its container object: it counts on the
// container (AddRef and Release go there), so a client's reference to the
// point keeps the container alive. Safe to use from several threads; sinks
// are called without the point's lock held, so a sink may unadvise.
class PLAT_API ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer& container, const GUID& eventIid);
    ~ConnectionPoint() override;
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetConnectionInterface(GUID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    const GUID& eventIid() const { return eventIid_; }
    // The sinks connected now, in the order they were advised.
    std::vector<Ptr<IUnknown>> sinks() const;
    // Invokes member on every sink that answers IDispatch, with the same
    // parameters (a by-reference argument carries what the last sink wrote).
    void fire(DISPID member, DispParams& params);

private:
    struct Connection {
        uint32_t cookie;
        Ptr<IUnknown> sink;
    };
    IConnectionPointContainer& container_;
    GUID eventIid_;
    mutable std::mutex lock_;
    std::vector<Connection> connections_;
    uint32_t nextCookie_ = 1;
};

}  // namespace plat::com
