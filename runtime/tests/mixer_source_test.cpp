// Audio sources of the mixer: WAVE files with the header shapes common tools
// write, raw files, memory blocks and addresses; the read modes; repeats;
// headers that are refused and sizes that lie.
#include "snv/mixer_source.h"
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "plat/dynlib.h"
#include "testsupport/log_capture.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

// Low byte first, as WAVE files store numbers: 16000 is 0x3E80 and becomes 80 3E. Built by hand,
// so the result doesn't depend on the machine's byte order.
std::string le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// The first cast keeps the low 16 bits, which go before the high ones: 0xFFFFFFF7 becomes F7 FF FF
// FF.
std::string le32(uint32_t v) { return le16(static_cast<uint16_t>(v)) + le16(static_cast<uint16_t>(v >> 16)); }
// The size covers the body alone, not the 8 bytes of id and size. No pad byte is added for an odd
// body, so the caller has to append it.
std::string chunk(const std::string& id, const std::string& body) { return id + le32(uint32_t(body.size())) + body; }

// The bytes of a WAVE file. formatExtra: none (a 16-byte format chunk) or the
// bytes after the 16 (an 18-byte chunk carries its extra size, 0); between:
// chunks written between "fmt " and "data"; dataSize: the size the "data"
// chunk declares, when it is not the true one.
struct Wave {
    uint16_t format = 1, channels = 1;
    uint32_t rate = 16000;
    uint16_t bits = 16;
    std::string formatExtra;
    std::string between;
    // Ten bytes, five samples of 16 bits. None of them is zero, since a zero byte would end the
    // string literal early.
    std::string data = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A";
    // Signed and wider than the 32-bit field, so that -1 can mean "use the true size" while every
    // value of the field stays available.
    int64_t dataSize = -1;

    // With the defaults "fmt " begins at byte 12, "data" at 36 and the samples at 44; the tests
    // that overwrite single fields rely on these offsets.
    std::string bytes() const {
        // The derived fields follow from the first three: 16000 Hz, one channel and 16 bits give
        // 32000 bytes per second and 2 bytes per frame.
        std::string fmt = le16(format) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                          le16(uint16_t(channels * bits / 8)) + le16(bits) + formatExtra;
        std::string body = "WAVE" + chunk("fmt ", fmt) + between + "data" +
                           le32(dataSize < 0 ? uint32_t(data.size()) : uint32_t(dataSize)) + data;
        // The RIFF size is the true one even when dataSize is not, so a test of a wrong data size
        // has that single fault in its header.
        return "RIFF" + le32(uint32_t(body.size())) + body;
    }
};

struct FreeSource {
    // unique_ptr doesn't call its deleter for null, which matters because MixCloseData answers
    // null with an error.
    void operator()(MixAudioSource* s) const { MixCloseData(s); }
};
using Source = std::unique_ptr<MixAudioSource, FreeSource>;

class MixSourceTest : public testing::Test {
protected:
    // Opens a file source; null (and the result in `result`) when refused.
    Source openFile(const std::string& name, uint32_t repeat = 0, char mode = 'r', uint32_t offset = 0,
                    uint16_t channels = 1, uint32_t rate = 8000, uint16_t bytesPerSample = 2) {
        MixAudioSource* s = nullptr;
        // The 1 selects a file and the 0 after the name is the block size, which a file doesn't
        // use. Channels, rate and sample size describe raw files; a WAVE file's header replaces
        // them.
        result = MixOpenData(&s, mode, 1, repeat, log.log(), name.c_str(), 0, channels, rate, bytesPerSample, offset,
                             &settings);
        // Success and a source go together: a refusal must leave the pointer null, or the caller
        // would own something half open.
        EXPECT_EQ(result == SNV_OK, s != nullptr);
        return Source(s);
    }
    // Writes the same sound.wav on each call, so a test that loops over modes lets the earlier
    // source close before it opens the next.
    Source openWave(const Wave& wave, uint32_t repeat = 0, char mode = 'r') {
        return openFile(dir.write("sound.wav", wave.bytes()), repeat, mode);
    }
    // Everything the source gives, read in pieces of `piece` bytes.
    static std::string readAll(MixAudioSource* s, uint32_t piece = 7, size_t most = 1 << 20) {
        // MixReadData doesn't say how much it wrote, so the amount is worked out from the source's
        // fields before and after the call.
        std::string all;
        std::vector<char> buffer(piece);
        // The limit ends the loop for a source that repeats forever, whose remaining doesn't reach
        // 0.
        while (s->remaining > 0 && all.size() < most) {
            // Both values must be taken before the read, as it changes them. For 10 bytes with
            // repeat 2 in pieces of 7, four reads give 28 bytes and the last starts with 2
            // remaining and no repeats, so got is 2 and the total 30.
            uint32_t before = s->remaining, repeatsBefore = s->repeat;
            EXPECT_EQ(MixReadData(s, buffer.data(), piece), SNV_OK);
            // A source that finished gave all it had left, repeats included.
            uint32_t got = s->remaining > 0 ? piece : before + (repeatsBefore - s->repeat) * (s->end - s->headerSize);
            all.append(buffer.data(), got);
        }
        return all;
    }

    // A test's own sources are destroyed before these members, so each file is closed while the
    // folder and the log it was opened with still exist.
    TempDir dir;
    LogCapture log;
    SNVUrlSettings settings{};
    SNVResult result = SNV_OK;
};

// Only a name that says so makes bytes samples: any other file a text
// names (a text, a key, a program) is no audio source.
TEST(MixSourceTypeTest, TheTypeComesFromTheNamesEnding) {
    // Letter case is ignored and the last ending decides, so "x.wav.raw" is raw. In an address the
    // "?" and "#" parts are cut off before percent signs are decoded: "%3F" is a question mark
    // inside the path, so the ".wav" after it counts. A decoded zero byte makes the name
    // unsupported. A network address ending in .raw or .pcm gets the WAVE type, so it has to show
    // a WAVE header.
    struct Case {
        const char* name;
        uint8_t type;
    } cases[] = {
        {"voice.WAV", MIX_SOURCE_WAVE},
        {"jingle.eps", MIX_SOURCE_WAVE},
        {"a.Wav", MIX_SOURCE_WAVE},
        {"take.pcm", MIX_SOURCE_RAW},
        {"take.RAW", MIX_SOURCE_RAW},
        {"noextension", MIX_SOURCE_UNSUPPORTED},
        {"/etc/passwd", MIX_SOURCE_UNSUPPORTED},
        {"notes.txt", MIX_SOURCE_UNSUPPORTED},
        {"ab", MIX_SOURCE_UNSUPPORTED},
        {"", MIX_SOURCE_UNSUPPORTED},
        {"song.MP3", MIX_SOURCE_UNSUPPORTED},
        {"x.wma", MIX_SOURCE_UNSUPPORTED},
        {"x.asf", MIX_SOURCE_UNSUPPORTED},
        {"x.ogg", MIX_SOURCE_UNSUPPORTED},
        {"x.avi", MIX_SOURCE_UNSUPPORTED},
        {"x.mpg", MIX_SOURCE_UNSUPPORTED},
        {"x.wav.raw", MIX_SOURCE_RAW},
        {nullptr, MIX_SOURCE_UNSUPPORTED},
        // A file address is judged by the path it opens.
        {"file:///tmp/take.raw", MIX_SOURCE_RAW},
        {"file://localhost/tmp/v.wav#start", MIX_SOURCE_WAVE},
        {"file:///etc/shadow?a.pcm", MIX_SOURCE_UNSUPPORTED},
        {"file:///etc/shadow#b.raw", MIX_SOURCE_UNSUPPORTED},
        {"file:///etc/shadow%3Fc.wav", MIX_SOURCE_WAVE},
        {"file:///etc/shadow%00.wav", MIX_SOURCE_UNSUPPORTED},
        {"file:///tmp/take%2Eraw", MIX_SOURCE_RAW},
        {"file://otherhost/tmp/v.wav", MIX_SOURCE_UNSUPPORTED},
        {"file://v.wav", MIX_SOURCE_UNSUPPORTED},
        // An address fetched over the network is played only as a WAVE file.
        {"http://127.0.0.1:8000/anything?y.raw", MIX_SOURCE_UNSUPPORTED},
        {"http://127.0.0.1:8000/anything#y.wav", MIX_SOURCE_UNSUPPORTED},
        {"http://127.0.0.1:8000/take.raw", MIX_SOURCE_WAVE},
        {"https://example.org/v.wav?session=1", MIX_SOURCE_WAVE},
        {"ftp://127.0.0.1/take.pcm", MIX_SOURCE_WAVE},
    };
    // A null name can't be written to a stream, so the message puts a text in its place.
    for (const Case& c : cases) EXPECT_EQ(MixSourceType(c.name), c.type) << (c.name ? c.name : "(null)");
}

TEST_F(MixSourceTest, WaveHeadersCommonToolsWrite) {
    struct Case {
        const char* what;
        Wave wave;
        uint16_t headerSize;
    };
    Wave plain, eighteen, fact, list, wide;
    // Two more bytes make the format chunk 18 long, which moves the samples from 44 to 46.
    eighteen.formatExtra = le16(0);
    fact.between = chunk("fact", le32(5));
    // An odd size is followed by a pad byte.
    list.between = chunk("LIST", std::string(13, 'L')) + std::string(1, '\0') + chunk("fact", le32(5));
    wide.channels = 2;
    wide.rate = 96000;
    wide.bits = 24;
    // Two frames of 2 * 3 bytes, so the data holds whole frames in this format as well.
    wide.data = std::string(12, '\x11');
    for (const Case& c :
         {Case{"16-byte format", plain, 44}, Case{"18-byte format", eighteen, 46}, Case{"fact chunk", fact, 56},
          Case{"odd LIST chunk", list, uint16_t(56 + 22)}, Case{"96000 Hz, 24 bits", wide, 44}}) {
        SCOPED_TRACE(c.what);
        Source s = openWave(c.wave);
        ASSERT_NE(s, nullptr) << log.all();
        EXPECT_EQ(s->type, MIX_SOURCE_WAVE);
        EXPECT_EQ(s->channels, c.wave.channels);
        // openFile passes one channel, 8000 Hz and 2 bytes per sample, so these checks also show
        // that the header's values win over the arguments.
        EXPECT_EQ(s->rate, c.wave.rate);
        EXPECT_EQ(s->bytesPerSample, c.wave.bits / 8);
        EXPECT_EQ(s->headerSize, c.headerSize);
        // The position counts the header in, so it starts at the first sample byte and not at 0.
        // These fields are checked before readAll, which moves them.
        EXPECT_EQ(s->position, c.headerSize);
        EXPECT_EQ(s->remaining, c.wave.data.size());
        EXPECT_EQ(readAll(s.get()), c.wave.data);
    }
}

TEST_F(MixSourceTest, TheThreeReadModesGiveTheSameBytes) {
    Wave w;
    w.data = std::string(30000, '\0');
    // The i / 256 term shifts the pattern from one 256-byte stretch to the next; without it the
    // stretches would be equal and a read from the wrong place could go unnoticed.
    for (size_t i = 0; i < w.data.size(); ++i) w.data[i] = static_cast<char>(i * 7 + i / 256);
    for (char mode : {'d', 'm', 'r'}) {
        SCOPED_TRACE(mode);
        Source s = openWave(w, 1, mode);
        ASSERT_NE(s, nullptr) << log.all();
        // The odd piece size makes reads cross block borders and the end of the first play: after
        // seven pieces 1321 bytes are left, so the eighth takes these and 2776 from the start
        // again.
        EXPECT_EQ(readAll(s.get(), 4097), w.data + w.data);
    }
}

TEST_F(MixSourceTest, ASourceAtAnOffsetInsideALargerFile) {
    Wave w;
    std::string before(1000, 'x'), after(500, 'y');
    std::string wav = dir.write("bundle.wav", before + w.bytes() + after);
    Source s = openFile(wav, 0, 'd', 1000);
    ASSERT_NE(s, nullptr) << log.all();
    EXPECT_EQ(s->startOffset, 1000u);
    // The header size is counted from the start of the source, not of the file, so it is 44 here
    // too.
    EXPECT_EQ(s->headerSize, 44);
    // The data chunk gives the length, so the bytes after it in the bundle are not played.
    EXPECT_EQ(readAll(s.get()), w.data);

    std::string raw = dir.write("bundle.pcm", before + w.data + after);
    // A raw source has no header and takes its format from the arguments. These differ from
    // openFile's defaults, so a default that slipped through would show.
    Source r = openFile(raw, 0, 'm', 1000, 2, 11025, 1);
    ASSERT_NE(r, nullptr) << log.all();
    EXPECT_EQ(r->type, MIX_SOURCE_RAW);
    EXPECT_EQ(r->channels, 2);
    EXPECT_EQ(r->rate, 11025u);
    EXPECT_EQ(r->bytesPerSample, 1);
    EXPECT_EQ(r->headerSize, 0);
    // Without a declared length raw data runs to the end of the file: 10 + 500 bytes, all given by
    // one read that asks for far more.
    EXPECT_EQ(readAll(r.get(), 100000), w.data + after);
}

// A recording cut short declares more data than the file holds: the source
// ends with the file (a read past it would show under ASan).
TEST_F(MixSourceTest, ADataSizePastTheEndIsCutToTheFile) {
    Wave w;
    w.dataSize = 100000;
    for (char mode : {'d', 'm', 'r'}) {
        Source s = openWave(w, 0, mode);
        ASSERT_NE(s, nullptr) << log.all();
        EXPECT_EQ(s->remaining, w.data.size());
        // The end is counted from the source's start with the header included: 44 + 10 = 54, not
        // the 100044 that the header claims.
        EXPECT_EQ(s->end, 44 + w.data.size());
        // The filler shows how far the read wrote: 10 bytes of data, then 54 marks untouched. The
        // read still returns SNV_OK, so a caller has to clear its buffer or look at remaining.
        std::string buffer(64, '#');
        EXPECT_EQ(MixReadData(s.get(), buffer.data(), 64), SNV_OK);
        EXPECT_EQ(buffer, w.data + std::string(54, '#')) << "the rest of the buffer stays as it was";
        EXPECT_EQ(s->remaining, 0u);
    }
}

TEST_F(MixSourceTest, RepeatsPlayTheDataAgain) {
    Wave w;
    Source twice = openWave(w, 2);
    ASSERT_NE(twice, nullptr);
    // Repeat 2 means two plays after the first. The pieces are as long as the data, so the source
    // has to go back to its start as soon as a play ends; with remaining left at 0, readAll would
    // stop after the first.
    EXPECT_EQ(readAll(twice.get(), 10), w.data + w.data + w.data);
    EXPECT_EQ(twice->remaining, 0u);
    std::string buffer(4, '#');
    // Reading a finished source is no error and writes nothing.
    EXPECT_EQ(MixReadData(twice.get(), buffer.data(), 4), SNV_OK);
    EXPECT_EQ(buffer, "####");

    Source loop = openWave(w, MIX_REPEAT_LOOP);
    std::string many(1000, '\0');
    EXPECT_EQ(MixReadData(loop.get(), many.data(), 1000), SNV_OK);
    // 1000 bytes are exactly 100 plays of 10, so the last play fills bytes 990 to 999.
    EXPECT_EQ(many.substr(990), w.data);
    // The read ended on the last byte of a play, and a looping source is already set for the next
    // one.
    EXPECT_GT(loop->remaining, 0u);

    // Without data bytes a looping source has nothing to play again.
    Wave empty;
    empty.data.clear();
    Source nothing = openWave(empty, MIX_REPEAT_LOOP);
    ASSERT_NE(nothing, nullptr) << log.all();
    EXPECT_EQ(nothing->remaining, 0u);
    // With no bytes per play, a read that kept starting over until its buffer was full would not
    // return; it must end and write nothing.
    EXPECT_EQ(MixReadData(nothing.get(), buffer.data(), 4), SNV_OK);
    EXPECT_EQ(buffer, "####");
}

TEST_F(MixSourceTest, AMemorySourceOwnsItsBlockAndRepeats) {
    // The block comes from SNVMalloc because the source takes it over and releases it on closing;
    // the test must not free it.
    auto* block = static_cast<char*>(SNVMalloc(6));
    std::memcpy(block, "abcdef", 6);
    MixAudioSource* s = nullptr;
    // The 0 after the mode selects a memory block, so the name is null, 6 is the size in bytes,
    // and the last argument is the block where a file source passes the settings.
    ASSERT_EQ(MixOpenData(&s, 'r', 0, 1, log.log(), nullptr, 6, 1, 8000, 2, 0, block), SNV_OK);
    Source owned(s);
    EXPECT_EQ(s->type, MIX_SOURCE_MEMORY);
    EXPECT_EQ(s->end, 6u);
    EXPECT_EQ(s->headerSize, 0);
    // Twelve bytes in pieces of 4: the second piece joins "ef" from the end to "ab" from the
    // start.
    EXPECT_EQ(readAll(s, 4), "abcdefabcdef");

    // The first source now belongs to owned. Null is set again so that the last check tells
    // whether the refused call left the pointer alone.
    s = nullptr;
    EXPECT_EQ(MixOpenData(&s, 'r', 0, 0, log.log(), nullptr, 6, 1, 8000, 2, 0, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("MixOpenData: Memory source is NULL.\n"));
    EXPECT_EQ(s, nullptr);
}

TEST_F(MixSourceTest, AnAddressIsReadThroughTheUrlPlugin) {
    // Set before the plugin is used, so that temporary files placed by TMP land in the test's
    // folder.
    testsupport::EnvVar tmp{"TMP", dir.path()};
    settings.pluginName = "RtUrlTest";
    // The settings keep just a pointer to this text, so the string must live until the plugin is
    // unloaded.
    std::string libDir = testsupport::libDir();
    settings.pluginDirectory = libDir.c_str();
    Wave w;
    std::string path = dir.write("remote.wav", w.bytes());
    {
        // The inner scope closes the source before the plugin is unloaded below.
        Source s = openFile("file://" + path, 0, 'd');
        ASSERT_NE(s, nullptr) << log.all();
        EXPECT_EQ(readAll(s.get()), w.data);
    }
    SonUrlUnload(&settings, log.log());
}

// A session that fetches no address a text names refuses file addresses as
// well, with a result of its own, before anything is copied.
TEST_F(MixSourceTest, ASessionWithoutTextAddressesRefusesFileAddresses) {
    testsupport::EnvVar tmp{"TMP", dir.path()};
    settings.pluginName = "RtUrlTest";
    const std::string libDir = testsupport::libDir();
    settings.pluginDirectory = libDir.c_str();
    // The plugin is fully configured, so this flag is the one thing that stands in the way of the
    // addresses.
    settings.textUrlsRefused = 1;
    const std::string path = dir.write("remote.wav", Wave{}.bytes());
    for (const std::string& name : {"file://" + path, std::string("http://127.0.0.1:9/remote.wav")}) {
        SCOPED_TRACE(name);
        log.messages.clear();
        EXPECT_EQ(openFile(name), nullptr);
        EXPECT_EQ(result, SNV_ERR_SOURCE_REFUSED);
        EXPECT_TRUE(log.sawPart("\"" + name + "\" is not fetched")) << log.all();
        // The plugin wasn't even loaded, so the refusal came before any fetch. This is also why
        // the test ends without an unload.
        EXPECT_NE(settings.library.tag, SNV_LIBRARY_BOUND);
    }
    // The same file opens by its plain path, so the flag bars the address form and not the file.
    EXPECT_NE(openFile(path), nullptr) << "a path is a file, not an address: " << log.all();
}

// A text file named as audio in any way is refused by its name, or by its
// header under a WAVE name, before a byte of it is read as samples; an
// address is judged before it is fetched and copied within the bounds of an
// audio source that a text names.
TEST_F(MixSourceTest, ATextFileIsNoAudioWhateverItsName) {
    testsupport::EnvVar tmp{"TMP", dir.path()};
    settings.pluginName = "RtUrlTest";
    const std::string libDir = testsupport::libDir();
    settings.pluginDirectory = libDir.c_str();
    const std::string text = "a line of a text file\n";
    struct Case {
        std::string name;
        // Tells whether the plugin is bound after the case. Once loaded it stays bound, so the one
        // case with true has to come last; any case after it would find the plugin bound without
        // having fetched.
        bool fetched;
    } cases[] = {
        {dir.write("notes.txt", text), false},
        {dir.write("notes", text), false},
        {dir.write("notes.wav", text), false},
        {"file://" + dir.write("remote.txt", text), false},
        {"file://" + dir.file("remote.txt") + "?a.pcm", false},
        {"file://" + dir.file("remote.txt") + "#b.raw", false},
        {"file://" + dir.write("remote.wav", text), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.messages.clear();
        EXPECT_EQ(openFile(c.name), nullptr);
        EXPECT_TRUE(log.sawPart("MixOpenData: file type not supported (\"" + c.name + "\")")) << log.all();
        EXPECT_EQ(settings.library.tag == SNV_LIBRARY_BOUND, c.fetched);
        // The same result whether the name or the header gave the file away, so a caller needs to
        // handle one kind of refusal.
        EXPECT_EQ(result, SNV_ERR_SOURCE_REFUSED);
    }
    // Looks up functions in the plugin that the last case loaded, so it can't be used before the
    // loop has run.
    auto symbol = [&](const char* name) {
        return plat::librarySymbol(static_cast<plat::LibraryHandle>(settings.library.module), name);
    };
    // The plugin reports the limits passed with its last fetch, which shows that they really
    // reached it and not just the settings.
    EXPECT_EQ(reinterpret_cast<uint64_t (*)()>(symbol("rt_url_last_max_bytes"))(), MIX_SOURCE_MAX_BYTES);
    EXPECT_EQ(reinterpret_cast<int (*)()>(symbol("rt_url_last_timeout"))(), SNV_TEXT_URL_TIMEOUT);
    // The same text under a .raw name is accepted: raw files have no header to check, so the name
    // alone decides.
    EXPECT_NE(openFile(dir.write("take.raw", text)), nullptr) << "a name that says so is raw samples";
    // Comes after the calls above, whose function pointers lead into the loaded plugin.
    SonUrlUnload(&settings, log.log());
}

TEST_F(MixSourceTest, WaveHeadersThatAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    Wave w;
    const std::string good = w.bytes();
    // Overwrites bytes in place and keeps the length, so the other fields stay where they were and
    // one thing is wrong per case.
    auto with = [&](size_t at, const std::string& bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
    Wave float32, mono0, bits4, noRate, farData;
    float32.format = 3;
    mono0.channels = 0;
    bits4.bits = 4;
    noRate.rate = 0;
    // The chunk takes 8 + 1000 bytes from offset 36, which puts "data" at 1044, beyond the first
    // 1024 bytes that are searched.
    farData.between = chunk("LIST", std::string(1000, 'z'));
    Wave hugeChunk;
    // With its 8-byte head this comes to 8 short of 4 GiB; added in 32 bits it would step 8 bytes
    // back instead of past the file.
    hugeChunk.between = "junk" + le32(0xFFFFFFF0u);
    // Head, size and pad byte come to exactly 4 GiB: the same chunk again in 32 bits.
    Wave wrappingChunk;
    // The odd size adds a pad byte: 8 + 0xFFFFFFF7 + 1 is 0 in 32 bits, so a search that adds this
    // way would stay on the chunk forever.
    wrappingChunk.between = "junk" + le32(0xFFFFFFF7u);
    // The last three cases have no exact text, so for them this common beginning of the parser's
    // messages is enough.
    const std::string header = "GetWavParameters: Error in header file";
    for (const Case& c : {
             Case{"43 bytes", good.substr(0, 43), "GetWavParameters: Error in header file.\n"},
             Case{"no RIFF", with(0, "RIFX"), "GetWavParameters: Error in header file ('RIFF' descriptor missed).\n"},
             Case{"no WAVE", with(8, "AVI "), "GetWavParameters: Error in header file ('WAVE' descriptor missed).\n"},
             Case{"no fmt", with(12, "fmt\t"), "GetWavParameters: Error in header file ('fmt ' descriptor missed).\n"},
             Case{"not PCM", float32.bytes(), "GetWavParameters: Error. This is not a PCM file.\n"},
             Case{"no data", with(36, "dada"), "GetWavParameters: Error in header file ('data' descriptor missed).\n"},
             Case{"data past 1024 bytes", farData.bytes(),
                  "GetWavParameters: Error in header file ('data' descriptor missed).\n"},
             Case{"a chunk size past the file", hugeChunk.bytes(),
                  "GetWavParameters: Error in header file ('data' descriptor missed).\n"},
             Case{"a chunk size that wraps to the same chunk", wrappingChunk.bytes(),
                  "GetWavParameters: Error in header file ('data' descriptor missed).\n"},
             Case{"no channels", mono0.bytes(), nullptr},
             Case{"4 bits", bits4.bytes(), nullptr},
             Case{"rate 0", noRate.bytes(), nullptr},
         }) {
        SCOPED_TRACE(c.what);
        // Without this a message from an earlier case could satisfy the checks of the next.
        log.messages.clear();
        Source s = openFile(dir.write("bad.wav", c.bytes));
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(result, SNV_ERR_SOURCE_REFUSED);
        // A refusal is logged twice: the parser tells what is wrong in the header, and MixOpenData
        // names the file.
        EXPECT_TRUE(log.sawPart("MixOpenData: file type not supported (\"" + dir.file("bad.wav") + "\")")) << log.all();
        EXPECT_TRUE(c.message ? log.saw(c.message) : log.sawPart(header)) << log.all();
    }
}

TEST_F(MixSourceTest, OpeningErrors) {
    struct Case {
        const char* what;
        std::string name;
        char mode;
        uint32_t offset;
        uint16_t channels;
        uint32_t rate;
        uint16_t bytesPerSample;
        SNVResult result;
        const char* message;
    };
    // Ten bytes, so offset 11 lies past the end and offset 10 exactly on it.
    const std::string raw = dir.write("take.pcm", "0123456789");
    const std::string mp3 = dir.write("song.mp3", "ID3...");
    // Kept in a variable of its own because the case stores a bare pointer to its text.
    const std::string unsupported = "MixOpenData: file type not supported (\"" + mp3 +
                                    "\"): the mixer plays WAVE files, and raw samples in files named .raw or .pcm.\n";
    for (const Case& c : {
             Case{"missing file", dir.file("none.wav"), 'r', 0, 1, 8000, 2, SNV_ERR_OPEN_SOURCE,
                  "MixOpenData: Error opening file.\n"},
             Case{"offset past the end", raw, 'd', 11, 1, 8000, 2, SNV_ERR_ARGUMENT, "MixOpenData: seek error.\n"},
             Case{"unsupported", mp3, 'r', 0, 1, 8000, 2, SNV_ERR_SOURCE_REFUSED, unsupported.c_str()},
             Case{"stdio mode", raw, 1, 0, 1, 8000, 2, SNV_ERR_ARGUMENT, "MixOpenData: read mode <\x01> unknown.\n"},
             Case{"raw without channels", raw, 'r', 0, 0, 8000, 2, SNV_ERR_ARGUMENT,
                  "MixOpenData: invalid format: 0 channels, 8000 Hz, 2 bytes per sample.\n"},
             Case{"raw without rate", raw, 'r', 0, 1, 0, 2, SNV_ERR_ARGUMENT,
                  "MixOpenData: invalid format: 1 channels, 0 Hz, 2 bytes per sample.\n"},
             Case{"raw without sample size", raw, 'r', 0, 1, 8000, 0, SNV_ERR_ARGUMENT,
                  "MixOpenData: invalid format: 1 channels, 8000 Hz, 0 bytes per sample.\n"},
         }) {
        SCOPED_TRACE(c.what);
        log.messages.clear();
        Source s = openFile(c.name, 0, c.mode, c.offset, c.channels, c.rate, c.bytesPerSample);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(log.saw(c.message)) << log.all();
    }
    // Offset 10 leaves nothing to play, but it is a valid start; the seek error begins one byte
    // later.
    Source atEnd = openFile(raw, 0, 'r', 10);
    ASSERT_NE(atEnd, nullptr) << "a source may start at the end of its file";
    EXPECT_EQ(atEnd->remaining, 0u);

    // The functions answer null with an error result and don't read through it, so a failed open
    // can be passed on without a crash.
    EXPECT_EQ(MixOpenData(nullptr, 'r', 1, 0, log.log(), raw.c_str(), 0, 1, 8000, 2, 0, nullptr), SNV_ERR_ARGUMENT);
    char byte;
    EXPECT_EQ(MixReadData(nullptr, &byte, 1), SNV_ERR_ARGUMENT);
    EXPECT_EQ(MixCloseData(nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(GetWavParameters(nullptr), SNV_ERR_ARGUMENT);
    Source plain = openFile(raw);
    log.messages.clear();
    // A raw source has no header to take parameters from, so the call is refused although the
    // source itself is open and valid.
    EXPECT_EQ(GetFileParameters(plain.get()), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("GetFileParameters: Extension Unknown.\n"));
}

}  // namespace
