// Regular-expression lexicons: loading the "\r" entries of a file, the
// failures that refuse a file, paragraph rewrites with tags held aside, the
// replacement map and its positions, and saving.
#include "top/regex_lexicon.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "graphemes.h"
#include "snv/portable.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"

namespace regex_lexicon_test {
namespace {

// Lets a unique_ptr give a lexicon back through the library's own free call. A unique_ptr skips
// its deleter when it holds null, so a refused load needs no special handling.
struct LexiconDeleter {
    void operator()(TopRegexLexiconType* lexicon) const { TopFreeRegexLexicon(lexicon); }
};
using Lexicon = std::unique_ptr<TopRegexLexiconType, LexiconDeleter>;

// googletest builds a new fixture for each test, so a test starts with its own directory, an empty
// log and cleared replacement sets. Within one test these are shared between calls, and loops over
// cases have to allow for that.
class RegexLexiconTest : public ::testing::Test {
protected:
    // Loads a lexicon file of these lines; null after a failure.
    Lexicon load(const std::string& lines, SNVResult expected = SNV_OK) {
        const std::string path = dir.write("lexicon.lex", lines);
        // Starts from a non-null value that is no real object, so a failing open has to write null
        // itself. Were the pointer left alone, the comparison with nullptr in RefusedFiles would
        // fail and the deleter would run on address 1.
        TopRegexLexiconType* lexicon = reinterpret_cast<TopRegexLexiconType*>(1);
        EXPECT_EQ(TopOpenRegexLexicon(&lexicon, path.c_str(), setting), expected) << lines;
        return Lexicon(lexicon);
    }

    // The paragraph rewritten into set 0.
    std::string apply(TopRegexLexiconType* lexicon, const std::string& paragraph, int32_t set = 0) {
        // The caller owns the returned buffer. It is copied into a std::string and then released
        // with SNVFree. A null result is recorded as a failure and becomes an empty string, so the
        // test can go on.
        char* rewritten = TopApplyRegexLexicon(&common, set, paragraph.c_str(), lexicon);
        EXPECT_NE(rewritten, nullptr);
        std::string text = rewritten ? rewritten : "";
        SNVFree(rewritten);
        return text;
    }

    // A position of the rewritten paragraph mapped back through every set in
    // order, as LES maps word offsets.
    int32_t mapBack(int32_t position) const {
        // Set 0 is undone first because the last pass wrote it. The result is then a position in
        // the text that pass read, which is what the next set's records describe.
        for (const auto& set : common.replacements) {
            if (set[0].position == -1) continue;
            for (const TopReplacement& record : set) {
                // The unsigned comparison turns the closing position -1 into the largest value, so
                // the closing record stops the search for a position beyond the last replacement.
                // With records at 3, 16 and -1, position 8 stops at 16 and position 21 at -1.
                if (static_cast<uint32_t>(record.position) < static_cast<uint32_t>(position)) continue;
                // A negative shift moves the position to the right: 8 with shift -3 becomes 11. A
                // position smaller than a positive shift is held at 0, so 2 with shift 4 does not
                // become -2.
                position = position < record.shift ? 0 : position - record.shift;
                // Shifts are running totals, so just one record per set may be applied.
                break;
            }
        }
        return position;
    }

    std::string path() const { return dir.file("lexicon.lex"); }

    testsupport::TempDir dir;
    testsupport::LogCapture log;
    SNVUrlSettings url{};
    // Keeps the addresses of log.ctx and url, so both are declared before it and live as long as
    // the fixture.
    top::RegexLexiconSetting setting{toptest::graphemes(), &log.ctx, &url};
    TopCommonInstanceType common{};

    void SetUp() override {
        common.log = &log.ctx;
        // Position -1 in the first record marks a set as empty. Zeroed memory alone would look
        // like a record at position 0, and mapBack would not skip the set.
        for (auto& set : common.replacements) set[0].position = -1;
    }
};

// The plain "colour" entry is passed over without a message, which leaves three entries. The "\r"
// and "\x" prefixes are not kept in the pattern; "\x" shows up as folded being false. "\t" becomes
// a real tab in a pattern, while the replacement keeps its backslash words as written.
TEST_F(RegexLexiconTest, ReadsOnlyExpressionEntries) {
    Lexicon lexicon = load(
        "; a comment\n"
        "\"colour\" = \"color\"\n"
        "\"\\rcolou?r\" = \"color\"\n"
        "\"\\r\\xNASA\" = \"nasa\"\n"
        "\n"
        "\"\\ra\\tb\" = \"\\1 & \\{p200\"\n");
    ASSERT_NE(lexicon, nullptr);
    ASSERT_EQ(lexicon->entries.size(), 3u);
    EXPECT_EQ(lexicon->path, path());
    EXPECT_EQ(lexicon->entries[0]->pattern, "colou?r");
    EXPECT_TRUE(lexicon->entries[0]->folded);
    EXPECT_EQ(lexicon->entries[1]->pattern, "NASA");
    EXPECT_FALSE(lexicon->entries[1]->folded);
    EXPECT_EQ(lexicon->entries[2]->pattern, "a\tb");
    EXPECT_EQ(lexicon->entries[2]->replacement, "\\1 & \\{p200");
    EXPECT_TRUE(log.messages.empty());

    // "Colr" stays because only the 'u' is optional in colou?r. The entry for NASA is
    // case-sensitive, and the lower-case word already reads like its replacement.
    EXPECT_EQ(apply(lexicon.get(), "colour COLOUR color Colr NASA nasa"), "color color color Colr nasa nasa");
}

TEST_F(RegexLexiconTest, RefusedFiles) {
    struct Case {
        const char* what;
        std::string lines;
        SNVResult result;
        std::string message;
    };
    // load writes to this same name each time, so the path can be put into the expected messages
    // before any file exists.
    const std::string file = path();
    const Case cases[] = {
        {"missing '='", "\"\\rok\" = \"x\"\n\"\\rabc\" \"x\"\n", TOP_ERR_LEXICON_SYNTAX,
         "Errore parsing regular expression in file " + file + " at line 2. The '=' symbol is missing.\n"},
        {"a tenth group", "\"\\r(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\" = \"x\"\n", TOP_ERR_LEXICON_SYNTAX,
         "Error in compiling regular expression in lexicon file " + file + " at line 1\n"},
        {"a closure of a closure", "\n\"\\ra**\" = \"x\"\n", TOP_ERR_LEXICON_SYNTAX,
         "Error in compiling regular expression in lexicon file " + file + " at line 2\n"},
        {"a backward range", "\"\\r[z-a]\" = \"x\"\n", TOP_ERR_LEXICON_SYNTAX,
         "Error in compiling regular expression in lexicon file " + file + " at line 1\n"},
        {"stored scrambled", "\xA7\x10\x22\n\"\\rab\" = \"x\"\n", TOP_ERR_LEXICON_FILE,
         "Lexicon file \"" + file + "\" is stored scrambled and cannot be read\n"},
    };
    for (const Case& c : cases) {
        // The log collects across calls, and the check below wants exactly one message for each
        // refusal.
        log.messages.clear();
        EXPECT_EQ(load(c.lines, c.result), nullptr) << c.what;
        EXPECT_EQ(log.messages, std::vector<std::string>{c.message}) << c.what;
    }

    log.messages.clear();
    TopRegexLexiconType* lexicon = nullptr;
    const std::string missing = dir.file("missing.lex");
    EXPECT_EQ(TopOpenRegexLexicon(&lexicon, missing.c_str(), setting), TOP_ERR_LEXICON_FILE);
    EXPECT_EQ(lexicon, nullptr);
    // back() on an empty vector is undefined, so the test stops here if nothing was logged. Only
    // the last message is compared, which leaves room for others before it.
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages.back(),
              "Error opening lexicon file \"" + missing + "\". Check INI file or registry settings\n");
}

struct RewriteCase {
    const char* what;
    std::string entries;
    std::string paragraph;
    std::string expected;
};

TEST_F(RegexLexiconTest, RewritesParagraphs) {
    // With the replacement "&&&" this run would grow to 3 * 171 = 513 characters, over the limit
    // of 512, so it has to stay as it is. The single "a" after it still becomes "aaa", which shows
    // that the rewrite carries on.
    const std::string longRun(171, 'a');
    // After a replacement the search resumes behind the matched text. In "abcd bcd" the match
    // "abc" uses up the first 'b', so "bcd" is found only in the second word. The same restart
    // puts 'd' at the start of the searched text, where "^d" matches it. An empty match still
    // moves on by a character, so x* on "ab" gives one '-' before each letter and one at the end.
    const RewriteCase cases[] = {
        {"every match", "\"\\rcat\" = \"dog\"\n", "cat, Cat and CAT", "dog, dog and dog"},
        {"the longer of two matches at one place", "\"\\rab\" = \"1\"\n\"\\rabc\" = \"2\"\n", "abc ab", "2 1"},
        {"the earlier entry between equal matches", "\"\\ra.\" = \"X\"\n\"\\rab\" = \"Y\"\n", "ab", "X"},
        {"the earliest match first", "\"\\rcd\" = \"2\"\n\"\\rbc\" = \"1\"\n", "abcd", "a1d"},
        {"a match overlapped by a replacement is searched again after it", "\"\\rabc\" = \"1\"\n\"\\rbcd\" = \"2\"\n",
         "abcd bcd", "1d 2"},
        {"'^' matches where a search starts again", "\"\\rabc\" = \"1\"\n\"\\r^d|b\" = \"2\"\n", "abcd", "12"},
        {"groups in the replacement", "\"\\r(\\<[a-z]+) (\\<[a-z]+)\" = \"\\2 \\1\"\n", "one two three",
         "two one three"},
        {"an empty match between every character", "\"\\rx*\" = \"-\"\n", "ab", "-a-b-"},
        {"a replacement too long leaves its match", "\"\\ra+\" = \"&&&\"\n", longRun + " a", longRun + " aaa"},
        {"kind-3 tags outside matches come back in place", "\"\\rone\" = \"1\"\n", "\\{k5 one \\{Pp2 two",
         "\\{k5 1 \\{Pp2 two"},
        {"a kind-3 tag inside a match stands before the replacement", "\"\\rnew york\" = \"NY\"\n",
         "I love new \\{k5 york", "I love\\{k5 NY"},
        {"an unknown backslash word inside a match", "\"\\rab cd\" = \"X\"\n", "ab\\qq cd!", "\\qq X!"},
        {"no match inside a marker the tag table does not know", "\"\\rwd\" = \"X\"\n", "\\#wd0,2 wd", "\\#wd0,2 X"},
        {"no match inside a kind-2 tag", "\"\\rp200\" = \"X\"\n", "\\{p200 p200", "\\{p200 X"},
        {"kind-2 tags stay in the text the expressions see", "\"\\ra[^b]*b\" = \"X\"\n", "a \\{p200 b", "X"},
        {"no entries match", "\"\\rzzz\" = \"X\"\n", "abc \\{k5 def", "abc \\{k5 def"},
    };
    for (const RewriteCase& c : cases) {
        // The lexicon is new for each case but common is not, so every apply has to rewrite set 0
        // completely. Records left from an earlier case would spoil the shift check below.
        Lexicon lexicon = load(c.entries);
        ASSERT_NE(lexicon, nullptr) << c.what;
        const std::string rewritten = apply(lexicon.get(), c.paragraph);
        EXPECT_EQ(rewritten, c.expected) << c.what;
        // The whole shift closes the set: the text after the last replacement maps back exactly.
        int last = 0;
        while (common.replacements[0][last].position != -1) ++last;
        // For "abc ab" rewritten to "2 1" the closing shift is 3 - 6 = -3. Where nothing matches,
        // the closing record comes first and holds 0.
        EXPECT_EQ(common.replacements[0][last].shift, int32_t(rewritten.size()) - int32_t(c.paragraph.size()))
            << c.what;
    }
}

TEST_F(RegexLexiconTest, PositionsMapBackToTheInput) {
    // TOP's first pass writes set 1 and its last set 0; LES maps back from set 0 on.
    Lexicon lexicon = load("\"\\rcolou?r\" = \"hue\"\n");
    const std::string paragraph = "see colour and \\{k5 colour now";
    const std::string rewritten = apply(lexicon.get(), paragraph, 1);
    ASSERT_EQ(rewritten, "see hue and \\{k5 hue now");
    const TopReplacement* set = common.replacements[1];
    // A record names the character just before its replacement: "hue" starts at 4, so the position
    // is 3. Its shift counts only the replacements before it, here none.
    EXPECT_EQ(set[0].position, 3);
    EXPECT_EQ(set[0].shift, 0);
    // The second "hue" starts at 17. The first replacement shortened the text from 6 characters to
    // 3, hence -3; the closing record adds the second one and reaches -6.
    EXPECT_EQ(set[1].position, 16);
    EXPECT_EQ(set[1].shift, -3);
    EXPECT_EQ(set[2].position, -1);
    EXPECT_EQ(set[2].shift, -6);
    for (const char* word : {"see", "and", "now"})
        EXPECT_EQ(mapBack(int32_t(rewritten.find(word))), int32_t(paragraph.find(word))) << word;

    // This second pass reads the output of the first and lengthens it by 4. "and" now stands at
    // 12: set 0 takes it to 12 - 4 = 8, then set 1 to 8 + 3 = 11, its place in the first
    // paragraph.
    Lexicon second = load("\"\\rsee\" = \"look at\"\n");
    const std::string twice = apply(second.get(), rewritten, 0);
    ASSERT_EQ(twice, "look at hue and \\{k5 hue now");
    for (const char* word : {"and", "\\{k5", "now"})
        EXPECT_EQ(mapBack(int32_t(twice.find(word))), int32_t(paragraph.find(word))) << word;
    EXPECT_EQ(mapBack(0), 0);
}

TEST_F(RegexLexiconTest, TooManyReplacementsLeaveTheRestAsItIs) {
    Lexicon lexicon = load("\"\\ra\" = \"bb\"\n");
    std::string paragraph;
    for (int i = 0; i < 150; ++i) paragraph += "a \\{k5 ";
    std::string expected;
    // A set takes 98 replacements here, and its closing record follows at index 98. Later matches
    // stay in the text unchanged, and so do the tags among them.
    for (int i = 0; i < 98; ++i) expected += "bb \\{k5 ";
    for (int i = 98; i < 150; ++i) expected += "a \\{k5 ";
    log.ctx.levelMask = SNV_LOG_RESERVED;  // reported at that level only
    EXPECT_EQ(apply(lexicon.get(), paragraph), expected);
    EXPECT_EQ(log.messages, std::vector<std::string>{"Too many regular expressions in a single paragraph\n"});
    const TopReplacement* set = common.replacements[0];
    // Each rewritten unit is 8 characters long, so replacement 97 starts at 776 and its record
    // names 775. Every replacement adds one character, which makes the closing shift 98.
    EXPECT_EQ(set[97].position, 97 * 8 - 1);
    EXPECT_EQ(set[98].position, -1);
    EXPECT_EQ(set[98].shift, 98);
}

TEST_F(RegexLexiconTest, WithoutEntriesTheParagraphIsCopied) {
    // A leftover record is planted so that the clearing can be seen even though there is no
    // lexicon to apply.
    common.replacements[2][0] = {5, 7};
    EXPECT_EQ(apply(nullptr, "some text", 2), "some text");
    EXPECT_EQ(common.replacements[2][0].position, -1) << "the set is cleared";
    EXPECT_EQ(common.replacements[2][0].shift, 0);
    // Called directly because apply expects a result. A set number equal to the number of sets is
    // out of range and yields null.
    EXPECT_EQ(TopApplyRegexLexicon(&common, TOP_REPLACEMENT_SETS, "x", nullptr), nullptr);
}

TEST_F(RegexLexiconTest, SavedEntriesReadBackTheSame) {
    // The tab and the quotes are held unescaped in memory, so saving has to escape them again. The
    // input is already in the form the writer produces, which allows a comparison of the whole
    // text.
    Lexicon lexicon = load(
        "\"\\rcolou?r\" = \"color\"\n"
        "\"\\r\\x\\<N\\.A\\.S\\.A\\.\" = \"NASA\"\n"
        "\"\\ra\\tb|\\\"q\\\"\" = \"\\1 & \\\\ \\{p200\"\n");
    ASSERT_NE(lexicon, nullptr);
    const std::string savedPath = dir.file("saved.lex");
    FILE* file = std::fopen(savedPath.c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(TopSaveRegexLexicon(lexicon.get(), file), 3);
    // Closing flushes the buffered output; the file is read back only after that.
    std::fclose(file);
    EXPECT_EQ(dir.read("saved.lex"),
              "\"\\rcolou?r\" = \"color\"\n"
              "\"\\r\\x\\<N\\.A\\.S\\.A\\.\" = \"NASA\"\n"
              "\"\\ra\\tb|\\\"q\\\"\" = \"\\1 & \\\\ \\{p200\"\n");

    // load cannot be used here, since it would write a new lexicon.lex instead of opening the
    // saved file.
    TopRegexLexiconType* reloaded = nullptr;
    ASSERT_EQ(TopOpenRegexLexicon(&reloaded, savedPath.c_str(), setting), SNV_OK);
    Lexicon again(reloaded);
    ASSERT_EQ(again->entries.size(), lexicon->entries.size());
    for (size_t i = 0; i < again->entries.size(); ++i) {
        EXPECT_EQ(again->entries[i]->pattern, lexicon->entries[i]->pattern);
        EXPECT_EQ(again->entries[i]->folded, lexicon->entries[i]->folded);
        EXPECT_EQ(again->entries[i]->replacement, lexicon->entries[i]->replacement);
    }
    EXPECT_EQ(TopSaveRegexLexicon(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace regex_lexicon_test
