/*
 * Checks the table of control tags and the functions that find, parse, skip to and classify tags
 * in text. The first tests hold the table, the named codes and the tag texts against one another,
 * so a renumbered entry fails by name. The parsing tests then go from single tags to a walk over a
 * string, where the answer of one call is the text of the next and null ends the walk. Many
 * outputs are filled with wrong values before a call, so that an output left unwritten shows as a
 * failure.
 */
#include "core/text/control_tags.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Distinct codes, a lowest of 2, a highest of 72 and a successful lookup for each number between
// them leave no gap and no duplicate in the table.
TEST(ControlTagTable, EveryCodeOnceAndFoundByCode) {
    std::set<uint32_t> codes;
    for (const SNVControlTag& tag : SNVControlTagTable) {
        // The second member of insert's answer is false when the code was already in the set,
        // which is how a repeated row is caught.
        EXPECT_TRUE(codes.insert(tag.code).second) << "code " << tag.code << " twice";
        EXPECT_GE(tag.kind, 1u);
        EXPECT_LE(tag.kind, 3u);
    }
    EXPECT_EQ(codes.size(), SNV_CONTROL_TAG_COUNT);
    EXPECT_EQ(*codes.begin(), 2u);
    EXPECT_EQ(*codes.rbegin(), 72u);
    for (uint32_t code = 2; code <= 72; ++code) {
        const SNVControlTag* tag = SNVFindControlTag(code);
        // ASSERT rather than EXPECT, because the next line reads through the pointer and a missing
        // code would crash the test.
        ASSERT_NE(tag, nullptr) << code;
        EXPECT_EQ(tag->code, code);
    }
}

// From the "!" row on, row numbers and codes part: a lookup by row would
// answer the neighbour's name.
TEST(ControlTagTable, NamesByCode) {
    // The pairs sit on both sides of the "!" row: 47 comes just before it, 48 is the row itself,
    // and the later ones would go wrong if the row number were used as the code.
    const std::vector<std::pair<uint32_t, const char*>> cases = {
        {2, "v"},  {3, "t"},      {18, "k"},      {47, "sp"}, {48, "!"},      {49, "voice="},
        {52, "@"}, {56, "pitch"}, {63, "durEnd"}, {69, "$"},  {72, "SAMPA="},
    };
    for (const auto& [code, name] : cases) EXPECT_STREQ(SNVControlTagName(code), name) << code;
    // Codes just below and just above the range, and one far outside it, have no name and must
    // answer null.
    for (uint32_t code : {0u, 1u, 73u, 1000u}) EXPECT_EQ(SNVControlTagName(code), nullptr) << code;
}

// Every named code against the text it must read as: renumbering a name (or
// a row of the table) shows here instead of silently changing what a stage
// obeys.
TEST(ControlTagTable, EveryNamedCodeParsesAsItsText) {
    const std::vector<std::pair<uint32_t, const char*>> cases = {
        {SNV_TAG_SPEED_SHORT, "v"},
        {SNV_TAG_PITCH_SHORT, "t"},
        {SNV_TAG_VOLUME_SHORT, "V"},
        {SNV_TAG_PITCH_RANGE_SHORT, "Rt"},
        {SNV_TAG_SPEED_RANGE_SHORT, "Rv"},
        {SNV_TAG_INSERT_PRELOADED, "x"},
        {SNV_TAG_INSERT_FILE, "w"},
        {SNV_TAG_MONOTONIC, "m"},
        {SNV_TAG_ACCENT, "a"},
        {SNV_TAG_PHONETIC, "f"},
        {SNV_TAG_PAUSE, "p"},
        {SNV_TAG_UNSTRESSED, "u"},
        {SNV_TAG_NAME, "n"},
        {SNV_TAG_SPELL, "s"},
        {SNV_TAG_ANALYSIS_ON, "G"},
        {SNV_TAG_ANALYSIS_OFF, "g"},
        {SNV_TAG_BOOKMARK, "k"},
        {SNV_TAG_Z, "z"},
        {SNV_TAG_NUMBER_MASCULINE, "Nm"},
        {SNV_TAG_NUMBER_FEMININE, "Nf"},
        {SNV_TAG_NUMBER_TELEPHONE, "Nt"},
        {SNV_TAG_NUMBER_HOUR, "Nh"},
        {SNV_TAG_NUMBER_DATE, "Nd"},
        {SNV_TAG_NUMBER_CODE, "Nx"},
        {SNV_TAG_NUMBER_ROMAN, "Nr"},
        {SNV_TAG_PAUSES_PHRASE, "Pp"},
        {SNV_TAG_PAUSES_WORD, "Pw"},
        {SNV_TAG_PAUSES_MARK, "Pm"},
        {SNV_TAG_ARTICULATION_IN, "in"},
        {SNV_TAG_ARTICULATION_IS, "is"},
        {SNV_TAG_ARTICULATION_IM, "im"},
        {SNV_TAG_BOUNDARY, "c"},
        {SNV_TAG_ALGORITHM_SEQUENS, "Cs"},
        {SNV_TAG_ALGORITHM_SEQUENS_TONE, "Cq"},
        {SNV_TAG_ALGORITHM_CONCATENATE, "Cn"},
        {SNV_TAG_ALGORITHM_READJUST, "Cr"},
        {SNV_TAG_ALGORITHM_COPY, "Cp"},
        {SNV_TAG_JOIN_COST_ON, "CC"},
        {SNV_TAG_JOIN_COST_OFF, "Cc"},
        {SNV_TAG_CONTINUATION_ON, "CX"},
        {SNV_TAG_CONTINUATION_OFF, "Cx"},
        {SNV_TAG_PARITY_EXTENSION_ON, "CE"},
        {SNV_TAG_PARITY_EXTENSION_OFF, "Ce"},
        {SNV_TAG_OEM, "oem"},
        {SNV_TAG_PHONETIC_GROUP, "F"},
        {SNV_TAG_SPELL_ALL, "sp"},
        {SNV_TAG_VOICE_SHORT, "!"},
        {SNV_TAG_VOICE, "voice="},
        {SNV_TAG_POS, "POS"},
        {SNV_TAG_LANGUAGE, "lang="},
        {SNV_TAG_CONFIGURATION, "@"},
        {SNV_TAG_IPA, "ipa="},
        {SNV_TAG_LEXICON, "lexicon="},
        {SNV_TAG_SPEED, "speed"},
        {SNV_TAG_PITCH, "pitch"},
        {SNV_TAG_VOLUME, "volume"},
        {SNV_TAG_PITCH_RANGE, "PitchRange="},
        {SNV_TAG_SPEED_RANGE, "SpeedRange="},
        {SNV_TAG_VOLUME_RANGE, "VolumeRange="},
        {SNV_TAG_EMPHASIS, "emphasis"},
        {SNV_TAG_DURATION, "dur="},
        {SNV_TAG_DURATION_END, "durEnd"},
        {SNV_TAG_PITCH_DELTA, "PitchDelta"},
        {SNV_TAG_PITCH_CONTOUR, "PitchContour="},
        {SNV_TAG_END_PITCH_CONTOUR, "EndPitchContour"},
        {SNV_TAG_SPEEDFAST, "SpeedFast="},
        {SNV_TAG_AUDIO, "audio"},
        {SNV_TAG_SENTENCE, "$"},
        {SNV_TAG_SILENCE, "_"},
        {SNV_TAG_PLUGIN, "plugin="},
        {SNV_TAG_SAMPA, "SAMPA="},
    };
    // Collects the codes that were tried, for the check in the other direction after the loop.
    std::set<uint32_t> named;
    for (const auto& [code, text] : cases) {
        EXPECT_STREQ(SNVControlTagName(code), text) << code;
        // Builds the tag as it would stand in a text, for example "\pitch ". A name that is the
        // start of a longer one, such as "p", "s" or "dur=", must still come out as itself, since
        // a blank follows it.
        const std::string tag = std::string("\\") + text + " ";
        int parsed = SNV_TAG_NONE;
        // Eight bytes are enough, as the only text after each name is the one blank.
        char value[8];
        bool brace = false;
        SNVParseControlTag(SNV_TAG_FORMAT, tag.c_str(), &parsed, value, sizeof value, &brace);
        EXPECT_EQ(parsed, static_cast<int>(code)) << text;
        named.insert(code);
    }
    // The loop above shows that each listed code is in the table; this one shows that each table
    // row is in the list. A new row therefore needs a named code and a line in the cases.
    for (const SNVControlTag& tag : SNVControlTagTable)
        EXPECT_TRUE(named.count(tag.code)) << tag.name << " has no name";
}

// One call of the parser: the text given to it and what it must leave in the code, the value, the
// brace flag and the answer.
struct ParseCase {
    const char* what;
    const char* text;
    int code;
    const char* value;
    bool brace;
    int next;  // offset of the answer in text, -1 for null
};

TEST(ParseControlTag, OneTag) {
    // The offsets count characters after C++ escapes are resolved. In \dur=20\$ the second
    // backslash is character 7, so the answer points there and the value is "20". A lone backslash
    // answers offset 1, the terminating zero, and not null. Text before a tag is passed over in a
    // call of its own: "hola \v5" gives no code and offset 5, where the tag starts.
    const ParseCase cases[] = {
        {"longest name wins over p", "\\pitch80", 56, "80", false, -1},
        {"longest name wins over dur=", "\\durEnd", 63, "", false, -1},
        {"value runs to the next tag", "\\dur=20\\$", 62, "20", false, 7},
        {"brace", "\\{voice=Anna\\$", 49, "Anna", true, 12},
        {"sp before s", "\\sp5", 47, "5", false, -1},
        {"names are case-sensitive", "\\V50", 4, "50", false, -1},
        {"lower case v", "\\v50", 2, "50", false, -1},
        {"value keeps blanks", "\\f a-b c", 11, " a-b c", false, -1},
        {"lone backslash", "\\", SNV_TAG_LONE_BACKSLASH, "", false, 1},
        {"unknown name moves on", "\\qux\\v5", SNV_TAG_NONE, "", false, 4},
        {"brace without a name", "\\{", SNV_TAG_NONE, "", true, -1},
        {"text before the first tag", "hola \\v5", SNV_TAG_NONE, "", false, 5},
        {"no tag at all", "hola", SNV_TAG_NONE, "", false, -1},
        {"empty text", "", SNV_TAG_NONE, "", false, -1},
    };
    for (const ParseCase& c : cases) {
        int code = -1;
        char value[64] = "junk";
        // Starts from the opposite of the expected flag, as value starts from "junk", so the
        // parser has to write both even when it finds no tag.
        bool brace = !c.brace;
        const char* next = SNVParseControlTag(SNV_TAG_FORMAT, c.text, &code, value, sizeof value, &brace);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_STREQ(value, c.value) << c.what;
        EXPECT_EQ(brace, c.brace) << c.what;
        // Compares addresses, not characters: the answer must point into the caller's own text.
        EXPECT_EQ(next, c.next < 0 ? nullptr : c.text + c.next) << c.what;
    }
}

// Feeds each answer back as the next text. The outputs have no starting values here, so the walk
// relies on each call setting them.
TEST(ParseControlTag, WalksAStringOfTags) {
    const char* text = "\\{voice=A\\$\\pitch80\\qux\\";
    std::vector<std::pair<int, std::string>> seen;
    for (const char* p = text; p;) {
        int code;
        char value[16];
        bool brace;
        p = SNVParseControlTag(SNV_TAG_FORMAT, p, &code, value, sizeof value, &brace);
        seen.emplace_back(code, value);
    }
    // Six calls are expected for five pieces. After the lone backslash the answer is the
    // terminating zero, so one more call reads an empty text, gives no code and answers null,
    // which ends the loop. The unknown "\qux" takes a call too and does not stop the walk.
    const std::vector<std::pair<int, std::string>> expected = {
        {49, "A"}, {69, ""}, {56, "80"}, {SNV_TAG_NONE, ""}, {SNV_TAG_LONE_BACKSLASH, ""}, {SNV_TAG_NONE, ""},
    };
    EXPECT_EQ(seen, expected);
}

// A buffer of four bytes holds three characters and the zero, so "12345" comes back as "123" while
// the code is still found.
TEST(ParseControlTag, CutsTheValueToItsBuffer) {
    int code;
    char value[4];
    bool brace;
    SNVParseControlTag(SNV_TAG_FORMAT, "\\pitch12345", &code, value, sizeof value, &brace);
    EXPECT_EQ(code, 56);
    EXPECT_STREQ(value, "123");
}

TEST(ParseControlTag, RefusesBadFormatsAndOutputs) {
    // Refused are a null format, formats without "%t", one with nothing before "%t", and one whose
    // prefix is a long run of backslashes.
    const char* formats[] = {nullptr, "%s", "%t%s", "\\%s", "\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\%t%s"};
    for (const char* format : formats) {
        int code = -1;
        char value[8] = "junk";
        bool brace = true;
        EXPECT_EQ(SNVParseControlTag(format, "\\v5", &code, value, sizeof value, &brace), nullptr)
            << (format ? format : "(null)");
        // A last tag answers null as well, so the code is what sets a refusal apart: "\v5" would
        // give 2 if the format were accepted. The value and the flag are reset too.
        EXPECT_EQ(code, SNV_TAG_NONE);
        EXPECT_STREQ(value, "");
        EXPECT_FALSE(brace);
    }
    int code = -1;
    char value[8];
    bool brace;
    // From here on one argument at a time is missing, or the buffer size is zero; each such call
    // must answer null without writing through the missing pointer.
    EXPECT_EQ(SNVParseControlTag(SNV_TAG_FORMAT, "\\v5", nullptr, value, sizeof value, &brace), nullptr);
    EXPECT_EQ(SNVParseControlTag(SNV_TAG_FORMAT, "\\v5", &code, nullptr, 8, &brace), nullptr);
    EXPECT_EQ(SNVParseControlTag(SNV_TAG_FORMAT, "\\v5", &code, value, 0, &brace), nullptr);
    EXPECT_EQ(SNVParseControlTag(SNV_TAG_FORMAT, "\\v5", &code, value, sizeof value, nullptr), nullptr);
    EXPECT_EQ(SNVParseControlTag(SNV_TAG_FORMAT, nullptr, &code, value, sizeof value, &brace), nullptr);
}

// What stands before "%t" in the format is the tag prefix, and it also ends a value. In "<<v5<<$"
// the value "5" stops at the second "<<", which is offset 4.
TEST(ParseControlTag, OtherPrefix) {
    int code;
    char value[8];
    bool brace;
    const char* text = "<<v5<<$";
    EXPECT_EQ(SNVParseControlTag("<<%t%s", text, &code, value, sizeof value, &brace), text + 4);
    EXPECT_EQ(code, 2);
    EXPECT_STREQ(value, "5");
}

// The brace flag belongs to the tag that was looked for, not to one passed on the way: in the
// first text it is true for 49 and false for 69. Unknown tags are passed over, and "\pitch80" does
// not count as 12, the code of "p".
TEST(SkipToControlTag, FindsATagAnywhereInTheString) {
    struct Case {
        const char* text;
        int code;
        bool found;
        bool brace;
    };
    const Case cases[] = {
        {"\\v5\\{voice=A\\$", 49, true, true},
        {"\\v5\\{voice=A\\$", 69, true, false},  // the last one
        {"\\v5\\{voice=A\\$", 2, true, false},
        {"\\v5\\{voice=A\\$", 56, false, false},
        {"\\qux\\{k mark", 18, true, true},
        {"\\pitch80", 12, false, false},
        {"", 2, false, false},
        {nullptr, 2, false, false},
    };
    for (const Case& c : cases) {
        bool brace = !c.brace;
        EXPECT_EQ(SNVSkipToControlTag(c.code, c.text, &brace), c.found) << (c.text ? c.text : "(null)") << c.code;
        // The flag is compared only for a tag that was found; the cases ask nothing of it
        // otherwise.
        if (c.found) {
            EXPECT_EQ(brace, c.brace) << c.text << " " << c.code;
        }
    }
}

// Kind 3 is answered as unknown although the table has a name for it, so a true answer does not
// mean that the name is missing. The opening brace makes no difference, and text that does not
// start with a tag, empty text and null are not unknown tags.
TEST(IsUnknownControlTag, SetsAsideUnknownWordsAndKindThree) {
    struct Case {
        const char* text;
        bool unknown;
    };
    const Case cases[] = {
        {"\\qux", true},          {"\\", true},
        {"\\k5", true},                                 // kind 3
        {"\\{k5", true},          {"\\pitch80", true},  // "pitch" (kind 3), not "p" (kind 2)
        {"\\speed+", true},       {"\\{p200", false},   // kind 2
        {"\\f a-b", false},                             // kind 1
        {"\\{voice=Anna", false}, {"\\audio=x.wav", false},
        {"hola", false},          {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SNVIsUnknownControlTag(c.text), c.unknown) << (c.text ? c.text : "(null)");
}

}  // namespace
