// The stand-in reading application: the class table and running-object table,
// its answers, events, messages and panels.
#include "addin/testing/fake_reader.h"
#include <gtest/gtest.h>
#include "plat/testing/recording_dispatch.h"

namespace fake_reader_test {
using namespace plat;
using namespace plat::com;
using addin::testing::FakeReader;

namespace {

// Goes through the class table, as a client does. EXPECT_EQ is used because ASSERT_EQ needs a
// function that returns void; on failure the pointer comes back empty.
Ptr<addin::IParlatrixIntf> createReader() {
    Ptr<addin::IParlatrixIntf> reader;
    EXPECT_EQ(createInstance(addin::kParlatrixClass, &reader), S_OK);
    return reader;
}

bool isActive() {
    Ptr<IUnknown> active;
    return getActiveObject(addin::kParlatrixClass, active.put()) == S_OK;
}

// Keeps each message as "number:wparam:lparam", such as "33170:5:5". The window holds the address
// of this object as its user pointer, so the object has to outlive the window.
struct Messages {
    std::vector<std::string> seen;
    static intptr_t proc(WindowHandle, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user) {
        static_cast<Messages*>(user)->seen.push_back(std::to_string(msg) + ":" + std::to_string(wparam) + ":" +
                                                     std::to_string(lparam));
        return 0;
    }
};

TEST(FakeReaderTest, CreatingTheClassStartsOneReaderInTheRunningObjectTable) {
    EXPECT_FALSE(isActive());
    {
        // The block bounds the life of the fake: its constructor makes the class available and its
        // destructor takes it away, which the last check after the block confirms.
        FakeReader fake;
        // Offering the class does not start a reader; the first createInstance does.
        EXPECT_FALSE(isActive());
        Ptr<addin::IParlatrixIntf> first = createReader();
        EXPECT_TRUE(isActive());
        Ptr<addin::IParlatrixIntf> second = createReader();
        // While a reader runs, creating the class again hands out the same object, so the count of
        // starts stays at 1.
        EXPECT_EQ(first, second);
        EXPECT_EQ(fake.starts(), 1);

        // The client's pointer stays usable after this, but calls through it answer
        // RPC_E_DISCONNECTED, as with a server process that has ended.
        fake.goAway();
        EXPECT_FALSE(isActive());
        VARIANT_BOOL initialized = VARIANT_TRUE;
        EXPECT_EQ(first->Initialized(&initialized), RPC_E_DISCONNECTED);
        EXPECT_EQ(takeErrorMessage(E_FAIL), u"The object invoked has disconnected from its clients.");
        EXPECT_EQ(first->SpeakText("Hola", ""), RPC_E_DISCONNECTED);

        // A client recovers by creating the class again. The old pointer is still held here, so
        // the new object cannot have the same address by chance.
        Ptr<addin::IParlatrixIntf> third = createReader();
        EXPECT_FALSE(third == first);
        EXPECT_EQ(fake.starts(), 2);
    }
    EXPECT_FALSE(isActive());
    Ptr<addin::IParlatrixIntf> none;
    EXPECT_EQ(createInstance(addin::kParlatrixClass, &none), CLASS_E_CLASSNOTAVAILABLE);
}

TEST(FakeReaderTest, AnswersAsScriptedAndRecordsEachCall) {
    FakeReader fake;
    // Two polls answer false and the third true, after which the answer stays true; the loop below
    // walks through this.
    fake.initializeAfterPolls(2);
    // The second argument is the lower bound of the array, so two voices have the indexes 1 and 2.
    // Code that reads the list must not assume that it starts at 0.
    fake.setVoices({u"Jorge", u"Lucia"}, 1);
    fake.setDefaultVoice(u"Lucia");
    fake.setArticleMode(1);
    fake.start();
    Ptr<addin::IParlatrixIntf> reader = fake.server();

    VARIANT_BOOL b = VARIANT_TRUE;
    for (VARIANT_BOOL expected : {VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE, VARIANT_TRUE}) {
        ASSERT_EQ(reader->Initialized(&b), S_OK);
        EXPECT_EQ(b, expected);
    }
    Variant voices, defaultVoice;
    ASSERT_EQ(reader->Voices(&voices), S_OK);
    ASSERT_TRUE(voices.asArray());
    EXPECT_EQ(voices.asArray()->lowerBound(), 1);
    EXPECT_EQ(voices.asArray()->upperBound(), 2);
    ASSERT_EQ(reader->DefaultVoice(&defaultVoice), S_OK);
    EXPECT_EQ(*defaultVoice.asString(), u"Lucia");
    int32_t mode = 0;
    ASSERT_EQ(reader->ArticleMode(&mode), S_OK);
    EXPECT_EQ(mode, 1);

    // Stop fails while nothing is being read. It works once SpeakText has made the reader busy,
    // and then makes it ready again.
    EXPECT_EQ(reader->Stop(), E_FAIL);
    EXPECT_EQ(takeErrorMessage(E_FAIL), u"Stop is not enabled");
    ASSERT_EQ(reader->Ready(&b), S_OK);
    EXPECT_EQ(b, VARIANT_TRUE);
    ASSERT_EQ(reader->SpeakText("Hola", "Jorge"), S_OK);
    ASSERT_EQ(reader->Ready(&b), S_OK);
    EXPECT_EQ(b, VARIANT_FALSE);
    EXPECT_EQ(reader->Stop(), S_OK);
    EXPECT_FALSE(fake.busy());

    ASSERT_EQ(reader->put_ClipboardCapture(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(fake.clipboardCapture());
    ASSERT_EQ(reader->put_WindowHidden(VARIANT_TRUE), S_OK);
    ASSERT_EQ(reader->get_WindowHidden(&b), S_OK);
    EXPECT_EQ(b, VARIANT_TRUE);
    ASSERT_EQ(reader->ClientCode(addin::kParlatrixClientCode), S_OK);
    ASSERT_EQ(
        reader->AddArticleVariant(Variant::string(u"Cuerpo"), Variant::string(u"T\u00EDtulo"), Variant::string(u"")),
        S_OK);

    EXPECT_EQ(fake.count("Initialized"), 4);
    const std::vector<std::string> tail(fake.calls().end() - 9, fake.calls().end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"Ready", "SpeakText(Hola, Jorge)", "Ready", "Stop",
                                        "put_ClipboardCapture(true)", "put_WindowHidden(true)", "get_WindowHidden",
                                        "ClientCode(6601)", "AddArticleVariant(Cuerpo, T\xEDtulo, )"}));
    ASSERT_EQ(reader->AddArticle("Cuerpo", "T\xEDtulo", ""), S_OK);
    EXPECT_EQ(fake.calls().back(), "AddArticle(Cuerpo, T\xEDtulo, )");
}

TEST(FakeReaderTest, RaisesItsEventsAndPostsItsMessages) {
    FakeReader fake;
    fake.initializeAfterPolls(1);
    Messages started, notified;
    WindowHandle startWindow = windowCreate(Messages::proc, &started);
    WindowHandle notifyWindow = windowCreate(Messages::proc, &notified);
    // The window given here receives the start message, 33172, while the one set later by
    // SetNotifyWindow receives those about reading.
    fake.start(startWindow);
    Ptr<addin::IParlatrixIntf> reader = fake.server();

    Ptr<IConnectionPointContainer> container;
    ASSERT_EQ(reader.as(&container), S_OK);
    Ptr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(addin::kParlatrixEvents, point.put()), S_OK);
    Ptr<plat::testing::RecordingDispatch> sink =
        make<plat::testing::RecordingDispatch>(std::vector<GUID>{addin::kParlatrixEvents});
    uint32_t cookie = 0;
    // The sink is connected before the polls, so that it is there when the reader becomes
    // initialized and raises its event.
    ASSERT_EQ(point->Advise(sink->unknown(), &cookie), S_OK);

    VARIANT_BOOL b = VARIANT_FALSE;
    ASSERT_EQ(reader->Initialized(&b), S_OK);
    // With one poll to wait for, the first answer is false and this second one is true.
    ASSERT_EQ(reader->Initialized(&b), S_OK);
    EXPECT_EQ(b, VARIANT_TRUE);
    ASSERT_EQ(reader->SetNotifyWindow(1, reinterpret_cast<uintptr_t>(notifyWindow), VARIANT_TRUE), S_OK);
    ASSERT_EQ(reader->SpeakText("Hola mundo", ""), S_OK);
    // Position 5 and length 5 mark "mundo" in "Hola mundo"; they arrive as wparam and lparam.
    fake.speakWord(5, 5);
    fake.finishReading();
    // Posted messages wait in the queue until it is pumped; without this call both windows would
    // have seen nothing.
    pumpMessages();

    ASSERT_EQ(sink->calls().size(), 2u);
    EXPECT_EQ(sink->calls()[0].member, addin::kEventInitialized);
    EXPECT_EQ(sink->calls()[1].member, addin::kEventIdle);
    EXPECT_EQ(started.seen, std::vector<std::string>{"33172:0:0"});
    EXPECT_EQ(notified.seen, (std::vector<std::string>{"33170:5:5", "33171:0:0"}));
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    windowDestroy(startWindow);
    windowDestroy(notifyWindow);
}

TEST(FakeReaderTest, OpensItsPanelsAsTitledWindowsThatCloseWhenItGoesAway) {
    FakeReader fake;
    fake.start();
    Ptr<addin::IParlatrixIntf> reader = fake.server();
    ASSERT_EQ(reader->ShowAbout(), S_OK);
    ASSERT_EQ(reader->ShowOptions(), S_OK);
    ASSERT_EQ(reader->ShowVoicesAndFileOptions(), S_OK);
    for (const char* title : {addin::kAboutTitle, addin::kOptionsTitle, addin::kVoicesAndFileOptionsTitle}) {
        // Stops the test at a missing panel, since otherwise two null handles would compare as
        // equal below.
        ASSERT_TRUE(fake.panel(title)) << title;
        EXPECT_EQ(windowFindByTitle(title), fake.panel(title)) << title;
    }
    // Going away closes the panels too: both the search by title and the fake itself then give
    // null, so a handle kept from before must not be used.
    fake.goAway();
    EXPECT_EQ(windowFindByTitle(addin::kOptionsTitle), nullptr);
    EXPECT_EQ(fake.panel(addin::kOptionsTitle), nullptr);
}

}  // namespace
}  // namespace fake_reader_test
