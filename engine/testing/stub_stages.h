// Stub stages that stand in for LES to ACU, so that the scheduler, the
// change messages and the events can be tested on the real TOP: LES to SIG
// hand each record on, and ACU raises audio start, one data event per record
// (between the control tags before and after its words) and the end of
// speech at the end of a text and at every reset (unless told to act as no
// destination). TOP's open, process, reset and close are noted with the
// stubs' operations in StubStages::calls.
#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/handle/handles.h"
#include "core/record/change_messages.h"
#include "core/record/instance.h"
#include "core/session/engine_library.h"
#include "core/session/voice_cache.h"
#include "core/stage/channel_records.h"
#include "core/stage/read_element.h"
#include "core/testing/stage_seam.h"
#include "snv/portable.h"
#include "stts.h"
#include "testsupport/tempdir.h"
#include "top/stage.h"
#include "top/text_layout.h"

namespace stubs {

struct Channel {
    uint32_t module = 0;
    SNVStageShared* shared = nullptr;
    std::string text;  // what the stage hands on
    bool audioStarted = false;
    bool full = false;  // ACU: the destination takes nothing
};

// What the stubs were asked to do, and how they should answer.
struct StubStages {
    std::vector<std::string> calls;
    uint32_t failOpen = SNV_NO_MODULE;  // this module's open fails
    SNVResult failResult = SNV_ERROR_CODE(SNV_MODULE_CAT, 12);
    std::function<void()> onData;    // called by ACU inside each data event
    bool silentReset = false;        // ACU's reset raises nothing, as without a destination
    SNVResult pauseResult = SNV_OK;  // ACU's answer to a pause
    Channel* acu = nullptr;

    static StubStages& get() {
        static StubStages s;
        return s;
    }
    void note(uint32_t m, const std::string& what) { calls.push_back(what + " " + SNVModuleName(m)); }
};

inline Channel* of(void* channel) { return static_cast<Channel*>(channel); }

inline const char* inputText(uint32_t module, void* input) {
    if (!input) return "";
    if (module == SNV_LES) {
        const char* p = static_cast<TopCommonInstanceType*>(input)->paragraph;
        return p ? p : "";
    }
    return static_cast<Channel*>(input)->text.c_str();
}

// The words of a data block: its text without the sentence tags TOP writes
// between sentences, nor the white space around it.
inline std::string blockText(std::string text) {
    for (size_t at; (at = text.find(TOP_SENTENCE_TAG)) != std::string::npos;)
        text.erase(at, std::strlen(TOP_SENTENCE_TAG));
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// The control tags of a text (the words that begin with a backslash) as
// tag strings: those before its first word and those after it.
struct TextTags {
    std::string before, after;
};

inline TextTags tagsOf(const char* text) {
    TextTags tags;
    bool spoken = false;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        if (word[0] != '\\') spoken = true;
        else (spoken ? tags.after : tags.before) += word;
    }
    return tags;
}

inline void raiseTags(Channel* c, const std::string& tags) {
    if (!tags.empty()) SNVRaiseEvent(c->shared, TTSEVT_TAG, reinterpret_cast<uintptr_t>(tags.c_str()));
}

// ACU: the tags that open the text, the data event, then the tags after its
// words (the sentence tag TOP leaves at the end of a paragraph belongs to
// the sentence that follows).
inline SNVResult acuProcess(Channel* c, const char* text) {
    if (!c->audioStarted) SNVRaiseEvent(c->shared, TTSEVT_AUDIOSTART, 0);
    c->audioStarted = true;
    const TextTags tags = tagsOf(text);
    raiseTags(c, tags.before);
    c->text = text;
    AcuBlockType block{};
    std::snprintf(block.tags, sizeof block.tags, "%s", text);
    if (StubStages::get().onData) StubStages::get().onData();
    SNVRaiseEvent(c->shared, TTSEVT_DATA, reinterpret_cast<uintptr_t>(&block));
    raiseTags(c, tags.after);
    return SNV_OK;
}

inline SNVResult endOfSpeech(Channel* c) {
    c->audioStarted = false;
    SNVRaiseEvent(c->shared, TTSEVT_ENDOFSPEECH, 0);
    return SNV_OK;
}

template <uint32_t M>
struct Stage {
    static SNVResult open(void** channel, const SNVChannelSetup* setup) {
        StubStages::get().note(M, "open");
        if (StubStages::get().failOpen == M) return StubStages::get().failResult;
        auto* c = new Channel;
        c->module = M;
        c->shared = setup->shared;
        if (M == SNV_ACU) StubStages::get().acu = c;
        *channel = c;
        return SNV_OK;
    }
    static SNVResult close(void* channel) {
        StubStages::get().note(M, "close");
        delete of(channel);
        return SNV_OK;
    }
    static SNVResult reset(void* channel) {
        StubStages::get().note(M, "reset");
        if (M != SNV_ACU) return SNV_OK;
        if (!StubStages::get().silentReset) return endOfSpeech(of(channel));
        of(channel)->audioStarted = false;
        return SNV_OK;
    }
    static uint8_t needsInput(void* channel) { return M == SNV_ACU ? !of(channel)->full : 1; }
    static uint8_t hasOutput(void* channel) { return !of(channel)->text.empty(); }
    static SNVResult process(void* channel, void* input) {
        StubStages::get().note(M, "process");
        if (M == SNV_ACU) return acuProcess(of(channel), inputText(M, input));
        of(channel)->text = inputText(M, input);
        return SNV_OK;
    }
    static void* output(void* channel) { return channel; }
    // One line per record handed on, without the line end TOP leaves on a
    // paragraph.
    static SNVResult write(FILE* stream, void* channel, SNVTraceProcedure trace) {
        const std::string& text = of(channel)->text;
        trace((text.substr(0, text.find_last_not_of(" \t\r\n") + 1) + "\n").c_str(), stream);
        return SNV_OK;
    }
    // One line of the file per record.
    static SNVResult read(FILE* file, void* input, void*, uint8_t* end) {
        char line[256];
        *end = !SNVFileGets(line, sizeof line, file);
        if (!*end) static_cast<Channel*>(input)->text = std::string(line, std::strcspn(line, "\r\n"));
        return SNV_OK;
    }
    static SNVResult setVoice(void*, const SNVVoiceSwitch* voice) {
        StubStages::get().note(M, std::string("voice ") + voice->speaker + " " + std::to_string(voice->sampleRate));
        return SNV_OK;
    }
    static SNVResult pause(void*) { return StubStages::get().pauseResult; }
    // As ACU's own, the flush ends the text with an end of speech, also when
    // the text made no sound.
    static SNVResult flush(void* channel, void*) {
        StubStages::get().note(M, "flush");
        return endOfSpeech(of(channel));
    }

    static constexpr SNVStageOperations operations = {
        .openChannel = open,
        .closeChannel = close,
        .resetChannel = reset,
        .needsInput = needsInput,
        .hasOutput = hasOutput,
        .process = process,
        .output = output,
        .writer = M == SNV_ACU ? nullptr : write,
        .reader = M == SNV_TOP ? nullptr : (M == SNV_LES ? SNVNullReader : read),
        .setVoice = M >= SNV_FON && M != SNV_ACU ? setVoice : nullptr,
        .flush = M == SNV_ACU ? flush : nullptr,
        .pause = M == SNV_ACU ? pause : nullptr,
    };
};

// The real TOP, its open, process, reset and close noted like the stubs'.
struct NotedTop {
    static SNVResult open(void** channel, const SNVChannelSetup* setup) {
        StubStages::get().note(SNV_TOP, "open");
        if (StubStages::get().failOpen == SNV_TOP) return StubStages::get().failResult;
        return top::kOps.openChannel(channel, setup);
    }
    static SNVResult close(void* channel) {
        StubStages::get().note(SNV_TOP, "close");
        return top::kOps.closeChannel(channel);
    }
    static SNVResult reset(void* channel) {
        StubStages::get().note(SNV_TOP, "reset");
        return top::kOps.resetChannel(channel);
    }
    static SNVResult process(void* channel, void* input) {
        StubStages::get().note(SNV_TOP, "process");
        return top::kOps.process(channel, input);
    }
    // Made on first use: top::kOps lives in another translation unit.
    static const SNVStageOperations* operations() {
        static const SNVStageOperations ops = [] {
            SNVStageOperations o = top::kOps;
            o.openChannel = open;
            o.closeChannel = close;
            o.resetChannel = reset;
            o.process = process;
            return o;
        }();
        return &ops;
    }
};

// Puts the stubs in force for the test's lifetime, with a session record
// whose logs write nowhere.
class Pipeline {
public:
    Pipeline() {
        StubStages::get() = StubStages{};
        SNVSetStage(SNV_TOP, NotedTop::operations());
        SNVSetStage(SNV_LES, &Stage<SNV_LES>::operations);
        SNVSetStage(SNV_FON, &Stage<SNV_FON>::operations);
        SNVSetStage(SNV_CAT, &Stage<SNV_CAT>::operations);
        SNVSetStage(SNV_SIG, &Stage<SNV_SIG>::operations);
        SNVSetStage(SNV_ACU, &Stage<SNV_ACU>::operations);
        sessionHandle = SNVCreateSessionHandle();
        session = sessionHandle->record;
        session->log.target[0] = 0;
        session->log.traceTarget[0] = 0;
    }
    ~Pipeline() {
        for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) SNVSetStage(m, nullptr);
        SNVDestroySessionHandle(sessionHandle);
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    StubStages& stubs() { return StubStages::get(); }

    SNVSessionHandle* sessionHandle;
    SNVSessionRecord* session;
};

// A read element as the reading call makes it.
inline SNVReadElement* readElement(const std::string& text, uint32_t sequence = 1) {
    return SNVAllocReadElement(text.data(), text.size(), 0, 0, nullptr, 0, sequence);
}

// An event the instance callback received; texts are copied.
struct Event {
    uint32_t event;
    std::string text;
    bool operator==(const Event&) const = default;
};

inline bool hasText(uint32_t event) {
    return event == TTSEVT_TAG || event == TTSEVT_VOICECHANGE || event == TTSEVT_LANGUAGECHANGE ||
           event == TTSEVT_ERROR || event == TTSEVT_TRACE;
}

// Collects the events of the records it is registered with (traces left out).
struct Events {
    std::vector<Event> seen;
    static int32_t TTSAPI collect(uint32_t event, uintptr_t param, intptr_t user) {
        if (event == TTSEVT_TRACE) return 0;
        auto* self = reinterpret_cast<Events*>(user);
        self->seen.push_back({event, hasText(event) && param ? reinterpret_cast<const char*>(param) : ""});
        return 0;
    }
    void listen(SNVInstanceRecord* record) { SNVRegisterCallback(record, collect, reinterpret_cast<intptr_t>(this)); }
    int count(uint32_t event) const {
        int n = 0;
        for (const Event& e : seen) n += e.event == event;
        return n;
    }
};

// A voice of the test language library, whose graphemes let TOP hand on
// the words of a text.
constexpr const char* kToyVoice = "Toy";

// Points the session's DataPath at the folder, writes the toy voice's
// descriptor there and looks for libraries where the test language is.
inline bool offerToyVoice(SNVSessionRecord* session, const testsupport::TempDir& folder) {
    std::snprintf(session->settings.libraryPath, sizeof session->settings.libraryPath, "%s",
                  (testsupport::libDir() + "/test-language").c_str());
    std::snprintf(session->settings.dataPath, sizeof session->settings.dataPath, "%s", folder.path().c_str());
    folder.write(std::string(kToyVoice) + ".vde",
                 "\"Language\" = \"TestLanguage\"\n\"Library\" = \"testlanguage\"\n"
                 "\"SignalDescriptor[0]\" = \"*Toy\"\n");
    return SNVCatalogueCreate(&session->catalogue);
}

// Gives a new instance of the session the toy voice; the first call offers
// it in the session.
inline void giveToyVoice(SNVSessionRecord* session, const testsupport::TempDir& folder, ttsHandleType instance) {
    if (!session->catalogue.descriptors) {
        ASSERT_TRUE(offerToyVoice(session, folder));
        ASSERT_TRUE(SNVVoiceCacheInit(&session->voices));
    }
    ttsHandleType voice = nullptr;
    ASSERT_EQ(ttsNewVoice(&voice, instance, kToyVoice, 16000, "l"), TTS_OK) << ttsGetError(instance);
}

// A test with the stub stages in force and one engine record opened on
// them, speaking a voice of the test language (without a language TOP hands
// on only ";"), its events collected from then on.
struct RecordTest : testing::Test {
    Pipeline pipeline;
    testsupport::TempDir voices;
    Events events;
    SNVInstanceRecord* record = nullptr;

    void SetUp() override {
        ASSERT_TRUE(offerToyVoice(pipeline.session, voices));
        ASSERT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_OK);
        ASSERT_EQ(SNVOpenVoiceRequest(record, kToyVoice, 16000, "l", nullptr, nullptr), SNV_OK)
            << record->log.lastError;
        pipeline.stubs().calls.clear();
        events.listen(record);
    }
    void TearDown() override { SNVClose(record); }
};

}  // namespace stubs
