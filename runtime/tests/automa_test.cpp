// Context automata: loading in the three modes, the classification of each
// symbol by its longest accepted context pair, the outputs, and files that
// lie about their own layout.
#include "snv/automa.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "automa_fixture.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"

namespace {

using automa_fixture::accept;
using automa_fixture::Description;
using automa_fixture::Placement;
using automa_fixture::step;
using automa_fixture::write;
using automa_fixture::Written;
using testsupport::LogCapture;
using testsupport::TempDir;

// Symbols a, b, c (N = 3): left context a b c, right context a' b' c' (3 to
// 5), the right end 6, the left end 7.
//   a: class 0 whatever precedes it;
//   b: class 1 before c, else class 2 (an empty text);
//   c: class 3 after a at the end of the word; after a elsewhere only the
//      candidate class 1; otherwise nothing: the default class 4.
Description letters() {
    Description d;
    d.symbols = {"a", "b", "c"};
    d.classes = {{"A", {1}}, {"B+x", {2, 3}}, {"", {}}, {"k", {4}}, {"?", {9}}};
    d.states = {
        {step(0, 1, 0), step(1, 2, 2), step(2, 3, 3)},             // 0
        {accept(0, 0), accept(1, 0), accept(2, 0), accept(7, 0)},  // 1: a
        {accept(5, 1), accept(3, 2), accept(4, 2), accept(6, 2)},  // 2: b
        {step(0, 4, 1)},                                           // 3: c
        {accept(6, 3)},                                            // 4: a, c
    };
    return d;
}

struct Reading {
    std::string text;    // the two-output form
    std::string bytes;   // the attribute rows, without the ending zero
    std::string single;  // the one-output form
};

Reading applyWith(SNVAutomaHolder* holder, SNVAutomaWork* work, const char* word) {
    std::vector<char> text(SNV_AUTOMA_TEXT_SIZE, '#');
    std::vector<uint8_t> bytes(SNV_AUTOMA_BYTES_SIZE, 0xEE);
    std::vector<char> single(SNV_AUTOMA_TEXT_SIZE, '#');
    const size_t length = std::strlen(word);
    EXPECT_EQ(work ? SNVAutomaApply2Work(holder, work, word, text.data(), bytes.data())
                   : SNVAutomaApply2(holder, word, text.data(), bytes.data()),
              length);
    EXPECT_EQ(
        work ? SNVAutomaApply1Work(holder, work, word, single.data()) : SNVAutomaApply1(holder, word, single.data()),
        length);
    return {text.data(), reinterpret_cast<const char*>(bytes.data()), single.data()};
}

class AutomaTest : public ::testing::Test {
protected:
    void TearDown() override {
        SNVAutomaFree(holder);
        SNVAutomaWorkFree(work);
    }
    // Loads the file as name (mode letter and path) says.
    SNVResult load(const std::string& name, bool withWork = false) {
        SNVAutomaFree(holder);
        holder = nullptr;
        return withWork ? SNVAutomaLoadWithWork(&holder, name.c_str(), log.log())
                        : SNVAutomaLoad(&holder, name.c_str(), log.log());
    }
    std::string file(const Written& w, const char* name = "rules.fst") { return dir.write(name, w.bytes); }
    Reading apply(const char* word) {
        if (!work) {
            EXPECT_EQ(SNVAutomaWorkCreate(&work), SNV_OK);
        }
        return applyWith(holder, work, word);
    }

    TempDir dir;
    LogCapture log;
    SNVAutomaHolder* holder = nullptr;
    SNVAutomaWork* work = nullptr;
};

struct WordCase {
    const char* word;
    Reading expected;
};

const WordCase kLetterWords[] = {
    {"a", {"A", "\x01", "A"}},
    {"ab", {"A ", "\x01", "A"}},                  // b at the end: the empty class, still separated
    {"bc", {"B x ?", "\x02\x03\x09", "B+x?"}},    // '+' is a blank only in the two-output form
    {"ac", {"A k", "\x01\x04", "Ak"}},            // the pair (a on the left, the end on the right)
    {"acb", {"A B x ", "\x01\x02\x03", "AB+x"}},  // c: no pair accepted, the candidate of the step over a
    {"cc", {"? ?", "\x09\x09", "??"}},            // no step past c: the default class
    {"a-b", {"A ", "\x01", "A"}},                 // characters without a symbol are skipped
    {"xyz", {"", "", ""}},
    {"", {"", "", ""}},
};

// Packed files in every mode, and files whose sections lie apart in the
// modes that read at offsets, with and without the automaton's own work area.
TEST_F(AutomaTest, EveryModeAndLayoutGivesTheSameAnswers) {
    const Description d = letters();
    struct Variant {
        const char* mode;
        Placement placement;
        bool ownWork;
    };
    const Variant variants[] = {
        {"R", {}, false},           {"M", {}, false}, {"D", {}, false}, {"r", {}, true}, {"m", {20, 80, 200}, false},
        {"d", {20, 80, 200}, true},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.mode) + (v.placement.symbols ? " apart" : " packed"));
        ASSERT_EQ(load(v.mode + file(write(d, v.placement)), v.ownWork), SNV_OK) << log.all();
        EXPECT_STREQ(holder->name, (v.mode + dir.file("rules.fst")).c_str());
        for (const WordCase& c : kLetterWords) {
            SCOPED_TRACE(c.word);
            const Reading got = v.ownWork ? applyWith(holder, nullptr, c.word) : apply(c.word);
            EXPECT_EQ(got.text, c.expected.text);
            EXPECT_EQ(got.bytes, c.expected.bytes);
            EXPECT_EQ(got.single, c.expected.single);
        }
    }
    EXPECT_EQ(log.all(), "");
}

// More columns than symbols can reach make no bigger table, and change
// nothing.
TEST_F(AutomaTest, ColumnsBeyondTheSymbolsChangeNothing) {
    Description d = letters();
    d.columns = 65535;
    for (const char* mode : {"R", "M", "D"}) {
        ASSERT_EQ(load(mode + file(write(d))), SNV_OK) << mode << log.all();
        EXPECT_EQ(apply("acb").text, "A B x ") << mode;
    }
}

// Symbols a, b (N = 2): right context a' 2, b' 3, right end 4, left end 5.
struct OrderCase {
    const char* what;
    std::vector<std::vector<automa_fixture::Arc>> states;
    const char* word;
    const char* expected;
};

TEST_F(AutomaTest, PairsAreTriedLongestFirstAndLeftContextFirst) {
    const OrderCase cases[] = {
        // Word "bab", the middle a: left a b B, right a b' 4.
        {"one sum: the pair with more left context wins",
         {{step(0, 1, 2)}, {step(1, 2, 2), step(3, 3, 2)}, {accept(3, 0)}, {accept(4, 1)}},
         "bab",
         "- X -"},
        {"a longer pair wins over a shorter one",
         {{step(0, 1, 2)}, {step(1, 2, 2), step(3, 3, 2)}, {step(3, 4, 0)}, {accept(4, 0)}, {accept(4, 1)}},
         "bab",
         "- Y -"},
        // One symbol: the left sequence a B and the right sequence a 2N.
        {"a word of one symbol: (a, B)", {{step(0, 1, 2)}, {accept(5, 0)}}, "a", "X"},
        {"a word of one symbol: (a, 2N)", {{step(0, 1, 2)}, {accept(4, 1)}}, "a", "Y"},
        {"a final arc on the symbol itself accepts no pair", {{accept(0, 0)}}, "a", "-"},
        {"no pair accepted: the class of the furthest step", {{step(0, 1, 0)}, {step(5, 2, 1)}, {}}, "a", "Y"},
        {"no step past the symbol: the default class", {{step(0, 1, 0)}, {}}, "a", "-"},
        {"no transition for the symbol: the default class", {{step(1, 1, 0)}, {accept(5, 0)}}, "a", "-"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Description d;
        d.symbols = {"a", "b"};
        d.classes = {{"X", {}}, {"Y", {}}, {"-", {}}};
        d.states = c.states;
        for (const char* mode : {"R", "M", "D"}) {
            ASSERT_EQ(load(mode + file(write(d))), SNV_OK) << mode << log.all();
            EXPECT_EQ(apply(c.word).text, c.expected) << mode;
        }
    }
}

// A class number the automaton does not have is dropped from the outputs.
TEST_F(AutomaTest, AnswersOutsideTheClassesAreDropped) {
    Description d;
    d.symbols = {"a", "b"};
    d.classes = {{"X", {7}}, {"-", {}}};
    d.states = {{step(0, 1, 0), step(1, 2, 0)}, {accept(5, 0)}, {accept(5, 200)}};
    ASSERT_EQ(load("M" + file(write(d))), SNV_OK) << log.all();
    EXPECT_EQ(apply("ab").text, "X -");
    EXPECT_EQ(apply("ab").bytes, "\x07");
    EXPECT_EQ(apply("ba").text, "-");  // b: the class 200 of the pair (b, B)
}

TEST_F(AutomaTest, NamesThatCannotBeLoaded) {
    const std::string rules = file(write(letters()));
    struct NameCase {
        const char* what;
        std::string name;
        const char* message;  // part of what is reported
    };
    const NameCase cases[] = {
        {"no mode letter", "x" + rules, "does not begin with the access mode"},
        {"the path alone", rules, "does not begin with the access mode"},
        {"empty", "", "does not begin with the access mode"},
        {"R: missing file", "R" + dir.file("none.fst"), "Error opening file: "},
        {"M: missing file", "M" + dir.file("none.fst"), "Error opening file: "},
        {"D: missing file", "D" + dir.file("none.fst"), "Error opening file: "},
        {"R: a folder", "R" + dir.path(), "Error opening file: "},
        {"M: empty file", "M" + dir.write("empty.fst", ""), "Error opening file: "},
        {"D: empty file", "D" + dir.write("empty.fst", ""), "Syntax error in file: "},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.messages.clear();
        SNVAutomaHolder stale{};
        SNVAutomaHolder* loaded = &stale;  // overwritten with null
        EXPECT_EQ(SNVAutomaLoad(&loaded, c.name.c_str(), log.log()), SNV_ERR_DATA_FILE);
        EXPECT_EQ(loaded, nullptr);
        EXPECT_TRUE(log.sawPart(c.message)) << log.all();
    }
    EXPECT_EQ(SNVAutomaLoad(&holder, nullptr, log.log()), SNV_ERR_DATA_FILE);
    EXPECT_EQ(SNVAutomaLoadWithWork(&holder, ("q" + rules).c_str(), log.log()), SNV_ERR_DATA_FILE);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(SNVAutomaLoad(nullptr, ("M" + rules).c_str(), log.log()), SNV_ERR_NULL_HANDLE);
}

TEST_F(AutomaTest, SpecialFilesAreRefusedWithoutWaiting) {
    for (const auto& special : testsupport::specialFiles(dir)) {
        for (const char* mode : {"R", "M", "D"}) {
            SCOPED_TRACE(std::string(mode) + " " + special.kind);
            EXPECT_EQ(load(mode + special.path), SNV_ERR_DATA_FILE);
            EXPECT_EQ(holder, nullptr);
        }
    }
}

// Each way a file can lie about itself, written over a sound file: the load
// fails with a syntax error in every mode, and nothing is read outside the
// file or a table (the tests run under AddressSanitizer too).
TEST_F(AutomaTest, MalformedFilesAreRefused) {
    const Description d = letters();
    const Written w = write(d);
    struct Damage {
        const char* what;
        size_t at;
        std::string bytes;
        bool offsetsOnly = false;  // mode R reads the sections one after the other
    };
    const size_t fileSize = w.bytes.size();
    auto be = [](uint32_t v, int n) {
        std::string s;
        for (int b = n - 1; b >= 0; --b) s.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
        return s;
    };
    const Damage damages[] = {
        {"second header past the end", 3, be(uint32_t(fileSize - 10), 2), true},
        {"symbol section past the end", 5, be(uint32_t(fileSize - 3), 2), true},
        {"transition section end past the file", 9, be(uint32_t(fileSize + 1), 3)},
        {"transition section end before its start", 9, be(uint32_t(w.transitions + 2), 3)},
        {"N above 63", w.secondHeader + 13, be(64, 1)},
        {"no states", w.secondHeader + 21, be(0, 3)},
        {"more states than rows", w.secondHeader + 21, be(1000, 3)},
        {"symbol section shorter than its head", w.symbols + 3, be(4, 2)},
        {"symbol section too short for its pools", w.symbols + 3, be(12, 2)},
        {"symbol text past its pool", w.symbolPool, be(9, 1)},
        {"symbol pool past the section", w.symbolPool - 2, be(4000, 2)},
        {"output text past its pool", w.outputPool, be(200, 1)},
        {"left end above 7 bits", w.symbols + 5, be(128, 1)},
        {"attribute row without 255", w.attributes + 1, std::string(1, '\0')},
        {"W other than 4", w.transitions + 3, be(3, 1)},
        {"T other than 4", w.transitions + 4, be(8, 1)},
        {"a list past the section", w.stateRows + 4 * 4, be(0xFFFF, 3)},
        {"a list longer than the section", w.stateRows + 4 * 4 + 3, be(200, 1)},
        {"a target state not below S", w.lists + 1, be(5, 2)},
        {"a symbol not below C", w.lists, be(8, 1)},
    };
    for (const Damage& damage : damages) {
        std::string bytes = w.bytes;
        bytes.replace(damage.at, damage.bytes.size(), damage.bytes);
        const std::string path = dir.write("bad.fst", bytes);
        for (const char* mode : {"R", "M", "D"}) {
            if (damage.offsetsOnly && mode[0] == 'R') continue;
            SCOPED_TRACE(std::string(mode) + ": " + damage.what);
            log.messages.clear();
            const SNVResult r = load(mode + path);
            EXPECT_EQ(r, SNV_ERR_DATA_FILE);
            EXPECT_EQ(holder, nullptr);
            EXPECT_TRUE(log.saw("Syntax error in file: " + path + "\n")) << log.all();
        }
    }
    // A cut file, at every length.
    for (size_t length = 0; length < w.bytes.size(); ++length) {
        const std::string path = dir.write("cut.fst", w.bytes.substr(0, length));
        for (const char* mode : {"R", "M", "D"}) {
            SCOPED_TRACE(std::string(mode) + " cut at " + std::to_string(length));
            EXPECT_EQ(load(mode + path), SNV_ERR_DATA_FILE);
        }
    }
}

TEST_F(AutomaTest, WordsOfMoreThan64SymbolsAreCut) {
    ASSERT_EQ(load("R" + file(write(letters()))), SNV_OK);
    const std::string word = std::string(64, 'a') + "c";
    const Reading got = apply(word.c_str());
    std::string expected;
    for (int i = 0; i < 64; ++i) expected += i ? " A" : "A";
    EXPECT_EQ(got.text, expected);
    EXPECT_EQ(got.single, std::string(64, 'A'));
    EXPECT_EQ(got.bytes, std::string(64, '\x01'));
    EXPECT_EQ(log.messages.size(), 2u) << log.all();  // one report per apply
    EXPECT_TRUE(log.sawPart("SNVAutomaApply2Work: more than 64 symbols in")) << log.all();

    log.messages.clear();
    EXPECT_EQ(apply(std::string(64, 'a').c_str()).single, std::string(64, 'A'));
    EXPECT_EQ(log.all(), "");
    // The longest texts and rows fill the documented sizes exactly.
    Description wide;
    wide.symbols = {"a"};
    wide.classes = {{std::string(255, 'w'), std::vector<uint8_t>(254, 5)}};
    wide.states = {{step(0, 1, 0)}, {accept(3, 0)}};
    ASSERT_EQ(load("D" + file(write(wide))), SNV_OK) << log.all();
    std::vector<char> text(SNV_AUTOMA_TEXT_SIZE);
    std::vector<uint8_t> bytes(SNV_AUTOMA_BYTES_SIZE);
    ASSERT_EQ(SNVAutomaApply2Work(holder, work, word.c_str(), text.data(), bytes.data()), word.size());
    EXPECT_EQ(std::strlen(text.data()), size_t(SNV_AUTOMA_TEXT_SIZE - 1));
    EXPECT_EQ(bytes[64 * 254], 0);
    EXPECT_EQ(bytes[64 * 254 - 1], 5);
}

TEST_F(AutomaTest, MissingArgumentsGiveEmptyOutputs) {
    ASSERT_EQ(load("M" + file(write(letters()))), SNV_OK);  // without a work area of its own
    ASSERT_EQ(SNVAutomaWorkCreate(&work), SNV_OK);
    char text[16] = "junk";
    uint8_t bytes[4] = {1, 2, 3, 4};
    auto reset = [&] {
        std::strcpy(text, "junk");
        bytes[0] = 1;
    };
    EXPECT_EQ(SNVAutomaApply2(holder, "ab", text, bytes), 2u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(bytes[0], 0);
    EXPECT_TRUE(log.sawPart("SNVAutomaApply2: no work area")) << log.all();
    reset();
    EXPECT_EQ(SNVAutomaApply1(holder, "ab", text), 2u);
    EXPECT_STREQ(text, "");
    reset();
    EXPECT_EQ(SNVAutomaApply2Work(nullptr, work, "ab", text, bytes), 2u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(bytes[0], 0);
    reset();
    EXPECT_EQ(SNVAutomaApply2Work(holder, work, nullptr, text, bytes), 0u);
    EXPECT_STREQ(text, "");
    reset();
    EXPECT_EQ(SNVAutomaApply2Work(holder, work, "ab", text, nullptr), 2u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SNVAutomaApply1Work(holder, nullptr, "ab", text), 2u);
    EXPECT_EQ(SNVAutomaApply1Work(holder, work, "ab", nullptr), 2u);
    EXPECT_EQ(SNVAutomaApply2(nullptr, "ab", nullptr, nullptr), 2u);
    EXPECT_EQ(SNVAutomaWorkCreate(nullptr), SNV_ERR_NULL_HANDLE);
    SNVAutomaRelease(nullptr);
    SNVAutomaFree(nullptr);
    SNVAutomaWorkFree(nullptr);
}

TEST_F(AutomaTest, ReleaseIsFree) {
    ASSERT_EQ(load("D" + file(write(letters())), true), SNV_OK);
    SNVAutomaRelease(holder);  // closes the data file and frees the block with its work area
    holder = nullptr;
}

}  // namespace
