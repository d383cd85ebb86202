// PXForIE.so as a registration tool and a browser see it: its four exports,
// the keys it writes and removes, and band objects made through the
// registry.
#include <gtest/gtest.h>
#include "band_factory.h"
#include "plat/dynlib.h"
#include "plat/registry.h"
#include "plat/testing/registry_snapshot.h"
#include "testsupport/tempdir.h"

namespace {

namespace reg = plat::reg;
using plat::com::HRESULT;

// Spelled out as text, not formatted from ie::CLSID_PXBand, so the tests pin the exact form of the
// key.
const std::string kClassKey = "CLSID\\{F7A5AAE8-6E31-4F32-AC0F-E35DB531CF67}";
// The tool bar key lists a band as a value: the class id in braces is the value's name and its
// data is empty.
const std::string kBandValue = "{F7A5AAE8-6E31-4F32-AC0F-E35DB531CF67}";

std::string modulePath() { return testsupport::libDir() + "/PXForIE.so"; }

// The module loaded for one test, its exports looked up by name.
class BandModuleTest : public ::testing::Test {
protected:
    // A failed load is not reported here; library_ is then null, which ExportsTheFourEntries
    // asserts on.
    BandModuleTest() : library_(plat::libraryLoad(modulePath())) {}
    // The COM pointers are locals of the test bodies, so they are released before this unload
    // takes their code away.
    ~BandModuleTest() override { plat::libraryUnload(library_); }

    // Fits only exports without parameters that return an HRESULT; DllGetClassObject has its own
    // helper below. A missing export gives E_FAIL, so the test fails instead of calling null.
    HRESULT runEntry(const char* name) {
        auto entry = reinterpret_cast<HRESULT (*)()>(plat::librarySymbol(library_, name));
        return entry ? entry() : plat::com::E_FAIL;
    }
    HRESULT getClassObject(const plat::com::GUID& clsid, plat::com::Ptr<plat::com::IClassFactory>* out) {
        auto entry =
            reinterpret_cast<plat::com::DllGetClassObjectFn>(plat::librarySymbol(library_, "DllGetClassObject"));
        return entry ? entry(clsid, plat::com::IClassFactory::kIid, out->putVoid()) : plat::com::E_FAIL;
    }

    // The roots are joined in a fixed order, so two results can be compared line by line as one
    // vector.
    std::vector<std::string> wholeRegistry() {
        std::vector<std::string> all;
        for (reg::Root root : {reg::Root::ClassesRoot, reg::Root::CurrentUser, reg::Root::LocalMachine}) {
            std::vector<std::string> lines = plat::testing::registrySnapshot(root);
            all.insert(all.end(), lines.begin(), lines.end());
        }
        return all;
    }
    // An empty name reads the key's default value. "<missing>" keeps an absent value apart from
    // one whose text is empty.
    static std::string valueOf(reg::Root root, const std::string& key, const std::string& name) {
        reg::Value value;
        return reg::queryValue(root, key, name, &value) == reg::Status::Ok ? value.text() : "<missing>";
    }

    // Declared before library_, so the temporary registry is in place when the module loads and
    // outlives it.
    testsupport::TempRegistry registry;
    plat::LibraryHandle library_;
};

TEST_F(BandModuleTest, ExportsTheFourEntries) {
    ASSERT_NE(library_, nullptr);
    for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(plat::librarySymbol(library_, name), nullptr) << name;
}

TEST_F(BandModuleTest, RegisteringWritesTheBandsKeys) {
    // The cache keys are made first; otherwise the check below that they are gone would pass
    // without anything being removed.
    for (const char* cache : ie::kCategoryCacheKeys) reg::createKey(reg::Root::CurrentUser, cache);
    ASSERT_EQ(runEntry("DllRegisterServer"), plat::com::S_OK);

    EXPECT_EQ(valueOf(reg::Root::ClassesRoot, kClassKey, ""), "Parlatrix");
    EXPECT_EQ(valueOf(reg::Root::ClassesRoot, kClassKey + "\\InProcServer32", ""), modulePath());
    EXPECT_EQ(valueOf(reg::Root::ClassesRoot, kClassKey + "\\InProcServer32", "ThreadingModel"), "Apartment");
    EXPECT_TRUE(reg::keyExists(reg::Root::ClassesRoot,
                               kClassKey + "\\Implemented Categories\\{00021494-0000-0000-C000-000000000046}"));
    // An empty text here means the value exists; an absent one would read "<missing>".
    EXPECT_EQ(valueOf(reg::Root::LocalMachine, ie::kToolbarKey, kBandValue), "");
    EXPECT_FALSE(reg::keyExists(reg::Root::ClassesRoot, kClassKey + "\\ProgID")) << "the class has no name";
    for (const char* cache : ie::kCategoryCacheKeys)
        EXPECT_FALSE(reg::keyExists(reg::Root::CurrentUser, cache)) << "the shell's cache is dropped";
}

TEST_F(BandModuleTest, RegisterThenUnregisterLeavesTheRegistryAsBefore) {
    // The browser's own tool bar key, with another band in it.
    reg::createKey(reg::Root::LocalMachine, ie::kToolbarKey);
    // Unregistering must take out only the band's own value and class key, so a neighbour is put
    // beside each of them.
    reg::setString(reg::Root::LocalMachine, ie::kToolbarKey, "{00000000-0000-0000-0000-000000000001}", "");
    reg::createKey(reg::Root::ClassesRoot, "CLSID\\{00000000-0000-0000-0000-000000000001}");
    const std::vector<std::string> before = wholeRegistry();

    ASSERT_EQ(runEntry("DllRegisterServer"), plat::com::S_OK);
    // Without this check, a registration that wrote nothing would pass the comparison after
    // unregistering.
    ASSERT_NE(wholeRegistry(), before);
    ASSERT_EQ(runEntry("DllUnregisterServer"), plat::com::S_OK);
    EXPECT_EQ(wholeRegistry(), before);
    EXPECT_EQ(runEntry("DllUnregisterServer"), plat::com::S_OK) << "nothing left is nothing to remove";
}

// Follows what holds the module: first a factory, then a band and a lock, then the lock alone,
// then nothing. Only the last may answer S_OK.
TEST_F(BandModuleTest, ModuleStaysWhileAFactoryABandOrALockHoldsIt) {
    plat::com::Ptr<plat::com::IClassFactory> factory;
    EXPECT_EQ(getClassObject(plat::com::GUID_NULL, &factory), plat::com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(runEntry("DllCanUnloadNow"), plat::com::S_OK) << "the module's own factory does not hold it";
    ASSERT_EQ(getClassObject(ie::CLSID_PXBand, &factory), plat::com::S_OK);
    EXPECT_EQ(runEntry("DllCanUnloadNow"), plat::com::S_FALSE) << "a held factory does";

    plat::com::Ptr<plat::band::IDeskBand> band;
    ASSERT_EQ(factory->CreateInstance(nullptr, plat::band::IDeskBand::kIid, band.putVoid()), plat::com::S_OK);
    plat::com::Ptr<plat::com::IUnknown> outer;
    // Any outer object is refused, as the band cannot be aggregated; the factory merely serves as
    // one that is at hand.
    EXPECT_EQ(factory->CreateInstance(factory.get(), plat::band::IDeskBand::kIid, outer.putVoid()),
              plat::com::CLASS_E_NOAGGREGATION);
    factory->LockServer(true);
    factory.reset();
    EXPECT_EQ(runEntry("DllCanUnloadNow"), plat::com::S_FALSE) << "a band and a lock";
    band.reset();
    EXPECT_EQ(runEntry("DllCanUnloadNow"), plat::com::S_FALSE) << "a lock";
    // The first factory pointer is gone, so the lock is released through a newly fetched one: it
    // belongs to the module, not to the pointer that took it.
    ASSERT_EQ(getClassObject(ie::CLSID_PXBand, &factory), plat::com::S_OK);
    factory->LockServer(false);
    factory.reset();
    EXPECT_EQ(runEntry("DllCanUnloadNow"), plat::com::S_OK);
}

TEST_F(BandModuleTest, BrowserFindsTheBandThroughTheRegistry) {
    ASSERT_EQ(runEntry("DllRegisterServer"), plat::com::S_OK);
    plat::com::Ptr<plat::band::IObjectWithSite> band;
    // Only the class id is passed; the module's path has to come from the keys just registered.
    ASSERT_EQ(plat::com::createInstance(ie::CLSID_PXBand, &band), plat::com::S_OK);
    plat::com::Ptr<plat::band::IPersist> persist;
    ASSERT_EQ(band.as(&persist), plat::com::S_OK);
    plat::com::GUID clsid;
    ASSERT_EQ(persist->GetClassID(&clsid), plat::com::S_OK);
    EXPECT_EQ(clsid, ie::CLSID_PXBand);
}

}  // namespace
