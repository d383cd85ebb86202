// The tag-command parser: cutting at the separator, matching by prefix in
// registration order, templates and argument modes, registration limits, the
// tag limits and the arena.
#include "snv/tag_commands.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "testsupport/log_capture.h"

namespace tag_commands_test {
namespace {

using testsupport::LogCapture;

// Lets unique_ptr release parsers through the library's own function, also when a failed ASSERT
// leaves a test early.
struct FreeParser {
    void operator()(SNVGenParser* p) const { SNVFreeGenParser(p); }
};
using Parser = std::unique_ptr<SNVGenParser, FreeParser>;

// Zero or null arguments select the parser's defaults, among them ";" as the separator. The parser
// keeps the log context and writes to it in later calls, so tests declare their LogCapture before
// the parser and it is destroyed after it.
Parser makeParser(SNVLogContext* log, uint16_t capacity = 0, const char* separator = nullptr, uint32_t arena = 0) {
    SNVGenParser* p = nullptr;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a Parser.
    EXPECT_EQ(SNVIniGenParser(&p, capacity, separator, arena, log), SNV_OK);
    return Parser(p);
}

// The results of the last run as text: per tag "id(arg,arg)", an empty slot
// as "_", a trailing "!" when the error flag is set; tags separated by blanks.
// kindsOf gives a command's argument kinds ('d', 'f', 's').
template <typename KindsOf>
std::string describeBy(const SNVGenParser& p, KindsOf kindsOf) {
    std::string out;
    for (uint16_t i = 0; i < p.resultCount; ++i) {
        const SNVParsedTag* t = p.results[i];
        if (!out.empty()) out += ' ';
        out += std::to_string(t->command) + "(";
        const std::string kinds = kindsOf(t->command);
        // argCount includes the slot of an argument that failed to parse. For "sum=10,x" it is 2
        // and the second pointer is null, which prints as "6(10,_)!".
        for (uint16_t a = 0; a < t->argCount; ++a) {
            if (a) out += ',';
            const void* v = t->args[a];
            // Arguments are untyped pointers, so the kind has to match the command's template or
            // the bytes are read as the wrong type. Slots past the end of kinds are read as text.
            // Floats are cut to four characters: 1.5 becomes "1.500000" and then "1.50".
            const char kind = a < kinds.size() ? kinds[a] : 's';
            if (!v) out += '_';
            else if (kind == 'd') out += std::to_string(*static_cast<const int32_t*>(v));
            else if (kind == 'f') out += std::to_string(*static_cast<const float*>(v)).substr(0, 4);
            else out += static_cast<const char*>(v);
        }
        out += ")";
        if (t->error) out += "!";
    }
    return out;
}

// Shortcut for tests in which all commands share the same argument kinds.
std::string describe(const SNVGenParser& p, const std::string& kinds) {
    return describeBy(p, [&](uint16_t) { return kinds; });
}

// One input line with its expected tags and the two separate outcomes of a run: the value returned
// and the state left in the parser. They can differ, as a type mismatch returns an error while the
// state stays good.
struct RunCase {
    const char* line;
    const char* parsed;
    SNVResult result;
    uint32_t state;
};

class TagParserRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(TagParserRunTest, LinesParseIntoTags) {
    const RunCase& c = GetParam();
    LogCapture log;
    Parser p = makeParser(log.log());
    // Order matters in this list. Matching is by prefix and the first registered name wins, so
    // "stopall" has to come before "stop", or "stop" would claim its tags.
    ASSERT_EQ(SNVRegGenParser(p.get(), "stopall", "", 5, SNV_PARSER_REQUIRED), SNV_OK);
    ASSERT_EQ(SNVRegGenParser(p.get(), "stop", "=%s", 4, SNV_PARSER_TOLERANT), SNV_OK);
    ASSERT_EQ(SNVRegGenParser(p.get(), "sum", "=%d , %d", 6, 0), SNV_OK);
    ASSERT_EQ(SNVRegGenParser(p.get(), "tol", "=%d,%d", 7, SNV_PARSER_TOLERANT), SNV_OK);
    ASSERT_EQ(SNVRegGenParser(p.get(), "req", "=%d,%d", 8, SNV_PARSER_REQUIRED), SNV_OK);
    ASSERT_EQ(SNVRegGenParser(p.get(), "f", "=%f", 9, 0), SNV_OK);
    // Here "%x" is no argument but two literal characters, so only "%s" yields a slot, and the
    // input must contain "%x" itself.
    ASSERT_EQ(SNVRegGenParser(p.get(), "pc", "=%x%s", 10, 0), SNV_OK);
    EXPECT_EQ(SNVRunGenParser(p.get(), c.line), c.result) << log.all();
    // Maps each id to the kinds in its template: 9 takes a float, 6 to 8 take two integers, and
    // the rest take text.
    EXPECT_EQ(describeBy(*p, [](uint16_t id) { return std::string(id == 9              ? "f"
                                                                  : id >= 6 && id <= 8 ? "dd"
                                                                                       : "s"); }),
              c.parsed);
    EXPECT_EQ(p->state, c.state);
}

// In these rows the result matches the outcome of the last tag, while the state remembers an
// unknown command anywhere in the line. So "stop=a;zzz;sum=1,2" returns SNV_OK with
// SNV_PARSER_BAD_TAG, and without the final tag it returns an error. "sum:10" fails at the "="
// before any argument, hence no slot at all. "tol=,7" leaves the first slot empty and goes on at
// the comma.
INSTANTIATE_TEST_SUITE_P(Lines, TagParserRunTest,
                         testing::Values(RunCase{"", "", SNV_OK, SNV_PARSER_GOOD},
                                         // Longer names registered first win over the names they begin with.
                                         RunCase{"stopall;stop=a b", "5() 4(a b)", SNV_OK, SNV_PARSER_GOOD},
                                         RunCase{"stop", "4()", SNV_OK, SNV_PARSER_GOOD},
                                         RunCase{"sum=10,20", "6(10,20)", SNV_OK, SNV_PARSER_GOOD},
                                         RunCase{"sum=10,x", "6(10,_)!", SNV_PARSER_MISMATCH, SNV_PARSER_GOOD},
                                         RunCase{"tol=10,x", "7(10,_)", SNV_OK, SNV_PARSER_GOOD},
                                         RunCase{"tol=,7", "7(_,7)", SNV_OK, SNV_PARSER_GOOD},
                                         // A required argument missing marks the tag, not the run.
                                         RunCase{"req=10", "8(10)!", SNV_OK, SNV_PARSER_GOOD},
                                         RunCase{"sum:10", "6()!", SNV_PARSER_MISMATCH, SNV_PARSER_GOOD},
                                         // Numbers past 32 bits are clamped, not wrapped.
                                         RunCase{"sum=99999999999,-99999999999", "6(2147483647,-2147483648)", SNV_OK,
                                                 SNV_PARSER_GOOD},
                                         RunCase{"f=1.5", "9(1.50)", SNV_OK, SNV_PARSER_GOOD},
                                         RunCase{"f=1e5", "9(_)!", SNV_PARSER_MISMATCH, SNV_PARSER_GOOD},
                                         // "%" before another letter is a character like any other.
                                         RunCase{"pc=%xabc", "10(abc)", SNV_OK, SNV_PARSER_GOOD},
                                         RunCase{"pc=%yabc", "10()!", SNV_PARSER_MISMATCH, SNV_PARSER_GOOD},
                                         // An unknown command fails its tag; the others are parsed.
                                         RunCase{"stop=a;zzz;sum=1,2", "4(a) 6(1,2)", SNV_OK, SNV_PARSER_BAD_TAG},
                                         RunCase{"stop=a;zzz", "4(a)", SNV_ERR_ARGUMENT, SNV_PARSER_BAD_TAG},
                                         RunCase{"a;b;", "", SNV_ERR_ARGUMENT, SNV_PARSER_BAD_TAG}));

TEST(TagParserTest, AnEmptyNameBeginsEveryTagAndTheLastSeparatorEndsAnEmptyTag) {
    Parser p = makeParser(nullptr, 0, ",");
    ASSERT_EQ(SNVRegGenParser(p.get(), "", "%s", 1, SNV_PARSER_TOLERANT), SNV_OK);
    // The empty name is a prefix of whatever a tag holds, so the whole tag goes to "%s". Two
    // separators and a trailing one make three tags: "a", "b" and an empty one with no argument.
    EXPECT_EQ(SNVRunGenParser(p.get(), "a,b,"), SNV_OK);
    EXPECT_EQ(describe(*p, "s"), "1(a) 1(b) 1()");
}

TEST(TagParserTest, AShorterNameRegisteredFirstTakesTheLongerOnesTags) {
    LogCapture log;
    Parser p = makeParser(log.log());
    ASSERT_EQ(SNVRegGenParser(p.get(), "vol", "%d", 1, 0), SNV_OK);
    ASSERT_EQ(SNVRegGenParser(p.get(), "volume", "%d", 2, 0), SNV_OK);
    // "vol" matches first and leaves "ume5" for "%d", which is not a number. The parser does not
    // go on to try "volume", so the tag fails instead of giving 2(5).
    EXPECT_EQ(SNVRunGenParser(p.get(), "volume5"), SNV_PARSER_MISMATCH);
    EXPECT_EQ(describe(*p, "d"), "1(_)!");
    EXPECT_TRUE(log.saw("GetParameters: in ume5 type mismatch in arg 1.\n")) << log.all();
}

TEST(TagParserTest, RegistrationIsRefusedWithItsReason) {
    LogCapture log;
    Parser p = makeParser(log.log(), 2);
    // Each string is one character over its limit, 20 for names and 30 for templates. The
    // registration with exactly 20 and 30 characters below must succeed.
    const std::string name21(21, 'n'), pattern31(31, 'p');
    struct Case {
        const char* name;
        const char* pattern;
        uint16_t id;
        const char* message;
    } cases[] = {
        {nullptr, "", 3, "SNVRegGenParser: NULL string in arg 1.\n"},
        {name21.c_str(), "", 3, "SNVRegGenParser: arg 1 too long (check MAXCOMMANDLEN = 20).\n"},
        {"x", nullptr, 3, "SNVRegGenParser: NULL string in arg 2.\n"},
        {"x", pattern31.c_str(), 3, "SNVRegGenParser: arg 2 too long (check MAXTEMPLATELEN = 30).\n"},
        {"x", "", 1, "SNVRegGenParser: Duplicated ident. (first already uses 1).\n"},
        {"x", "", 3, "SNVRegGenParser: Max number of commands reached (check your parser settings).\n"},
    };
    // These two registrations fill the capacity of 2. Each case then runs against a full table, so
    // a message other than the last one also shows that its check comes before the capacity check.
    ASSERT_EQ(SNVRegGenParser(p.get(), "first", "=%d , %d", 1, 0), SNV_OK);
    ASSERT_EQ(SNVRegGenParser(p.get(), std::string(20, 'n').c_str(), std::string(30, 'p').c_str(), 2, 0), SNV_OK);
    for (const Case& c : cases) {
        // Cleared per case, so that a message from an earlier refusal cannot satisfy this one.
        log.messages.clear();
        EXPECT_EQ(SNVRegGenParser(p.get(), c.name, c.pattern, c.id, 0), SNV_ERR_ARGUMENT) << c.message;
        EXPECT_TRUE(log.saw(c.message)) << log.all();
    }
    // Refused registrations must leave the table as it was. The stored template has also lost its
    // blanks: "=%d , %d" is kept as "=%d,%d".
    EXPECT_EQ(p->commandCount, 2);
    EXPECT_STREQ(p->commands[0].pattern, "=%d,%d");
    EXPECT_EQ(SNVRegGenParser(nullptr, "x", "", 9, 0), SNV_ERR_ARGUMENT);
}

// Joins numbered tags with the default separator: tags(3, "t") gives "t0;t1;t2".
std::string tags(int count, const std::string& tag) {
    std::string line;
    for (int i = 0; i < count; ++i) line += (i ? ";" : "") + tag + std::to_string(i);
    return line;
}

TEST(TagParserTest, ThirtyTagsParseThirtyOneAreRefusedMoreAreCut) {
    LogCapture log;
    // An arena of 65536 bytes keeps memory out of the way, so only the limit on the number of tags
    // is tested.
    Parser p = makeParser(log.log(), 0, nullptr, 1 << 16);
    ASSERT_EQ(SNVRegGenParser(p.get(), "t", "%d", 1, 0), SNV_OK);

    EXPECT_EQ(SNVRunGenParser(p.get(), tags(30, "t").c_str()), SNV_OK);
    EXPECT_EQ(p->resultCount, 30);
    // The last tag is "t29", so its argument is 29, which shows that results follow the order of
    // the line.
    EXPECT_EQ(*static_cast<int32_t*>(p->results[29]->args[0]), 29);

    // One tag over the limit refuses the whole line and leaves no results, not even for the first
    // 30.
    EXPECT_EQ(SNVRunGenParser(p.get(), tags(31, "t").c_str()), SNV_ERR_ARGUMENT);
    EXPECT_EQ(p->state, SNV_PARSER_TOO_MANY_TAGS);
    EXPECT_EQ(p->resultCount, 0);
    EXPECT_TRUE(log.saw("SNVRegGenParser: too many tags in command line. Enlarge MAXCOMMANDSINLINE (30).\n"));

    log.messages.clear();
    // With 33 tags the first 30 are parsed and the run reports success with a good state. A caller
    // learns of the dropped tags from the log, not from the result.
    EXPECT_EQ(SNVRunGenParser(p.get(), tags(33, "t").c_str()), SNV_OK);
    EXPECT_EQ(p->state, SNV_PARSER_GOOD);
    EXPECT_EQ(p->resultCount, 30);
    // What was left out is named, from the first tag not parsed.
    EXPECT_TRUE(
        log.saw("FindTokens: CommandLine too long (check MAXCOMMANDSINLINE = 30).\n FindTokens: t30;t31;t32 "
                "ignored\n"))
        << log.all();
}

TEST(TagParserTest, ThirtyLongTextsFitAnArenaSizedForThem) {
    // Each tag needs 501 bytes for its text and 4 for its number, plus the parser's own
    // bookkeeping. The 600 bytes allowed per tag cover that, 18000 in all.
    Parser p = makeParser(nullptr, 0, nullptr, 30 * 600);
    ASSERT_EQ(SNVRegGenParser(p.get(), "s", "=%s,%d", 1, 0), SNV_OK);
    std::string line;
    for (int i = 0; i < 30; ++i)
        line += (i ? ";" : "") + std::string("s=") + std::string(500, char('a' + i % 26)) + ",7";
    EXPECT_EQ(SNVRunGenParser(p.get(), line.c_str()), SNV_OK);
    ASSERT_EQ(p->resultCount, 30);
    for (int i = 0; i < 30; ++i) {
        // Checked after the whole line is parsed, with a different letter in neighbouring tags, so
        // a later tag that overwrote an earlier one's text would show.
        EXPECT_EQ(static_cast<const char*>(p->results[i]->args[0]), std::string(500, char('a' + i % 26)));
        EXPECT_EQ(*static_cast<const int32_t*>(p->results[i]->args[1]), 7);
    }
    EXPECT_LE(p->arenaUsed, p->arenaSize);
}

// The arena size is left at 0, so it is the built-in default that must have room for 30 tags, even
// where pointers take eight bytes and each tag needs more than before.
TEST(TagParserTest, TheDefaultArenaHoldsALineThatFittedWithFourBytePointers) {
    // 30 tags of 10 characters after the name took 32 bytes each, 960 of 1024.
    Parser p = makeParser(nullptr);
    ASSERT_EQ(SNVRegGenParser(p.get(), "stop", "=%s", 4, SNV_PARSER_TOLERANT), SNV_OK);
    std::string line;
    for (int i = 0; i < 30; ++i) line += (i ? ";" : "") + std::string("stop=abcdefghi");
    EXPECT_EQ(SNVRunGenParser(p.get(), line.c_str()), SNV_OK);
    EXPECT_EQ(p->resultCount, 30);
}

TEST(TagParserTest, AFullArenaFailsTheTagsThatDoNotFit) {
    LogCapture log;
    // In 80 bytes the first short tag fits and the long second one does not.
    Parser p = makeParser(log.log(), 0, nullptr, 80);
    ASSERT_EQ(SNVRegGenParser(p.get(), "s", "=%s", 1, 0), SNV_OK);
    EXPECT_EQ(SNVRunGenParser(p.get(), "s=a;s=bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"),
              SNV_ERR_NO_MEMORY);
    // The tag that ran out of memory is left out of the results altogether, unlike a mismatched
    // tag, which stays in with its error flag. The tag parsed before it remains usable.
    EXPECT_EQ(describe(*p, "s"), "1(a)");
    EXPECT_TRUE(log.saw("ParseToken: Out of Memory.\n"));
    // The next run starts with the whole arena again.
    EXPECT_EQ(SNVRunGenParser(p.get(), "s=c"), SNV_OK);
    // Results live in the arena that each run reuses, so they must be read or copied before the
    // next run. Here the new tag has taken the place of the old one.
    EXPECT_EQ(describe(*p, "s"), "1(c)");
}

TEST(TagParserTest, NullArgumentsAreRefused) {
    LogCapture log;
    Parser p = makeParser(log.log());
    EXPECT_EQ(SNVRunGenParser(nullptr, "x"), SNV_ERR_ARGUMENT);
    // A null line is refused and logged, whereas an empty line is valid and gives no tags.
    EXPECT_EQ(SNVRunGenParser(p.get(), nullptr), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("SNVRegGenParser: NULL string in arg 2.\n"));
    // Without a place to store the new parser, creation is refused. Freeing a null parser does
    // nothing.
    EXPECT_EQ(SNVIniGenParser(nullptr, 0, nullptr, 0, nullptr), SNV_ERR_ARGUMENT);
    SNVFreeGenParser(nullptr);
}

}  // namespace
}  // namespace tag_commands_test
