// Automation: variants through DISPPARAMS, arrays with bounds and a
// connection point firing into its sinks.
#include <gtest/gtest.h>
#include "plat/dispatch.h"
#include "plat/testing/recording_dispatch.h"

using namespace plat::com;
using plat::testing::RecordingDispatch;

namespace {

// Checks that arguments survive the trip through DISPPARAMS, that variants and arrays own what
// they hold, and that a connection point fires into the sinks advised on it. RecordingDispatch is
// the receiving side: Invoke runs the handler set with onCall, and the record of each call is what
// the tests read back. EventSource supplies the connection point. A test finds it by the event
// GUID, advises sinks and keeps their cookies, fires, and then unadvises by cookie.
const GUID kEvents = guid("{A40B1096-580C-40F7-9787-8CD20CD1BBA7}");
constexpr DISPID kInitialised = 1;

// An object with one event interface, as a server that fires events is.
class EventSource final : public Object<IConnectionPointContainer> {
public:
    // Clears *out before looking at the GUID, so a caller refused with CONNECT_E_NOCONNECTION is
    // left with null and not a stale pointer.
    HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != kEvents) return CONNECT_E_NOCONNECTION;
        // The reference handed to the caller, who must release it. The point is a member and not
        // an object of its own, so this reference has to hold the whole container.
        point_.AddRef();
        *out = &point_;
        return S_OK;
    }
    ConnectionPoint& point() { return point_; }

private:
    ConnectionPoint point_{*this, kEvents};
};

}  // namespace

TEST(ComVariant, EachTypeRoundTripsThroughDispParams) {
    Ptr<RecordingDispatch> target = make<RecordingDispatch>();
    // Another object for the interface arguments: the record of a call holds
    // what it was passed.
    Ptr<RecordingDispatch> passed = make<RecordingDispatch>();
    // Takes a reference of its own from the raw pointer, so passed and asDispatch can each release
    // once.
    Ptr<IDispatch> asDispatch(passed.get());
    // cancel and referenced are pointed to by the last two arguments, so they must outlive the
    // Invoke.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Variant referenced = Variant::int32(5);
    // The position in this list is the argument number used everywhere below: in types, in the
    // handler's args and in the recorded arguments.
    std::vector<Variant> sent = {
        Variant(),
        Variant::int32(-7),
        Variant::boolean(true),
        Variant::real(2.5),
        Variant::currency({123450000}),
        Variant::date({45000.25}),
        Variant::string(u"ni\u00F1o"),
        Variant::dispatch(asDispatch),
        Variant::unknown(Ptr<IUnknown>(passed->unknown())),
        Variant::boolRef(&cancel),
        Variant::variantRef(&referenced),
    };
    const uint16_t types[] = {VT_EMPTY,
                              VT_I4,
                              VT_BOOL,
                              VT_R8,
                              VT_CY,
                              VT_DATE,
                              VT_BSTR,
                              VT_DISPATCH,
                              VT_UNKNOWN,
                              VT_BYREF | VT_BOOL,
                              VT_BYREF | VT_VARIANT};
    // Stops the test here on a mismatch, since the loop below indexes types by the number of
    // recorded arguments.
    ASSERT_EQ(std::size(types), sent.size());

    // The handler writes the by-reference arguments back.
    target->onCall(3, [](std::vector<Variant*>& args, Variant* result) {
        *args[9]->boolRef() = VARIANT_TRUE;
        *args[10]->variantRef() = Variant::string(u"written");
        *result = Variant::int32(static_cast<int32_t>(args.size()));
        return S_OK;
    });
    // Stores the arguments reversed: of these 11, argument 0 lands in args[10] and argument 10 in
    // args[0]. argument(n) undoes this, so callers keep counting in call order.
    DispParams params = DispParams::inCallOrder(sent);
    EXPECT_EQ(params.args.front().type(), VT_BYREF | VT_VARIANT);  // the last argument comes first
    Variant result;
    ASSERT_EQ(target->Invoke(3, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    // The handler's args.size(), which shows that the result variant is filled in by the callee.
    EXPECT_EQ(*result.asInt32(), 11);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(*referenced.asString(), u"written");
    // deref follows the reference to referenced, which held the integer 5 until the handler
    // replaced it with a string. The caller's variable and the argument show the same value.
    EXPECT_EQ(*params.argument(10)->deref().asString(), u"written");

    auto calls = target->calls();
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<Variant>& got = calls[0].arguments;
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].type(), types[i]) << i;
    EXPECT_EQ(*got[1].asInt32(), -7);
    EXPECT_EQ(*got[2].asBool(), VARIANT_TRUE);
    EXPECT_EQ(*got[3].asReal(), 2.5);
    // Currency counts ten-thousandths, so 123450000 units are 12345.0000. Comparing the integer
    // avoids any rounding.
    EXPECT_EQ(got[4].asCurrency()->units, 123450000);
    // The fraction is the part of the day, .25 being six in the morning. It is exact in binary, so
    // plain equality holds.
    EXPECT_EQ(got[5].asDate()->days, 45000.25);
    EXPECT_EQ(*got[6].asString(), u"ni\u00F1o");
    EXPECT_EQ(got[7].asDispatch(), asDispatch.get());
    EXPECT_EQ(got[8].asUnknown(), passed->unknown());
    // No coercion between types.
    EXPECT_EQ(got[1].asBool(), nullptr);
    EXPECT_EQ(got[6].asInt32(), nullptr);
    EXPECT_EQ(got[0].boolRef(), nullptr);
    // Valid numbers run from 0 to 10; one past the end gives null instead of reading beyond the
    // arguments.
    EXPECT_EQ(params.argument(11), nullptr);
}

TEST(ComVariant, CopiesHoldTheirOwnReferences) {
    Ptr<RecordingDispatch> target = make<RecordingDispatch>();
    {
        // The temporary Ptr gives up its reference at the end of this statement, so only v's
        // remains beside target's.
        Variant v = Variant::dispatch(Ptr<IDispatch>(target.get()));
        Variant copy = v;
        EXPECT_EQ(target->AddRef(), 4u);  // target, v, copy, this one
        target->Release();
    }
    // v and copy have released theirs on leaving the block: target and this call make 2.
    EXPECT_EQ(target->AddRef(), 2u);
    target->Release();
}

TEST(ComVariantArray, BoundsAndElements) {
    VariantArray names(1, {Variant::string(u"Pablo"), Variant::string(u"Lucia")});
    // The upper bound is inclusive: lower bound 1 with two elements gives 1 + 2 - 1 = 2.
    EXPECT_EQ(names.lowerBound(), 1);
    EXPECT_EQ(names.upperBound(), 2);
    Variant v;
    ASSERT_EQ(names.get(2, &v), S_OK);
    EXPECT_EQ(*v.asString(), u"Lucia");
    // One below, one above, and a negative index. Both get and put must check the two ends.
    for (int32_t outside : {0, 3, -1}) {
        EXPECT_EQ(names.get(outside, &v), DISP_E_BADINDEX) << outside;
        EXPECT_EQ(names.put(outside, Variant()), DISP_E_BADINDEX) << outside;
    }
    EXPECT_EQ(names.get(1, nullptr), E_POINTER);
    // Elements are variants, so a string may be replaced by an integer.
    ASSERT_EQ(names.put(1, Variant::int32(9)), S_OK);
    ASSERT_EQ(names.get(1, &v), S_OK);
    EXPECT_EQ(*v.asInt32(), 9);

    VariantArray empty(0);
    // With no elements the upper bound is one below the lower, so a loop from lower to upper runs
    // zero times.
    EXPECT_EQ(empty.upperBound(), -1);
    EXPECT_EQ(empty.get(0, &v), DISP_E_BADINDEX);
    empty.append(Variant::boolean(false));
    EXPECT_EQ(empty.upperBound(), 0);

    // An array travels in a variant and is copied whole.
    Variant held = Variant::array(names);
    EXPECT_EQ(held.type(), VT_ARRAY | VT_VARIANT);
    Variant copy = held;
    // Changes the original after the copying. The copy still has the string, so the elements are
    // not shared.
    ASSERT_EQ(names.put(2, Variant()), S_OK);
    ASSERT_EQ(copy.asArray()->get(2, &v), S_OK);
    EXPECT_EQ(*v.asString(), u"Lucia");
}

TEST(ComConnectionPoint, FiresIntoEachAdvisedSink) {
    Ptr<EventSource> source = make<EventSource>();
    Ptr<IConnectionPoint> point;
    EXPECT_EQ(source->FindConnectionPoint(IDispatch::kIid, point.put()), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(source->FindConnectionPoint(kEvents, point.put()), S_OK);
    GUID iid;
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, kEvents);
    Ptr<IConnectionPointContainer> back;
    ASSERT_EQ(point->GetConnectionPointContainer(back.put()), S_OK);
    EXPECT_EQ(back.get(), static_cast<IConnectionPointContainer*>(source.get()));

    Ptr<RecordingDispatch> first = make<RecordingDispatch>(std::vector<GUID>{kEvents});
    Ptr<RecordingDispatch> second = make<RecordingDispatch>(std::vector<GUID>{kEvents});
    Ptr<RecordingDispatch> deaf = make<RecordingDispatch>();  // does not answer the events
    // c3 starts at 7 to show that a refused Advise sets the cookie to 0 and does not just leave it
    // alone.
    uint32_t c1 = 0, c2 = 0, c3 = 7;
    ASSERT_EQ(point->Advise(first->unknown(), &c1), S_OK);
    ASSERT_EQ(point->Advise(second->unknown(), &c2), S_OK);
    EXPECT_EQ(point->Advise(deaf->unknown(), &c3), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(c3, 0u);
    EXPECT_EQ(point->Advise(nullptr, &c3), E_POINTER);
    // Zero is what a failed Advise leaves behind, so a real cookie must differ from it, and from
    // other cookies.
    EXPECT_NE(c1, 0u);
    EXPECT_NE(c1, c2);
    EXPECT_EQ(source->point().sinks().size(), 2u);

    DispParams none;
    source->point().fire(kInitialised, none);
    ASSERT_EQ(first->calls().size(), 1u);
    ASSERT_EQ(second->calls().size(), 1u);
    EXPECT_EQ(first->calls()[0].member, kInitialised);

    ASSERT_EQ(point->Unadvise(c1), S_OK);
    // A cookie is good for one Unadvise. The second is refused and must not remove the other sink.
    EXPECT_EQ(point->Unadvise(c1), CONNECT_E_NOCONNECTION);
    DispParams idle = DispParams::inCallOrder({Variant::int32(2)});
    source->point().fire(2, idle);
    // Still the one call from before the Unadvise, while second goes from 1 to 2.
    EXPECT_EQ(first->calls().size(), 1u);
    ASSERT_EQ(second->calls().size(), 2u);
    EXPECT_EQ(*second->calls()[1].arguments[0].asInt32(), 2);
    EXPECT_TRUE(deaf->calls().empty());

    // A held point keeps its container alive.
    back.reset();
    // Kept to look at the object once source is empty. It is valid only while point holds its
    // reference, so it must not be used after point.reset().
    EventSource* raw = source.get();
    source.reset();
    EXPECT_EQ(raw->point().sinks().size(), 1u);
    ASSERT_EQ(point->Unadvise(c2), S_OK);
    point.reset();  // the last reference: the container goes
}

TEST(ComDispatch, InvokeMethodPassesArgumentsInCallOrder) {
    Ptr<RecordingDispatch> target = make<RecordingDispatch>();
    target->onCall(7, [](std::vector<Variant*>& args, Variant* result) {
        // Checked before args[0] and args[1] are touched; the call with one argument below ends
        // here.
        if (args.size() != 2) return DISP_E_BADPARAMCOUNT;
        *result = Variant::string(*args[0]->asString() + u"/" + *args[1]->asString());
        return S_OK;
    });
    Variant result;
    ASSERT_EQ(invokeMethod(target.get(), 7, {Variant::string(u"text"), Variant::string(u"voice")}, &result), S_OK);
    EXPECT_EQ(*result.asString(), u"text/voice");
    // The handler's own failure code comes back to the caller unchanged.
    EXPECT_EQ(invokeMethod(target.get(), 7, {Variant()}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invokeMethod(nullptr, 7, {}), E_POINTER);
    // Entry 1 is the call that failed: a call is recorded even when its handler refuses it.
    EXPECT_EQ(target->calls()[1].flags, DISPATCH_METHOD);
}
