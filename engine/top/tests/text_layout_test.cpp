// Where units of text end.
#include <gtest/gtest.h>

#include <string>

#include "top/text_layout.h"

namespace {

TEST(TextLayoutTest, UnitEnds) {
    struct Case {
        std::string text;
        size_t at;
        uint32_t unit;
        bool end;
    };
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

}  // namespace
