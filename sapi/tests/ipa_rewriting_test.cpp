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

// Every phoneme the engine writes otherwise than SAPI (a ligature, a symbol
// SAPI writes as a letter and a modifier, a two-symbol phoneme) is written
// in at most 3 units with a tie bar or a modifier, and SAPI's writing reads
// back into the engine's.
TEST(IpaRewritingTest, RewrittenPhonemesReadBackAsTheyWere) {
    const std::u16string_view phonemes[] = {
        u"\u02A3",       u"\u02A4",       u"\u02A5",       u"\u02A6",       u"\u02A7",
        u"\u02A8",  // the affricate ligatures
        u"\u026B",       u"\u027C",       u"\u0286",       u"\u0293",       u"\u02A0",       u"\u025A",  u"\u025D",
        u"\u0325",       u"e\u026A",      u"i\u0259",      u"jj",           u"pf",           u"t\u0282", u"u\u0259",
        u"\u0254\u0259", u"\u025B\u0259", u"\u0251\u028A", u"\u0251\u026A", u"\u0254\u026A",
    };
    for (std::u16string_view phoneme : phonemes) {
        const std::u16string written = sapiIpaFromBaseSymbols(phoneme);
        EXPECT_NE(written, phoneme) << show(phoneme);
        EXPECT_LE(written.size(), 3u) << show(phoneme);
        EXPECT_NE(written.find_first_of(u"\u0361\u02E0\u02DE\u02B2\u030A"), std::u16string::npos) << show(phoneme);
        EXPECT_EQ(show(engineIpaFromSapi(written)), show(phoneme)) << show(written);
    }
}

// What reads back otherwise, and what is not a phoneme of the tables.
TEST(IpaRewritingTest, EdgesOfBothWritings) {
    struct Case {
        std::u16string_view base, sapi;
    } toSapi[] = {
        {u"a", u"a"},
        {u"ab", u"a"},                   // an unknown pair: its first symbol
        {u"\u02A7a", u"t\u0361\u0283"},  // a ligature first in an unknown pair
        {u"\u2016", u""},                // tone group marks name no phoneme
        {u"|", u""},
        {u"", u""},
        {u"o\u0259", u"o\u0361\u0259"},  // read back as \u0254\u0259, below
        {u"\u0251\u026A", u"a\u0361i"},
    };
    for (const Case& c : toSapi) EXPECT_EQ(show(sapiIpaFromBaseSymbols(c.base)), show(c.sapi)) << show(c.base);
    struct Back {
        std::u16string_view sapi, engine;
    } fromSapi[] = {
        {u"o\u0361\u0259", u"\u0254\u0259"},
        {u"e\u0361i", u"e\u026A"},  // an IPA language's e\u0361i, like the table's e\u0361\u026A
        {u"n\u030A", u"n\u0325"},
        {u"k\u0361x", u"kx"},  // a lone tie bar is dropped
        {u"\u0361", u""},
        {u"\u02C8t\u0361\u0283a\u02D0", u"\u02C8\u02A7a\u02D0"},  // marks stay where they are
        {u"", u""},
    };
    for (const Back& c : fromSapi) EXPECT_EQ(show(engineIpaFromSapi(c.sapi)), show(c.engine)) << show(c.sapi);
}

}  // namespace
}  // namespace sapi
