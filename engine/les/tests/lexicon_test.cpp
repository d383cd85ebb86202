/*
 * Loads lexicon files, looks chunks up in them, and checks what the loader reports, refuses and
 * leaves in the channel. The channel needs its log, graphemes, accent procedure and phonemes
 * before a load, since entries are normalised and their transcriptions checked at that point. For
 * a look-up, the text is scanned into a window lent to the channel for one call, and the answer is
 * the right side plus the number of chunks it covers. Loading also has a lasting effect on the
 * channel: it can raise windowMax, which the later tests follow through a shared cache.
 */
#include "les/lexicon.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "les/chunk_scanner.h"
#include "snv/url.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"
#include "toy_language.h"

namespace {

// Without the environment variable the path is relative, so the tests then depend on the directory
// they are started from.
std::string fixture(const std::string& name) {
    const char* testdata = std::getenv("STTS_TESTDATA");
    return std::string(testdata ? testdata : "testdata") + "/lexicons/" + name;
}

using testsupport::LogCapture;

// The channel keeps a pointer into the capture, so the capture has to outlive every load and
// look-up made with this channel.
LesChannelType toyChannel(LogCapture& log) {
    LesChannelType channel;
    channel.log = &log.ctx;
    channel.graphemes = toy::graphemes();
    channel.procedures.normalizzaAccento = toy::normalizzaAccento;
    channel.voicePhonemes = &toy::kPhonemes;
    return channel;
}

// Frees through the same function that the cache is given further down. A unique_ptr does not call
// its deleter on null, so the result of a failed load needs no special care.
struct FreeLexicon {
    void operator()(LesLexiconType* lexicon) const { LesFreeLexicon(lexicon, nullptr); }
};
using Lexicon = std::unique_ptr<LesLexiconType, FreeLexicon>;

// The loader fills a void pointer because its signature is that of a cache callback. The returned
// owner is null after a failure, so callers assert it before they look anything up.
Lexicon load(const std::string& path, LesChannelType& channel, SNVResult* result = nullptr) {
    void* lexicon = nullptr;
    const SNVResult r = LesLoadLexicon(&lexicon, path.c_str(), &channel);
    if (result) *result = r;
    EXPECT_TRUE(r == SNV_OK || lexicon == nullptr) << "a failed load keeps nothing";
    return Lexicon(static_cast<LesLexiconType*>(lexicon));
}

// A chunk window holding the chunks of a text, as the sentence builder
// fills it.
std::vector<LesChunkType> windowOf(const std::string& text) {
    std::vector<LesChunkType> window;
    // Value-initialised so that fields the scanner does not fill, such as carried, hold no
    // garbage; a chunk marked as carried would not be looked up.
    LesChunkType chunk{};
    int32_t position = 0;
    while ((chunk.kind = LesNextChunk(text.c_str(), static_cast<int32_t>(text.size()), chunk.text, &position, false,
                                      true, toy::graphemes())) != LesChunkKind::FINE) {
        // This is the position after the chunk, not its start: in "Dr. Smith" the offsets are 2, 3
        // and 9.
        chunk.offset = static_cast<uint32_t>(position);
        window.push_back(chunk);
    }
    return window;
}

struct Hit {
    std::string right;  // empty: no entry
    // Counts window records, including tags lying between the matched words; 0 when there is no
    // entry.
    int32_t consumed;
};

// Looks up the first chunk of text, with the text's chunks as the window.
Hit lookup(const LesLexiconType& lexicon, LesChannelType& channel, const std::string& text) {
    // The text must hold at least one chunk, because front() is taken from this window below.
    std::vector<LesChunkType> window = windowOf(text);
    channel.window = window.data();
    channel.windowRecords = static_cast<int32_t>(window.size());
    // No expected result is -1, so a look-up that forgot to set the count would show.
    int32_t consumed = -1;
    // The chunk has to be passed by its address inside the window: its neighbours are found from
    // there, and a copy would match single-chunk entries only.
    const char* right = LesLookupLexicon(channel, &window.front(), &lexicon, &consumed);
    // The window dies with this function, so the channel must not keep pointing at it.
    channel.window = nullptr;
    channel.windowRecords = 0;
    return {right ? right : "", consumed};
}

struct LookupCase {
    const char* text;
    const char* right;
    int32_t consumed;
};

// Tied to the contents of basic.lex and used twice, on the file itself and on a saved copy of it.
// The right sides are returned as written, transcription tags included.
const LookupCase kBasicLookups[] = {
    {"St", "saint", 1},  // left side folded at load
    {"ST", "saint", 1},  // chunk folded at look-up
    {"st", "saint", 1},
    {"NASA", "the agency", 1},       // exact entry
    {"nasa", "", 0},                 // an exact entry keeps its case
    {"new york city", "gotham", 3},  // the longest multi-word entry wins
    {"new york", "big apple", 2},
    {"NEW York", "big apple", 2},
    {"new jersey", "nu", 1},             // no multi-word entry completes: the simple one
    {"new \\{k1 york", "big apple", 3},  // a tag between the chunks is covered
    {"Dr. Smith", "doctor", 2},          // "Dr." is two chunks
    {"dr.", "doctor", 2},
    {"caf\xE8", "coffee", 1},  // both sides normalised: grave made acute
    {"caf\xE9", "coffee", 1},
    {"hello", "\\fa-e-o", 1},
    {"chip", "\\FtS-a-n", 1},
    {"123", "", 0},  // expression entries are not LES's
    {"saint", "", 0},
};

class LexiconTest : public ::testing::Test {
protected:
    // Declared before the channel because the channel's initialiser takes its address; members are
    // built in this order and destroyed in reverse. Each test gets a new pair, so a raised
    // windowMax or an exchanged log does not reach the next test.
    LogCapture log;
    LesChannelType channel = toyChannel(log);
};

TEST_F(LexiconTest, LooksUpMultiWordThenExactThenSimpleEntries) {
    SNVResult result = 1;
    Lexicon lexicon = load(fixture("basic.lex"), channel, &result);
    ASSERT_EQ(result, SNV_OK) << log.all();
    EXPECT_TRUE(log.messages.empty()) << log.all();
    EXPECT_EQ(lexicon->path, fixture("basic.lex"));
    for (const LookupCase& c : kBasicLookups) {
        const Hit hit = lookup(*lexicon, channel, c.text);
        EXPECT_EQ(hit.right, c.right) << c.text;
        EXPECT_EQ(hit.consumed, c.consumed) << c.text;
    }
}

// "new" starts multi-word entries, and tags are passed over while the next word is sought. Here
// that search meets only tags and must stop at the last record instead of reading past the vector.
// The simple entry then answers, and the tags passed in vain are not counted.
TEST_F(LexiconTest, AMultiWordMatchStopsAtTheWindowsLastRecord) {
    Lexicon lexicon = load(fixture("basic.lex"), channel);
    ASSERT_TRUE(lexicon);
    // Only tags follow "new" up to the end of the window.
    std::vector<LesChunkType> window = windowOf("new \\{k1 \\{k2");
    channel.window = window.data();
    channel.windowRecords = static_cast<int32_t>(window.size());
    int32_t consumed = 0;
    EXPECT_STREQ(LesLookupLexicon(channel, &window[0], lexicon.get(), &consumed), "nu");
    EXPECT_EQ(consumed, 1);
    // A chunk outside the window is looked up alone.
    LesChunkType alone = window[0];
    EXPECT_STREQ(LesLookupLexicon(channel, &alone, lexicon.get(), &consumed), "nu");
}

// "St" has an entry, so only the carried mark can explain the miss. The count starts at 7 to show
// that a miss sets it to 0.
TEST_F(LexiconTest, NeverLooksUpACarriedChunk) {
    Lexicon lexicon = load(fixture("basic.lex"), channel);
    ASSERT_TRUE(lexicon);
    std::vector<LesChunkType> window = windowOf("St");
    window[0].carried = 1;
    int32_t consumed = 7;
    EXPECT_EQ(LesLookupLexicon(channel, &window[0], lexicon.get(), &consumed), nullptr);
    EXPECT_EQ(consumed, 0);
}

// One bad entry does not fail the load: it is logged and left out, and the eight-item entry,
// exactly at the bound, stays usable.
TEST_F(LexiconTest, SkipsARightSideOfMoreThanEightItems) {
    const std::string path = fixture("too_many_items.lex");
    Lexicon lexicon = load(path, channel);
    ASSERT_TRUE(lexicon) << log.all();
    EXPECT_TRUE(log.saw("Invalid string in file " + path + " at line 1: too many items on the right!\n")) << log.all();
    EXPECT_STREQ(log.ctx.lastError, "") << "reported at level 8";
    EXPECT_EQ(lookup(*lexicon, channel, "nine").right, "");
    EXPECT_EQ(lookup(*lexicon, channel, "eight").right, "one two three four five six seven eight");
    EXPECT_EQ(lexicon->largestChunkCount, 8);
    // 15 records for each chunk of the longest side: 8 x 15 = 120. The three-chunk lexicon below
    // gives 45 by the same rule.
    EXPECT_EQ(channel.windowMax, 120);
}

// An unknown phoneme costs only its own entry. The exact number of messages matters, since it
// shows that neither "good" nor "blank" was reported.
TEST_F(LexiconTest, DropsTranscriptionsWithPhonemesTheVoiceLacks) {
    const std::string path = fixture("unknown_phoneme.lex");
    Lexicon lexicon = load(path, channel);
    ASSERT_TRUE(lexicon) << log.all();
    EXPECT_TRUE(log.saw("Unknown phoneme in lexicon file \"" + path + "\": \"\\fa-zz\"\n")) << log.all();
    EXPECT_TRUE(log.saw("Unknown phoneme in lexicon file \"" + path + "\": \"\\Fa-q\"\n")) << log.all();
    EXPECT_EQ(log.messages.size(), 2u) << log.all();
    EXPECT_EQ(lookup(*lexicon, channel, "good").right, "\\fa-n-e");
    EXPECT_EQ(lookup(*lexicon, channel, "bad").right, "");
    EXPECT_EQ(lookup(*lexicon, channel, "group").right, "");
    // A tag's value ends at its first blank: what follows is not checked.
    EXPECT_EQ(lookup(*lexicon, channel, "blank").right, "\\fa-n zz");
}

// The same file is loaded under two log levels. The reserved level names each duplicated entry,
// while the error level gets one line for the whole file.
TEST_F(LexiconTest, ReportsDuplicatesAndKeepsThem) {
    const std::string path = fixture("duplicates.lex");
    LogCapture reserved(SNV_LOG_RESERVED);
    channel.log = &reserved.ctx;
    Lexicon lexicon = load(path, channel);
    ASSERT_TRUE(lexicon) << reserved.all();
    EXPECT_EQ(reserved.messages, (std::vector<std::string>{"Duplicated entry in lexicon file: <same>\n",
                                                           "Duplicated entry in lexicon file: <ID>\n"}));

    LogCapture errors(SNV_LOG_ERROR);
    channel.log = &errors.ctx;
    lexicon = load(path, channel);
    ASSERT_TRUE(lexicon);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Duplicates found in file " + path + "\n"});
    // Both copies of a duplicate are counted in these sizes, as nothing is dropped.
    EXPECT_EQ(lexicon->simple.size(), 3u);
    EXPECT_EQ(lexicon->exact.size(), 2u);
    // Which of the two copies answers is left open, so only a non-empty result is required.
    EXPECT_NE(lookup(*lexicon, channel, "same").right, "");
    EXPECT_EQ(lookup(*lexicon, channel, "other").right, "z");
}

struct FailureCase {
    const char* file;
    SNVResult result;
    // Used as a printf format with the path as its only argument, so it can hold one %s at most.
    const char* message;  // %s stands for the path; null: no message at all
};

// The two codes separate contents that cannot be parsed from a file that cannot be used at all.
// For a missing file the code is the only sign, because nothing is logged.
const FailureCase kFailures[] = {
    {"syntax_error.lex", LES_ERR_LEXICON_SYNTAX, "Syntax error in file %s at line 3. The '=' symbol is missing. \n"},
    {"invalid_string.lex", LES_ERR_LEXICON_SYNTAX, "Invalid string in file %s at line 1\n"},
    {"scrambled.lex", LES_ERR_LEXICON_FILE, "Lexicon file \"%s\" is stored scrambled and cannot be read\n"},
    {"no_such_file.lex", LES_ERR_LEXICON_FILE, nullptr},
};

TEST_F(LexiconTest, AFailedLoadReportsWhyAndKeepsNothing) {
    for (const FailureCase& c : kFailures) {
        // A new capture for each file, so that an error left by the previous one cannot satisfy
        // the comparison.
        LogCapture errors;
        channel.log = &errors.ctx;
        const std::string path = fixture(c.file);
        SNVResult result = SNV_OK;
        Lexicon lexicon = load(path, channel, &result);
        EXPECT_EQ(result, c.result) << c.file;
        EXPECT_FALSE(lexicon) << c.file;
        // This case has to leave the loop body here, since a null format must not reach snprintf.
        if (!c.message) {
            EXPECT_TRUE(errors.messages.empty()) << c.file << ": " << errors.all();
            continue;
        }
        char expected[512];
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_EQ(std::string(errors.ctx.lastError), expected) << c.file << ": " << errors.all();
    }
}

// A name that is no regular file, as a lexicon tag or a voice's descriptor
// may give, is refused without waiting or reading, and the message says what
// it is.
TEST_F(LexiconTest, ASpecialFileIsRefusedWithoutBeingRead) {
    testsupport::TempDir dir;
    for (const testsupport::SpecialFile& c : testsupport::specialFiles(dir)) {
        LogCapture errors;
        channel.log = &errors.ctx;
        SNVResult result = SNV_OK;
        EXPECT_FALSE(load(c.path, channel, &result)) << c.path;
        EXPECT_EQ(result, LES_ERR_LEXICON_FILE) << c.path;
        // Comparing the whole log, not just the last error, also shows that nothing else was
        // reported.
        EXPECT_EQ(errors.all(), "\"" + c.path + "\" is " + c.kind + ", not a regular file: it is not read\n");
    }
}

TEST_F(LexiconTest, ReadsUpToTheLineBoundAndSaysSo) {
    testsupport::TempDir dir;
    std::string text = "\"a\" = \"b\"\n";
    for (int32_t i = 0; i < SNV_TEXT_FILE_MAX_LINES; ++i) text += ";\n";
    const std::string path = dir.write("long.lex", text + "\"c\" = \"d\"\n");
    Lexicon lexicon = load(path, channel);
    ASSERT_TRUE(lexicon) << log.all();
    EXPECT_EQ(lookup(*lexicon, channel, "a").right, "b");
    EXPECT_EQ(lookup(*lexicon, channel, "c").right, "") << "past the bound";
    EXPECT_EQ(log.all(), "Lexicon file \"" + path + "\" has more than " + std::to_string(SNV_TEXT_FILE_MAX_LINES) +
                             " lines: the rest is not read\n");
}

TEST_F(LexiconTest, RefusesALineTooLongToReadWhole) {
    testsupport::TempDir dir;
    const std::string path = dir.write("long.lex", "\"a\" = \"b\"\n\"c\" = \"" + std::string(5000, 'x') + "\"\n");
    SNVResult result = SNV_OK;
    EXPECT_FALSE(load(path, channel, &result));
    EXPECT_EQ(result, LES_ERR_LEXICON_SYNTAX);
    EXPECT_STREQ(log.ctx.lastError, ("Syntax error in file " + path + " at line 2. The line is too long. \n").c_str());
}

// The window must hold as many chunks as a lexicon's longest side, for every
// channel that uses the lexicon, not just the one that happened to load it.
int loads = 0;
// Stands in for the loader in the cache, so the count tells a real load from a lexicon handed out
// again.
SNVResult countingLoad(void** lexicon, const char* path, void* channel) {
    ++loads;
    return LesLoadLexicon(lexicon, path, channel);
}

// The loader runs once, with the first channel, so it can raise only that channel's window. The
// second channel gets its 45 records (3 x 15) from takeLexicon, which must do this even when the
// lexicon is already cached.
TEST_F(LexiconTest, EveryChannelTakingALexiconGetsTheWindowItNeeds) {
    SNVCache cache{};
    ASSERT_EQ(SNVCacheInit(&cache, countingLoad, LesFreeLexicon), SNV_OK);
    const std::string path = fixture("three_chunks.lex");
    LesChannelType second = toyChannel(log);
    // The counter is global and would keep its value if the test were repeated in the same
    // process.
    loads = 0;

    LesLexiconType* first = nullptr;
    LesLexiconType* again = nullptr;
    ASSERT_EQ(les::takeLexicon(&cache, channel, path.c_str(), &first), SNV_OK) << log.all();
    ASSERT_EQ(les::takeLexicon(&cache, second, path.c_str(), &again), SNV_OK);
    EXPECT_EQ(loads, 1) << "one load per path";
    EXPECT_EQ(first, again);
    EXPECT_EQ(channel.windowMax, 45);
    EXPECT_EQ(second.windowMax, 45);

    // One release for each take, with the same path as key, and both before the cache is
    // destroyed.
    SNVCacheRelease(&cache, path.c_str(), &second);
    SNVCacheRelease(&cache, path.c_str(), &channel);
    SNVCacheDestroy(&cache);
}

// This lexicon needs 45 records. A load may only raise the window, or it would take away room that
// a lexicon loaded earlier relies on.
TEST_F(LexiconTest, AWindowIsNeverMadeSmaller) {
    channel.windowMax = 200;
    Lexicon lexicon = load(fixture("three_chunks.lex"), channel);
    ASSERT_TRUE(lexicon);
    EXPECT_EQ(channel.windowMax, 200);
}

TEST_F(LexiconTest, ASavedLexiconLoadsWithTheSameLookUps) {
    Lexicon original = load(fixture("basic.lex"), channel);
    ASSERT_TRUE(original);
    testsupport::TempDir dir;
    const std::string path = dir.file("saved.lex");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    const int32_t written = LesSaveLexicon(original.get(), file);
    // Closing flushes the buffered output; without it the reads below could find an incomplete
    // file.
    std::fclose(file);
    EXPECT_EQ(written, static_cast<int32_t>(original->heads.size() + original->simple.size() + original->exact.size()));
    // The longer entry comes first in its chain, in line with the rule that the longest match
    // wins, and the loader has to accept the blank before the second line.
    EXPECT_NE(dir.read("saved.lex").find("\"new york city\" = \"gotham\"\n \"new york\" = \"big apple\"\n"),
              std::string::npos)
        << "a chain's further entries are indented\n"
        << dir.read("saved.lex");

    Lexicon reloaded = load(path, channel);
    ASSERT_TRUE(reloaded) << log.all();
    // Compared with the original lexicon rather than with the table, so this fails only if saving
    // or reloading changed something.
    for (const LookupCase& c : kBasicLookups) {
        const Hit before = lookup(*original, channel, c.text);
        const Hit after = lookup(*reloaded, channel, c.text);
        EXPECT_EQ(after.right, before.right) << c.text;
        EXPECT_EQ(after.consumed, before.consumed) << c.text;
    }
}

}  // namespace
