// The module event callback: tag strings split into their events, the
// sentence index, and the events that are held back or turned into others.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/record/scheduler.h"
#include "testing/stub_stages.h"

namespace {

using stubs::Event;
using Events = std::vector<Event>;

struct ModuleEventsTest : stubs::RecordTest {
    // Calls the callback directly, without running the pipeline. The text travels as an integer
    // holding its address, and is null for events that carry none.
    int32_t raise(uint32_t event, const char* text) {
        return SNVModuleEventCallback(event, reinterpret_cast<uintptr_t>(text), record);
    }
};

// In the first row the voice tag becomes a voice change and is cut from the string, so the tag
// event carries only \kmark1. A string whose parts are all consumed, or \{k1, raises no tag event.
TEST_F(ModuleEventsTest, TagStringsRaiseTheirOwnEventsThenOneTagEventPerNamedTag) {
    struct Case {
        const char* tags;
        Events raised;
    } cases[] = {
        {"\\{voice=Ana\\kmark1", {{TTSEVT_VOICECHANGE, "Ana"}, {TTSEVT_TAG, "\\kmark1"}}},
        {"\\!Luis", {{TTSEVT_VOICECHANGE, "Luis"}, {TTSEVT_TAG, "\\!Luis"}}},
        {"\\{lang=\\{lang=english", {{TTSEVT_LANGUAGECHANGE, "RESTORE"}, {TTSEVT_LANGUAGECHANGE, "english"}}},
        {"\\{$\\k1", {{TTSEVT_SENTENCE, ""}, {TTSEVT_TAG, "\\k1"}}},
        {"\\{k1", {}},
        // Something that is no tag: the whole string goes on as it is.
        {"x\\{voice=Ana", {{TTSEVT_VOICECHANGE, "Ana"}, {TTSEVT_TAG, "x\\{voice=Ana"}}},
    };
    for (const Case& c : cases) {
        // The record and its event list last through the loop, so events of the previous row must
        // go first.
        events.seen.clear();
        raise(TTSEVT_TAG, c.tags);
        EXPECT_EQ(events.seen, c.raised) << c.tags;
    }
}

TEST_F(ModuleEventsTest, SentenceTagsCountTheSentencePlayingUntilTheEndOfSpeech) {
    raise(TTSEVT_TAG, "\\{$");
    raise(TTSEVT_TAG, "\\{$");
    EXPECT_EQ(record->shared.top.currentSentence, 2);
    record->shared.top.skipCount = 1;  // a relative skip keeps it
    raise(TTSEVT_ENDOFSPEECH, nullptr);
    EXPECT_EQ(record->shared.top.currentSentence, 2);
    // skipCount is still 1 here, so the absolute flag alone makes the end of speech reset the
    // index to 0.
    record->shared.top.absoluteSkip = 1;
    raise(TTSEVT_ENDOFSPEECH, nullptr);
    EXPECT_EQ(record->shared.top.currentSentence, 0);
}

TEST_F(ModuleEventsTest, AudioStartAnnouncesASentenceAndTheTextPlaying) {
    record->shared.top.sequence = 7;
    raise(TTSEVT_AUDIOSTART, nullptr);
    EXPECT_EQ(events.seen, (Events{{TTSEVT_SENTENCE, ""}, {TTSEVT_AUDIOSTART, ""}}));
    // The sequence of the text playing is copied from the top part to the acu part when audio
    // starts.
    EXPECT_EQ(record->shared.acu.sequence, 7u);
}

TEST_F(ModuleEventsTest, PositionsOfMarkupTextsAreHeldBack) {
    for (uint32_t code = 0; code < 12; ++code) {
        events.seen.clear();
        record->shared.top.readingCode = code;
        raise(TTSEVT_POSITION, nullptr);
        // Of the codes 0 to 11, those leaving 2 when divided by 3 are held back: 2, 5, 8 and 11.
        // The others raise one event.
        const bool markup = code % 3 == 2;
        EXPECT_EQ(events.seen.size(), markup ? 0u : 1u) << code;
    }
}

// Through the stub pipeline: a paragraph with a voice switch and a bookmark.
TEST_F(ModuleEventsTest, AVoiceSwitchAndABookmarkInTheTextRaiseOneVoiceChangeAndOneTagEvent) {
    SNVListAppend(record->readList, stubs::readElement("\\{voice=Ana \\kmark1 hola"));
    SNVStartReading(record);
    // The limit of ten passes keeps the test from hanging if the end of speech never comes.
    for (int i = 0; i < 10 && events.count(TTSEVT_ENDOFSPEECH) == 0; ++i) ASSERT_EQ(SNVSynthesisPass(record), SNV_OK);
    EXPECT_EQ(events.count(TTSEVT_VOICECHANGE), 1);
    EXPECT_EQ(events.count(TTSEVT_TAG), 1);
    // The counts above rule out duplicates; this loop checks the texts without fixing the order of
    // the events.
    for (const Event& e : events.seen) {
        if (e.event == TTSEVT_VOICECHANGE) {
            EXPECT_EQ(e.text, "Ana");
        } else if (e.event == TTSEVT_TAG) {
            EXPECT_EQ(e.text, "\\kmark1");
        }
    }
}

}  // namespace
