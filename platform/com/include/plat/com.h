// The COM core: class identifiers, result codes, counted objects with several
// interfaces, class factories, the process's class table, the running-object
// table, error info and the registration of classes and type libraries.
//
// Everything lives in the process: there is no marshalling, no apartment and
// no proxy, so an object is called directly on whatever thread calls it and a
// "local server" is simply a factory registered in the process. A threading
// model is only a string in the registry. Type libraries exist as registry
// keys only. The tables live in libSonPlatform.so, so a module loaded at run
// time sees the same classes and active objects as the program that loaded it.
//
// No exception crosses a call of an interface: every method answers a result.
#pragma once
#include <atomic>
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include "plat/export.h"

namespace plat::com {

// ---- result codes -------------------------------------------------------

using HRESULT = int32_t;

// Every result code of the COM core, once: name, value, message text.
#define PLAT_COM_RESULTS(X)                                                                     \
    X(S_OK, 0x00000000u, "The operation completed successfully.")                               \
    X(S_FALSE, 0x00000001u, "The operation completed with a negative answer.")                  \
    X(E_NOTIMPL, 0x80004001u, "Not implemented.")                                               \
    X(E_NOINTERFACE, 0x80004002u, "No such interface supported.")                               \
    X(E_POINTER, 0x80004003u, "Invalid pointer.")                                               \
    X(E_FAIL, 0x80004005u, "Unspecified error.")                                                \
    X(E_UNEXPECTED, 0x8000FFFFu, "Catastrophic failure.")                                       \
    X(E_OUTOFMEMORY, 0x8007000Eu, "Not enough memory.")                                         \
    X(E_INVALIDARG, 0x80070057u, "The parameter is incorrect.")                                 \
    X(DISP_E_MEMBERNOTFOUND, 0x80020003u, "Member not found.")                                  \
    X(DISP_E_PARAMNOTFOUND, 0x80020004u, "Parameter not found.")                                \
    X(DISP_E_TYPEMISMATCH, 0x80020005u, "Type mismatch.")                                       \
    X(DISP_E_UNKNOWNNAME, 0x80020006u, "Unknown name.")                                         \
    X(DISP_E_EXCEPTION, 0x80020009u, "Exception occurred.")                                     \
    X(DISP_E_BADINDEX, 0x8002000Bu, "Invalid index.")                                           \
    X(DISP_E_BADPARAMCOUNT, 0x8002000Eu, "Invalid number of parameters.")                       \
    X(CLASS_E_NOAGGREGATION, 0x80040110u, "Class does not support aggregation.")                \
    X(CLASS_E_CLASSNOTAVAILABLE, 0x80040111u, "ClassFactory cannot supply requested class.")    \
    X(REGDB_E_WRITEREGDB, 0x80040151u, "Could not write key to registry.")                      \
    X(CONNECT_E_NOCONNECTION, 0x80040200u, "The connection does not exist.")                    \
    X(CONNECT_E_CANNOTCONNECT, 0x80040202u, "The sink does not support the event interface.")   \
    X(MK_E_UNAVAILABLE, 0x800401E3u, "Operation unavailable.")                                  \
    X(CO_E_ERRORINDLL, 0x800401F9u, "Error in the DLL.")                                        \
    X(RPC_E_DISCONNECTED, 0x80010108u, "The object invoked has disconnected from its clients.") \
    X(RPC_S_SERVER_UNAVAILABLE, 0x800706BAu, "The RPC server is unavailable.")

#define PLAT_COM_RESULT_CONSTANT(name, value, text) inline constexpr HRESULT name = static_cast<HRESULT>(value);
PLAT_COM_RESULTS(PLAT_COM_RESULT_CONSTANT)
#undef PLAT_COM_RESULT_CONSTANT

constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

// The message text of a code: the table's text, else "Unknown error 0x%08X".
PLAT_API std::string resultMessage(HRESULT hr);

// ---- class and interface identifiers ------------------------------------

struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};

inline constexpr GUID GUID_NULL{};

namespace detail {
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace detail

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits in either case);
// the braces may be left out, but not only one of them.
constexpr std::optional<GUID> parseGuid(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return std::nullopt;
    uint8_t bytes[16] = {};
    size_t n = 0;
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i++] != '-') return std::nullopt;
            continue;
        }
        int hi = detail::hexDigit(text[i]), lo = detail::hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    GUID g;
    g.data1 = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    g.data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    g.data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
    return g;
}

// A GUID written in the source; a malformed text does not compile.
consteval GUID guid(std::string_view text) {
    std::optional<GUID> g = parseGuid(text);
    if (!g) throw "malformed GUID";
    return *g;
}

// "{E2BC1114-2734-427B-AD8D-CD4E3CF83276}": upper-case digits in braces.
PLAT_API std::string toString(const GUID& g);

// ---- IUnknown and the counted pointer ------------------------------------

// Every interface derives from IUnknown (directly or through another
// interface), names its identifier as `kIid` and the interface it extends as
// `Base`, so that Object can answer QueryInterface for the whole chain.
class IUnknown {
public:
    static constexpr GUID kIid = guid("{00000000-0000-0000-C000-000000000046}");
    using Base = void;
    // Answers the interface iid with one more reference in *out, else
    // E_NOINTERFACE with *out null; E_POINTER when out is null.
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    // Deletes the object when the count reaches 0; answers the count left.
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Holds one reference to an interface and releases it when it goes.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit Ptr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    ~Ptr() { reset(); }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static Ptr adopt(T* p) {
        Ptr r;
        r.p_ = p;
        return r;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // Gives up the reference without releasing it.
    T* detach() { return std::exchange(p_, nullptr); }
    // For an out parameter: releases what is held and hands the slot.
    T** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    // Queries the held object for another interface.
    template <class U>
    HRESULT as(Ptr<U>* out) const {
        if (!out) return E_POINTER;
        if (!p_) {
            out->reset();
            return E_POINTER;
        }
        return p_->QueryInterface(U::kIid, out->putVoid());
    }

private:
    T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const Ptr<T>& a, const Ptr<U>& b) {
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}

// ---- objects and modules ---------------------------------------------------

// The count of a module's live objects and locks, which DllCanUnloadNow
// answers from. A module keeps one as a static and hands it to its objects
// and factories.
class ModuleCount {
public:
    void lock() { count_.fetch_add(1); }
    void unlock() { count_.fetch_sub(1); }
    long count() const { return count_.load(); }
    // S_OK when nothing holds the module, else S_FALSE.
    HRESULT canUnloadNow() const { return count_.load() == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> count_{0};
};

namespace detail {
// Finds iid in the chain of I and the interfaces it extends, and hands self
// cast to the interface that matched.
template <class I>
bool castTo(I* self, const GUID& iid, void** out) {
    if (iid == I::kIid) {
        *out = self;
        return true;
    }
    if constexpr (!std::is_void_v<typename I::Base>) return castTo<typename I::Base>(self, iid, out);
    return false;
}
}  // namespace detail

// The base of an object with one or more interfaces: the count of
// references, QueryInterface over each interface and the interfaces it
// extends (the first one answers IUnknown), and the module's count for as
// long as the object lives. An object is made with make() and deleted by its
// last Release.
template <class First, class... Rest>
class Object : public First, public Rest... {
public:
    explicit Object(ModuleCount* module = nullptr) : module_(module) {
        if (module_) module_->lock();
    }
    ~Object() override {
        if (module_) module_->unlock();
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IUnknown::kIid) *out = static_cast<IUnknown*>(static_cast<First*>(this));
        else findInterface<First, Rest...>(iid, out);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.fetch_add(1) + 1; }
    uint32_t Release() override {
        uint32_t left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }
    // The object as IUnknown (borrowed).
    IUnknown* unknown() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

private:
    template <class I, class... More>
    void findInterface(const GUID& iid, void** out) {
        if (detail::castTo<I>(static_cast<I*>(this), iid, out)) return;
        if constexpr (sizeof...(More) > 0) findInterface<More...>(iid, out);
    }

    std::atomic<uint32_t> refs_{0};
    ModuleCount* module_;
};

// Makes an object and hands the first reference.
template <class T, class... Args>
Ptr<T> make(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

// ---- class factories -------------------------------------------------------

class IClassFactory : public IUnknown {
public:
    static constexpr GUID kIid = guid("{00000001-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    // A new object answering iid in *out; outer must be null (no aggregation).
    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;
    // Locks or unlocks the module that serves the class.
    virtual HRESULT LockServer(bool lock) = 0;
};

// Asks a new object of the given class for iid: the common step of every
// factory.
template <class T>
HRESULT createObject(const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    Ptr<T> object = make<T>();
    return object->QueryInterface(iid, out);
}

// The factory of a class T that is made with T(): its objects count for
// their module themselves; the factory counts on the module given here for
// as long as it lives (so that a held factory keeps its module loaded), and
// so do the locks of LockServer.
template <class T>
class ClassFactory final : public Object<IClassFactory> {
public:
    explicit ClassFactory(ModuleCount* module = nullptr) : Object(module), module_(module) {}
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
        if (out) *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return createObject<T>(iid, out);
    }
    HRESULT LockServer(bool lock) override {
        if (module_) lock ? module_->lock() : module_->unlock();
        return S_OK;
    }

private:
    ModuleCount* module_;
};

// The exports of a module that serves classes, looked up by these names.
extern "C" {
using DllGetClassObjectFn = HRESULT (*)(const GUID& clsid, const GUID& iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
}
inline constexpr const char* kDllGetClassObject = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNow = "DllCanUnloadNow";

// ---- the class table -------------------------------------------------------

// Registers a class object (a factory) for clsid in this process; it is
// asked before the registry. The table holds a reference until revoked.
// *cookie names the entry for revokeClassObject.
PLAT_API HRESULT registerClassObject(const GUID& clsid, IUnknown* factory, uint32_t* cookie);
// E_INVALIDARG for a cookie that names no entry.
PLAT_API HRESULT revokeClassObject(uint32_t cookie);

// The class object of clsid answering iid: a factory registered in the
// process, else the module that HKEY_CLASSES_ROOT "CLSID\{id}\InprocServer32"
// names, loaded once and asked through its DllGetClassObject. An unknown
// class gives CLASS_E_CLASSNOTAVAILABLE; a module that cannot be loaded or
// has no DllGetClassObject gives CO_E_ERRORINDLL. Failures leave a message
// in the thread's error info.
PLAT_API HRESULT getClassObject(const GUID& clsid, const GUID& iid, void** out);
// A new object of clsid answering iid, through its class object.
PLAT_API HRESULT createInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out);
template <class T>
HRESULT createInstance(const GUID& clsid, Ptr<T>* out) {
    if (!out) return E_POINTER;
    return createInstance(clsid, nullptr, T::kIid, out->putVoid());
}
// Unloads every module loaded by getClassObject whose DllCanUnloadNow has
// answered S_OK, with no call of its DllGetClassObject running, since an
// earlier call of this function at least delay ago. The delay covers the
// last few instructions of a module's code that run after its last object
// unlocked it; 0 unloads every idle module at once, which is safe only
// while no other thread may be releasing an object of it.
inline constexpr std::chrono::milliseconds kModuleUnloadDelay{10000};
PLAT_API void freeUnusedLibraries(std::chrono::milliseconds delay = kModuleUnloadDelay);

// ---- the running-object table ----------------------------------------------

// Registers obj as the active object of clsid (the table holds a
// reference); a later registration of the same class hides the earlier one
// until it is revoked.
PLAT_API HRESULT registerActiveObject(const GUID& clsid, IUnknown* obj, uint32_t* cookie);
// E_INVALIDARG for a cookie that names no entry.
PLAT_API HRESULT revokeActiveObject(uint32_t cookie);
// The active object of clsid, or MK_E_UNAVAILABLE with *out null.
PLAT_API HRESULT getActiveObject(const GUID& clsid, IUnknown** out);

// ---- error info ------------------------------------------------------------

// Leaves a description of the failure the current call is about to answer,
// for the caller on this thread to take.
PLAT_API void setErrorInfo(std::u16string description);
// The description left on this thread since the last take (and clears it);
// when none was left, the message text of hr.
PLAT_API std::u16string takeErrorMessage(HRESULT hr);

// ---- registration ----------------------------------------------------------

// The keys of one class under HKEY_CLASSES_ROOT: "CLSID\{id}" with the name,
// ProgID, VersionIndependentProgID, the server key with ThreadingModel and
// TypeLib; the ProgID with the name and CLSID; the version-independent
// ProgID with the name, CLSID and CurVer. Empty texts and GUID_NULL leave
// their key out.
struct ClassRegistration {
    enum class Server { InProcess, LocalServer };
    GUID clsid;
    std::string name;  // e.g. "TTSEngine Class"
    std::string progId;
    std::string versionIndependentProgId;
    Server server = Server::InProcess;
    std::string serverPath;      // the module's path, or the server's command line
    std::string threadingModel;  // "Both", "Apartment", ... (in-process only)
    GUID typeLib = GUID_NULL;
};

// A type library as keys only: "TypeLib\{id}\<version>" with its name.
struct TypeLibRegistration {
    GUID libId;
    std::string version;  // e.g. "1.0"
    std::string name;
};

// Writing answers E_INVALIDARG for an empty server path or a ProgID with a
// '\', REGDB_E_WRITEREGDB when a key or value cannot be written.
// Removing deletes the keys written (subkeys first) and the keys above them
// that are left empty; keys already gone are no failure.
PLAT_API HRESULT registerClass(const ClassRegistration& reg);
PLAT_API HRESULT unregisterClass(const ClassRegistration& reg);
PLAT_API HRESULT registerTypeLib(const TypeLibRegistration& reg);
PLAT_API HRESULT unregisterTypeLib(const TypeLibRegistration& reg);

}  // namespace plat::com
