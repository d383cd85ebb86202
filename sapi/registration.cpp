// The keys of the class CTTSEngine and its type library, written through the
// COM core's registration.
#include "registration.h"
#include "plat/dynlib.h"
#include "tts_engine.h"
#include "voice_tokens.h"

namespace sapi {

namespace {

using namespace plat::com;

// Shared by the class entry and the type library entry, so the two keys refer to each other.
constexpr GUID kTypeLibId = guid("{F48EE711-3A7C-4959-9811-78D7C519424B}");

// The server is this module, wherever it was loaded from.
ClassRegistration engineClass() {
    // Built afresh on each call, so registering and removing work from the same description.
    return {.clsid = CLSID_TTSEngine,
            .name = "TTSEngine Class",
            .progId = "Sonsapi5.TTSEngine.1",
            .versionIndependentProgId = "Sonsapi5.TTSEngine",
            .server = ClassRegistration::Server::InProcess,
            .serverPath = plat::modulePathOf(reinterpret_cast<const void*>(&registerServer)),
            .threadingModel = "Both",
            .typeLib = kTypeLibId};
}

const TypeLibRegistration kTypeLib{.libId = kTypeLibId, .version = "1.0", .name = "sonsapi5 1.0 Type Library"};

// Both removals run even if the first fails; the class's failure is answered before the type
// library's.
HRESULT removeClassKeys() {
    HRESULT classKeys = unregisterClass(engineClass());
    HRESULT typeLib = unregisterTypeLib(kTypeLib);
    return FAILED(classKeys) ? classKeys : typeLib;
}

}  // namespace

HRESULT registerServer() {
    if (HRESULT hr = UpdateVoiceTokens(TokenUpdate::Register); FAILED(hr)) return hr;
    HRESULT hr = registerClass(engineClass());
    if (SUCCEEDED(hr)) hr = registerTypeLib(kTypeLib);
    // Its result is dropped so that the caller sees the failure that caused the clean-up. The
    // voice tokens registered above stay.
    if (FAILED(hr)) removeClassKeys();
    return hr;
}

HRESULT unregisterServer() {
    HRESULT tokens = UpdateVoiceTokens(TokenUpdate::Unregister);
    HRESULT classKeys = removeClassKeys();
    // With the tokens removed, a failure to remove the keys is still reported.
    return FAILED(tokens) ? tokens : classKeys;
}

}  // namespace sapi
