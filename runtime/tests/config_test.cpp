// Session sources (files and registry sections) and descriptor pairs.
#include "snv/config.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "plat/registry.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace {

using plat::reg::Root;

// The buffer starts zeroed and gethostname is told it is one byte shorter, so the last byte stays
// zero. A name too long to fit may come back without a terminator, and this keeps the result a
// valid string even then.
std::string hostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// ---- one line ---------------------------------------------------------------------

TEST(ParseLine, KeysQuotingEscapesAndReferences) {
    struct Case {
        const char* line;
        const char* key;
        bool found;
        // A std::string rather than a literal because the $(HOST) case builds its expected text at
        // run time from hostName(). Cases that expect no match leave it empty, and it is not
        // compared for them.
        std::string value;
    } cases[] = {
        {"\"DataPath\" = \"C:\\\\voices\"\n", "DataPath", true, "C:\\voices"},
        {"DataPath = C:\\voices\r\n", "DataPath", true, "C:\\voices"},
        {"\"K\" = \"a\\qb\"", "K", true, "aqb"},
        {"\"K\" = \"a\\tb\\nc\\rd\"", "K", true, "a\tb\nc\rd"},
        {"K = a\\tb", "K", true, "a\\tb"},  // unquoted: as written
        {" \t\b\"K\"\t=\v \"  padded  \"  \n", "K", true, "  padded  "},
        {"\"K\" = \"say \"hi\"\"", "K", true, "say \"hi\""},
        {"\"K\" = \"\"", "K", true, ""},
        {"K=", "K", true, ""},
        {"LogLevelX = 3", "LogLevel", true, "3"},          // an unquoted key matches as a prefix
        {"\"LogLevelX\" = \"3\"", "LogLevel", false, ""},  // a quoted one whole
        {"loglevel = 3", "LogLevel", false, ""},
        {"LogLevel 3", "LogLevel", false, ""},
        {";LogLevel = 3", "LogLevel", false, ""},
        {"K = x$(ANY)y", "K", true, "xy"},
        {"K = x$(y", "K", true, "x$(y"},
        {"K = $(A)$(B)z$(", "K", true, "z$("},
        {"K = on $(HOST).", "K", true, "on " + hostName() + "."},
        {"K = d\xF3lar", "K", true, "d\xF3lar"},
    };
    for (const auto& c : cases) {
        // Starts with text so that the cases expecting an empty value prove the parser wrote the
        // terminator, rather than finding a buffer that was already empty.
        char value[SNV_CONFIG_VALUE_SIZE] = "untouched";
        EXPECT_EQ(SNVSessionParseLine(c.line, c.key, value), c.found ? 1 : 0) << c.line;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

// The line does define K, so a 0 here can come only from the missing key, the empty key or the
// missing buffer.
TEST(ParseLine, RefusesMissingArguments) {
    char value[SNV_CONFIG_VALUE_SIZE];
    EXPECT_EQ(SNVSessionParseLine("K = 1", nullptr, value), 0);
    EXPECT_EQ(SNVSessionParseLine("K = 1", "", value), 0);
    EXPECT_EQ(SNVSessionParseLine("K = 1", "K", nullptr), 0);
}

TEST(ParseLine, ValuesAreCutToTheBuffer) {
    std::string line = "K = " + std::string(700, 'v');
    char value[SNV_CONFIG_VALUE_SIZE + 8];
    // Fills the buffer without a single zero byte, so the terminator found below must have been
    // written by the parser. The 8 spare bytes keep the comparison inside the array if the cut
    // came out slightly too long.
    std::memset(value, 'x', sizeof value);
    ASSERT_EQ(SNVSessionParseLine(line.c_str(), "K", value), 1);
    // One place of SNV_CONFIG_VALUE_SIZE is kept for the terminator. The 700 characters above must
    // stay longer than this limit, or nothing would be cut.
    EXPECT_EQ(std::string(value), std::string(SNV_CONFIG_VALUE_SIZE - 1, 'v'));
}

// ---- files ------------------------------------------------------------------------

class ConfigTest : public ::testing::Test {
protected:
    // Reads one key and checks the result code on the way. The buffer starts as "stale", so an
    // empty return value means the call cleared it, on failure as well. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value. A null
    // session cannot pass through the std::string parameter; tests that need one call
    // SNVSessionGet themselves.
    std::string get(const std::string& session, const char* key, SNVResult expected = SNV_OK) {
        char value[SNV_CONFIG_VALUE_SIZE] = "stale";
        EXPECT_EQ(SNVSessionGet(value, key, session.c_str()), expected) << session << " " << key;
        return value;
    }
    // Uses the same name on each call, so a loop over cases relies on the new bytes replacing
    // those of the case before.
    std::string file(const std::string& bytes) { return dir_.write("s.session", bytes); }
    // Returns the raw bytes without going through the session parser, so that tests can check line
    // breaks, quoting and order exactly.
    std::string text() { return dir_.read("s.session"); }

    testsupport::TempDir dir_;
    // Held for its lifetime rather than for calls: gtest builds a new fixture for each test, so
    // each one gets its own registry object before its first section call.
    testsupport::TempRegistry registry_;
};

// The earlier unquoted line wins over the later quoted one, so quoting gives no precedence. A key
// that is not defined is no error: the call answers SNV_OK with an empty value, unlike a file that
// is missing.
TEST_F(ConfigTest, FileReadsTheFirstDefinition) {
    std::string f = file("; comment\n\nK = first\n\"K\" = \"second\"\nOther=1\n");
    EXPECT_EQ(get(f, "K"), "first");
    EXPECT_EQ(get(f, "Other"), "1");
    EXPECT_EQ(get(f, "Absent"), "");
}

TEST_F(ConfigTest, FileFailures) {
    char value[SNV_CONFIG_VALUE_SIZE] = "stale";
    EXPECT_EQ(SNVSessionGet(value, "K", dir_.file("missing").c_str()), SNV_ERR_SOURCE);
    EXPECT_STREQ(value, "");
    // The file is readable and defines K, which leaves the null buffer, and in the next call the
    // null key, as the only reason for the error.
    EXPECT_EQ(SNVSessionGet(nullptr, "K", file("K=1").c_str()), SNV_ERR_ARGUMENT);
    EXPECT_EQ(SNVSessionGet(value, nullptr, file("K=1").c_str()), SNV_ERR_ARGUMENT);
}

// The filler holds nothing but x after its equals sign, so none of its pieces can pass for a
// definition of K. The value must come from the line after it, which shows that reading finds the
// next line start again.
TEST_F(ConfigTest, LongLinesAreReadInPieces) {
    std::string f = file("Filler = " + std::string(1500, 'x') + "\nK = after\n");
    EXPECT_EQ(get(f, "K"), "after");
}

// A section line takes part in the search at its own position. K is in the section and the section
// line comes first, so the file's later K is not reached. OnlyFile is not in the section, so the
// search goes on to the lines below.
TEST_F(ConfigTest, FileLinesDrawKeysFromRegistrySections) {
    ASSERT_EQ(SNVSessionSet("from registry", "K", "[voices]"), SNV_OK);
    std::string f = file("[voices]\r\nK = from file\nOnlyFile = here\n");
    EXPECT_EQ(get(f, "K"), "from registry");
    EXPECT_EQ(get(f, "OnlyFile"), "here");
}

TEST_F(ConfigTest, ValuesRoundTripThroughSaveAndLoad) {
    const std::string values[] = {
        "with\ttab", "C:\\voices\\", "line\nbreak\r\n", "  spaced  ", "\"quoted\"", "x\\qy", "d\xF3lar \x80",
    };
    // The path is only named here, not written, so the first SNVSessionSet also has to create the
    // file.
    std::string f = dir_.file("s.session");
    for (const auto& v : values) {
        ASSERT_EQ(SNVSessionSet(v.c_str(), "Value", f.c_str()), SNV_OK) << v;
        EXPECT_EQ(get(f, "Value"), v);
    }
    // Seven values were stored one after another and one line is left, so each call replaced the
    // line of the one before. Bytes above 0x7F are written as they are, and the quotes keep the
    // trailing part of the value intact.
    EXPECT_EQ(text(), "\"Value\" = \"d\xF3lar \x80\"\n");
}

// Each case sets K in a file holding the before text and compares the whole file. Lines that are
// kept come out with a plain LF, whether they ended in CRLF, CR or LF. A dropped definition leaves
// its line break behind: setting 4 in K=1, A=2, "K" = "3" rewrites the first line, keeps A=2 and
// ends with an empty line. A last line without a break gets one only when something is appended
// after it.
TEST_F(ConfigTest, RewriteChangesOnlyTheKeyLine) {
    struct Case {
        const char* name;
        const char* before;
        const char* value;
        const char* after;
    } cases[] = {
        {"replaced in place", "; c\n\nA=1\r\nK=old\nB=2\n", "new", "; c\n\nA=1\n\"K\" = \"new\"\nB=2\n"},
        {"later definitions dropped", "K=1\nA=2\n\"K\" = \"3\"\n", "4", "\"K\" = \"4\"\nA=2\n\n"},
        {"appended after a last line without break", "A=1", "v", "A=1\n\"K\" = \"v\"\n"},
        {"appended to an empty file", "", "v", "\"K\" = \"v\"\n"},
        {"empty value removes the key", "A=1\nK=2\nB=3", "", "A=1\n\nB=3"},
        {"removing an absent key changes nothing", "A=1\n", "", "A=1\n"},
        {"lone CRs still break lines", "A=1\rK=2\rB=3\r", "v", "A=1\n\"K\" = \"v\"\nB=3\n"},
        {"blank lines survive", "A=1\r\n\r\n\n\rB=2", "v", "A=1\n\n\n\nB=2\n\"K\" = \"v\"\n"},
        {"leading white space keeps only its breaks", "  \n\t\r\n  A=1\n", "v", "\n\nA=1\n\"K\" = \"v\"\n"},
        {"a longer key is matched as a prefix", "KX = 1\n", "v", "\"K\" = \"v\"\n"},
    };
    for (const auto& c : cases) {
        std::string f = file(c.before);
        EXPECT_EQ(SNVSessionSet(c.value, "K", f.c_str()), SNV_OK) << c.name;
        EXPECT_EQ(text(), c.after) << c.name;
    }
}

// The first line has no break at its end. If the new key were joined straight onto it, First would
// read back with the text of Second attached and Second would not be found.
TEST_F(ConfigTest, KeysAddedOneAfterAnotherStayReadable) {
    std::string f = file("First = 1");
    ASSERT_EQ(SNVSessionSet("2", "Second", f.c_str()), SNV_OK);
    ASSERT_EQ(SNVSessionSet("3", "Third", f.c_str()), SNV_OK);
    EXPECT_EQ(get(f, "First"), "1");
    EXPECT_EQ(get(f, "Second"), "2");
    EXPECT_EQ(get(f, "Third"), "3");
}

TEST_F(ConfigTest, SetRefusesWhatCouldNotBeReadBack) {
    std::string f = file("K=kept\n");
    // `"K" = "` and the closing quote leave 503 characters of a 511-character line.
    struct Case {
        std::string value;
        const char* key;
        SNVResult expected;
    } cases[] = {
        {std::string(504, 'v'), "K", SNV_ERR_ARGUMENT},
        {std::string(300, '\t'), "K", SNV_ERR_ARGUMENT},  // short, but not once escaped
        {std::string(2000, '\\'), "K", SNV_ERR_ARGUMENT},
        {"v", "Bad\"Key", SNV_ERR_ARGUMENT},
        {"v", "Bad\nKey", SNV_ERR_ARGUMENT},
        {"v", "", SNV_ERR_ARGUMENT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SNVSessionSet(c.value.c_str(), c.key, f.c_str()), c.expected) << c.value.size();
        // A refused call leaves the file byte for byte as it was, so the checks must come before
        // any rewriting.
        EXPECT_EQ(text(), "K=kept\n");
    }
    // A null value is an error, whereas an empty one is a request to remove the key.
    EXPECT_EQ(SNVSessionSet(nullptr, "K", f.c_str()), SNV_ERR_ARGUMENT);
    // The accepted side of the limit: 503 characters are stored and also come back whole, so the
    // reading side must hold a line of full length.
    std::string longest(503, 'v');
    ASSERT_EQ(SNVSessionSet(longest.c_str(), "K", f.c_str()), SNV_OK);
    EXPECT_EQ(get(f, "K"), longest);
}

// Two different failures have two codes: a path whose folder does not exist gives SNV_ERR_REWRITE,
// while a path that is itself a folder gives SNV_ERR_REFUSED.
TEST_F(ConfigTest, FileThatCannotBeWrittenIsReported) {
    std::string f = dir_.file("no-such-folder/s.session");
    EXPECT_EQ(SNVSessionSet("v", "K", f.c_str()), SNV_ERR_REWRITE);
    EXPECT_EQ(SNVSessionSet("v", "K", dir_.path().c_str()), SNV_ERR_REFUSED);  // a folder
}

TEST_F(ConfigTest, FileDeleteAndExists) {
    std::string f = file("K=1\n");
    EXPECT_EQ(SNVSessionExists(f.c_str()), 1);
    EXPECT_EQ(SNVSessionDelete(f.c_str()), 1);
    EXPECT_EQ(SNVSessionExists(f.c_str()), 0);
    // The result tells whether something was deleted, so repeating the call answers 0.
    EXPECT_EQ(SNVSessionDelete(f.c_str()), 0);
    // In other calls null and the empty string name the default section. This test never created
    // that section, and both answer 0.
    EXPECT_EQ(SNVSessionDelete(nullptr), 0);
    EXPECT_EQ(SNVSessionDelete(""), 0);
}

// ---- registry sections --------------------------------------------------------------

const std::string kSessions = "Software\\Sonavira\\STTS\\";

// Looks into the registry directly, bypassing the session functions, to prove which key a value
// landed in. The "<absent>" marker keeps a missing value apart from one stored as an empty string.
std::string stored(Root root, const std::string& path, const char* name) {
    plat::reg::Value v;
    if (plat::reg::queryValue(root, path, name, &v) != plat::reg::Status::Ok) return "<absent>";
    return v.text();
}

TEST_F(ConfigTest, SectionNamesChooseTheKey) {
    struct Case {
        const char* session;
        Root root;
        std::string path;
    } cases[] = {
        {"[voices]", Root::LocalMachine, kSessions + "voices"},
        {"[Voices]", Root::LocalMachine, kSessions + "voices"},
        {"[]", Root::LocalMachine, kSessions + "default.session"},
        {"", Root::LocalMachine, kSessions + "default.session"},
        {nullptr, Root::LocalMachine, kSessions + "default.session"},
        {"[HKEY_CURRENT_USER\\Software\\Test]", Root::CurrentUser, "Software\\Test"},
        {"[HKEY_USERS\\u\\s]", Root::Users, "u\\s"},
        {"[HKEY_LOCAL_MACHINE\\Other\\Place]", Root::LocalMachine, "Other\\Place"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Several sessions lead to the same key, so each case writes its own value. [voices]
        // stores v0 and [Voices] stores v1 in the same place; with one shared value, the second
        // check would pass on what the first left behind.
        std::string value = "v" + std::to_string(n++);
        ASSERT_EQ(SNVSessionSet(value.c_str(), "K", c.session), SNV_OK) << (c.session ? c.session : "null");
        EXPECT_EQ(stored(c.root, c.path, "K"), value) << (c.session ? c.session : "null");
        char read[SNV_CONFIG_VALUE_SIZE];
        // Called directly rather than through get(), because one of the sessions is null.
        EXPECT_EQ(SNVSessionGet(read, "K", c.session), SNV_OK);
        EXPECT_EQ(std::string(read), value);
    }
}

// The names fail for different reasons: two have a root that is not accepted, and the third has an
// accepted root with no path after it. The same bad name gives SNV_ERR_SOURCE when reading and
// SNV_ERR_REGISTRY when writing.
TEST_F(ConfigTest, InvalidSectionNames) {
    for (const char* session : {"[HKEY_CLASSES_ROOT\\x]", "[HKEY_OTHER\\x]", "[HKEY_CURRENT_USER\\]"}) {
        EXPECT_EQ(get(session, "K", SNV_ERR_SOURCE), "") << session;
        EXPECT_EQ(SNVSessionSet("v", "K", session), SNV_ERR_REGISTRY) << session;
        EXPECT_EQ(SNVSessionExists(session), 0) << session;
        EXPECT_EQ(SNVSessionDelete(session), 0) << session;
    }
}

TEST_F(ConfigTest, SectionReadsAndLimits) {
    // A section that does not exist is an error, while a missing value in an existing section,
    // checked next, is SNV_OK with an empty result.
    EXPECT_EQ(get("[nowhere]", "K", SNV_ERR_SOURCE), "");
    ASSERT_EQ(SNVSessionSet("1", "K", "[s]"), SNV_OK);
    EXPECT_EQ(get("[s]", "Absent"), "");
    // An empty value stays as an empty string, and a section line does not
    // count it as found.
    ASSERT_EQ(SNVSessionSet("", "K", "[s]"), SNV_OK);
    // In a file an empty value would have removed the key. Here the value itself remains, and
    // stored() would say "<absent>" if it did not.
    EXPECT_EQ(stored(Root::LocalMachine, kSessions + "s", "K"), "");
    char value[SNV_CONFIG_VALUE_SIZE];
    EXPECT_EQ(SNVSessionParseLine("[s]", "K", value), 0);
    std::string longest(SNV_CONFIG_REGISTRY_VALUE_MAX, 'r');
    ASSERT_EQ(SNVSessionSet(longest.c_str(), "K", "[s]"), SNV_OK);
    EXPECT_EQ(get("[s]", "K"), longest);
    // One character over the limit is refused, and the value stored before it stays in place.
    EXPECT_EQ(SNVSessionSet((longest + "r").c_str(), "K", "[s]"), SNV_ERR_ARGUMENT);
    EXPECT_EQ(get("[s]", "K"), longest);
    // Values of another type are read as their bytes.
    ASSERT_EQ(plat::reg::setDword(Root::LocalMachine, kSessions + "s", "D", 0x00434241), plat::reg::Status::Ok);
    // The number's bytes in little-endian order are 41 42 43 00, which read as "ABC" with the zero
    // byte as the end.
    EXPECT_EQ(get("[s]", "D"), "ABC");
}

TEST_F(ConfigTest, SectionDeleteAndExists) {
    ASSERT_EQ(SNVSessionSet("1", "K", "[gone]"), SNV_OK);
    ASSERT_EQ(SNVSessionSet("1", "K", "[HKEY_CURRENT_USER\\Software\\Gone]"), SNV_OK);
    ASSERT_EQ(SNVSessionSet("1", "K", "[]"), SNV_OK);
    // The section was created as [gone]; its name is matched without regard to case here and in
    // the delete below.
    EXPECT_EQ(SNVSessionExists("[GONE]"), 1);
    EXPECT_EQ(SNVSessionDelete("[GONE]"), 1);
    EXPECT_EQ(SNVSessionExists("[gone]"), 0);
    EXPECT_EQ(SNVSessionDelete("[gone]"), 0);
    // Parsed as reading and writing parse it: another root is that root.
    EXPECT_EQ(SNVSessionDelete("[HKEY_CURRENT_USER\\Software\\Gone]"), 1);
    EXPECT_FALSE(plat::reg::keyExists(Root::CurrentUser, "Software\\Gone"));
    // "[]" is the default section, never the key that holds all sections.
    EXPECT_EQ(SNVSessionExists(nullptr), 1);
    EXPECT_EQ(SNVSessionDelete("[]"), 1);
    EXPECT_EQ(SNVSessionExists(""), 0);
    EXPECT_TRUE(plat::reg::keyExists(Root::LocalMachine, "Software\\Sonavira\\STTS"));
    // A section that holds subkeys stays.
    ASSERT_EQ(plat::reg::createKey(Root::LocalMachine, kSessions + "parent\\child"), plat::reg::Status::Ok);
    // Deleting such a section reports 0 and leaves it in place, so its child is not lost with it.
    EXPECT_EQ(SNVSessionDelete("[parent]"), 0);
    EXPECT_EQ(SNVSessionExists("[parent]"), 1);
}

TEST_F(ConfigTest, ValueWrittenByOneProcessIsReadByAnother) {
    // The lambda runs in another process, so memory written there does not reach this one. The
    // value can be read below only if it was stored outside the process.
    ASSERT_EQ(testsupport::inChild([] { return SNVSessionSet("from child", "Shared", "[shared]") == SNV_OK; }), 0);
    EXPECT_EQ(get("[shared]", "Shared"), "from child");
}

// ---- descriptor pairs ------------------------------------------------------------------

std::string param(const char* name, const SNVParamPair* pairs, int32_t count, bool found = true) {
    // A name that is not found must clear the buffer too, as the callers expect an empty string in
    // that case.
    char value[SNV_CONFIG_VALUE_SIZE] = "stale";
    EXPECT_EQ(SNVGetParam(name, value, pairs, count), found ? 1 : 0) << name;
    return value;
}

TEST(GetParam, NamesIgnoreCaseAndTheFirstPairWins) {
    char speaker[] = "Carmen", other[] = "Other", language[] = "Language", name[] = "Speaker";
    // The pair with a null name must be passed over, not end the search, because Language stands
    // behind it.
    SNVParamPair pairs[] = {{name, speaker}, {name, other}, {nullptr, other}, {language, nullptr}};
    EXPECT_EQ(param("speaker", pairs, 4), "Carmen");
    EXPECT_EQ(param("LANGUAGE", pairs, 4), "");  // a null value is found, empty
    EXPECT_EQ(param("Absent", pairs, 4, false), "");
    // With a count of 3 the search stops before Language at index 3, so the count bounds the array
    // and not a closing entry.
    EXPECT_EQ(param("Language", pairs, 3, false), "");
    EXPECT_EQ(param("Speaker", pairs, 0, false), "");
    EXPECT_EQ(param("Speaker", nullptr, 4, false), "");
    EXPECT_EQ(SNVGetParam("Speaker", nullptr, pairs, 4), 0);
}

// Frequency and Coding are not pairs of their own but are derived from the first item of the list.
// For "11a;16l" that item is 11a, giving 11025 and a. A longer number followed by a dot, as in
// "22050.u", is taken as written, and so is a bare "32", which is not scaled and has an empty
// coding that still counts as found.
TEST(GetParam, FrequencyAndCodingFromTheFirstItem) {
    struct Case {
        const char* list;
        const char* frequency;
        const char* coding;
    } cases[] = {
        {"16l,8a", "16000", "l"},      {"22050.u", "22050", "u"},  {"08u", "8000", "u"}, {"11a;16l", "11025", "a"},
        {"22l", "22050", "l"},         {"16lx,08a", "16000", "l"},  // cut to three characters
        {"44100.l;16l", "44100", "l"}, {"32", "32", ""},            // no coding letter
    };
    for (const auto& c : cases) {
        std::string list = c.list;
        char name[] = "frequencyandcoding";
        SNVParamPair pairs[] = {{name, list.data()}};
        EXPECT_EQ(param("Frequency", pairs, 1), c.frequency) << c.list;
        EXPECT_EQ(param("CODING", pairs, 1), c.coding) << c.list;
        // Splitting the list in place would leave a zero byte at the first separator, and "16l,8a"
        // would then read as "16l" here and in the lookup that follows.
        EXPECT_STREQ(pairs[0].value, c.list) << "the descriptor keeps its whole list";
        EXPECT_EQ(param("FrequencyAndCoding", pairs, 1), c.list);
    }
    char speaker[] = "Speaker", value[] = "x";
    SNVParamPair none[] = {{speaker, value}};
    // The derived names are found only when the list itself is among the pairs.
    EXPECT_EQ(param("frequency", none, 1, false), "");
}

}  // namespace
