// PXForOutlook.so as Outlook and the registration tool meet it: its four
// exports, the keys it writes and removes, and an object of its class.
#include <gtest/gtest.h>
#include "outlook_addin_fixture.h"
#include "plat/dynlib.h"
#include "registration.h"

namespace outlooktest {
namespace {

using RegistrationEntry = HRESULT (*)();
constexpr auto kClasses = plat::reg::Root::ClassesRoot;
constexpr auto kUser = plat::reg::Root::CurrentUser;

// A default value is all null pointers, and a failed load returns just that. SetUp can therefore
// tell from the four entry points alone whether the module is usable.
struct AddinModule {
    plat::LibraryHandle library = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    RegistrationEntry registerServer = nullptr;
    RegistrationEntry unregisterServer = nullptr;
};

// Loaded once for the process, as a host keeps it.
const AddinModule& addinModule() {
    // The initializer runs on the first call only, so a failed load is reported once, by whichever
    // test comes first. Later tests get the same null pointers and stop in SetUp.
    static AddinModule m = [] {
        AddinModule loaded;
        std::string error;
        // The registration test expects this same path under InprocServer32.
        loaded.library = plat::libraryLoad(testsupport::libDir() + "/PXForOutlook.so", &error);
        EXPECT_NE(loaded.library, nullptr) << error;
        if (!loaded.library) return loaded;
        auto symbol = [&](const char* name) { return plat::librarySymbol(loaded.library, name); };
        loaded.getClassObject = reinterpret_cast<DllGetClassObjectFn>(symbol(kDllGetClassObject));
        loaded.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(symbol(kDllCanUnloadNow));
        loaded.registerServer = reinterpret_cast<RegistrationEntry>(symbol("DllRegisterServer"));
        loaded.unregisterServer = reinterpret_cast<RegistrationEntry>(symbol("DllUnregisterServer"));
        return loaded;
    }();
    return m;
}

// Turns a value into text so that numbers and strings fit one table: a Dword of 3 reads as "3". A
// failed query gives "(missing)", which equals no expected entry and shows up in the failure
// message.
std::string valueText(plat::reg::Root root, const std::string& key, const std::string& name) {
    plat::reg::Value value;
    if (plat::reg::queryValue(root, key, name, &value) != plat::reg::Status::Ok) return "(missing)";
    return value.type == plat::reg::Type::Dword ? std::to_string(value.dword()) : value.text();
}

class ModuleTest : public OutlookAddinTest {
protected:
    void SetUp() override {
        const AddinModule& m = addinModule();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test calls a null
        // entry point.
        ASSERT_TRUE(m.getClassObject && m.canUnloadNow && m.registerServer && m.unregisterServer);
    }
};

TEST_F(ModuleTest, RegisteringWritesTheClassAndTheOutlookKeyAndRemovesStaleOnes) {
    const std::string progId = "PXForOutlook.PXOutlookAddin";
    const std::string classKey = "CLSID\\{6DAE5C25-90A8-44FF-8238-021BB5B0DDB4}";
    const std::string outlookKey = "Software\\Microsoft\\Office\\Outlook\\Addins\\" + progId;
    const std::string staleKeys[] = {"Software\\Microsoft\\Office\\Excel\\Addins\\" + progId,
                                     "Software\\Microsoft\\Office\\Word\\Addins\\" + progId};
    // Without these keys in place first, the later check that they are gone would pass even if
    // registering removed nothing.
    for (const std::string& key : staleKeys) ASSERT_EQ(plat::reg::createKey(kUser, key), plat::reg::Status::Ok);
    EXPECT_EQ(outlook::PXOutlookAddinProgId(), progId);

    ASSERT_EQ(addinModule().registerServer(), S_OK);
    // Used twice: after registering for the values, after unregistering for the absence of the
    // keys. Rows may share a key, which is then checked more than once.
    const struct {
        plat::reg::Root root;
        std::string key, name, value;
    } written[] = {
        {kClasses, classKey, "", "PXOutlookAddin Object"},
        {kClasses, classKey + "\\ProgID", "", progId},
        {kClasses, classKey + "\\InprocServer32", "", testsupport::libDir() + "/PXForOutlook.so"},
        {kClasses, classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kClasses, classKey + "\\TypeLib", "", plat::com::toString(outlook::LIBID_PXForOutlook)},
        {kClasses, progId + "\\CLSID", "", "{6DAE5C25-90A8-44FF-8238-021BB5B0DDB4}"},
        {kClasses, "TypeLib\\" + plat::com::toString(outlook::LIBID_PXForOutlook) + "\\1.0", "",
         "PXForOutlook Library"},
        {kUser, outlookKey, "FriendlyName", "Parlatrix"},
        {kUser, outlookKey, "LoadBehavior", "3"},
    };
    for (const auto& w : written) {
        EXPECT_EQ(valueText(w.root, w.key, w.name), w.value) << w.key << " " << w.name;
    }
    for (const std::string& key : staleKeys) {
        EXPECT_FALSE(plat::reg::keyExists(kUser, key)) << key;
    }

    ASSERT_EQ(addinModule().unregisterServer(), S_OK);
    for (const auto& w : written) {
        EXPECT_FALSE(plat::reg::keyExists(w.root, w.key)) << w.key;
    }
    // The table names only the CLSID key below the ProgID, so an empty parent left behind needs
    // its own check.
    EXPECT_FALSE(plat::reg::keyExists(kClasses, progId));
    // Unregistering what is not registered is no failure.
    EXPECT_EQ(addinModule().unregisterServer(), S_OK);
}

TEST_F(ModuleTest, TheModulesObjectConnectsToOutlookAndLetsTheModuleGo) {
    Ptr<IClassFactory> factory;
    ASSERT_EQ(addinModule().getClassObject(outlook::CLSID_PXOutlookAddin, IClassFactory::kIid, factory.putVoid()),
              S_OK);
    EXPECT_EQ(addinModule().canUnloadNow(), S_OK);  // a held factory does not keep the module
    Ptr<IDTExtensibility2> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IDTExtensibility2::kIid, object.putVoid()), S_OK);
    // A non-null outer object asks for aggregation, which the class refuses. The temporary Ptr
    // lives until the end of the full expression, so its address is valid during the call.
    EXPECT_EQ(factory->CreateInstance(object.get(), IDTExtensibility2::kIid, Ptr<IDTExtensibility2>().putVoid()),
              CLASS_E_NOAGGREGATION);
    Ptr<IDispatch> own;
    EXPECT_EQ(object->QueryInterface(outlook::IPXOutlookAddin::kIid, own.putVoid()), S_OK);
    EXPECT_EQ(addinModule().canUnloadNow(), S_FALSE);

    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    // The bar comes from the object the module's factory made; the fixture's own outlookAddin is
    // never connected in this test.
    ASSERT_EQ(object->OnConnection(static_cast<IOutlookApplication*>(outlook.get()), 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(addinBars(*explorer).size(), 1u);
    EXPECT_EQ(object->OnDisconnection(0, nullptr), S_OK);
    // Both pointers hold references to the one object, so both must go before canUnloadNow can
    // turn from S_FALSE to S_OK.
    own.reset();
    object.reset();
    EXPECT_EQ(addinModule().canUnloadNow(), S_OK);

    // Starts non-null, pointing at itself, so the last check proves that the refused call cleared
    // the pointer and did not merely leave it alone.
    void* none = &none;
    EXPECT_EQ(addinModule().getClassObject(plat::com::GUID_NULL, IClassFactory::kIid, &none),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace outlooktest
