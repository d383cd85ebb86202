// SIG's set-up with the test voices: codings, decoder libraries, the sample
// files of each signal descriptor shared through the session's cache, and
// the synthesis buffer.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/record/instance.h"
#include "core/session/session.h"
#include "sig/channel.h"
#include "testsupport/tempdir.h"

namespace {

// Gives each test a session and one instance, built from a session file in a temporary directory.
// The tests call SigSetVoice() and related functions straight on the instance's SIG channel, then
// look at the channel, the shared stage data and the collected messages.
class SigSetupTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string session = dir.write(
            "voices.ses", std::string("DataPath = ") + SIG_TEST_VOICES + "\nLibraryPath = " + libraries + "\n");
        SNVLogInit(&log);
        log.target[0] = 0;
        ASSERT_EQ(SNVIniGlob(&session_, session.c_str(), &log), SNV_OK);
        ASSERT_EQ(SNVOpen(&record, session_, nullptr, 0), SNV_OK);
        // The callback sits in the instance's own log, so it can be set only once the record
        // exists; messages from SNVOpen() itself are not collected.
        listen(record);
    }
    // Instances go before the session they were opened in, and the made descriptors last, since
    // channels were set up from them. A test that closes a record itself sets its pointer to null,
    // so that it is not closed twice here.
    void TearDown() override {
        SNVClose(second);
        SNVClose(record);
        SNVCloseGlob(session_);
        for (SNVDescriptorType* d : made) SNVFreeDescriptor(d);
    }
    void listen(SNVInstanceRecord* r) {
        r->log.target[0] = 0;
        r->log.levelMask |= SNV_LOG_RESERVED;
        r->log.user = this;
        r->log.callback = [](uint32_t, const char* message, void* user) {
            static_cast<SigSetupTest*>(user)->messages.push_back(message);
        };
    }
    static SigChannelType& sigOf(SNVInstanceRecord* r) { return *static_cast<SigChannelType*>(r->channels[SNV_SIG]); }
    SigChannelType& sig() { return sigOf(record); }

    const SNVDescriptorType* installed(const char* voice) {
        return SNVLoadVoiceDescriptor(session_->catalogue.descriptors, &log, SIG_TEST_VOICES, voice, nullptr, false,
                                      nullptr);
    }
    // A descriptor made here, for voices the test voices do not cover.
    const SNVDescriptorType* described(const std::vector<std::pair<const char*, const char*>>& keys) {
        SNVDescriptorType* d = SNVNewDescriptor("made");
        for (const auto& [key, value] : keys) SNVSetDescriptorKey(&log, d, key, value);
        made.push_back(d);
        return d;
    }
    SNVResult setVoice(SigChannelType& ch, const char* speaker, uint32_t rate, const char* coding,
                       const SNVDescriptorType* descriptor, const char* voiceDirectory = "") {
        SNVVoiceSwitch to{speaker, "Spanish", rate, coding, SIG_TEST_VOICES, voiceDirectory, "%v.vde", descriptor};
        to.libraryDirectory = libraries.c_str();
        return SigSetVoice(ch, to);
    }
    // Looks at everything collected since the last clear, so a second check for the same text
    // needs messages.clear() first.
    bool saw(const std::string& part) const {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    static std::string fileName(const SigSampleFile& entry) {
        const std::string key = entry.key;
        // A key is the loading mode's letter followed by the path. Without a '/' the search gives
        // npos, and npos + 1 wraps to 0, so the whole key comes back.
        return key.substr(key.find_last_of('/') + 1);
    }

    testsupport::TempDir dir;
    const std::string libraries = testsupport::libDir();
    SNVLogContext log{};
    SNVSessionRecord* session_ = nullptr;
    SNVInstanceRecord* record = nullptr;
    SNVInstanceRecord* second = nullptr;
    std::vector<SNVDescriptorType*> made;
    std::vector<std::string> messages;
};

// All cases run on one channel, so each switch also has to replace the files of the voice before
// it. The expected names show how rate and coding enter the file name: 16000 with "l" gives 16li,
// 8000 with "a" gives 08a.
TEST_F(SigSetupTest, TheVoiceLoadsASampleFileForEachSignalDescriptorInItsCoding) {
    const SNVDescriptorType* fixvox = installed("fixvox");
    ASSERT_NE(fixvox, nullptr);
    const struct {
        uint32_t rate;
        const char* coding;
        char letter;
        const char* first;
        const char* second;
    } cases[] = {
        {16000, "l", 'l', "fixone16li.bin", "fixtwo16li.bin"},
        {16000, "L", 'l', "fixone16li.bin", "fixtwo16li.bin"},  // any case, no decoder
        {16000, "", 'l', "fixone16li.bin", "fixtwo16li.bin"},
        {8000, "a", 'a', "fixone08a.bin", "fixtwo08a.bin"},
        {8000, "u", 'u', "fixone08u.bin", "fixtwo08u.bin"},
        {16000, "a", 'a', "fixone16a.bin", "fixtwo16a.bin"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(setVoice(sig(), "fixvox", c.rate, c.coding, fixvox), SNV_OK)
            << c.coding << c.rate << record->log.lastError;
        ASSERT_EQ(sig().nucleo.size(), 2u);
        EXPECT_EQ(sig().nucleo[0].name, "fixone");
        EXPECT_EQ(sig().nucleo[1].name, "fixtwo") << "named without its \"*\"";
        EXPECT_EQ(fileName(sig().nucleo[0]), c.first);
        EXPECT_EQ(fileName(sig().nucleo[1]), c.second);
        EXPECT_EQ(sig().nucleo[0].key[0], 'm') << "the session's loading mode";
        EXPECT_NE(sig().nucleo[0].file->data, nullptr);
        EXPECT_EQ(sig().coding, c.letter);
        EXPECT_EQ(record->shared.sig.coding, c.letter);
        EXPECT_EQ(record->shared.sig.sampleRate, c.rate);
        EXPECT_STREQ(record->shared.sig.voice, "fixvox");
        EXPECT_EQ(sig().decoder.library.tag, 0u);
        EXPECT_EQ(sig().work.size(), c.rate / 40) << "25 ms";
    }
    // The channel still holds the two files of the last case here, so the empty list shows that
    // the switch to "*" dropped them.
    ASSERT_EQ(setVoice(sig(), "*", 16000, "l", nullptr), SNV_OK);
    EXPECT_TRUE(sig().nucleo.empty());
    EXPECT_STREQ(record->shared.sig.voice, "*");
}

// The coding "be16" is none of the built-in letters and is taken as a library's name. It also
// enters the file name whole, with the full rate: fixone.16000.be16.bin instead of fixone16li.bin.
TEST_F(SigSetupTest, ACodingOfItsOwnBindsTheDecoderLibraryOfThatName) {
    const SNVDescriptorType* fixvox = installed("fixvox");
    ASSERT_EQ(setVoice(sig(), "fixvox", 16000, "be16", fixvox), SNV_OK) << record->log.lastError;
    const SigDecoder& d = sig().decoder;
    EXPECT_EQ(d.library.tag, SNV_LIBRARY_BOUND);
    EXPECT_NE(d.handle, nullptr);
    EXPECT_NE(d.decode, nullptr);
    EXPECT_NE(d.decodedSize, nullptr);
    EXPECT_EQ(sig().coding, 'l') << "a decoder delivers 16-bit linear samples";
    EXPECT_STREQ(record->shared.sig.decoderCoding, "be16");
    ASSERT_EQ(sig().nucleo.size(), 2u);
    EXPECT_EQ(fileName(sig().nucleo[0]), "fixone.16000.be16.bin");
    uint32_t samples = 0;
    // Two bytes make one 16-bit sample, so 100 coded bytes decode to 50.
    EXPECT_EQ(d.decodedSize(100, &samples), SNV_OK);
    EXPECT_EQ(samples, 50u);
    // The next voice unbinds it.
    ASSERT_EQ(setVoice(sig(), "fixvox", 16000, "l", fixvox), SNV_OK);
    EXPECT_EQ(sig().decoder.library.tag, 0u);
    EXPECT_EQ(sig().decoder.handle, nullptr);
    EXPECT_STREQ(record->shared.sig.decoderCoding, "");
}

// Tells two cases apart: a library that loads but offers no decoder leaves the channel unbound and
// is no error, while a library that cannot be loaded is one, and SigSetVoice() passes that error
// on.
TEST_F(SigSetupTest, ALibraryWithoutOpenDecoderGivesNoDecoderAndNoError) {
    EXPECT_EQ(sig::bindDecoder(sig(), "be16noopen", libraries.c_str()), SNV_OK) << record->log.lastError;
    EXPECT_EQ(sig().decoder.library.tag, 0u);
    EXPECT_EQ(sig().decoder.handle, nullptr);
    EXPECT_EQ(sig::bindDecoder(sig(), "nosuchdecoder", libraries.c_str()), SNV_ERR_LIB_LOAD);
    const SNVDescriptorType* fixvox = installed("fixvox");
    EXPECT_EQ(setVoice(sig(), "fixvox", 16000, "nosuchdecoder", fixvox), SNV_ERR_LIB_LOAD) << "the switch fails";
}

TEST_F(SigSetupTest, DescriptorKeysChooseTheFilesAndWhetherTheyAreLoaded) {
    const SNVDescriptorType* fixnobin = installed("fixnobin");
    ASSERT_EQ(setVoice(sig(), "fixnobin", 16000, "l", fixnobin), SNV_OK) << record->log.lastError;
    // The skipped descriptor keeps its place with an empty name and a null file, so code that
    // walks nucleo must check file before using it.
    ASSERT_EQ(sig().nucleo.size(), 2u) << "BINLoad[1] ignore: counted all the same";
    EXPECT_EQ(sig().nucleo[1].name, "");
    EXPECT_EQ(sig().nucleo[1].file, nullptr);
    // A template of its own, from the voice's directory; without "*" the
    // descriptor's files lie there.
    dir.write("own/tone.raw", std::string(64, '\0'));
    // %v stands for the voice name, so voice "tone" gives tone.raw, looked for in the directory
    // passed as the voice's own.
    const SNVDescriptorType* own = described({{"SignalDescriptor[0]", "tone"}, {"BINFileName[0]", "%v.raw"}});
    EXPECT_EQ(setVoice(sig(), "tone", 16000, "l", own, dir.file("own").c_str()), SNV_OK) << record->log.lastError;
    ASSERT_EQ(sig().nucleo.size(), 1u);
    EXPECT_EQ(sig().nucleo[0].key, "m" + dir.file("own/tone.raw"));
}

TEST_F(SigSetupTest, AFileThatCannotBeReadFailsTheVoiceSwitch) {
    const SNVDescriptorType* fixvox = installed("fixvox");
    // fixvox has no sample file for 22050 Hz, so the load fails and its error becomes the result
    // of the switch.
    EXPECT_EQ(setVoice(sig(), "fixvox", 22050, "l", fixvox), SNV_ERR_DATA_FILE);
    EXPECT_TRUE(saw("Load resource error\n"));
    std::string scrambled(SNV_BIN_SCRAMBLED_MARKER, SNV_BIN_MARKER_SIZE);
    scrambled += std::string(256, '\x11');
    dir.write("secret.bin", scrambled);
    // The first failure already left "Load resource error" in the list; without clearing it, the
    // last saw() would pass even if the second switch did not report it.
    messages.clear();
    const SNVDescriptorType* secret = described({{"SignalDescriptor[0]", "secret"}, {"BINFileName[0]", "secret.bin"}});
    EXPECT_EQ(setVoice(sig(), "secret", 16000, "l", secret, dir.path().c_str()), SNV_ERR_DATA_FILE);
    EXPECT_TRUE(saw("secret.bin is stored scrambled")) << "the file is named";
    EXPECT_TRUE(saw("Load resource error\n"));
    EXPECT_TRUE(sig().nucleo.empty());
}

TEST_F(SigSetupTest, InstancesOfOneSessionShareASampleFile) {
    ASSERT_EQ(SNVOpen(&second, session_, nullptr, 0), SNV_OK);
    listen(second);
    const SNVDescriptorType* fixvox = installed("fixvox");
    ASSERT_EQ(setVoice(sig(), "fixvox", 16000, "l", fixvox), SNV_OK);
    ASSERT_EQ(setVoice(sigOf(second), "fixvox", 16000, "l", fixvox), SNV_OK);
    SNVBin* file = sig().nucleo[0].file;
    EXPECT_EQ(sigOf(second).nucleo[0].file, file) << "one file, two users";
    ASSERT_EQ(setVoice(sig(), "fixvox", 8000, "u", fixvox), SNV_OK);
    // The first instance has let go of the 16000 Hz file by now. Had that freed it, the second
    // instance's entry would point at a dead file.
    EXPECT_EQ(sigOf(second).nucleo[0].file->data, file->data) << "still held by the other instance";
    // Copied, since the channel that holds the key goes with the instance in the next line.
    const std::string key = sigOf(second).nucleo[0].key;
    SNVClose(second);
    second = nullptr;
    void* again = nullptr;
    // Takes the file straight from the session's cache, with the first channel as its user. The
    // release below names the same key, mode and user to give back this one use.
    ASSERT_EQ(SNVCacheAcquireEx(&sig().session->bins, &again, key.c_str(), "m", nullptr, nullptr, &sig()), SNV_OK);
    EXPECT_NE(again, nullptr) << "made again after the last user let go";
    SNVCacheReleaseEx(&sig().session->bins, key.c_str(), "m", &sig());
}

// The shared file outlives the instance that opened it; what another instance
// reads of it is reported into that instance's own log.
TEST_F(SigSetupTest, ASharedSampleFileReportsIntoTheLogOfTheInstanceReadingIt) {
    ASSERT_EQ(SNVOpen(&second, session_, nullptr, 0), SNV_OK);
    const SNVDescriptorType* fixvox = installed("fixvox");
    ASSERT_EQ(setVoice(sig(), "fixvox", 16000, "l", fixvox), SNV_OK);
    ASSERT_EQ(setVoice(sigOf(second), "fixvox", 16000, "l", fixvox), SNV_OK);
    SigChannelType& reader = sigOf(second);
    // Gives the second instance a cursor of its own on the shared file, to read through after the
    // opener is gone.
    ASSERT_EQ(SNVBinClone(reader.cursor, reader.nucleo[0].file), SNV_OK);
    SNVClose(record);  // the opener goes first
    record = nullptr;
    // SIZE_MAX / 4 lies far beyond the file, so the read is refused with null and a message.
    EXPECT_EQ(SNVBinGetBuffer(reader.cursor, SIZE_MAX / 4, 1, 1), nullptr);
    EXPECT_NE(std::strstr(second->log.lastError, "SNVBinGetBuffer: range outside"), nullptr) << second->log.lastError;
}

TEST_F(SigSetupTest, ALightInstanceKeepsMappedFilesByNameOnly) {
    const SNVDescriptorType* fixvox = installed("fixvox");
    // Has to be set before the switch, which decides how the files are loaded. It turns the mode
    // letter m into v: the entry has the file's name but no data.
    sig().light = 1;
    ASSERT_EQ(setVoice(sig(), "fixvox", 16000, "l", fixvox), SNV_OK);
    ASSERT_EQ(sig().nucleo.size(), 2u);
    EXPECT_EQ(sig().nucleo[0].key[0], 'v');
    EXPECT_EQ(sig().nucleo[0].file->data, nullptr);
    EXPECT_STREQ(sig().nucleo[0].file->name, sig().nucleo[0].key.c_str() + 1);
    // light is still set here; mode r loads the data all the same.
    sig().loadingMode = 'r';
    ASSERT_EQ(setVoice(sig(), "fixvox", 16000, "l", fixvox), SNV_OK);
    EXPECT_EQ(sig().nucleo[0].key[0], 'r') << "only mapped files are left unloaded";
    EXPECT_NE(sig().nucleo[0].file->data, nullptr);
}

// The limit counts samples while the size is in bytes. Linear samples take two bytes each, so 640
// of them need 1280 bytes and 1000 bytes hold just 500; a and u take one byte, so 640 bytes are
// enough and 639 are not.
TEST_F(SigSetupTest, TheSynthesisBufferHoldsAtLeast640Samples) {
    const struct {
        char coding;
        uint32_t bytes;
        SNVResult result;
    } cases[] = {
        {'l', 1000, SNV_ERR_SIG_BUFFER}, {'l', 1280, SNV_OK}, {'l', 4096, SNV_OK},
        {'a', 639, SNV_ERR_SIG_BUFFER},  {'a', 640, SNV_OK},  {'u', 640, SNV_OK},
    };
    for (const auto& c : cases) {
        sig().outputCoding = c.coding;
        EXPECT_EQ(SigSetBuffer(sig(), c.bytes), c.result) << c.coding << c.bytes;
        if (c.result == SNV_OK) {
            EXPECT_EQ(sig().output.capacity, c.bytes);
        }
    }
    EXPECT_TRUE(saw("Synthesis buffer too small: (minimum: 1280), requested: 1000\n"));
}

// Sets up the SIG module by hand, without the fixture's session and instance, so that a bad coding
// can be handed to SigIniChan() directly.
TEST(SigChannelTest, UnknownCodingsAndKeysAreRefused) {
    SNVLogContext log{};
    SNVLogInit(&log);
    log.target[0] = 0;
    void* session = nullptr;
    ASSERT_EQ(SigIniGlob(&session), SNV_OK);
    SNVStageShared shared{};
    shared.sig.coding = 'x';
    SNVChannelSetup setup{};
    setup.moduleData = session;
    setup.log = &log;
    setup.shared = &shared;
    SigChannelType ch;
    EXPECT_EQ(SigIniChan(ch, setup), SNV_ERR_SIG_CODING);
    EXPECT_STREQ(log.lastError, "Unknown or invalid sample coding\n");
    // Called although SigIniChan() failed, so closing must cope with a channel whose set-up was
    // refused.
    SigCloseChan(ch);
    void* bin = nullptr;
    EXPECT_EQ(SigAddBin(&bin, "m", nullptr), SNV_ERR_ARGUMENT) << "a mode letter without a path";
    EXPECT_EQ(SigAddBin(&bin, nullptr, nullptr), SNV_ERR_ARGUMENT);
    SigCloseGlob(&session);
}

}  // namespace
