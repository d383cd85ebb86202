// What a text names cannot leak a file: a marker text file in a temporary
// folder, named as an audio source and as a lexicon in every way a document
// or a control tag can name it (a path, a path that goes up, a file address,
// an http address that serves it), never shows a byte in the speech, the
// events or the messages, and the source is refused by its name. Addresses
// a text names can be switched off and are bounded; their copies never stay
// in the temporary folder.
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/http_server.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"
#include "testsupport/watchdog.h"
#include "testsupport/wave.h"

namespace named_sources_test {
namespace {

using testsupport::HttpServer;

constexpr uint32_t kBuffer = TTS_INPUT_BUFFER, kAnsi = TTS_CODING_ANSI, kPlain = TTS_READING_MULTILINE,
                   kSsml = TTS_READING_SSML, kBlocking = TTS_PROCESSING_BLOCKING;

const std::string kSpeak = "<speak version='1.0' xml:lang='Spanish'>";
// What the marker file holds, line after line: no byte of it may come out.
const std::string kMarker = "secretmarkerline:0123456789abcdefghijklmnopqrstuvwxyz\n";

std::string markerText() {
    std::string text;
    while (text.size() < 64 * 1024) text += kMarker;
    return text;
}

// The path of target from the working folder, going up to the root first.
std::string upFromHere(const std::string& target) {
    std::string up;
    for (const auto& part : std::filesystem::current_path().relative_path()) {
        if (!part.empty()) up += "../";
    }
    return up + target.substr(1);
}

struct NamedSourcesTest : testing::Test {
    testsupport::TempDir dir;
    std::string copies = dir.path() + "/copies";  // the temporary folder of URL copies
    testsupport::EnvVar tmp{"TMP", copies};
    std::string marker = dir.write("marker.txt", markerText());
    ttsHandleType session = nullptr, instance = nullptr, voice = nullptr;
    std::mutex lock;
    std::vector<std::string> messages;
    std::string spoken;  // every byte of audio the events brought

    void SetUp() override { std::filesystem::create_directories(copies); }
    void TearDown() override {
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
    }

    // A session on the test voices with the lines given, an instance with
    // fixvox, and the events heard.
    void open(const std::string& sessionLines = "") {
        const std::string source =
            api_test::writeVoicesSession(dir, "LogFile = nul:\nLogLevel = reserved\n" + sessionLines);
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", 16000, "l"), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&onEvent), reinterpret_cast<intptr_t>(this),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t param, intptr_t user) {
        auto* self = reinterpret_cast<NamedSourcesTest*>(user);
        std::lock_guard hold(self->lock);
        if (event == TTSEVT_DATA && param) {
            const auto* block = reinterpret_cast<const AcuBlockType*>(param);
            self->spoken.append(reinterpret_cast<const char*>(block->samples), block->bytes);
        } else if (event == TTSEVT_ERROR || event == TTSEVT_TEXT || event == TTSEVT_TAG ||
                   event == TTSEVT_WORDTRANSCRIPTION) {
            if (param) self->messages.emplace_back(reinterpret_cast<const char*>(param));
        }
        return 0;
    }
    SNVResult read(const std::string& text, uint32_t mode) {
        {
            std::lock_guard hold(lock);
            messages.clear();
            spoken.clear();
        }
        return ttsRead(instance, text.c_str(), kBuffer, kAnsi, mode, kBlocking);
    }
    std::string allMessages() {
        std::lock_guard hold(lock);
        std::string all;
        for (const std::string& m : messages) all += m + "|";
        return all;
    }
    bool heard(const std::string& part) { return allMessages().find(part) != std::string::npos; }
    // No line of the marker, nor a piece of one, in anything that came out.
    void expectNoMarker(const std::string& what) {
        std::lock_guard hold(lock);
        const std::string piece = kMarker.substr(0, 12);
        EXPECT_EQ(spoken.find(piece), std::string::npos) << what << ": the marker is in the speech";
        for (const std::string& m : messages) EXPECT_EQ(m.find(piece), std::string::npos) << what << ": " << m;
        EXPECT_GT(spoken.size(), 0u) << what << ": the text was spoken";
    }
    void expectNoCopies(const std::string& what) {
        EXPECT_TRUE(std::filesystem::is_empty(copies)) << what << ": a copy stayed in the temporary folder";
    }
};

// Every way a document or a tag names the marker as audio: refused by its
// name, the speech goes on, and nothing of the file is heard.
TEST_F(NamedSourcesTest, ATextFileIsNeverPlayedAsAudio) {
    HttpServer server(HttpServer::Answer::kOk, markerText());
    ASSERT_TRUE(server.listening());
    open();
    const std::string disguised = dir.write("marker.wav", markerText());
    const std::string copyNamedRaw = dir.write("marker.pcm.txt", markerText());
    struct Case {
        std::string text;
        uint32_t mode;
        std::string named;  // what the message names
    } cases[] = {
        {kSpeak + "Uno <audio src='" + marker + "'/> dos.</speak>", kSsml, marker},
        {kSpeak + "Uno <audio src='file://" + marker + "'/> dos.</speak>", kSsml, "file://" + marker},
        {kSpeak + "Uno <audio src='" + upFromHere(marker) + "'/> dos.</speak>", kSsml, upFromHere(marker)},
        {kSpeak + "Uno <audio src='" + disguised + "'/> dos.</speak>", kSsml, disguised},
        {kSpeak + "Uno <audio src='" + server.url("x.wav") + "'/> dos.</speak>", kSsml, server.url("x.wav")},
        {"Uno \\audio(play=" + marker + ") dos.", kPlain, marker},
        {"Uno \\{audio(mix=" + marker + ",loop) dos.", kPlain, marker},
        {"Uno \\audio(play=file://" + marker + ") dos.", kPlain, "file://" + marker},
        {"Uno \\audio(path=" + dir.path() + ";play=marker.txt) dos.", kPlain, marker},
        {"Uno \\audio(play=" + upFromHere(marker) + ") dos.", kPlain, upFromHere(marker)},
        {"Uno \\audio(play=" + copyNamedRaw + ") dos.", kPlain, copyNamedRaw},
        {"Uno \\audio(play=" + server.url("x.raw.txt") + ") dos.", kPlain, server.url("x.raw.txt")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text, c.mode), TTS_OK) << c.text << ": " << ttsGetError(instance);
        EXPECT_TRUE(heard("\"" + c.named + "\"")) << c.text << ": " << allMessages();
        expectNoMarker(c.text);
        expectNoCopies(c.text);
    }
}

// What is audio plays: a WAVE file by its header, raw samples by their
// name's ending.
TEST_F(NamedSourcesTest, AudioPlaysWhenItsNameAndHeaderSaySo) {
    open();
    const testsupport::Samples tone = testsupport::tone(440, 16000, 16000);
    const std::string wave = dir.write("tone.wav", testsupport::waveBytes(16000, 1, tone));
    const std::string raw = dir.write("tone.raw", testsupport::bytesOf(tone));
    for (const std::string& text : {"Uno \\audio(play=" + wave + ") dos.", "Uno \\audio(play=" + raw + ") dos."}) {
        ASSERT_EQ(read(text, kPlain), TTS_OK) << ttsGetError(instance);
        EXPECT_FALSE(heard("MixOpenData")) << allMessages();
        std::lock_guard hold(lock);
        EXPECT_NE(spoken.find(testsupport::bytesOf(testsupport::Samples(tone.begin() + 100, tone.begin() + 200))),
                  std::string::npos)
            << text << ": the tone is played as it is";
    }
}

// With TaggedText no, a plain text's tags are text, braces included: no
// mixer command runs.
TEST_F(NamedSourcesTest, WithoutTaggedTextNoTagFormRuns) {
    open();
    ASSERT_EQ(ttsSetInstanceParam(instance, "TaggedText", "no"), TTS_OK);
    for (const std::string& text : {"Uno \\audio(play=" + marker + ") dos.", "Uno \\{audio(play=" + marker + ") dos.",
                                    "Uno \\{lexicon=" + marker + " dos."}) {
        EXPECT_EQ(read(text, kPlain), TTS_OK) << ttsGetError(instance);
        EXPECT_FALSE(heard("MixOpenData") || heard("Syntax error")) << text << ": " << allMessages();
        expectNoMarker(text);
    }
}

// A lexicon a text names that is no lexicon says so by its name and line,
// and no message about it quotes it, also for lines that parse.
TEST_F(NamedSourcesTest, ALexiconATextNamesIsNeverQuoted) {
    open();
    const std::string word = kMarker.substr(0, 12);
    // Two entries of one word and an unknown phoneme: both are reported.
    const std::string lexiconLike =
        dir.write("pairs.lex", "\"" + word + "\" = \"uno\"\n\"" + word + "\" = \"dos\"\n\"x" + word + "\" = \"\\{fzz" +
                                   word + "\"\n");
    struct Case {
        std::string text;
        uint32_t mode;
        std::string said;
    } cases[] = {
        {kSpeak + "<lexicon uri='file://" + marker + "'/>Uno dos.</speak>", kSsml, "at line 1"},
        {kSpeak + "<lexicon uri='" + marker + "'/>Uno dos.</speak>", kSsml, "at line 1"},
        {"Uno \\{lexicon=" + marker + " dos.", kPlain, "at line 1"},
        {"Uno \\lexicon=" + lexiconLike + " dos.", kPlain, "Duplicates found in file " + lexiconLike},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text, c.mode), TTS_OK) << c.text << ": " << ttsGetError(instance);
        EXPECT_TRUE(heard(c.said)) << c.text << ": " << allMessages();
        expectNoMarker(c.text);
    }
}

// DisableTextUrls: no address a text names is fetched; the caller's own
// address still is.
TEST_F(NamedSourcesTest, AddressesATextNamesCanBeSwitchedOff) {
    HttpServer server(HttpServer::Answer::kOk, "Hola.\n");
    ASSERT_TRUE(server.listening());
    open("DisableTextUrls = yes\n");
    char answer[TTS_TEXT_SIZE] = "";
    ASSERT_EQ(ttsGetSessionParam(session, "DisableTextUrls", answer), TTS_OK);
    EXPECT_STREQ(answer, "yes");
    for (const std::string& text : {kSpeak + "Uno <audio src='" + server.url("x.wav") + "'>alto</audio> dos.</speak>",
                                    kSpeak + "<lexicon uri='" + server.url("x.lex") + "'/>Uno dos.</speak>"}) {
        EXPECT_EQ(read(text, kSsml), TTS_OK) << ttsGetError(instance);
        EXPECT_TRUE(heard("\"" + server.url("x")) && heard("is not fetched")) << text << ": " << allMessages();
    }
    EXPECT_EQ(read("Uno \\audio(play=" + server.url("x.raw") + ") dos.", kPlain), TTS_OK);
    EXPECT_TRUE(heard("is not fetched")) << allMessages();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(ttsRead(instance, server.url("hola.txt").c_str(), TTS_INPUT_FILE, kAnsi, kPlain, kBlocking), TTS_OK);
    EXPECT_EQ(server.requests().size(), 1u);
}

// A fetch a text asks for is bounded in size and time, and leaves no copy.
TEST_F(NamedSourcesTest, FetchesATextNamesAreBounded) {
    testsupport::Watchdog watchdog("bounded fetches");
    HttpServer endless(HttpServer::Answer::kEndless, "RIFF"), silent(HttpServer::Answer::kSilent);
    ASSERT_TRUE(endless.listening() && silent.listening());
    // Time enough for the endless body to pass the size bound on a loaded
    // machine; then a second for the silent server.
    open("UrlTimeOut = 120\n");
    EXPECT_EQ(read(kSpeak + "Uno <audio src='" + endless.url("x.wav") + "'>alto</audio> dos.</speak>", kSsml), TTS_OK);
    EXPECT_TRUE(heard("larger than 67108864 bytes")) << allMessages();
    expectNoCopies("an endless body");
    ASSERT_EQ(ttsSetInstanceParam(instance, "UrlTimeOut", "1"), TTS_OK);
    EXPECT_EQ(read("Uno \\audio(play=" + silent.url("x.wav") + ") dos.", kPlain), TTS_OK);
    EXPECT_TRUE(heard("timed out")) << allMessages();
    expectNoCopies("a silent server");
}

// A configuration tag cannot choose where the log goes or how addresses are
// fetched.
TEST_F(NamedSourcesTest, AConfigurationTagCannotNameFilesOrProxies) {
    open();
    const std::string log = dir.file("chosen.log");
    const std::vector<std::string> keywords = {"LogFile=" + log, "TraceFile=" + log, "UrlProxy=127.0.0.1",
                                               "UrlTimeOut=100000"};
    for (const std::string& keyword : keywords) {
        EXPECT_EQ(read("Uno \\@" + keyword + " dos.", kPlain), TTS_OK) << ttsGetError(instance);
        EXPECT_TRUE(heard("Configuration tag refused: a text cannot set " + keyword.substr(0, keyword.find('='))))
            << keyword << ": " << allMessages();
    }
    EXPECT_FALSE(std::filesystem::exists(log));
    char answer[TTS_TEXT_SIZE] = "";
    ASSERT_EQ(ttsGetInstanceParam(instance, "UrlTimeOut", answer), TTS_OK);
    EXPECT_STREQ(answer, "0");
    EXPECT_EQ(read("Uno \\@SpellingLevel=spell dos.", kPlain), TTS_OK);
    EXPECT_FALSE(heard("Configuration tag refused")) << allMessages();
}

// The prompt dialect nests as SSML does: ten levels of an element, and a
// document no deeper than a hundred elements.
TEST_F(NamedSourcesTest, MarkupNestsOnlySoDeep) {
    testsupport::Watchdog watchdog("deeply nested markup");
    open();
    auto nested = [](const std::string& open, const std::string& close, int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += open;
        text += "hola";
        for (int i = 0; i < levels; ++i) text += close;
        return text;
    };
    struct Case {
        std::string text;
        uint32_t mode;
        bool refused;
    } cases[] = {
        {"<prompt>" + nested("<emp level='strong'>", "</emp>", 10) + "</prompt>", TTS_READING_XML, false},
        {"<prompt>" + nested("<emp level='strong'>", "</emp>", 11) + "</prompt>", TTS_READING_XML, true},
        {kSpeak + nested("<emphasis>", "</emphasis>", 11) + "</speak>", kSsml, true},
        {"<prompt>" + nested("<div>", "</div>", 99) + "</prompt>", TTS_READING_XML, false},
        {"<prompt>" + nested("<div>", "</div>", 100) + "</prompt>", TTS_READING_XML, true},
        {"<prompt>" + nested("<emp>", "</emp>", 200000) + "</prompt>", TTS_READING_XML, true},
        {kSpeak + nested("<x>", "</x>", 200000) + "</speak>", kSsml, true},
    };
    for (const Case& c : cases) {
        const SNVResult r = read(c.text, c.mode);
        EXPECT_EQ(r != TTS_OK, c.refused) << c.text.substr(0, 60) << ": " << allMessages();
        EXPECT_EQ(heard("Too many nested attributes"), c.refused) << c.text.substr(0, 60);
    }
}

}  // namespace
}  // namespace named_sources_test
