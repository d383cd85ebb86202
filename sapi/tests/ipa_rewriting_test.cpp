// The engine's writing of IPA and SAPI's, both ways.
#include "ipa_rewriting.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace sapi {
namespace {

std::string show(std::u16string_view text) {
    std::string out;
    for (char16_t u : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, u < 0x80 ? "%c" : "<%04X>", static_cast<unsigned>(u));
        out += hex;
    }
    return out;
}

TEST(IpaRewritingTest, EngineSymbolsAreWrittenAsSapiWritesThem) {
    struct Case {
        std::u16string_view base, sapi;
    } cases[] = {
        {u"a", u"a"},
        {u"ab", u"a"},  // an unknown pair: its first symbol
        {u"\u02A3", u"d\u0361z"},
        {u"\u02A4", u"d\u0361\u0292"},
        {u"\u02A5", u"d\u0361\u0291"},
        {u"\u02A6", u"t\u0361s"},
        {u"\u02A7", u"t\u0361\u0283"},
        {u"\u02A8", u"t\u0361\u0255"},
        {u"\u026B", u"l\u02E0"},
        {u"\u027C", u"r\u02DE"},
        {u"\u0286", u"\u0283\u02B2"},
        {u"\u0293", u"\u0292\u02B2"},
        {u"\u02A0", u"\u029B\u030A"},
        {u"\u025A", u"\u0259\u02DE"},
        {u"\u025D", u"\u025C\u02DE"},
        {u"\u0325", u"\u030A"},
        {u"\u2016", u""},
        {u"|", u""},
        {u"", u""},
        {u"e\u026A", u"e\u0361\u026A"},  // as the English table writes eɪ
        {u"i\u0259", u"i\u0361\u0259"},
        {u"jj", u"j\u0361j"},
        {u"o\u0259", u"o\u0361\u0259"},
        {u"pf", u"p\u0361f"},
        {u"t\u0282", u"t\u0361\u0282"},
        {u"u\u0259", u"u\u0361\u0259"},
        {u"\u0254\u0259", u"\u0254\u0361\u0259"},
        {u"\u025B\u0259", u"\u025B\u0361\u0259"},
        {u"\u0251\u028A", u"a\u0361\u028A"},
        {u"\u0251\u026A", u"a\u0361i"},
        {u"\u0254\u026A", u"\u0254\u0361i"},
        {u"\u02A7a", u"t\u0361\u0283"},  // a ligature first in an unknown pair
    };
    for (const Case& c : cases) EXPECT_EQ(show(sapiIpaFromBaseSymbols(c.base)), show(c.sapi)) << show(c.base);
}

TEST(IpaRewritingTest, SapiTextIsReadBackIntoTheEnginesWriting) {
    struct Case {
        std::u16string_view sapi, engine;
    } cases[] = {
        {u"a\u0361\u028A", u"\u0251\u028A"},
        {u"a\u0361i", u"\u0251\u026A"},
        {u"e\u0361i", u"e\u026A"},  // an IPA language's eɪ, like the table's
        {u"e\u0361\u026A", u"e\u026A"},
        {u"\u0254\u0361i", u"\u0254\u026A"},
        {u"o\u0361\u0259", u"\u0254\u0259"},
        {u"i\u0361\u0259", u"i\u0259"},
        {u"u\u0361\u0259", u"u\u0259"},
        {u"\u025B\u0361\u0259", u"\u025B\u0259"},
        {u"\u0254\u0361\u0259", u"\u0254\u0259"},
        {u"j\u0361j", u"jj"},
        {u"p\u0361f", u"pf"},
        {u"t\u0361\u0282", u"t\u0282"},
        {u"d\u0361z", u"\u02A3"},
        {u"d\u0361\u0292", u"\u02A4"},
        {u"d\u0361\u0291", u"\u02A5"},
        {u"t\u0361s", u"\u02A6"},
        {u"t\u0361\u0283", u"\u02A7"},
        {u"t\u0361\u0255", u"\u02A8"},
        {u"l\u02E0", u"\u026B"},
        {u"r\u02DE", u"\u027C"},
        {u"\u0259\u02DE", u"\u025A"},
        {u"\u025C\u02DE", u"\u025D"},
        {u"\u0283\u02B2", u"\u0286"},
        {u"\u0292\u02B2", u"\u0293"},
        {u"\u029B\u030A", u"\u02A0"},
        {u"n\u030A", u"n\u0325"},
        {u"k\u0361x", u"kx"},  // a lone tie bar is dropped
        {u"\u0361", u""},
        {u"\u02C8t\u0361\u0283a\u02D0", u"\u02C8\u02A7a\u02D0"},  // marks stay where they are
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(show(engineIpaFromSapi(c.sapi)), show(c.engine)) << show(c.sapi);
}

}  // namespace
}  // namespace sapi
