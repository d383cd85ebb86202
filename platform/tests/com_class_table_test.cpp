// The class table: factories registered in the process, classes served by
// a module the registry names, unknown classes, the running-object table.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include "com_test_module.h"
#include "plat/com.h"
#include "plat/dynlib.h"
#include "plat/registry.h"
#include "testsupport/tempdir.h"

using namespace plat::com;
using comtest::ITestAnswer;

namespace {

const GUID kInProcessClass = guid("{0B7F5C21-6E44-4C1B-8D3A-5F1E2A9B7C01}");
const GUID kUnknownClass = guid("{0B7F5C21-6E44-4C1B-8D3A-5F1E2A9B7C02}");

// Counts the Seven objects ever built, across tests, so a test sets it to zero before relying on
// it.
int gMade = 0;

// Single-threaded tests unload idle modules without the grace delay.
constexpr std::chrono::milliseconds kNow{0};

// Answers 7 where the class in the test module answers 42, so the number shows whether a factory
// in the process or the module made the object.
class Seven final : public Object<ITestAnswer> {
public:
    Seven() { ++gMade; }
    int32_t Answer() override { return 7; }
};

std::string modulePath() { return testsupport::libDir() + "/" + comtest::kModuleName + plat::kLibrarySuffix; }

// Whether the test module is loaded in the process now.
bool moduleLoaded() {
    // RTLD_NOLOAD returns a handle only for a library that is already loaded, but that handle adds
    // a reference. It is closed at once, or the check itself would keep the module in memory.
    void* h = dlopen(modulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// GoogleTest builds a new fixture for each test, so each has its own registry_. Factories and
// active objects live in tables of the process instead, which is why the tests revoke what they
// register.
class ComClassTableTest : public ::testing::Test {
protected:
    // Points the module's class at any path, usable or not; calling it again in the same test puts
    // another path in place. The assertion inside ends only this helper, not the test that called
    // it.
    void registerModuleClass(const std::string& path) {
        ClassRegistration reg;
        reg.clsid = comtest::kModuleClass;
        reg.name = "Test Answer";
        reg.serverPath = path;
        reg.threadingModel = "Both";
        ASSERT_EQ(registerClass(reg), S_OK);
    }
    testsupport::TempRegistry registry_;
};

}  // namespace

TEST_F(ComClassTableTest, CreatesThroughARegisteredFactory) {
    // Stands for the count a module keeps of its live objects and locks. The factory is made with
    // it and so counts as one from the start.
    ModuleCount locks;
    Ptr<ClassFactory<Seven>> factory = make<ClassFactory<Seven>>(&locks);
    uint32_t cookie = 0;
    ASSERT_EQ(registerClassObject(kInProcessClass, factory->unknown(), &cookie), S_OK);
    EXPECT_NE(cookie, 0u);

    gMade = 0;
    Ptr<ITestAnswer> answer;
    ASSERT_EQ(createInstance(kInProcessClass, &answer), S_OK);
    EXPECT_EQ(answer->Answer(), 7);
    EXPECT_EQ(gMade, 1);

    // Aggregation is refused; the factory's lock counts on its module.
    Ptr<IUnknown> aggregated;
    // Passing an outer object is what asks for aggregation; any live object would do here.
    EXPECT_EQ(createInstance(kInProcessClass, answer.get(), IUnknown::kIid, aggregated.putVoid()),
              CLASS_E_NOAGGREGATION);
    Ptr<IClassFactory> asked;
    ASSERT_EQ(getClassObject(kInProcessClass, IClassFactory::kIid, asked.putVoid()), S_OK);
    // The Seven made above is still alive but adds nothing here.
    EXPECT_EQ(locks.count(), 1);  // the factory itself
    EXPECT_EQ(asked->LockServer(true), S_OK);
    EXPECT_EQ(locks.count(), 2);
    EXPECT_EQ(asked->LockServer(false), S_OK);
    EXPECT_EQ(locks.count(), 1);

    // A cookie is good for one revocation; the second attempt is told that it is invalid.
    EXPECT_EQ(revokeClassObject(cookie), S_OK);
    EXPECT_EQ(revokeClassObject(cookie), E_INVALIDARG);
    // The pointer still held the object made earlier. A failed creation must leave it empty, so
    // that a caller cannot mistake the old object for a new one.
    EXPECT_EQ(createInstance(kInProcessClass, &answer), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(answer);
    // Both references to the factory have to go before the count can reach zero and allow
    // unloading.
    asked.reset();
    factory.reset();
    EXPECT_EQ(locks.canUnloadNow(), S_OK);
}

TEST_F(ComClassTableTest, ARegisteredFactoryComesBeforeTheRegistry) {
    registerModuleClass(modulePath());
    uint32_t cookie = 0;
    // The factory is a temporary, so after this statement only the class table's reference keeps
    // it alive.
    ASSERT_EQ(registerClassObject(comtest::kModuleClass, make<ClassFactory<Seven>>()->unknown(), &cookie), S_OK);
    Ptr<ITestAnswer> answer;
    ASSERT_EQ(createInstance(comtest::kModuleClass, &answer), S_OK);
    // The class is registered in both places under one identifier; 7 and not 42 shows that the
    // module was passed over.
    EXPECT_EQ(answer->Answer(), 7);
    EXPECT_EQ(revokeClassObject(cookie), S_OK);
}

TEST_F(ComClassTableTest, LoadsTheModuleTheRegistryNamesAndKeepsItWhileUsed) {
    registerModuleClass(modulePath());
    // An earlier test may have left the module loaded, which would make the checks below prove
    // nothing.
    freeUnusedLibraries(kNow);
    ASSERT_FALSE(moduleLoaded());

    Ptr<ITestAnswer> answer;
    ASSERT_EQ(createInstance(comtest::kModuleClass, &answer), S_OK);
    EXPECT_EQ(answer->Answer(), 42);
    EXPECT_TRUE(moduleLoaded());
    freeUnusedLibraries(kNow);  // the object counts: the module stays
    ASSERT_TRUE(moduleLoaded());
    // The object's code lies in the module, so this call could not work if the module had been
    // unloaded.
    EXPECT_EQ(answer->Answer(), 42);

    // A lock on its factory keeps it too.
    Ptr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(comtest::kModuleClass, IClassFactory::kIid, factory.putVoid()), S_OK);
    ASSERT_EQ(factory->LockServer(true), S_OK);
    // With the factory and the object both released, the lock is the only thing left that can hold
    // the module.
    factory.reset();
    answer.reset();
    freeUnusedLibraries(kNow);
    EXPECT_TRUE(moduleLoaded());
    // The lock outlived the pointer it was taken through, so the factory is fetched again to undo
    // it.
    ASSERT_EQ(getClassObject(comtest::kModuleClass, IClassFactory::kIid, factory.putVoid()), S_OK);
    ASSERT_EQ(factory->LockServer(false), S_OK);
    freeUnusedLibraries(kNow);  // a held factory keeps it as well
    EXPECT_TRUE(moduleLoaded());
    factory.reset();

    // Idle now, but not yet for the delay asked.
    freeUnusedLibraries(std::chrono::hours(1));
    EXPECT_TRUE(moduleLoaded());
    // The module became idle only a moment ago: an hour's delay spares it, a delay of zero does
    // not.
    freeUnusedLibraries(kNow);
    EXPECT_FALSE(moduleLoaded());
    // Loaded again on the next use.
    ASSERT_EQ(createInstance(comtest::kModuleClass, &answer), S_OK);
    EXPECT_EQ(answer->Answer(), 42);
    // Released before the last call, so that nothing keeps the module loaded for the tests that
    // follow.
    answer.reset();
    freeUnusedLibraries(kNow);
}

TEST_F(ComClassTableTest, UnknownAndBrokenClassesAreReported) {
    Ptr<ITestAnswer> answer;
    EXPECT_EQ(createInstance(kUnknownClass, &answer), CLASS_E_CLASSNOTAVAILABLE);
    // Besides the code, a failure leaves a message for the caller to take, and this one has to
    // name the reason.
    EXPECT_NE(takeErrorMessage(E_FAIL).find(u"is not registered"), std::u16string::npos);

    // The module's class table does not know this class.
    ClassRegistration other;
    other.clsid = kUnknownClass;
    other.serverPath = modulePath();
    ASSERT_EQ(registerClass(other), S_OK);
    // The module loads properly and only lacks the class, so the code is the one for an unknown
    // class and not CO_E_ERRORINDLL, which the unusable libraries below give.
    EXPECT_EQ(createInstance(kUnknownClass, &answer), CLASS_E_CLASSNOTAVAILABLE);
    freeUnusedLibraries(kNow);

    // A local server that no factory in the process stands for.
    other.server = ClassRegistration::Server::LocalServer;
    other.serverPath = "/opt/reader/reader";
    ASSERT_EQ(unregisterClass(other), S_OK);
    ASSERT_EQ(registerClass(other), S_OK);
    EXPECT_EQ(createInstance(kUnknownClass, &answer), CLASS_E_CLASSNOTAVAILABLE);
    // Takes away a message left by the checks above, so that the loop reads only those of its own
    // failures.
    takeErrorMessage(S_OK);

    testsupport::TempDir dir;
    const std::string notALibrary = dir.write("Broken.so", "text\n");
    const std::string noEntry = testsupport::libDir() + "/PlatTestPlugin" + plat::kLibrarySuffix;
    // A file that does not exist, a text file and a library other than the test module fail at
    // different points, yet each must give the same code and a message that contains the path.
    for (const std::string& path : {dir.file("Missing.so"), notALibrary, noEntry}) {
        registerModuleClass(path);
        EXPECT_EQ(createInstance(comtest::kModuleClass, &answer), CO_E_ERRORINDLL) << path;
        // Widens the path byte by byte, which is right for ASCII paths only.
        EXPECT_NE(takeErrorMessage(E_FAIL).find(std::u16string(path.begin(), path.end())), std::u16string::npos);
    }
    EXPECT_FALSE(answer);
    freeUnusedLibraries(kNow);

    // A null out pointer is reported ahead of the class, which could not be created either.
    EXPECT_EQ(createInstance(kUnknownClass, nullptr, ITestAnswer::kIid, nullptr), E_POINTER);
    EXPECT_EQ(registerClassObject(kUnknownClass, nullptr, nullptr), E_POINTER);
}

TEST_F(ComClassTableTest, RunningObjectTableRegistersFindsAndRevokes) {
    Ptr<Seven> first = make<Seven>(), second = make<Seven>();
    Ptr<IUnknown> found;
    // Nothing is registered yet. The same answer is expected at the end, when the last
    // registration has been revoked.
    EXPECT_EQ(getActiveObject(kInProcessClass, found.put()), MK_E_UNAVAILABLE);
    EXPECT_FALSE(found);

    uint32_t c1 = 0, c2 = 0;
    ASSERT_EQ(registerActiveObject(kInProcessClass, first->unknown(), &c1), S_OK);
    ASSERT_EQ(getActiveObject(kInProcessClass, found.put()), S_OK);
    EXPECT_EQ(found.get(), first->unknown());
    EXPECT_EQ(getActiveObject(kUnknownClass, found.put()), MK_E_UNAVAILABLE);

    // The latest registration is the active one until it is revoked.
    ASSERT_EQ(registerActiveObject(kInProcessClass, second->unknown(), &c2), S_OK);
    // Two registrations of one class need separate cookies, since each is revoked on its own.
    EXPECT_NE(c1, c2);
    ASSERT_EQ(getActiveObject(kInProcessClass, found.put()), S_OK);
    EXPECT_EQ(found.get(), second->unknown());
    // Revoking the newer registration uncovers the older one, which was kept and not replaced.
    ASSERT_EQ(revokeActiveObject(c2), S_OK);
    ASSERT_EQ(getActiveObject(kInProcessClass, found.put()), S_OK);
    EXPECT_EQ(found.get(), first->unknown());

    // The table held its own reference.
    found.reset();
    // AddRef returns the new count: one for first, one for the table and one for this call make 3.
    // The pointer in found had to be reset before, or it would be a fourth. After the revocation
    // below the same sum gives 2.
    EXPECT_EQ(first->AddRef(), 3u);
    // Takes back the reference added only to read the count.
    first->Release();
    ASSERT_EQ(revokeActiveObject(c1), S_OK);
    EXPECT_EQ(first->AddRef(), 2u);
    first->Release();
    EXPECT_EQ(revokeActiveObject(c1), E_INVALIDARG);
    EXPECT_EQ(getActiveObject(kInProcessClass, found.put()), MK_E_UNAVAILABLE);
}
