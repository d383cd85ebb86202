// Handing an object over through a window's answer, and the system library
// that offers the asker's half.
#include "plat/accessibility.h"
#include <gtest/gtest.h>
#include "plat/system_library.h"
#include "plat/testing/fake_dom.h"

using namespace plat;

// Plays both halves in one process: the window's side turns an object into a number, the asker's
// side turns that number back into a pointer.
TEST(Accessibility, AnAnswerGivesTheObjectOnce) {
    com::Ptr<plat::testing::FakeDocument> document = com::make<plat::testing::FakeDocument>(u"Texto");
    const intptr_t answer =
        LresultFromObject(html::IHTMLDocument2::kIid, 0, static_cast<html::IHTMLDocument2*>(document.get()));
    ASSERT_NE(answer, 0);
    com::Ptr<html::IHTMLDocument2> taken;
    EXPECT_EQ(ObjectFromLresult(answer, html::IHTMLDocument2::kIid, 0, taken.putVoid()), com::S_OK);
    // The very same object has to come back, not a copy or a wrapper, so the addresses are
    // compared.
    EXPECT_EQ(static_cast<void*>(taken.get()), static_cast<html::IHTMLDocument2*>(document.get()));
    com::Ptr<html::IHTMLDocument2> again;
    // The first taking used the number up, so a second one is refused as an invalid argument, just
    // like 0, which stands for no object.
    EXPECT_EQ(ObjectFromLresult(answer, html::IHTMLDocument2::kIid, 0, again.putVoid()), com::E_INVALIDARG);
    EXPECT_EQ(ObjectFromLresult(0, html::IHTMLDocument2::kIid, 0, again.putVoid()), com::E_INVALIDARG);

    // An object is handed over only as an interface it answers.
    EXPECT_EQ(LresultFromObject(html::IWebBrowser2::kIid, 0, static_cast<html::IHTMLDocument2*>(document.get())), 0);
    // This answer is valid, so the failure below comes from the interface asked for:
    // E_NOINTERFACE, as opposed to E_INVALIDARG for a used number.
    const intptr_t asDocument =
        LresultFromObject(html::IHTMLDocument2::kIid, 0, static_cast<html::IHTMLDocument2*>(document.get()));
    com::Ptr<html::IWebBrowser2> browser;
    EXPECT_EQ(ObjectFromLresult(asDocument, html::IWebBrowser2::kIid, 0, browser.putVoid()), com::E_NOINTERFACE);
}

TEST(Accessibility, TheLibraryOffersTheEntryUnlessATestTakesItAway) {
    const SystemLibrary* library = systemLibraryLoad("OLEACC.DLL");
    ASSERT_NE(library, nullptr);
    // The entry found by name must be the very function that the program can also call directly.
    EXPECT_EQ(systemLibraryEntry(library, kObjectFromLresultEntry), reinterpret_cast<void*>(&ObjectFromLresult));
    EXPECT_EQ(systemLibraryEntry(library, "LresultFromObjectX"), nullptr);
    EXPECT_EQ(systemLibraryLoad("User32.dll"), nullptr);

    // The hook decides every load while it is set, here by finding nothing. Setting it returns the
    // one before, which must be empty: no earlier test left its own behind.
    SystemLibraryHook before = setSystemLibraryHook([](const std::string&) { return nullptr; });
    EXPECT_FALSE(before);
    EXPECT_EQ(systemLibraryLoad(kAccessibilityLibrary), nullptr);
    // A null hook brings the normal lookup back. The hook is not tied to this test, so leaving it
    // set would hide the library from later ones.
    setSystemLibraryHook(nullptr);
    EXPECT_NE(systemLibraryLoad(kAccessibilityLibrary), nullptr);
}
