// The band object as a browser drives it: band information, its window and
// the form behind it, the focus, the site, and closing.
#include "band.h"
#include <algorithm>
#include <functional>
#include "band_fixture.h"

namespace {

using namespace plat::band;
using plat::com::HRESULT;
using plat::com::Ptr;
using plat::testing::FakeBandSite;

// Each test drives a fresh band against the fake site from the base fixture. Most call placeBand
// first, which creates the form; those that don't check what the band does without one. Results
// are read from the site's recorded focus calls, the form and the log.
class BandObjectTest : public ietest::BandTest {
protected:
    Ptr<ie::TPXBandClass> band = plat::com::make<ie::TPXBandClass>();

    // The band on the site with its window made, as the browser leaves it
    // before showing it.
    plat::WindowHandle placeBand() {
        // The site has to come first, because the band's window is created as a child of the
        // site's window. These checks are EXPECT, since ASSERT can only be used in a function that
        // returns void.
        EXPECT_EQ(band->SetSite(site->unknown()), plat::com::S_OK);
        plat::WindowHandle window = nullptr;
        EXPECT_EQ(band->GetWindow(&window), plat::com::S_OK);
        return window;
    }
    // The site is told which object has the focus, so an expected call holds this band's own
    // IUnknown along with the flag.
    FakeBandSite::FocusCall focusCall(bool focus) { return {band->unknown(), focus}; }
};

// Every field starts as something the band never writes.
DESKBANDINFO untouchedInfo(uint32_t mask) {
    // The structure starts uninitialised, so each field the test compares is given a value here.
    DESKBANDINFO info;
    info.dwMask = mask;
    info.ptMinSize = info.ptMaxSize = info.ptIntegral = info.ptActual = {-7, -7};
    // Four characters are the three letters and the terminating zero, without which reading the
    // title back as a string would run on.
    std::copy_n(u"old", 4, info.wszTitle);
    info.dwModeFlags = 0x77;
    info.crBkgnd = 0x123456;
    return info;
}

TEST_F(BandObjectTest, BandInfoFillsOnlyTheFieldsTheMaskAsksFor) {
    const Point untouched{-7, -7};
    // Each of the first six rows sets a single bit and expects the other fields to keep their
    // starting values. The last row asks for everything at once.
    struct Case {
        uint32_t mask;
        Point minSize, maxSize, integral, actual;
        std::u16string title;
        uint32_t modeFlags;
    } cases[] = {
        {DBIM_TITLE, untouched, untouched, untouched, untouched, u"Parlatrix", 0x77},
        {DBIM_MINSIZE, {384, 30}, untouched, untouched, untouched, u"old", 0x77},
        {DBIM_MAXSIZE, untouched, {65, 384}, untouched, untouched, u"old", 0x77},
        {DBIM_INTEGRAL, untouched, untouched, {1, 1}, untouched, u"old", 0x77},
        {DBIM_ACTUAL, untouched, untouched, untouched, {65, 384}, u"old", 0x77},
        {DBIM_MODEFLAGS, untouched, untouched, untouched, untouched, u"old", 0},
        {0x7F, {384, 30}, {65, 384}, {1, 1}, {65, 384}, u"Parlatrix", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        DESKBANDINFO info = untouchedInfo(c.mask);
        // The call is made with no site and no window, so band information must not depend on
        // either.
        ASSERT_EQ(band->GetBandInfo(42, 0, &info), plat::com::S_OK);
        EXPECT_EQ(info.ptMinSize, c.minSize);
        EXPECT_EQ(info.ptMaxSize, c.maxSize);
        EXPECT_EQ(info.ptIntegral, c.integral);
        EXPECT_EQ(info.ptActual, c.actual);
        EXPECT_EQ(std::u16string(info.wszTitle), c.title);
        EXPECT_EQ(info.dwModeFlags, c.modeFlags);
        // The band clears the background bit to say that it supplies no colour. Masks without that
        // bit come back unchanged; 0x7F comes back as 0x3F, the bit being 0x40 in the platform's
        // headers.
        EXPECT_EQ(info.dwMask, c.mask & ~DBIM_BKCOLOR) << "the background colour is the host's";
        EXPECT_EQ(info.crBkgnd, 0x123456u);
        // The band keeps the id passed as the first argument.
        EXPECT_EQ(band->bandId(), 42u);
    }
}

TEST_F(BandObjectTest, SecondGetWindowGivesTheSameWindowWrappedOnce) {
    // The first call creates the form; the second must find it and neither create another nor wrap
    // the window again.
    plat::WindowHandle first = placeBand();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plat::windowParent(first), site->window());
    plat::WindowHandle second = nullptr;
    ASSERT_EQ(band->GetWindow(&second), plat::com::S_OK);
    EXPECT_EQ(second, first);

    // Wrapped twice, the band would hear of one click twice (or for ever).
    plat::sendMessage(first, plat::kWmParentNotify, plat::kWmLButtonDown, 0);
    EXPECT_EQ(site->focusCalls(), std::vector<FakeBandSite::FocusCall>{focusCall(true)});
}

TEST_F(BandObjectTest, GetWindowHandsTheFormTheSitesBrowser) {
    placeBand();
    ASSERT_NE(band->form(), nullptr);
    // The cast gives the address of the browser interface within the fake, which is the pointer
    // the form holds.
    EXPECT_EQ(band->form()->Browser.get(), static_cast<plat::html::IWebBrowser2*>(&site->browser()));
}

TEST_F(BandObjectTest, FocusFollowsClicksShowingAndActivation) {
    EXPECT_EQ(band->HasFocusIO(), plat::com::S_FALSE) << "before any focus event";
    plat::WindowHandle window = placeBand();
    // Creating the window alone does not give the band the focus.
    EXPECT_EQ(band->HasFocusIO(), plat::com::S_FALSE);

    // A click on a tool button tells the form's window, which the band wraps.
    band->form()->StopButton->click();
    EXPECT_EQ(band->HasFocusIO(), plat::com::S_OK);
    EXPECT_EQ(site->focusCalls(), std::vector<FakeBandSite::FocusCall>{focusCall(true)});

    // Hiding and showing go through the focus change as well: each switches the flag and tells the
    // site, which adds the second and third calls below.
    ASSERT_EQ(band->ShowDW(false), plat::com::S_OK);
    EXPECT_EQ(band->HasFocusIO(), plat::com::S_FALSE);
    ASSERT_EQ(band->ShowDW(true), plat::com::S_OK);
    EXPECT_EQ(band->HasFocusIO(), plat::com::S_OK);
    EXPECT_EQ(site->focusCalls(),
              (std::vector<FakeBandSite::FocusCall>{focusCall(true), focusCall(false), focusCall(true)}));

    // Activation changes the flag and takes the keyboard focus, without
    // telling the site.
    ASSERT_EQ(band->UIActivateIO(false, nullptr), plat::com::S_OK);
    EXPECT_EQ(band->HasFocusIO(), plat::com::S_FALSE);
    // Deactivating must not take the keyboard focus; only the activation that follows moves it to
    // the band's window.
    EXPECT_NE(plat::windowFocus(), window);
    ASSERT_EQ(band->UIActivateIO(true, nullptr), plat::com::S_OK);
    EXPECT_EQ(band->HasFocusIO(), plat::com::S_OK);
    EXPECT_EQ(plat::windowFocus(), window);
    // The count is still 3, so neither activation call reached the site.
    EXPECT_EQ(site->focusCalls().size(), 3u);
}

TEST_F(BandObjectTest, MethodsLogTheirNameAndGiveFixedAnswers) {
    placeBand();
    // The rows run in order on one band, so the order matters. HasFocusIO gives S_OK only because
    // UIActivateIO(true) ran just before it, and ShowDW(false) earlier had cleared the flag.
    // Insert new rows with that in mind.
    struct Case {
        const char* method;
        std::function<HRESULT(ie::TPXBandClass&)> call;
        HRESULT result;
        // A null here is checked too: such a method must add no line at all.
        const char* logLine;  // null: the method writes none
    } cases[] = {
        {"GetWindow",
         [](auto& b) {
             plat::WindowHandle w;
             return b.GetWindow(&w);
         },
         plat::com::S_OK, "TPXBandClass: Entered GetWindow"},
        {"GetBandInfo",
         [](auto& b) {
             DESKBANDINFO i;
             return b.GetBandInfo(1, 0, &i);
         },
         plat::com::S_OK, "TPXBandClass: Entered GetBandInfo"},
        {"ShowDW", [](auto& b) { return b.ShowDW(true); }, plat::com::S_OK, "TPXBandClass: Entered ShowDW - True"},
        {"ShowDW", [](auto& b) { return b.ShowDW(false); }, plat::com::S_OK, "TPXBandClass: Entered ShowDW - False"},
        {"FocusChange",
         [](auto& b) {
             b.FocusChange(true);
             return plat::com::S_OK;
         },
         plat::com::S_OK, "TPXBandClass: Entered FocusChange - True"},
        {"ResizeBorderDW", [](auto& b) { return b.ResizeBorderDW(nullptr, nullptr, false); }, plat::com::E_NOTIMPL,
         "TPXBandClass: Entered ResizeBorderDW"},
        {"ContextSensitiveHelp", [](auto& b) { return b.ContextSensitiveHelp(true); }, plat::com::E_NOTIMPL,
         "TPXBandClass: Entered ContextSensitiveHelp"},
        {"UIActivateIO", [](auto& b) { return b.UIActivateIO(true, nullptr); }, plat::com::S_OK,
         "TPXBandClass: Entered UIActivateIO"},
        {"HasFocusIO", [](auto& b) { return b.HasFocusIO(); }, plat::com::S_OK, nullptr},
        {"TranslateAcceleratorIO", [](auto& b) { return b.TranslateAcceleratorIO(nullptr); }, plat::com::S_FALSE,
         "TPXBandClass: Entered TranslateAccelerator"},
        {"GetClassID",
         [](auto& b) {
             plat::com::GUID g;
             return b.GetClassID(&g);
         },
         plat::com::S_OK, "TPXBandClass: Entered GetClassID"},
        {"IsDirty", [](auto& b) { return b.IsDirty(); }, plat::com::S_FALSE, "TPXBandClass: Entered IsDirty"},
        {"Load", [](auto& b) { return b.Load(nullptr); }, plat::com::S_OK, "TPXBandClass: Entered Load"},
        {"Save", [](auto& b) { return b.Save(nullptr, true); }, plat::com::S_OK, "TPXBandClass: Entered Save"},
        {"GetSizeMax",
         [](auto& b) {
             uint64_t n;
             return b.GetSizeMax(&n);
         },
         plat::com::E_NOTIMPL, "TPXBandClass: Entered GetSizeMax"},
        {"InitNew", [](auto& b) { return b.InitNew(); }, plat::com::E_NOTIMPL, "TPXBandClass: Entered InitNew"},
        {"QueryContextMenu", [](auto& b) { return b.QueryContextMenu(nullptr, 0, 1, 10, 0); }, plat::com::S_OK,
         nullptr},
        {"InvokeCommand", [](auto& b) { return b.InvokeCommand(nullptr); }, plat::com::E_FAIL, nullptr},
        {"GetCommandString", [](auto& b) { return b.GetCommandString(0, 0, nullptr, nullptr, 0); }, plat::com::S_OK,
         "TPXBandClass: Entered GetCommandString"},
        {"GetSite",
         [](auto& b) {
             // The smart pointer releases the site reference that GetSite hands out when the
             // lambda returns.
             Ptr<IInputObjectSite> s;
             return b.GetSite(IInputObjectSite::kIid, s.putVoid());
         },
         plat::com::S_OK, "TPXBandClass: Entered GetSite"},
        {"SetSite", [this](auto& b) { return b.SetSite(site->unknown()); }, plat::com::S_OK,
         "TPXBandClass: Entered SetSite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The log grows from row to row, so its length before the call marks where this call's
        // lines begin.
        const size_t before = logLines().size();
        EXPECT_EQ(c.call(*band), c.result);
        std::vector<std::string> lines = logLines();
        std::vector<std::string> added(lines.begin() + static_cast<long>(before), lines.end());
        if (!c.logLine) {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(added.empty()) << added.front();
            continue;
        }
        ASSERT_FALSE(added.empty());
        // Only the first added line is compared. A method may log more after its name, but nothing
        // before it.
        EXPECT_EQ(added.front(), c.logLine);
    }
}

TEST_F(BandObjectTest, NothingIsLoggedBeforeTheFormExists) {
    ASSERT_EQ(band->SetSite(site->unknown()), plat::com::S_OK);
    // Showing works without a window: the site still hears of the focus, while the log stays empty
    // because it depends on the form.
    ASSERT_EQ(band->ShowDW(true), plat::com::S_OK);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(site->focusCalls(), std::vector<FakeBandSite::FocusCall>{focusCall(true)});
}

TEST_F(BandObjectTest, SiteIsKeptUntilTheHostLetsGo) {
    Ptr<IInputObjectSite> held;
    // With no site set, GetSite has to fail and also leave the caller's pointer null.
    EXPECT_EQ(band->GetSite(IInputObjectSite::kIid, held.putVoid()), plat::com::E_FAIL);
    EXPECT_FALSE(held);
    placeBand();
    ASSERT_EQ(band->GetSite(IInputObjectSite::kIid, held.putVoid()), plat::com::S_OK);
    EXPECT_EQ(held.get(), static_cast<IInputObjectSite*>(site.get()));

    ASSERT_EQ(band->SetSite(nullptr), plat::com::S_OK);
    // After the null site the band is back to its first answer, although its window and form still
    // exist.
    EXPECT_EQ(band->GetSite(IInputObjectSite::kIid, held.putVoid()), plat::com::E_FAIL);
    EXPECT_FALSE(band->form()->Browser) << "the form holds no browser of a site gone";
    // The focus change must be harmless without a site. The list is empty from the start, as
    // placing the band made no focus call either.
    band->FocusChange(true);
    EXPECT_TRUE(site->focusCalls().empty()) << "no site is told any more";
}

TEST_F(BandObjectTest, SiteWithoutBrowserLeavesTheFormWithoutOne) {
    // The browser has to be removed before the band is placed, since placing it is when the form
    // receives one.
    site->removeBrowser();
    placeBand();
    EXPECT_FALSE(band->form()->Browser);
    // The entries are enabled or disabled when the menu drops down, so the state is read only
    // after this call.
    band->form()->SpeakButton->dropDown();
    EXPECT_FALSE(band->form()->SpeakOption0->enabled);
}

TEST_F(BandObjectTest, CloseShutsTheFormDownAndFreesIt) {
    plat::WindowHandle window = placeBand();
    ASSERT_EQ(band->CloseDW(0), plat::com::S_OK);
    EXPECT_EQ(band->form(), nullptr);
    EXPECT_FALSE(plat::windowIsValid(window));
    std::vector<std::string> lines = logLines();
    // This guards the size() - 2 index below.
    ASSERT_GE(lines.size(), 2u);
    // The band logs its own line before it shuts the form down, since nothing is logged once the
    // form is gone.
    EXPECT_EQ(lines[lines.size() - 2], "TPXBandClass: Entered CloseDW");
    EXPECT_EQ(lines.back(), "Entered PerformShutdown");

    // Closed twice, or asked again, the band stays quiet and makes a new form.
    ASSERT_EQ(band->CloseDW(0), plat::com::S_OK);
    // The second close finds no form, succeeds and adds no line.
    EXPECT_EQ(logLines().size(), lines.size());
    plat::WindowHandle again = nullptr;
    // Closing keeps the site, so asking for the window again can build a new form without another
    // SetSite.
    ASSERT_EQ(band->GetWindow(&again), plat::com::S_OK);
    EXPECT_TRUE(plat::windowIsValid(again));
}

TEST_F(BandObjectTest, WindowOnAParentGoneIsRefused) {
    // A separate site is used so that the fixture's own window is left intact.
    auto gone = plat::com::make<FakeBandSite>();
    ASSERT_EQ(band->SetSite(gone->unknown()), plat::com::S_OK);
    plat::windowDestroy(gone->window());
    // A value other than null shows that GetWindow itself writes null when it fails, rather than
    // leaving the caller's variable as it was.
    plat::WindowHandle window = reinterpret_cast<plat::WindowHandle>(1);
    EXPECT_EQ(band->GetWindow(&window), plat::com::E_FAIL);
    EXPECT_EQ(window, nullptr);
    // The failed attempt must not leave a half-made form behind, or a later call could take it for
    // a usable one.
    EXPECT_EQ(band->form(), nullptr);
}

TEST_F(BandObjectTest, ClassIdAndInterfaces) {
    plat::com::GUID clsid;
    ASSERT_EQ(band->GetClassID(&clsid), plat::com::S_OK);
    // Hosts find the band by this class id, so the text is spelled out here to catch any change to
    // it.
    EXPECT_EQ(plat::com::toString(clsid), "{F7A5AAE8-6E31-4F32-AC0F-E35DB531CF67}");
    for (const plat::com::GUID& iid :
         {IDeskBand::kIid, IDockingWindow::kIid, IOleWindow::kIid, IObjectWithSite::kIid, IInputObject::kIid,
          IPersistStreamInit::kIid, IPersist::kIid, IContextMenu::kIid}) {
        // Declared inside the loop, the pointer releases each interface before the next one is
        // asked for.
        Ptr<plat::com::IUnknown> answer;
        EXPECT_EQ(band->QueryInterface(iid, answer.putVoid()), plat::com::S_OK) << plat::com::toString(iid);
    }
}

}  // namespace
