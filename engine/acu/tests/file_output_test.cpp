// Speech files as an application gets them through the C interface: fixvox
// reads into SonAudioFile, and the file is held against the data events of
// the same read. A WAV header must say the rate, coding and sizes of the
// samples in the file whatever order voices and instances are deleted in; a
// write that fails fails the read with an error event; a voice opens only at
// a rate and coding it has; a destination that cannot open fails the call
// that binds it.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>
#include "core/stage/channel_records.h"
#include "plat/riff.h"
#include "stts.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace file_output_test {
namespace {

constexpr uint32_t kHeaderBytes = 46;
// Several seconds of speech: more than 30000 bytes at 16000 Hz linear.
const char* const kLongText =
    "El tren de las ocho y media sali\xF3 de la estaci\xF3n con veinte minutos de retraso, "
    "y nadie sab\xED"
    "a a qu\xE9 hora llegar\xED"
    "an a Madrid.";

uint32_t wordAt(const std::string& bytes, size_t at, int size = 4) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// What the application's function saw: the bytes of the data events and the
// texts of the error events.
struct Heard {
    uint64_t dataBytes = 0;
    std::vector<std::string> errors;
};

int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
    auto* heard = reinterpret_cast<Heard*>(user);
    if (event == TTSEVT_DATA && param) heard->dataBytes += reinterpret_cast<const AcuBlockType*>(param)->bytes;
    if (event == TTSEVT_ERROR && param) heard->errors.emplace_back(reinterpret_cast<const char*>(param));
    return 0;
}

struct Format {
    uint32_t rate;
    const char* coding;
    uint16_t tag;
    uint16_t bytesPerSample;
};

// The header of a WAV file against the format, and its sizes against the
// file's length and the data the application was given.
void expectWav(const std::string& bytes, const Format& f, uint64_t dataBytes) {
    ASSERT_GE(bytes.size(), kHeaderBytes);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(wordAt(bytes, 4), bytes.size() - 8) << "RIFF size";
    EXPECT_EQ(wordAt(bytes, 20, 2), f.tag);
    EXPECT_EQ(wordAt(bytes, 24), f.rate);
    EXPECT_EQ(wordAt(bytes, 28), f.rate * f.bytesPerSample) << "bytes per second";
    EXPECT_EQ(wordAt(bytes, 32, 2), f.bytesPerSample) << "block align";
    EXPECT_EQ(wordAt(bytes, 42), dataBytes) << "data size";
    EXPECT_GT(dataBytes, 0u);
    EXPECT_EQ(bytes.size(), kHeaderBytes + dataBytes + dataBytes % 2);
}

class FileOutputTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string source = dir.write("voices.ses", std::string("DataPath = ") + ACU_TEST_VOICES +
                                                               "\nLibraryPath = " + testsupport::libDir() + "\n");
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
        ASSERT_NO_FATAL_FAILURE(newInstance());
    }
    void TearDown() override {
        if (instance) ttsDeleteInstance(instance);
        if (session) ttsDeleteSession(session);
    }
    void newInstance() {
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK) << ttsGetError(session);
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&heard),
                                      TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    ttsHandleType newVoice(uint32_t rate, const char* coding) {
        ttsHandleType voice = nullptr;
        EXPECT_EQ(ttsNewVoice(&voice, instance, "fixvox", rate, coding), TTS_OK) << ttsGetError(instance);
        return voice;
    }
    SNVResult read(const char* text = "Hola, buenos d\xEDs.") {
        return ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING);
    }
    void deleteInstance() {
        EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        instance = nullptr;
    }

    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    ttsHandleType instance = nullptr;
    Heard heard;
};

const Format kFormats[] = {
    {16000, "l", 1, 2}, {16000, "a", 6, 1}, {16000, "u", 7, 1}, {8000, "l", 1, 2}, {8000, "a", 6, 1}, {8000, "u", 7, 1},
};

// Deleting the voice before the instance (the natural order) made the
// instance fall back to no voice at 16000 Hz linear, which reopened the file
// and emptied it.
TEST_F(FileOutputTest, TheHeaderSaysWhatFollowsWhateverIsDeletedFirst) {
    enum Order { VoiceThenInstance, InstanceAlone, AudioBeforeVoice };
    for (const Format& f : kFormats) {
        for (Order order : {VoiceThenInstance, InstanceAlone, AudioBeforeVoice}) {
            SCOPED_TRACE(std::to_string(f.rate) + f.coding + " order " + std::to_string(order));
            if (!instance) {
                ASSERT_NO_FATAL_FAILURE(newInstance());
            }
            heard = {};
            const std::string out = dir.file("out.wav");
            // Set before the voice, the destination is asked again in the
            // voice's format when the voice opens.
            if (order == AudioBeforeVoice) {
                ASSERT_EQ(ttsSetAudio(instance, "SonAudioFile", out.c_str(), "l", 0), TTS_OK);
            }
            ttsHandleType voice = newVoice(f.rate, f.coding);
            ASSERT_NE(voice, nullptr);
            if (order != AudioBeforeVoice) {
                ASSERT_EQ(ttsSetAudio(instance, "SonAudioFile", out.c_str(), f.coding, 0), TTS_OK);
            }
            ASSERT_EQ(read(), TTS_OK) << ttsGetError(instance);
            if (order != InstanceAlone) {
                EXPECT_EQ(ttsDeleteVoice(voice), TTS_OK);
            }
            deleteInstance();
            expectWav(dir.read("out.wav"), f, heard.dataBytes);
            EXPECT_EQ(heard.errors, std::vector<std::string>{});
        }
    }
}

// Each utterance goes to a numbered file of its own, in the format of the
// voice that spoke it: activating a voice asks the destination again, and
// the voice left in force when the active one is deleted gets its format at
// the next text, not at the deletion.
TEST_F(FileOutputTest, EachVoiceSpeaksInItsOwnFormat) {
    const Format wide = kFormats[0], narrow = kFormats[4];
    ttsHandleType first = newVoice(wide.rate, wide.coding);
    ASSERT_EQ(ttsSetAudio(instance, "SonAudioFile", dir.file("out%.wav").c_str(), wide.coding, 0), TTS_OK);
    ttsHandleType second = newVoice(narrow.rate, narrow.coding);
    std::vector<uint64_t> dataBytes;
    auto readOne = [&] {
        heard = {};
        ASSERT_EQ(read(), TTS_OK) << ttsGetError(instance);
        dataBytes.push_back(heard.dataBytes);
    };
    readOne();
    ASSERT_EQ(ttsActivateVoice(first), TTS_OK);
    readOne();
    ASSERT_EQ(ttsActivateVoice(second), TTS_OK);
    ASSERT_EQ(ttsDeleteVoice(second), TTS_OK);
    readOne();
    deleteInstance();
    ASSERT_EQ(dataBytes.size(), 3u);
    expectWav(dir.read("out1.wav"), narrow, dataBytes[0]);
    expectWav(dir.read("out2.wav"), wide, dataBytes[1]);
    expectWav(dir.read("out3.wav"), wide, dataBytes[2]);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out4.wav"))) << "no file for the deletions";
}

// A file that reaches its limit (the 4 GiB a WAV header can say, here a
// small one) fails the read with an error event that says what to do, and
// keeps a header that says what it holds.
TEST_F(FileOutputTest, AFileAtItsSizeLimitFailsTheReadAndStaysWhole) {
    ttsHandleType voice = newVoice(16000, "l");
    ASSERT_NE(voice, nullptr);
    ASSERT_EQ(ttsSetAudio(instance, "SonAudioFile", dir.file("big.wav").c_str(), "l", 0), TTS_OK);
    plat::riffSetSizeLimit(kHeaderBytes + 20000);
    const SNVResult r = read(kLongText);
    plat::riffSetSizeLimit(0);
    EXPECT_EQ(r, SNV_ERR_AUDIO_DESTINATION | 8u);
    ASSERT_FALSE(heard.errors.empty());
    EXPECT_EQ(heard.errors.front(),
              "Audio destination error: file too large for WAV; use a raw file or numbered files\n");
    EXPECT_EQ(ttsDeleteVoice(voice), TTS_OK);
    deleteInstance();
    const std::string big = dir.read("big.wav");
    EXPECT_LE(big.size(), kHeaderBytes + 20000u);
    expectWav(big, kFormats[0], big.size() - kHeaderBytes);
}

// Forks once the fixture's instance, and so every thread but the test's, is
// gone: ThreadSanitizer lets the child start threads only then.
class FileSystemRefusalTest : public FileOutputTest {};

// The file system takes 30000 bytes of the file (a limit set in a process of
// its own, with no thread of this one running); the read fails with an error
// event, and the header says what reached the file.
TEST_F(FileSystemRefusalTest, AWriteTheFileSystemRefusesFailsTheRead) {
    deleteInstance();
    const std::string cut = dir.file("cut.wav");
    const int code = testsupport::inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {30000, 30000};
        Heard child;
        ttsHandleType reader = nullptr, speaker = nullptr;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || ttsNewInstance(&reader, session, nullptr) != TTS_OK) return false;
        ttsRegisterCallback(reader, reinterpret_cast<void*>(&hear), reinterpret_cast<intptr_t>(&child),
                            TTS_CALLBACK_FUNCTION);
        if (ttsNewVoice(&speaker, reader, "fixvox", 16000, "l") != TTS_OK ||
            ttsSetAudio(reader, "SonAudioFile", cut.c_str(), "l", 0) != TTS_OK)
            return false;
        const bool failed = ttsRead(reader, kLongText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                                    TTS_PROCESSING_BLOCKING) == (SNV_ERR_AUDIO_DESTINATION | 7u);
        // The error event comes from the instance's threads: its text is read
        // once the deletion has ended them.
        const bool deleted = ttsDeleteInstance(reader) == TTS_OK;
        const bool reported = !child.errors.empty() &&
                              child.errors.front() == "Audio destination error: Unable to write to signal file\n";
        return deleted && failed && reported;
    });
    EXPECT_EQ(code, 0);
    const std::string bytes = dir.read("cut.wav");
    EXPECT_EQ(bytes.size(), 30000u);
    expectWav(bytes, kFormats[0], bytes.size() - kHeaderBytes);
}

// A rate is not read from the sample files of a near rate: only what the
// voice's descriptor lists opens, and the refusal says what it lists.
TEST_F(FileOutputTest, AVoiceOpensOnlyAtARateAndCodingItHas) {
    struct Case {
        uint32_t rate;
        const char* coding;
        bool opens;
    };
    const Case cases[] = {
        {16000, "l", true},   {8000, "u", true},   {16000, "A", true},       {16500, "l", false}, {16999, "l", false},
        {116000, "l", false}, {22050, "l", false}, {0xFFFFFFFF, "l", false}, {16000, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + c.coding);
        ttsHandleType voice = nullptr;
        const SNVResult r = ttsNewVoice(&voice, instance, "fixvox", c.rate, c.coding);
        if (c.opens) {
            EXPECT_EQ(r, TTS_OK) << ttsGetError(instance);
            EXPECT_EQ(ttsDeleteVoice(voice), TTS_OK);
            continue;
        }
        EXPECT_EQ(r, TTS_E_INVALID_ARGUMENT);
        EXPECT_EQ(voice, nullptr);
        const std::string error = ttsGetError(instance);
        EXPECT_EQ(error.find("fixvox cannot speak at " + std::to_string(c.rate) + " Hz "), 0u) << error;
        EXPECT_NE(error.find("fixvox offers "), std::string::npos) << error;
        EXPECT_NE(error.find("fixvox offers 16000 Hz linear, A-law, mu-law"), std::string::npos) << error;
        EXPECT_NE(error.find("; 8000 Hz linear, A-law, mu-law"), std::string::npos) << error;
    }
}

// Binding a destination opens it: a file in a missing folder and a sound
// device that does not exist fail the call that names them. The missing
// device is no device, not a busy one; the sound library's words on it
// follow in parentheses.
TEST_F(FileOutputTest, ADestinationThatCannotOpenFailsTheCallThatBindsIt) {
    struct Case {
        const char* destination;
        std::string parameter;
        uint32_t code;
        const char* message;  // the whole message, or its start where it ends with "("
    };
    const Case cases[] = {
        {"SonAudioFile", dir.file("no-folder/out.wav"), 5, "Audio destination error: Unable to open file\n"},
        {"SonAudioBoard", "", 110, "Audio destination error: Error opening device audio: no sound device ("},
    };
    testsupport::EnvVar device("STTS_WAVEOUT", "hw:NoSuchCard");
    ASSERT_NE(newVoice(16000, "l"), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        heard = {};
        EXPECT_EQ(ttsSetAudio(instance, c.destination, c.parameter.c_str(), "l", 0),
                  SNV_ERR_AUDIO_DESTINATION | c.code);
        const std::string message = c.message;
        const bool whole = message.back() != '(';
        const std::string error = ttsGetError(instance);
        EXPECT_TRUE(whole ? error == message : error.rfind(message, 0) == 0) << error;
        ASSERT_FALSE(heard.errors.empty());
        EXPECT_EQ(heard.errors.front(), error);
    }
}

}  // namespace
}  // namespace file_output_test
