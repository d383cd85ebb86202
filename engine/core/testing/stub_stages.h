// Stub stages that stand in for stages not built yet, so that the scheduler,
// the change messages and the events can be tested: TOP cuts the text in
// hand into one paragraph per line and notes the voice and language tags it
// meets, LES to SIG hand each record on, and ACU raises audio start, one
// data event per record (after the control tags of its text) and the end
// of speech at the end of a text and at every reset (unless told to act as
// no destination). TOP takes each line for one sentence and serves a pending
// skip when it takes a text. Every operation is noted in StubStages::calls.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/stage/channel_records.h"
#include "core/session/engine_library.h"
#include "core/handle/handles.h"
#include "core/record/instance.h"
#include "core/stage/read_element.h"
#include "snv/portable.h"

namespace stubs {

struct Channel {
    uint32_t module = 0;
    SNVStageShared* shared = nullptr;
    std::vector<std::string> lines;  // TOP: the paragraphs of the text in hand still to come
    std::string text;                // what the stage hands on
    TopCommonInstanceType common{};  // TOP's output
    bool audioStarted = false;
    bool full = false;               // ACU: the destination takes nothing
};

// What the stubs were asked to do, and how they should answer.
struct StubStages {
    std::vector<std::string> calls;
    uint32_t failOpen = SNV_NO_MODULE;  // this module's open fails
    SNVResult failResult = SNV_ERROR_CODE(SNV_MODULE_CAT, 12);
    std::function<void()> onData;       // called by ACU inside each data event
    bool silentReset = false;           // ACU's reset raises nothing, as without a destination
    SNVResult pauseResult = SNV_OK;     // ACU's answer to a pause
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

// The value of the first tag of that name in the line, up to a blank.
inline std::string tagValue(const std::string& line, const std::string& tag) {
    size_t at = line.find(tag);
    if (at == std::string::npos) return "";
    at += tag.size();
    return line.substr(at, line.find(' ', at) - at);
}

// A pending skip restarts the text at another line: the sentence playing
// moved by the count, kept within the text. The sentence tag that opens a
// line ends the sentence before it, so a restart there does not play it.
inline void applySkip(Channel* c) {
    TopChannelShared& top = c->shared->top;
    if (!top.skipCount && !top.absoluteSkip) return;
    const int32_t last = std::max(static_cast<int32_t>(c->lines.size()) - 1, 0);
    const int32_t at = std::clamp(top.currentSentence + top.skipCount, 0, last);
    c->lines.erase(c->lines.begin(), c->lines.begin() + std::min<size_t>(at, c->lines.size()));
    if (at > 0 && !c->lines.empty() && c->lines.front().rfind("\\{$ ", 0) == 0) c->lines.front().erase(0, 4);
    top.currentSentence = at;
    top.skipCount = 0;
    top.absoluteSkip = 0;
}

inline void takeText(Channel* c, SNVList* readList) {
    void* item = nullptr;
    if (!SNVListFirst(readList, &item, nullptr)) return;
    auto* element = static_cast<SNVReadElement*>(item);
    element->taken = 1;
    c->shared->top.sequence = element->sequence;
    std::istringstream in(element->text ? element->text : "");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) c->lines.push_back(line);
    }
    applySkip(c);
}

inline SNVResult topProcess(Channel* c, SNVList* readList) {
    TopChannelShared& top = c->shared->top;
    c->text.clear();
    if (c->lines.empty() && top.textInProgress) takeText(c, readList);
    if (!c->lines.empty()) {
        c->text = c->lines.front();
        c->lines.erase(c->lines.begin());
        std::snprintf(top.pendingVoice, sizeof top.pendingVoice, "%s", tagValue(c->text, "\\{voice=").c_str());
        std::snprintf(top.pendingLanguage, sizeof top.pendingLanguage, "%s", tagValue(c->text, "\\{lang=").c_str());
    }
    if (c->lines.empty()) top.textInProgress = 0;
    c->common.paragraph = c->text.data();
    return SNV_OK;
}

// ACU: the tags of the text (every word that begins with a backslash) as
// one tag string, then the data event.
inline SNVResult acuProcess(Channel* c, const char* text) {
    if (!c->audioStarted) SNVRaiseEvent(c->shared, TTSEVT_AUDIOSTART, 0);
    c->audioStarted = true;
    std::string tags;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        if (word[0] == '\\') tags += word;
    }
    if (!tags.empty()) SNVRaiseEvent(c->shared, TTSEVT_TAG, reinterpret_cast<uintptr_t>(tags.c_str()));
    c->text = text;
    AcuBlockType block{};
    std::snprintf(block.tags, sizeof block.tags, "%s", text);
    if (StubStages::get().onData) StubStages::get().onData();
    SNVRaiseEvent(c->shared, TTSEVT_DATA, reinterpret_cast<uintptr_t>(&block));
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
        of(channel)->lines.clear();
        if (M != SNV_ACU) return SNV_OK;
        if (!StubStages::get().silentReset) return endOfSpeech(of(channel));
        of(channel)->audioStarted = false;
        return SNV_OK;
    }
    static uint8_t needsInput(void* channel) {
        if (M == SNV_TOP) return !of(channel)->shared->top.textInProgress;
        return M == SNV_ACU ? !of(channel)->full : 1;
    }
    static uint8_t hasOutput(void* channel) { return !of(channel)->text.empty(); }
    static SNVResult process(void* channel, void* input) {
        StubStages::get().note(M, "process");
        if (M == SNV_TOP) return topProcess(of(channel), static_cast<SNVList*>(input));
        if (M == SNV_ACU) return acuProcess(of(channel), inputText(M, input));
        of(channel)->text = inputText(M, input);
        return SNV_OK;
    }
    static void* output(void* channel) {
        return M == SNV_TOP ? static_cast<void*>(&of(channel)->common) : channel;
    }
    // One line per record handed on.
    static SNVResult write(FILE* stream, void* channel, SNVTraceProcedure trace) {
        trace((of(channel)->text + "\n").c_str(), stream);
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
    static SNVResult flush(void* channel, void*) {
        StubStages::get().note(M, "flush");
        return of(channel)->audioStarted ? endOfSpeech(of(channel)) : SNV_OK;
    }

    static constexpr SNVStageOperations operations = {
        .openChannel = open, .closeChannel = close, .resetChannel = reset,
        .needsInput = needsInput, .hasOutput = hasOutput, .process = process, .output = output,
        .writer = M == SNV_ACU ? nullptr : write, .reader = M <= SNV_LES ? nullptr : read,
        .setVoice = M >= SNV_FON && M != SNV_ACU ? setVoice : nullptr,
        .flush = M == SNV_ACU ? flush : nullptr,
        .pause = M == SNV_ACU ? pause : nullptr,
    };
};

// Puts the stubs in force for the test's lifetime, with a session record
// whose logs write nowhere.
class Pipeline {
public:
    Pipeline() {
        StubStages::get() = StubStages{};
        SNVSetStage(SNV_TOP, &Stage<SNV_TOP>::operations);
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
    void listen(SNVInstanceRecord* record) {
        SNVRegisterCallback(record, collect, reinterpret_cast<intptr_t>(this));
    }
    int count(uint32_t event) const {
        int n = 0;
        for (const Event& e : seen) n += e.event == event;
        return n;
    }
};

// A test with the stub stages in force and one engine record opened on them,
// its events collected.
struct RecordTest : testing::Test {
    Pipeline pipeline;
    Events events;
    SNVInstanceRecord* record = nullptr;

    void SetUp() override {
        ASSERT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_OK);
        events.listen(record);
    }
    void TearDown() override { SNVClose(record); }
};

}  // namespace stubs
