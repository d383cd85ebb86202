// The audio-file destination, loaded from the library folder and called
// through its table as the engine calls it: the table, the error texts, file
// names (numbered and not), WAV headers per coding, raw files, and failures.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>
#include "audio_file.h"
#include "plat/dynlib.h"
#include "plat/riff.h"
#include "snv/library.h"
#include "stts_audio_destination.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

using namespace audiofile;

namespace {

// The tests load the audio-file plugin once, fetch its procedures by number and call them through
// plain function pointers, so a fault in the table or in a calling convention shows as well. A
// test that makes files opens a destination on a name in its own temporary folder, passes bytes
// and end marks through the put-data procedure, closes the handle and reads the files back. The
// library and the pointers are shared by the suite, while the folder and the current handle belong
// to one test. WAV fields are decoded here byte by byte from the highest down, because they are
// stored little-endian: bytes 2E 00 give 46.
uint32_t wordAt(const std::string& bytes, size_t at, int size = 4) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// A sorted set makes comparisons independent of the order in which the directory lists its
// entries.
std::set<std::string> filesIn(const testsupport::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

class AudioFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A fatal assertion leaves this function at once, so no procedure is looked up in a
        // library that did not load.
        ASSERT_EQ(
            SNVLoadLibrary(&library_, nullptr, "SonAudioFile", testsupport::libDir().c_str(), "SonAudioFile", nullptr),
            SNV_OK);
        ASSERT_EQ(SNVCheckLibraryVersion(&library_, nullptr), SNV_OK);
        open_ = operation<AudioOpenProcedure>(AUDIO_DESTINATION_OPEN);
        close_ = operation<AudioCloseProcedure>(AUDIO_DESTINATION_CLOSE);
        putData_ = operation<AudioPutDataProcedure>(AUDIO_DESTINATION_PUT_DATA);
        stop_ = operation<AudioControlProcedure>(AUDIO_DESTINATION_STOP);
        errorMessage_ = operation<AudioGetErrorMessageProcedure>(AUDIO_DESTINATION_ERROR_MESSAGE);
    }
    static void TearDownTestSuite() { SNVUnloadLibrary(&library_); }

    template <typename Type>
    static Type operation(uint32_t id) {
        // The pointer starts null, so a failed lookup does not hand back a stray address. The
        // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
        // value.
        SNVProcedure p = nullptr;
        EXPECT_EQ(SNVGetProcedure(&library_, id, &p), SNV_OK) << id;
        return reinterpret_cast<Type>(p);
    }

    uint32_t open(const std::string& name, const char* coding = "l", uint32_t rate = 16000) {
        // The odd start value 7 proves that the procedure itself stored the 0. Failed opens
        // through this helper are held to the same rule.
        uint8_t realTime = 7;
        uint32_t r = open_(&handle_, dir_.file(name).c_str(), rate, coding, &realTime);
        EXPECT_EQ(realTime, 0) << "a batch destination";
        return r;
    }
    // Each text is one utterance: its bytes, then the end.
    void speak(const std::vector<std::string>& utterances) {
        for (const std::string& bytes : utterances) {
            // A fatal assertion here ends only this helper; the calling test goes on with its next
            // line.
            ASSERT_EQ(putData_(handle_, bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr), 0u);
            // A null pointer with a count of 0 is the end mark of an utterance, not an empty
            // block.
            ASSERT_EQ(putData_(handle_, nullptr, 0, nullptr), 0u);
        }
    }
    uint32_t close() {
        // The handle is forgotten whatever the result, since a second close of it would be
        // refused; TearDown then has nothing left to close.
        uint32_t r = close_(handle_);
        handle_ = nullptr;
        return r;
    }
    void TearDown() override {
        // Reached with a handle when a test stopped early at a fatal assertion. It runs before the
        // folder member is destroyed, so the file is closed first.
        if (handle_) close_(handle_);
    }

    // These are static because SetUpTestSuite fills them before any test object exists, and every
    // test object then uses the same ones.
    static inline SNVLibrary library_{};
    static inline AudioOpenProcedure open_ = nullptr;
    static inline AudioCloseProcedure close_ = nullptr;
    static inline AudioPutDataProcedure putData_ = nullptr;
    static inline AudioControlProcedure stop_ = nullptr;
    static inline AudioGetErrorMessageProcedure errorMessage_ = nullptr;

    testsupport::TempDir dir_;
    void* handle_ = nullptr;
};

}  // namespace

TEST_F(AudioFileTest, TableOffersOneToFiveAndEight) {
    SNVTableFunction table = library_.table;
    for (uint32_t id = 0; id <= 10; ++id) {
        // Ids 6 and 7, like 0, 9 and 10, must give null: the loop goes past both ends of the
        // offered range to show this.
        bool offered = (id >= 1 && id <= 5) || id == 8;
        EXPECT_EQ(table(id, nullptr) != nullptr, offered) << id;
        int reserved = 0;
        EXPECT_EQ(table(id, &reserved), nullptr) << "a reserved value other than 0, id " << id;
    }
    // The exported symbol is a variable that holds the table function, so its address has to be
    // dereferenced before it is compared with the function the loader found.
    auto virtualTable = static_cast<const SNVTableFunction*>(
        plat::librarySymbol(static_cast<plat::LibraryHandle>(library_.module), "SonAudioFileVirtualTable"));
    ASSERT_NE(virtualTable, nullptr);
    EXPECT_EQ(*virtualTable, table);

    // The buffer is filled with other characters so that the string comparison also proves that
    // the terminator was written after the digit.
    char version[SNV_VERSION_SIZE] = "xxxx";
    auto audioVersion = operation<AudioVersionProcedure>(AUDIO_DESTINATION_VERSION);
    EXPECT_EQ(audioVersion(version), 0u);
    EXPECT_STREQ(version, "6");
}

TEST_F(AudioFileTest, ErrorTexts) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    // Codes without a text of their own, such as 0 and 9, share the fallback, and asking for them
    // still succeeds.
    const Case cases[] = {
        {kMemoryError, "Memory error"},
        {kInvalidParameter, "Invalid parameter"},
        {kMissingFileName, "Missing file name"},
        {kUnknownFileFormat, "Unknown file format"},
        {kCannotOpenFile, "Unable to open file"},
        {kUnknownCoding, "Unknown PCM coding"},
        {kCannotWrite, "Unable to write to signal file"},
        {0, "Unknown error"},
        {kFileTooLarge, "file too large for WAV; use a raw file or numbered files"},
        {9, "Unknown error"},
        {AUDIO_DESTINATION_NO_ROOM, "Unknown error"},
    };
    for (const Case& c : cases) {
        char text[512];
        EXPECT_EQ(errorMessage_(c.code, text, sizeof text), 0u);
        EXPECT_STREQ(text, c.text) << c.code;
    }
    // With a length of 5, four letters and the terminator fill indexes 0 to 4, so the z at index 5
    // must survive.
    char shortText[8] = "zzzzzzz";
    EXPECT_EQ(errorMessage_(kMemoryError, shortText, 5), 0u);
    EXPECT_STREQ(shortText, "Memo");
    EXPECT_EQ(shortText[5], 'z') << "nothing past the length";
    EXPECT_EQ(errorMessage_(kMemoryError, nullptr, 10), kInvalidParameter);
    EXPECT_EQ(errorMessage_(kMemoryError, shortText, 0), kInvalidParameter);
    EXPECT_EQ(shortText[0], 'M') << "a length of 0 writes nothing";
}

// Numbered names: which files successive utterances make, given files that
// exist before. Each utterance's bytes are its number, so that the test sees
// which utterance went where.
TEST_F(AudioFileTest, NumberedNames) {
    struct Case {
        std::string name;
        std::vector<std::string> existing;
        int utterances;
        std::set<std::string> made;  // the files afterwards, besides the existing ones
        std::string lastFile;        // holds the last utterance
    };
    // Numbering takes the lowest free number after the last one used: with 001 and 003 present,
    // two utterances get 002 and 004. The run's length sets the zero padding, and twelve marks
    // still give only nine digits.
    const Case cases[] = {
        {"speech%%%.wav", {}, 2, {"speech001.wav", "speech002.wav"}, "speech002.wav"},
        {"speech%%%.wav", {"speech001.wav", "speech003.wav"}, 2, {"speech002.wav", "speech004.wav"}, "speech004.wav"},
        // Only the first run numbers; the later ones stay in the name.
        {"a%b?c", {}, 1, {"a1b?c"}, "a1b?c"},
        {"%s%n%x.wav", {}, 2, {"1s%n%x.wav", "2s%n%x.wav"}, "2s%n%x.wav"},
        {"??x", {}, 3, {"01x", "02x", "03x"}, "03x"},
        {"x" + std::string(12, '%') + ".raw", {}, 1, {"x000000001.raw"}, "x000000001.raw"},
        // A run at the end leaves no number: every utterance writes the one name.
        {"out%", {}, 3, {"out"}, "out"},
        {"out??.raw", {"out.raw"}, 2, {"out01.raw", "out02.raw"}, "out02.raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, because files left by an earlier case would change which
        // numbers are free.
        testsupport::TempDir folder;
        for (const std::string& name : c.existing) folder.write(name, "old");
        uint8_t realTime = 1;
        ASSERT_EQ(open_(&handle_, folder.file(c.name).c_str(), 16000, "l", &realTime), 0u);
        EXPECT_EQ(realTime, 0);
        std::set<std::string> expected(c.existing.begin(), c.existing.end());
        // Any probing of the name during the open must have been undone by now; a leftover file
        // would also use up a number.
        EXPECT_EQ(filesIn(folder), expected) << "the open leaves no file behind";
        // The content is a single digit character, so a case can have at most nine utterances.
        for (int n = 1; n <= c.utterances; ++n) speak({std::string(1, static_cast<char>('0' + n))});
        ASSERT_EQ(close(), 0u);
        expected.insert(c.made.begin(), c.made.end());
        EXPECT_EQ(filesIn(folder), expected);
        std::string last = folder.read(c.lastFile);
        // Samples in a WAV file start after 12 bytes of RIFF and WAVE, 8 of chunk header, 18 of
        // format record and 8 of data chunk header, which is 46. A raw file has no header.
        size_t sampleAt = c.lastFile.ends_with(".wav") ? 46 : 0;
        ASSERT_GT(last.size(), sampleAt);
        // For the name that ends in a run this shows replacement rather than appending: after
        // three utterances the first byte is 3, not 1.
        EXPECT_EQ(last[sampleAt], static_cast<char>('0' + c.utterances));
        for (const std::string& name : c.existing) EXPECT_EQ(folder.read(name), "old") << name;
    }
}

// Without a run every utterance goes into the one file, which is whole when
// the destination closes.
TEST_F(AudioFileTest, PlainNameHoldsEveryUtterance) {
    ASSERT_EQ(open("speech.raw"), 0u);
    // The end marks between these texts must neither start the file afresh nor leave bytes of
    // their own in it.
    speak({"ab", "cde"});
    ASSERT_EQ(putData_(handle_, "f", 1, nullptr), 0u);
    EXPECT_EQ(stop_(handle_), 0u);
    ASSERT_EQ(putData_(handle_, "g", 1, nullptr), 0u) << "a stop does not close a plain file";
    ASSERT_EQ(close(), 0u);
    EXPECT_EQ(dir_.read("speech.raw"), "abcdefg");
}

TEST_F(AudioFileTest, StopEndsANumberedFile) {
    ASSERT_EQ(open("s%.raw"), 0u);
    // No end mark follows, so only the stop can be what separates this text from the next one;
    // without it both would land in s1.raw.
    ASSERT_EQ(putData_(handle_, "ab", 2, nullptr), 0u);
    ASSERT_EQ(stop_(handle_), 0u);
    speak({"cd"});
    ASSERT_EQ(close(), 0u);
    EXPECT_EQ(dir_.read("s1.raw"), "ab");
    EXPECT_EQ(dir_.read("s2.raw"), "cd");
}

// The numbers of a run are as many as its digits allow; then opening fails.
TEST_F(AudioFileTest, NumbersRunOut) {
    // One digit allows the numbers 1 to 9, and taking 1 to 8 leaves room for exactly one
    // utterance.
    for (int n = 1; n <= 8; ++n) dir_.write("t" + std::to_string(n) + ".raw", "old");
    ASSERT_EQ(open("t%.raw"), 0u);
    speak({"x"});
    EXPECT_EQ(dir_.read("t9.raw"), "x");
    // The missing number shows when data for the next utterance arrives, not at the end mark
    // before it. The handle stays valid and closes without an error.
    EXPECT_EQ(putData_(handle_, "y", 1, nullptr), kCannotOpenFile);
    ASSERT_EQ(close(), 0u);

    // Now all nine names are taken, so the open itself fails instead of waiting for the first
    // data.
    EXPECT_EQ(open("t%.raw"), kCannotOpenFile);
    EXPECT_EQ(handle_, nullptr);
}

TEST_F(AudioFileTest, WavHeaderPerCoding) {
    struct Case {
        const char* coding;
        uint32_t rate;
        uint16_t tag;
        uint32_t bytesPerSecond;
        uint16_t blockAlign;
        uint16_t bits;
    };
    // Only the first letter of the coding counts, in either case, and a null or empty coding means
    // 16-bit linear. Linear samples take two bytes, so 16000 a second give 32000 bytes; A-law and
    // mu-law take one.
    const Case cases[] = {
        {"l", 16000, 1, 32000, 2, 16},     {"L", 8000, 1, 16000, 2, 16}, {"", 16000, 1, 32000, 2, 16},
        {nullptr, 16000, 1, 32000, 2, 16}, {"a", 8000, 6, 8000, 1, 8},   {"Alaw", 16000, 6, 16000, 1, 8},
        {"u", 8000, 7, 8000, 1, 8},        {"U", 16000, 7, 16000, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coding ? c.coding : "(null)");
        // An even and an odd length are both tried, because RIFF chunks are padded to an even
        // size.
        for (std::string data : {std::string("abcd"), std::string("abc")}) {
            ASSERT_EQ(open("out.WAV", c.coding, c.rate), 0u);
            // The first byte goes alone, which splits a 16-bit sample between two calls; the
            // blocks must still join without a gap or padding between them.
            ASSERT_EQ(putData_(handle_, data.data(), 1, nullptr), 0u);
            speak({data.substr(1)});
            ASSERT_EQ(close(), 0u);

            std::string bytes = dir_.read("out.WAV");
            // Four bytes give 46 + 4 = 50, and three give 46 + 3 + 1 = 50 with the pad byte.
            ASSERT_EQ(bytes.size(), 46 + data.size() + data.size() % 2);
            EXPECT_EQ(bytes.substr(0, 4), "RIFF");
            // The RIFF size leaves out its own tag and size field, so a file of 50 bytes says 42.
            // Unlike the data size, it does count the pad byte.
            EXPECT_EQ(wordAt(bytes, 4), bytes.size() - 8);
            EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(wordAt(bytes, 16), 18u);
            EXPECT_EQ(wordAt(bytes, 20, 2), c.tag);
            EXPECT_EQ(wordAt(bytes, 22, 2), 1u) << "one channel";
            EXPECT_EQ(wordAt(bytes, 24), c.rate);
            EXPECT_EQ(wordAt(bytes, 28), c.bytesPerSecond);
            EXPECT_EQ(wordAt(bytes, 32, 2), c.blockAlign);
            EXPECT_EQ(wordAt(bytes, 34, 2), c.bits);
            EXPECT_EQ(wordAt(bytes, 36, 2), 0u) << "cbSize";
            EXPECT_EQ(bytes.substr(38, 4), "data");
            EXPECT_EQ(wordAt(bytes, 42), data.size()) << "a pad byte is not counted";
            EXPECT_EQ(bytes.substr(46, data.size()), data);
        }
    }
}

TEST_F(AudioFileTest, UnknownCodingFailsForWavOnly) {
    EXPECT_EQ(open("out.wav", "x"), kUnknownCoding);
    EXPECT_EQ(handle_, nullptr);
    EXPECT_EQ(open("out%.wav", "x"), kUnknownCoding) << "numbered files too, before the first utterance";
    // Refusing the coding must leave no empty file behind, for the plain name or the numbered one.
    EXPECT_TRUE(filesIn(dir_).empty());

    ASSERT_EQ(open("out.raw", "x"), 0u);
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    speak({std::string("\x01\x00\xff", 3)});
    ASSERT_EQ(close(), 0u);
    EXPECT_EQ(dir_.read("out.raw"), std::string("\x01\x00\xff", 3)) << "raw samples are written as given";
}

TEST_F(AudioFileTest, AcceptedCountIsOptional) {
    ASSERT_EQ(open("out.raw"), 0u);
    EXPECT_EQ(putData_(handle_, "abc", 3, nullptr), 0u);
    // The start value 99 makes it visible that the count is stored, also when it is 0 for an end
    // mark.
    uint32_t accepted = 99;
    EXPECT_EQ(putData_(handle_, "de", 2, &accepted), 0u);
    EXPECT_EQ(accepted, 2u);
    accepted = 99;
    EXPECT_EQ(putData_(handle_, nullptr, 0, &accepted), 0u);
    EXPECT_EQ(accepted, 0u);
    ASSERT_EQ(close(), 0u);
    EXPECT_EQ(dir_.read("out.raw"), "abcde");
}

TEST_F(AudioFileTest, RefusedArguments) {
    // The handle starts as a non-null value that no open returned, so the next check proves that a
    // failed open clears it.
    void* handle = reinterpret_cast<void*>(1);
    uint8_t realTime = 1;
    EXPECT_EQ(open_(&handle, nullptr, 16000, "l", &realTime), kMissingFileName);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(open_(&handle, "", 16000, "l", nullptr), kMissingFileName);
    EXPECT_EQ(open_(nullptr, dir_.file("x.raw").c_str(), 16000, "l", nullptr), kInvalidParameter);

    // The folder does not exist and is not created. Numbered names must report this at the open
    // too, before any utterance.
    EXPECT_EQ(open("no-folder/x.raw"), kCannotOpenFile);
    EXPECT_EQ(open("no-folder/x.wav"), kCannotOpenFile);
    EXPECT_EQ(open("no-folder/x%.wav"), kCannotOpenFile);
    EXPECT_EQ(open("no-folder/x%"), kCannotOpenFile);

    // The address of a local variable stands for a pointer that no open handed out. Each procedure
    // has to recognise it as foreign and answer with a code.
    int unknown = 0;
    EXPECT_EQ(putData_(&unknown, "a", 1, nullptr), kInvalidParameter);
    EXPECT_EQ(stop_(&unknown), kInvalidParameter);
    EXPECT_EQ(close_(&unknown), kInvalidParameter);
    ASSERT_EQ(open("out.raw"), 0u);
    // Null samples are accepted only with a count of 0, where they mean the end of an utterance.
    EXPECT_EQ(putData_(handle_, nullptr, 4, nullptr), kInvalidParameter);
    // The value is kept aside because the helper clears the member, and the stale handle is needed
    // for the second close.
    void* closed = handle_;
    ASSERT_EQ(close(), 0u);
    EXPECT_EQ(close_(closed), kInvalidParameter) << "a handle closed already";
}

// Opening a WAV file that another destination is writing fails; the other
// file is not harmed.
TEST_F(AudioFileTest, OneWriterOfAWavFile) {
    ASSERT_EQ(open("out.wav"), 0u);
    // The second open stores its own result in the member, so the first handle is set aside and
    // put back afterwards; otherwise it could no longer be closed.
    void* first = handle_;
    handle_ = nullptr;
    EXPECT_EQ(open("out.wav"), kCannotOpenFile);
    handle_ = first;
    speak({"ab"});
    ASSERT_EQ(close(), 0u);
    // The 46 header bytes and the two samples bytes written after the refused open: the other
    // attempt neither emptied the file nor added to it.
    EXPECT_EQ(dir_.read("out.wav").size(), 48u);
}

// Bytes that the file system refuses (past a file-size limit) fail the write
// or the end of the file, never pass as written.
TEST_F(AudioFileTest, RefusedBytesFailTheWrite) {
    for (const char* name : {"out.raw", "out.wav", "out%.wav"}) {
        SCOPED_TRACE(name);
        // The size limit and the ignored signal hold for a whole process, so they are set in a
        // child and cannot disturb the other tests.
        int code = testsupport::inChild([&] {
            // By default this signal ends a process that writes past its limit. Once it is
            // ignored, the write returns an error instead, which is what the plugin has to report.
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {100, 100};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || open(name) != 0) return false;
            std::string block(8192, 's');
            // The error may surface at the write, at the end mark or at the close, and one of them
            // is enough. Each call stands to the left of the || so that it runs even when an
            // earlier one has already failed.
            bool failed = putData_(handle_, block.data(), static_cast<uint32_t>(block.size()), nullptr) == kCannotWrite;
            failed = putData_(handle_, nullptr, 0, nullptr) == kCannotWrite || failed;
            failed = close() == kCannotWrite || failed;
            return failed;
        });
        EXPECT_EQ(code, 0);
    }
}

// The header of a WAV file says what it holds: after each utterance, after a
// write that failed, and when the file reached the size a WAV header can
// say (a small limit here), which fails with its own code.
TEST_F(AudioFileTest, AWavFileReadsWholeWhateverHappens) {
    auto sizesOf = [&](const std::string& name) {
        // The file is read from disk, in some checks while the destination still has it open, so
        // the sizes must have reached it without a close. The pair holds the file's length and the
        // size in the data chunk header.
        const std::string bytes = dir_.read(name);
        EXPECT_EQ(wordAt(bytes, 4), bytes.size() - 8) << "RIFF size";
        return std::make_pair(bytes.size(), wordAt(bytes, 42));
    };
    ASSERT_EQ(open("out.wav"), 0u);
    speak({"abcd"});
    EXPECT_EQ(sizesOf("out.wav"), std::make_pair(size_t{50}, 4u)) << "whole at the end of an utterance";

    // The file has 50 bytes. Four more make 54 and fit under 56, but the next four would make 58
    // and are refused.
    plat::riffSetSizeLimit(56);
    EXPECT_EQ(putData_(handle_, "efgh", 4, nullptr), 0u);
    EXPECT_EQ(stop_(handle_), 0u);
    EXPECT_EQ(sizesOf("out.wav"), std::make_pair(size_t{54}, 8u)) << "whole after a stop";
    EXPECT_EQ(putData_(handle_, "ijkl", 4, nullptr), kFileTooLarge) << "the limit refuses the block whole";
    // These two bytes would bring the file only to 56, yet they are refused as well: after one
    // refusal nothing more is taken, so the samples have no hole.
    EXPECT_EQ(putData_(handle_, "mn", 2, nullptr), kFileTooLarge) << "and everything after it";
    // The limit is set without naming a file, so it is reset here to keep it from reaching the
    // tests that follow.
    plat::riffSetSizeLimit(0);
    EXPECT_EQ(close(), 0u) << "a file that stopped at the limit is whole";
    EXPECT_EQ(sizesOf("out.wav"), std::make_pair(size_t{54}, 8u));

    int code = testsupport::inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || open("cut.wav") != 0) return false;
        std::string block(30, 's');
        bool failed = false;
        // The first block ends at 46 + 30 = 76. The second would end at 106, so only 24 of its
        // bytes fit below 100, and the loop stops at the first failure.
        for (int n = 0; n < 3 && !failed; ++n)
            failed = putData_(handle_, block.data(), static_cast<uint32_t>(block.size()), nullptr) == kCannotWrite;
        // The close must report the loss too, although it still brings the header up to date; that
        // rewrites bytes near the start, which the limit does not prevent.
        return failed && close() == kCannotWrite;
    });
    ASSERT_EQ(code, 0);
    // 30 + 24 = 54 bytes of samples arrived, and 46 + 54 = 100. The parent can check this because
    // the child wrote into the same folder.
    EXPECT_EQ(sizesOf("cut.wav"), std::make_pair(size_t{100}, 54u)) << "the header says what reached the file";
}
