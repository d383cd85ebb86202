// The control sink's answers and the wrappers' events, against FakeOutlook.
#include "outlook_events.h"
#include <gtest/gtest.h>
#include <optional>
#include "addin/exception.h"
#include "event_sink.h"
#include "plat/testing/fake_outlook.h"
#include "plat/testing/recording_dispatch.h"

using namespace outlook;
using namespace plat::com;
using namespace plat::office;
using plat::testing::FakeControl;
using plat::testing::FakeExplorer;
using plat::testing::FakeOutlook;
using plat::testing::RecordingDispatch;

namespace {

// The cast names the base through which the control is seen as IDispatch, so the tests that hand
// it out this way all pass the same one of its interface pointers.
IDispatch* asDispatch(FakeControl* control) { return static_cast<Dual<ICommandBarButton>*>(control); }

// ---- TEventSink -------------------------------------------------------------

TEST(EventSinkTest, InvokeHandsTheFirstArgumentAsAControl) {
    Ptr<FakeControl> control = make<FakeControl>(kControlDropdown, true);
    Ptr<RecordingDispatch> stranger = make<RecordingDispatch>();
    const Variant controlArg = Variant::dispatch(Ptr<IDispatch>(asDispatch(control.get())));
    const Variant strangerArg = Variant::dispatch(Ptr<IDispatch>(stranger.get()));
    struct Case {
        const char* what;
        DISPID member;
        // An absent list makes the loop pass a null parameter pointer rather than an empty
        // DispParams.
        std::optional<std::vector<Variant>> arguments;  // in call order; none: no parameters
        HRESULT answer;
        int calls;
        bool control;  // the callback got the control (else null)
    };
    // The sink must judge by the first argument in call order. DispParams holds its arguments
    // reversed, so the two rows with two arguments would swap their results if it read from the
    // wrong end. An argument that is no control, even the integer 7, still counts as a call and
    // hands the callback null.
    const Case cases[] = {
        {"the control alone", 1, {{controlArg}}, S_OK, 1, true},
        {"the control first of two", 1, {{controlArg, strangerArg}}, S_OK, 1, true},
        {"the control second of two", 1, {{strangerArg, controlArg}}, S_OK, 1, false},
        {"an object that is no control", 1, {{strangerArg}}, S_OK, 1, false},
        {"no object", 1, {{Variant::int32(7)}}, S_OK, 1, false},
        {"another DISPID", 2, {{controlArg}}, DISP_E_MEMBERNOTFOUND, 0, false},
        {"no parameters", 1, std::nullopt, E_POINTER, 0, false},
        {"no arguments", 1, {{}}, E_POINTER, 0, false},
    };
    for (const Case& c : cases) {
        // Both are declared inside the loop, so a case whose callback must not run ends with 0
        // calls and a null control and not with the previous case's result.
        int calls = 0;
        Ptr<ICommandBarControl> got;
        TEventSink sink([&](Ptr<ICommandBarControl> handed) {
            ++calls;
            got = handed;
        });
        DispParams params;
        if (c.arguments) params = DispParams::inCallOrder(*c.arguments);
        EXPECT_EQ(sink.Invoke(c.member, DISPATCH_METHOD, c.arguments ? &params : nullptr, nullptr, nullptr, nullptr),
                  c.answer)
            << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(static_cast<bool>(got), c.control) << c.what;
        if (c.control) {
            // The static types differ, control against button, so the addresses are compared as
            // void*. They agree when the fake answers the control interface with its button
            // pointer.
            EXPECT_EQ(static_cast<void*>(got.get()), static_cast<ICommandBarButton*>(control.get())) << c.what;
        }
    }
}

TEST(EventSinkTest, ACallbackThatThrowsFailsTheCallWithItsMessage) {
    TEventSink sink([](Ptr<ICommandBarControl>) { throw std::runtime_error("no voices"); });
    // One empty Variant is enough to pass the check for at least one argument; the callback then
    // runs with a null control and throws.
    DispParams params = DispParams::inCallOrder({Variant()});
    ExcepInfo excep;
    EXPECT_EQ(sink.Invoke(1, DISPATCH_METHOD, &params, nullptr, &excep, nullptr), DISP_E_EXCEPTION);
    // The narrow what() text arrives in the description as UTF-16.
    EXPECT_EQ(excep.description, u"no voices");
}

TEST(EventSinkTest, AnswersItsOwnAndTheControlEventInterfacesUncounted) {
    // Nothing in this test invokes the sink, so an empty callback will do.
    TEventSink sink(nullptr);
    const struct {
        GUID iid;
        HRESULT answer;
    } cases[] = {
        {IUnknown::kIid, S_OK},
        {IDispatch::kIid, S_OK},
        {kCommandBarButtonEvents, S_OK},
        {kCommandBarComboBoxEvents, S_OK},
        {ICommandBarControl::kIid, E_NOINTERFACE},
        {kExplorerEvents, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        // Starts non-null, so that a refused interface is seen to clear the pointer and not merely
        // to leave it alone.
        void* out = &sink;
        EXPECT_EQ(sink.QueryInterface(c.iid, &out), c.answer) << toString(c.iid);
        EXPECT_EQ(out, c.answer == S_OK ? static_cast<IDispatch*>(&sink) : nullptr) << toString(c.iid);
    }
    EXPECT_EQ(sink.QueryInterface(IDispatch::kIid, nullptr), E_POINTER);
    // The answers are fixed, so the successful queries above need no matching Release, and a
    // Release cannot delete this sink, which lives on the stack.
    EXPECT_EQ(sink.AddRef(), 2u);
    EXPECT_EQ(sink.Release(), 1u);
    // Starts at a value other than the expected 0 to show that the call writes it.
    uint32_t count = 9;
    EXPECT_EQ(sink.GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    std::u16string name = u"Change";
    DISPID id = 0;
    EXPECT_EQ(sink.GetIDsOfNames(&name, 1, &id), E_NOTIMPL);
}

TEST(EventSinkTest, ADropDownChangeReachesTheConnectedSink) {
    Ptr<FakeControl> dropDown = make<FakeControl>(kControlDropdown, true);
    int changes = 0;
    // One number tells both how often and with what the sink was called: a single change with a
    // control gives 1, a single one with null gives 100.
    TEventSink sink([&](Ptr<ICommandBarControl> control) { changes += control ? 1 : 100; });
    Ptr<IConnectionPoint> point;
    uint32_t cookie = InterfaceConnect(asDispatch(dropDown.get()), kCommandBarComboBoxEvents, &sink, &point);
    ASSERT_NE(cookie, 0u);
    dropDown->change();
    EXPECT_EQ(changes, 1);
    // The connection point does not keep an uncounted sink alive, so the disconnection has to come
    // before the sink leaves scope. The change fired after it must leave the count at 1.
    InterfaceDisconnect(&point, &cookie);
    dropDown->change();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dropDown->sinkCount(), 0u);
}

// ---- the wrappers -----------------------------------------------------------

TEST(OutlookWrapperTest, EveryExplorerEventReachesItsHandler) {
    Ptr<FakeExplorer> explorer = make<FakeExplorer>();
    TOutlookExplorer wrapper(static_cast<IOutlookExplorer*>(explorer.get()));
    ASSERT_TRUE(wrapper.EventsConnected());
    std::vector<std::string> seen;
    // The inner lambda outlives the call that makes it, so it keeps the name by value; seen is
    // declared in the test body and is held by reference.
    auto note = [&seen](const char* name) { return [&seen, name](TOutlookExplorer&) { seen.push_back(name); }; };
    wrapper.OnActivate = note("Activate");
    wrapper.OnFolderSwitch = note("FolderSwitch");
    wrapper.OnViewSwitch = note("ViewSwitch");
    wrapper.OnDeactivate = note("Deactivate");
    wrapper.OnSelectionChange = note("SelectionChange");
    wrapper.OnClose = note("Close");
    wrapper.OnBeforeViewSwitch = [&seen](TOutlookExplorer&, const Variant& view, bool&) {
        seen.push_back("BeforeViewSwitch " + std::string(view.asString() ? "view" : "none"));
    };
    // The last two ids stand for events the wrapper does not know: they end in the default branch
    // of InvokeEvent and must add nothing to seen.
    for (DISPID id : {kDispidActivate, kDispidFolderSwitch, kDispidViewSwitch, kDispidDeactivate,
                      kDispidSelectionChange, kDispidClose, DISPID{0xF0FF}, DISPID{1}})
        explorer->fire(id, {});
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // Fired apart from the others because raiseWithCancel ignores a call with fewer than two
    // arguments.
    explorer->fire(kDispidBeforeViewSwitch, {Variant::string(u"Messages"), Variant::boolRef(&cancel)});
    EXPECT_EQ(seen, (std::vector<std::string>{"Activate", "FolderSwitch", "ViewSwitch", "Deactivate", "SelectionChange",
                                              "Close", "BeforeViewSwitch view"}));
}

TEST(OutlookWrapperTest, CancelIsHandedAsABooleanAndWrittenBack) {
    Ptr<FakeExplorer> explorer = make<FakeExplorer>();
    Ptr<RecordingDispatch> folder = make<RecordingDispatch>();
    TOutlookExplorer wrapper(static_cast<IOutlookExplorer*>(explorer.get()));
    // Unassigned: skipped, Cancel stays as Outlook passed it.
    EXPECT_FALSE(explorer->beforeFolderSwitch(folder));

    // Starts as the opposite of what the handler should see, so the check for false also proves
    // that the handler ran.
    bool sawCancel = true;
    IDispatch* sawFolder = nullptr;
    wrapper.OnBeforeFolderSwitch = [&](TOutlookExplorer& sender, const Variant& to, bool& cancel) {
        EXPECT_EQ(&sender, &wrapper);
        sawCancel = cancel;
        sawFolder = to.asDispatch();
        cancel = true;
    };
    EXPECT_TRUE(explorer->beforeFolderSwitch(folder));
    EXPECT_FALSE(sawCancel);
    EXPECT_EQ(sawFolder, folder.get());

    // A Cancel that is already set reaches the handler set.
    VARIANT_BOOL cancel = VARIANT_TRUE;
    // This handler only reads the flag. The value read before the call, true, is written back
    // unchanged, so the caller's variable must still be VARIANT_TRUE.
    wrapper.OnBeforeFolderSwitch = [&](TOutlookExplorer&, const Variant&, bool& c) { sawCancel = c; };
    explorer->fire(kDispidBeforeFolderSwitch, {Variant(), Variant::boolRef(&cancel)});
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(cancel, VARIANT_TRUE);

    // A call without its Cancel argument is ignored.
    sawCancel = false;
    wrapper.OnBeforeFolderSwitch = [&](TOutlookExplorer&, const Variant&, bool&) { sawCancel = true; };
    explorer->fire(kDispidBeforeFolderSwitch, {Variant()});
    EXPECT_FALSE(sawCancel);
}

TEST(OutlookWrapperTest, ApplicationItemSendCancelsThroughAVariantReference) {
    Ptr<FakeOutlook> outlook = make<FakeOutlook>();
    Ptr<RecordingDispatch> mail = make<RecordingDispatch>();
    TOutlookApplication wrapper(static_cast<IOutlookApplication*>(outlook.get()));
    int quits = 0;
    wrapper.OnQuit = [&quits](TOutlookApplication&) { ++quits; };
    wrapper.OnItemSend = [&](TOutlookApplication&, Ptr<IDispatch> item, bool& cancel) {
        EXPECT_EQ(item.get(), mail.get());
        cancel = true;
    };
    // Here Cancel is a reference to a whole Variant and not to a VARIANT_BOOL. CancelArgument
    // finds no boolRef, reads the value through deref, and afterwards replaces the referenced
    // Variant with a new boolean one.
    Variant cancel = Variant::boolean(false);
    outlook->fire(kDispidItemSend, {Variant::dispatch(mail), Variant::variantRef(&cancel)});
    // Checked with ASSERT because the next line dereferences the pointer.
    ASSERT_NE(cancel.asBool(), nullptr);
    EXPECT_EQ(*cancel.asBool(), VARIANT_TRUE);
    // Handlers not set are skipped.
    for (DISPID id : {kDispidNewMail, kDispidReminder, kDispidOptionsPagesAdd, kDispidStartup, kDispidQuit})
        outlook->fire(id, {Variant::dispatch(mail)});
    // Of the five events just fired only Quit has a handler, hence exactly one call.
    EXPECT_EQ(quits, 1);
}

TEST(OutlookWrapperTest, NewExplorerAndClickHandTheirObjects) {
    Ptr<FakeOutlook> outlook = make<FakeOutlook>();
    TOutlookExplorers explorers(static_cast<IOutlookExplorers*>(&outlook->explorers()));
    Ptr<IOutlookExplorer> got;
    explorers.OnNewExplorer = [&got](TOutlookExplorers&, Ptr<IOutlookExplorer> e) { got = e; };
    Ptr<FakeExplorer> opened = outlook->openExplorer();
    EXPECT_EQ(static_cast<void*>(got.get()), static_cast<IOutlookExplorer*>(opened.get()));

    Ptr<FakeControl> control = make<FakeControl>(kControlButton, true);
    TOutlookCommandBarButton button(asDispatch(control.get()));
    EXPECT_FALSE(control->click());  // no handler yet
    Ptr<ICommandBarButton> clicked;
    button.OnClick = [&clicked](TOutlookCommandBarButton&, Ptr<ICommandBarButton> ctrl, bool& cancelDefault) {
        clicked = ctrl;
        cancelDefault = true;
    };
    // The handler's cancelDefault travels back through the Cancel argument and comes out as the
    // result of click(), which was false while no handler was set.
    EXPECT_TRUE(control->click());
    EXPECT_EQ(static_cast<void*>(clicked.get()), static_cast<ICommandBarButton*>(control.get()));
}

TEST(OutlookWrapperTest, DetachingStopsTheEventsAndAWrapperMayGoInsideItsOwnEvent) {
    Ptr<FakeExplorer> explorer = make<FakeExplorer>();
    // Held by a unique_ptr so that the Close handler below can destroy the wrapper from inside its
    // own event.
    auto wrapper = std::make_unique<TOutlookExplorer>(static_cast<IOutlookExplorer*>(explorer.get()));
    int activations = 0;
    wrapper->OnActivate = [&activations](TOutlookExplorer&) { ++activations; };
    // Detach leaves the handlers set. OnActivate stays silent because the connection is gone, not
    // because it was cleared.
    wrapper->Detach();
    explorer->activate();
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(explorer->sinkCount(), 0u);
    EXPECT_EQ(wrapper->DefaultInterface(), nullptr);
    wrapper->Attach();  // attaching to an interface: nothing to obtain
    EXPECT_EQ(wrapper->DefaultInterface(), nullptr);

    wrapper->AttachTo(static_cast<IOutlookExplorer*>(explorer.get()));
    // The reset destroys the wrapper together with the OnClose member that is being called. That
    // works because raise runs a copy of the handler, and EventDispatch::Invoke holds a reference
    // to itself while the wrapper's destructor detaches and drops the sink.
    wrapper->OnClose = [&wrapper](TOutlookExplorer&) { wrapper.reset(); };
    explorer->fire(kDispidClose, {});
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_EQ(explorer->sinkCount(), 0u);
}

TEST(OutlookWrapperTest, AnObjectWithoutTheEventsIsHeldButSilent) {
    Ptr<FakeControl> popup = make<FakeControl>(kControlPopup, true);
    // Construction succeeds because the popup answers IDispatch. InterfaceConnect returns 0 when
    // it gets no connection, and AttachTo does not treat that as an error, so the interface stays
    // held with a zero cookie.
    TOutlookCommandBarButton wrapper(asDispatch(popup.get()));
    EXPECT_NE(wrapper.DefaultInterface(), nullptr);
    EXPECT_FALSE(wrapper.EventsConnected());
    EXPECT_FALSE(wrapper.Button());
    EXPECT_TRUE(wrapper.Control());
    // AttachTo passes E_POINTER to OleCheck for a null interface, so the exception leaves the
    // constructor and no wrapper comes into being.
    EXPECT_THROW(TOutlookExplorer(nullptr), addin::Exception);
}

}  // namespace
