/*
 * Checks how plain text is divided for reading: where a word, phrase, sentence or paragraph ends,
 * where sentence tags go, and where layout alone calls for a pause. MarkSentences writes a new
 * text with tags and a table of offsets into it, while TopMarkPauses and PauseMarker change
 * characters in place and keep the length. Most tests are tables of short texts with the expected
 * outcome. The last one feeds a paragraph to PauseMarker in pieces of every size and requires the
 * same result as marking it in one go.
 */
#include "top/text_layout.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/stage/reading_code.h"

namespace text_layout_test {
namespace {

// The starts are offsets into the marked text, with its inserted tags, not into the text that was
// given.
struct Marked {
    std::string text;
    std::vector<int32_t> starts;
};

// Copies both the text and the offsets before it frees them, so a test can compare them without
// owning anything of the engine's.
Marked mark(const std::string& text) {
    TopSentenceTable table;
    char* out = nullptr;
    EXPECT_EQ(MarkSentences(nullptr, text.c_str(), &out, &table), SNV_OK);
    Marked m{out ? out : "", std::vector<int32_t>(table.offsets, table.offsets + table.count)};
    SNVFree(out);
    TopSentenceTableFree(&table);
    return m;
}

TEST(TextLayoutTest, UnitEnds) {
    struct Case {
        std::string text;
        size_t at;
        uint32_t unit;
        bool end;
    };
    // The offset picks the character that is asked about; in "abc", 2 is the last letter and 3 the
    // terminator. A unit's own mark is not enough: the point in "3.5 kg" and the hyphen in "a-b c"
    // end nothing, because no white space follows them.
    const Case cases[] = {
        // the end of the text and its last character, whatever the unit
        {"abc", 2, SNV_UNIT_WORD, true},
        {"abc", 3, SNV_UNIT_PARAGRAPH, true},
        {"abc", 1, SNV_UNIT_CHUNK, false},
        // a line break ends a unit when the next line is blank (tags allowed)
        {"one\n\ntwo", 3, SNV_UNIT_SENTENCE, true},
        {"one\n \\{p200 \ntwo", 3, SNV_UNIT_PHRASE, true},
        {"one\ntwo", 3, SNV_UNIT_WORD, false},
        {"one\xB6 \ntwo", 3, SNV_UNIT_SENTENCE, true},
        {"one\xB6two", 3, SNV_UNIT_WORD, false},
        // paragraphs: a mark with nothing but white space and tags after it on its line
        {"end. \\{$ \nnext", 3, SNV_UNIT_PARAGRAPH, true},
        {"end. next", 3, SNV_UNIT_PARAGRAPH, false},
        {"end: \nnext", 3, SNV_UNIT_PARAGRAPH, false},
        // sentences: a mark followed by white space, directly or after glued tags
        {"One. Two.", 3, SNV_UNIT_SENTENCE, true},
        {"3.5 kg", 1, SNV_UNIT_SENTENCE, false},
        {"Yes!\\{$ No", 3, SNV_UNIT_SENTENCE, true},
        {"Yes!\\{$No", 3, SNV_UNIT_SENTENCE, true},
        {"Yes!x No", 3, SNV_UNIT_SENTENCE, false},
        {"a, b", 1, SNV_UNIT_SENTENCE, false},
        // phrases: also at ":,()[]{}-"
        {"a, b", 1, SNV_UNIT_PHRASE, true},
        {"(a) b", 2, SNV_UNIT_PHRASE, true},
        {"a-b c", 1, SNV_UNIT_PHRASE, false},
        {"a b", 0, SNV_UNIT_PHRASE, false},
        // words: any character followed by white space
        {"a b", 0, SNV_UNIT_WORD, true},
        {"ab c", 0, SNV_UNIT_WORD, false},
        {"ab\\{k5 c", 1, SNV_UNIT_WORD, true},
        {"a b", 0, SNV_UNIT_CHUNK, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopIsUnitEnd(c.text.c_str() + c.at, c.unit) != 0, c.end)
            << '"' << c.text << "\" at " << c.at << " unit " << c.unit;
}

TEST(MarkSentences, TagsSentenceEndsAndRecordsStarts) {
    // The inserted text is a blank and the tag, four characters in all. "One." takes 0 to 3 and
    // the tag 4 to 7, so the second sentence starts at 8, on the blank that was there before.
    // After the last sentence no tag is written, even if blanks follow. In ". . x" the first point
    // gets none either: the two marks end one sentence together.
    struct Case {
        const char* text;
        const char* marked;
        std::vector<int32_t> starts;
    } cases[] = {
        {"One. Two.", "One. \\{$ Two.", {0, 8}},
        {"One.", "One.", {0}},
        {"One.   ", "One.   ", {0}},
        {"3.5 apples", "3.5 apples", {0}},
        {"Hi.\\{x y", "Hi. \\{$\\{x y", {0, 7}},
        {"Hello\n\nWorld", "Hello\n \\{$\nWorld", {0, 10}},
        {"Hello\nWorld", "Hello\nWorld", {0}},
        {". . x", ". . \\{$ x", {0, 7}},
        {"", "", {0}},
    };
    for (const Case& c : cases) {
        const Marked m = mark(c.text);
        EXPECT_EQ(m.text, c.marked) << c.text;
        EXPECT_EQ(m.starts, c.starts) << c.text;
    }
}

TEST(MarkSentences, GrowsTheTablePastItsFirstHundred) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "Go. ";
    text += "end";
    const Marked m = mark(text);
    // 250 sentences and the closing "end" give 251 starts. It is an ASSERT because the next check
    // reads starts[250].
    ASSERT_EQ(m.starts.size(), 251u);
    // Each "Go. " grows to eight characters with its tag, so the last start is 250 * 8 - 1 = 1999,
    // the blank before "end". A table that lost entries while growing would point elsewhere.
    EXPECT_EQ(m.text.compare(m.starts[250], 4, " end"), 0);
}

TEST(MarkSentences, RefusesNullInput) {
    TopSentenceTable table;
    char* out = nullptr;
    EXPECT_EQ(MarkSentences(nullptr, nullptr, &out, &table), SNV_ERR_ARGUMENT);
}

TEST(TopIsUnitEnd, DecidesByUnit) {
    struct Case {
        const char* text;  // the character tested is the first
        bool paragraph, phrase, sentence, word;
    } cases[] = {
        {"", true, true, true, true},
        {"x", true, true, true, true},
        {". x", false, true, true, true},
        {".  \\{x \n next", true, true, true, true},
        {".x", false, false, false, false},
        {".\\{x y", false, true, true, true},
        {", x", false, true, false, true},
        {"( x", false, true, false, true},
        {"a x", false, false, false, true},
        {"\n \\{x\nmore", true, true, true, true},
        {"\nmore", false, false, false, false},
        {"\xB6  \nmore", true, true, true, true},
        {"\xB6 more", false, false, false, false},
    };
    // All four units are asked about the same character, which shows how they nest: in this table
    // whatever ends a sentence also ends a phrase and a word, but ", x" ends a phrase without
    // ending a sentence.
    for (const Case& c : cases) {
        EXPECT_EQ(TopIsUnitEnd(c.text, SNV_UNIT_PARAGRAPH), c.paragraph) << '"' << c.text << '"';
        EXPECT_EQ(TopIsUnitEnd(c.text, SNV_UNIT_PHRASE), c.phrase) << '"' << c.text << '"';
        EXPECT_EQ(TopIsUnitEnd(c.text, SNV_UNIT_SENTENCE), c.sentence) << '"' << c.text << '"';
        EXPECT_EQ(TopIsUnitEnd(c.text, SNV_UNIT_WORD), c.word) << '"' << c.text << '"';
    }
}

TEST(TopIsParagraphEnd, NeedsALineBreakAfterTheMark) {
    struct Case {
        const char* text;
        int32_t at;
        bool end;
        int32_t after;
    } cases[] = {
        {"One.\nTwo", 3, true, 5},    {"One. \" \\{x \r\nTwo", 3, true, 12}, {"One\nTwo", 3, false, 3},
        {"One. Two\n", 3, false, 3},  {"One.  \n  ", 3, false, 3},           {"One.", 3, false, 3},
        {"One\xB6\nTwo", 3, true, 5},
    };
    for (const Case& c : cases) {
        // The position goes in as the mark's offset and comes out one past the first line break
        // character, so 3 becomes 5 in "One.\nTwo". With \r\n only the \r is passed, and 12 is the
        // offset of the \n. Where the answer is no, the position must stay as it was.
        int32_t position = c.at;
        EXPECT_EQ(TopIsParagraphEnd(".;:!?\xB6", c.text, &position), c.end) << c.text;
        EXPECT_EQ(position, c.after) << c.text;
    }
}

// Takes the text by value because the marks are written over its characters; a pause replaces a
// blank or a line break and adds nothing.
std::string paused(std::string text, uint32_t kind, bool multiCR = true, bool multiSpace = true) {
    TopMarkPauses(text.data(), TopPauseSettings{kind, multiCR, multiSpace, 5});
    return text;
}

TEST(TopMarkPauses, MarksTheLayoutOfPlainText) {
    // With the last setting at 5, a line of one word gets its break marked and a line of five
    // words does not, unless the kind is lines or a second break follows. In a run of three blanks
    // the last becomes the mark. A quote sign at the start of a line turns into a blank, but on a
    // line of nothing else each turns into a line break.
    struct Case {
        const char* text;
        uint32_t kind;
        bool multiCR, multiSpace;
        const char* result;
    } cases[] = {
        {"word\nword", SNV_KIND_PARAGRAPHS, true, true, "word\xB6word"},
        {"word\nword", SNV_KIND_PARAGRAPHS, false, true, "word\nword"},
        {"a b c d e\nnext", SNV_KIND_PARAGRAPHS, true, true, "a b c d e\nnext"},
        {"a b c d e\n\nnext", SNV_KIND_PARAGRAPHS, true, true, "a b c d e\n\xB6next"},
        {"a b c d e\nnext", SNV_KIND_LINES, true, true, "a b c d e\xB6next"},
        {"word   word", SNV_KIND_PARAGRAPHS, true, true, "word  \xB6word"},
        {"word  word", SNV_KIND_PARAGRAPHS, true, true, "word  word"},
        {"word   word", SNV_KIND_PARAGRAPHS, true, false, "word   word"},
        {"end.\nnext", SNV_KIND_PARAGRAPHS, true, true, "end.\nnext"},
        {"> quoted text", SNV_KIND_PARAGRAPHS, true, true, "  quoted text"},
        {">> a > b", SNV_KIND_PARAGRAPHS, true, true, "   a > b"},
        {"x\n> >\ny", SNV_KIND_PARAGRAPHS, false, true, "x\n\n \n\ny"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paused(c.text, c.kind, c.multiCR, c.multiSpace), c.result) << c.text;
    }
}

// The marks put on a paragraph that arrives step characters at a time: the
// characters reported final never change after, and the end is the whole
// paragraph marked at once.
std::string pausedInSteps(const std::string& whole, const TopPauseSettings& settings, size_t step) {
    top::PauseMarker marker(settings);
    std::string text;
    std::string final;  // as reported final
    // The step must be at least 1, or the loop would not advance. The last piece may be shorter.
    for (size_t given = 0; given < whole.size();) {
        given = std::min(whole.size(), given + step);
        // Only the new characters are added; those already given keep the marks that earlier calls
        // wrote over them, as in a buffer that grows.
        text.append(whole, text.size(), given - text.size());
        // Each call gets the text from its beginning, not just the new piece, and is told when the
        // paragraph is complete. The result counts the characters that are now final.
        const size_t done = marker.mark(text.data(), text.size(), given == whole.size());
        EXPECT_GE(done, final.size()) << whole;
        EXPECT_EQ(text.compare(0, final.size(), final), 0) << "a final character changed in " << whole;
        final = text.substr(0, done);
    }
    // With the whole paragraph given, nothing may be left open.
    EXPECT_EQ(final, text) << whole;
    return text;
}

TEST(PauseMarker, MarksAParagraphGivenInPiecesAsWhole) {
    // Quote lines that show what they are only at their end, lines of few
    // words after runs of blanks (the words to the line's end are counted
    // across the pieces), heavy line breaks, and tags.
    const std::string texts[] = {
        "x\n> >  >\ny a b\n>> quoted, text\n   one two\nthree   four five six seven eight\n\nend",
        "   a b c d e f\n   a b\n     a\n\n\n b. \\{p200 c\n> >\n>\n",
        "word\nword\nw o r d s here\n\n\nnext   \tone\r\n>  > x\n",
        "one\n   a b c d e f g\ntwo    a b c d e f g h\n",
    };
    for (const std::string& text : texts) {
        for (uint32_t kind : {SNV_KIND_LINES, SNV_KIND_PARAGRAPHS}) {
            for (const TopPauseSettings settings :
                 {TopPauseSettings{kind, 1, 1, 5}, TopPauseSettings{kind, 0, 1, 3}, TopPauseSettings{kind, 1, 0, 5}}) {
                std::string whole = text;
                TopMarkPauses(whole.data(), settings);
                // Every step size from one character to the full length is tried, so each place
                // where the text can be cut comes up, including inside a tag, a run of blanks or a
                // \r\n pair.
                for (size_t step = 1; step <= text.size(); ++step)
                    EXPECT_EQ(pausedInSteps(text, settings, step), whole) << "steps of " << step << ": " << text;
            }
        }
    }
}

}  // namespace
}  // namespace text_layout_test
