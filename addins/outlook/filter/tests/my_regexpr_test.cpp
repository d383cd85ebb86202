// The front end's engine choice by language and text, and searches through
// either engine.
#include "my_regexpr.h"
#include <gtest/gtest.h>
#include <string>

namespace {

using outlook::TMyRegExpr;

struct ChoiceCase {
    int language;
    std::u16string text;
    bool eightBit;
};

// Languages 9, 21 and 22 are in the fixed list and take the 8-bit engine even for characters above
// 255. 25, 0 and 8 are not, so there the text decides.
const ChoiceCase kChoiceCases[] = {
    {-1, u"\u0416", true}, {-2, u"abc", false},      {9, u"\u0416", true},   {21, u"\u0416", true},
    {22, u"\u20AC", true}, {25, u"abc\u00E9", true}, {25, u"\u0416", false}, {25, u"\u20AC", false},
    {0, u"", true},        {8, u"a\u03B1", false},
};

// The choice is checked twice, by the static function and by the engine held after a search.
// Whether "x" is found does not matter, since the engine stays held after a failed search.
TEST(FilterEngineChoice, ByLanguageAndText) {
    for (const ChoiceCase& c : kChoiceCases) {
        EXPECT_EQ(TMyRegExpr::uses8BitEngine(c.language, c.text), c.eightBit) << c.language;
        auto re = TMyRegExpr::CreateForLanguage(c.language);
        re.SetExpression(u"x");
        re.Exec(c.text);
        EXPECT_EQ(re.holds16BitEngine(), !c.eightBit) << c.language;
    }
}

// Positions are 1-based: "ab " fills 1 to 3, the first match 4 and 5, and the last letter is at 9.
TEST(FilterEngineChoice, SixteenBitMatches) {
    auto re = TMyRegExpr::CreateForLanguage(25);
    re.SetExpression(u"[\u0410-\u044F]+");
    ASSERT_TRUE(re.Exec(u"ab \u0416\u0436 c \u0430"));
    EXPECT_EQ(re.MatchPos(0), 4);
    EXPECT_EQ(re.MatchLen(0), 2);
    EXPECT_EQ(re.Match(0), u"\u0416\u0436");
    ASSERT_TRUE(re.ExecNext());
    EXPECT_EQ(re.MatchPos(0), 9);
    EXPECT_FALSE(re.ExecNext());
}

// The "." of the pattern matches the substitute character, and the euro sign survives the way
// there and back.
TEST(FilterEngineChoice, EightBitSearchGoesThroughTheCodePage) {
    auto re = TMyRegExpr::Create();
    re.SetExpression(u"a.c \u20AC");
    ASSERT_TRUE(re.Exec(u"xa\u0416c \u20AC"));
    EXPECT_EQ(re.MatchPos(0), 2);
    EXPECT_EQ(re.Match(0), u"a?c \u20AC");  // the unmappable character read as "?"
}

TEST(FilterEngineChoice, BeforeAnySearch) {
    auto re = TMyRegExpr::Create();
    EXPECT_EQ(re.MatchPos(0), -1);
    EXPECT_EQ(re.MatchLen(0), -1);
    EXPECT_EQ(re.Match(0), u"");
    EXPECT_THROW(re.ExecNext(), outlook::ERegExpr);
}

// One object searches twice: the pattern is kept between calls, while the engine is new and gets
// the same modifiers again.
TEST(FilterEngineChoice, ModifiersAreTheEngineDefaults) {
    auto re = TMyRegExpr::Create();
    re.SetExpression(u"A.B");
    EXPECT_FALSE(re.Exec(u"a\nb"));  // i off
    EXPECT_TRUE(re.Exec(u"A\nB"));   // s on
}

}  // namespace
