// Objects handed over through a window's answer: each answer is a number
// that names one reference kept until the asker takes it.
#include "plat/accessibility.h"
#include <map>
#include <mutex>

namespace plat {

namespace {

struct HandedOver {
    std::mutex m;
    std::map<intptr_t, com::Ptr<com::IUnknown>> objects;
    intptr_t last = 0;
};

HandedOver& handedOver() {
    static HandedOver* h = new HandedOver;
    return *h;
}

}  // namespace

intptr_t LresultFromObject(const com::GUID& iid, uintptr_t, com::IUnknown* object) {
    if (!object) return 0;
    com::Ptr<com::IUnknown> held;
    if (com::FAILED(object->QueryInterface(iid, held.putVoid()))) return 0;
    HandedOver& h = handedOver();
    std::lock_guard<std::mutex> lk(h.m);
    h.objects[++h.last] = std::move(held);
    return h.last;
}

com::HRESULT ObjectFromLresult(intptr_t result, const com::GUID& iid, uintptr_t, void** object) {
    if (!object) return com::E_POINTER;
    *object = nullptr;
    com::Ptr<com::IUnknown> held;
    {
        HandedOver& h = handedOver();
        std::lock_guard<std::mutex> lk(h.m);
        auto it = h.objects.find(result);
        if (it == h.objects.end()) return com::E_INVALIDARG;
        held = std::move(it->second);
        h.objects.erase(it);
    }
    return held->QueryInterface(iid, object);
}

}  // namespace plat
