// The module the class-table tests load through the registry: one class
// whose objects answer 42, counted for DllCanUnloadNow.
#include "com_test_module.h"

using namespace plat::com;

namespace {

ModuleCount gModule;

class Answerer final : public Object<comtest::ITestAnswer> {
public:
    Answerer() : Object(&gModule) {}
    int32_t Answer() override { return 42; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid,
                                                                            void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != comtest::kModuleClass) return CLASS_E_CLASSNOTAVAILABLE;
    return make<ClassFactory<Answerer>>(&gModule)->QueryInterface(iid, out);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return gModule.canUnloadNow(); }
