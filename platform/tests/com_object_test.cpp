// The COM core's basics: GUIDs, result texts, counted objects with several
// interfaces, the counted pointer and error info.
#include <gtest/gtest.h>
#include "com_test_module.h"
#include "plat/com.h"

using namespace plat::com;
using comtest::ITestAnswer;
using comtest::ITestAnswerMore;
using comtest::ITestName;

namespace {

// Covers the base on which the other COM code rests: GUID text, result codes, reference counting,
// interface queries and error messages. Both is the counted object under test. Its constructor
// ties it to gCount, which says whether a module could unload, and its destructor raises
// gDestroyed, which shows the moment of the last release. gDestroyed is shared between tests, so
// each test that reads it sets it to 0 first.
ModuleCount gCount;
int gDestroyed = 0;

// Two interfaces, the first extending a third.
class Both final : public Object<ITestAnswerMore, ITestName> {
public:
    // Handing over gCount makes each live object hold canUnloadNow at S_FALSE.
    Both() : Object(&gCount) {}
    ~Both() override { ++gDestroyed; }
    int32_t Answer() override { return 42; }
    int32_t More() override { return 43; }
    std::u16string Name() override { return u"both"; }
};

}  // namespace

TEST(ComGuid, ParsesAndPrints) {
    const GUID g = guid("{E2BC1114-2734-427B-AD8D-CD4E3CF83276}");
    EXPECT_EQ(g.data1, 0xE2BC1114u);
    EXPECT_EQ(g.data2, 0x2734);
    EXPECT_EQ(g.data3, 0x427B);
    EXPECT_EQ(g.data4[0], 0xAD);
    EXPECT_EQ(g.data4[7], 0x76);
    EXPECT_EQ(toString(g), "{E2BC1114-2734-427B-AD8D-CD4E3CF83276}");
    // Braces are optional as long as both are left out, and lower case is accepted; printing gives
    // braces and upper case.
    EXPECT_EQ(parseGuid("e2bc1114-2734-427b-ad8d-cd4e3cf83276"), g);
    EXPECT_EQ(toString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_LT(GUID_NULL, g);
    EXPECT_NE(guid("{E2BC1114-2734-427B-AD8D-CD4E3CF83277}"), g);
}

TEST(ComGuid, RefusesMalformedText) {
    // Each text breaks the form in one place: nothing inside, one brace missing, a digit too few
    // or too many, a wrong separator, a letter that is not hexadecimal, or the wrong bracket.
    for (const char* text : {"", "{}", "{E2BC1114-2734-427B-AD8D-CD4E3CF83276", "E2BC1114-2734-427B-AD8D-CD4E3CF83276}",
                             "{E2BC1114-2734-427B-AD8D-CD4E3CF8327}", "{E2BC1114-2734-427B-AD8D-CD4E3CF832761}",
                             "{E2BC1114+2734-427B-AD8D-CD4E3CF83276}", "{E2BC1114-2734-427B-AD8D-CD4E3CF8327G}",
                             "[E2BC1114-2734-427B-AD8D-CD4E3CF83276]"})
        EXPECT_FALSE(parseGuid(text).has_value()) << text;
}

TEST(ComResult, NamesValuesAndTexts) {
    struct Case {
        HRESULT code;
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {S_OK, 0, "The operation completed successfully."},
        {E_NOINTERFACE, 0x80004002u, "No such interface supported."},
        {CLASS_E_CLASSNOTAVAILABLE, 0x80040111u, "ClassFactory cannot supply requested class."},
        {DISP_E_MEMBERNOTFOUND, 0x80020003u, "Member not found."},
        {E_POINTER, 0x80004003u, "Invalid pointer."},
        {static_cast<HRESULT>(0x80041234u), 0x80041234u, "Unknown error 0x80041234"},
    };
    for (const Case& c : cases) {
        // HRESULT is signed and failures are negative, so the code is cast before it is compared
        // with the unsigned value.
        EXPECT_EQ(static_cast<uint32_t>(c.code), c.value);
        EXPECT_EQ(resultMessage(c.code), c.text);
    }
    // S_FALSE is a success code other than S_OK, so comparing with S_OK is not the same as testing
    // for success.
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_FAIL));
}

TEST(ComObject, CountsAndAnswersEachInterface) {
    gDestroyed = 0;
    {
        Ptr<Both> obj = make<Both>();
        EXPECT_EQ(gCount.count(), 1);
        EXPECT_EQ(gCount.canUnloadNow(), S_FALSE);

        Ptr<ITestName> name;
        ASSERT_EQ(Ptr<ITestAnswerMore>(obj).as(&name), S_OK);
        EXPECT_EQ(name->Name(), u"both");
        Ptr<ITestAnswer> answer;  // answered through the interface it extends
        // Goes from one interface to an unrelated one. Both does not list ITestAnswer itself; the
        // query reaches it through the Base of ITestAnswerMore.
        ASSERT_EQ(name.as(&answer), S_OK);
        EXPECT_EQ(answer->Answer(), 42);

        // IUnknown is one pointer whichever interface is asked.
        Ptr<IUnknown> u1, u2;
        ASSERT_EQ(name.as(&u1), S_OK);
        ASSERT_EQ(answer.as(&u2), S_OK);
        // Comparing IUnknown pointers is how COM tells whether two interfaces belong to one
        // object, so the answer may not depend on the starting interface.
        EXPECT_EQ(u1.get(), u2.get());

        // Starts as a non-null value to show that a failed query clears it.
        void* none = reinterpret_cast<void*>(1);
        EXPECT_EQ(obj->QueryInterface(IClassFactory::kIid, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(obj->QueryInterface(ITestName::kIid, nullptr), E_POINTER);

        // obj, name, answer, u1, u2 hold one each.
        EXPECT_EQ(obj->AddRef(), 6u);
        EXPECT_EQ(obj->Release(), 5u);
        EXPECT_EQ(gDestroyed, 0);
    }
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(gCount.canUnloadNow(), S_OK);
}

TEST(ComObject, PointerCopiesMovesAndAdopts) {
    gDestroyed = 0;
    Ptr<Both> a = make<Both>();
    Ptr<Both> b = a;
    EXPECT_EQ(a, b);
    // A move hands the reference over: b is empty and the count stays at 2.
    Ptr<Both> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->AddRef(), 3u);  // a, c and this one
    // Takes over the reference added on the line before without adding another. A plain Ptr here
    // would leave one too many and the object would never go.
    Ptr<Both> adopted = Ptr<Both>::adopt(a.get());
    a.reset();
    c = nullptr;
    EXPECT_EQ(gDestroyed, 0);
    // Gives up the pointer without releasing it, so the Release below is the last one and returns
    // 0.
    Both* raw = adopted.detach();
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(gDestroyed, 1);

    Ptr<ITestName> empty;
    Ptr<IUnknown> out;
    // Asking an empty pointer for an interface is an error code, not a crash.
    EXPECT_EQ(empty.as(&out), E_POINTER);
}

TEST(ComErrorInfo, TakenOnceElseTheCodesText) {
    setErrorInfo(u"the reader has gone away");
    EXPECT_EQ(takeErrorMessage(E_FAIL), u"the reader has gone away");
    // The first take used up the stored text, so the message now comes from the code.
    EXPECT_EQ(takeErrorMessage(E_FAIL), u"Unspecified error.");
    // An empty text counts as none, and the code's own text is used.
    setErrorInfo(u"");
    EXPECT_EQ(takeErrorMessage(E_NOTIMPL), u"Not implemented.");
}
