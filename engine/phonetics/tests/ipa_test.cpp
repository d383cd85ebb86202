/*
 * Checks the 32-bit packing of an IPA symbol in both directions, and the tables that sort single
 * units into bases, modifiers and small symbols. Input goes through Pack to a code, and the code
 * goes through TextOf or BaseTextOf back to text. The expected codes are written out as literals,
 * so a change to the bit layout or to the order of a symbol table shows up here even if packing
 * and reading still agree with each other.
 */
#include "phonetics/ipa.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::u16string TextOf(IpaCode code) {
    char16_t out[IPA_TEXT_UNITS];
    IpaCodeToText(code, out);
    return out;
}

std::u16string BaseTextOf(IpaCode code) {
    char16_t out[IPA_BASE_TEXT_UNITS];
    IpaCodeBaseText(code, out);
    return out;
}

// IpaTextToCode gets no length, so the input is padded with zero units to the full
// IPA_INPUT_UNITS; a longer string would be cut to that size.
IpaCode Pack(std::u16string units) {
    units.resize(IPA_INPUT_UNITS, 0);
    return IpaTextToCode(units.data());
}

struct PackCase {
    const char* what;
    std::u16string input;
    // In the one-base rows the base index sits in bits 25-31 and the layout in bits 21-23:
    // 0x22A20000 is base 17, layout 5 and modifier 2, the length mark. Bit 24 is set in the rows
    // with two bases. A pair slot holds half the modifier's index, so slot value 2 means modifier
    // 4 in layout 3 and modifier 5 in layout 4.
    IpaCode code;
    // Can differ from the input: a primary stress is written before the bases wherever it stood,
    // while a secondary stress stays among the modifiers.
    std::u16string text;  // what the code reads back as
};

// Besides the layouts themselves, several codes are those a language module's
// table carries for the same symbols, so that both agree bit for bit.
const PackCase kPackCases[] = {
    {"a alone: layout 6, all slots empty", u"a", 0x00C00000, u"a"},
    {"primary stress and a: layout 5, M = 0", u"\u02C8a", 0x00A00000, u"\u02C8a"},
    {"stress after the vowel packs the same", u"a\u02C8", 0x00A00000, u"\u02C8a"},
    {"t esh: two bases, layout 4, second base in bits 16-22", u"t\u0283", 0x27D40000, u"t\u0283"},
    {"non-syllabic i: one modifier", u"i\u032F", 0x10B70000, u"i\u032F"},
    {"lowered beta", u"\u03B2\u031E", 0xE8B50000, u"\u03B2\u031E"},
    {"long r", u"r\u02D0", 0x22A20000, u"r\u02D0"},
    {"two modifiers: layout 2", u"\u0279\u031D\u0325", 0x98545800, u"\u0279\u031D\u0325"},
    {"small symbol only: layout 6", u"\u0270\u030A", 0x88CA0000, u"\u0270\u030A"},
    {"units outside every table are ignored", u"a!?", 0x00C00000, u"a"},
    {"the IPA g counts as g", u"\u0261", 0x0CC00000, u"g"},
    {"a zero unit ends the input", std::u16string(u"a\0b", 3), 0x00C00000, u"a"},
    // Two modifiers and three small symbols: the layout says whether the pair
    // slot holds the even or the odd member.
    {"second modifier even: layout 3", u"a\u02C8\u02B0\u0303\u0306\u030A", 0x00602345,
     u"\u02C8a\u02B0\u0303\u0306\u030A"},
    {"second modifier odd: layout 4", u"a\u02C8\u02B1\u0303\u0306\u030A", 0x00802345,
     u"\u02C8a\u02B1\u0303\u0306\u030A"},
    {"two bases, third modifier odd: layout 1", u"ts\u02B0\u02D0\u02CC", 0x27248820, u"ts\u02B0\u02D0\u02CC"},
    {"two bases, third modifier even: layout 0", u"ts\u02B0\u02D0\u02C8", 0x27048820, u"\u02C8ts\u02B0\u02D0"},
    {"two bases, one modifier, two small: layout 3", u"ts\u02D0\u0303\u0306", 0x27648468, u"ts\u02D0\u0303\u0306"},
};

TEST(IpaPacking, PacksAndReadsBack) {
    for (const PackCase& c : kPackCases) {
        SCOPED_TRACE(c.what);
        IpaCode code = Pack(c.input);
        EXPECT_EQ(code, c.code) << std::hex << code;
        // Reads the expected code, not the packed one, so a packing error does not also fail the
        // reading check.
        EXPECT_EQ(TextOf(c.code), c.text);
    }
}

// Several entries go one symbol past a case that fits in kPackCases: two bases take three
// modifiers but not four, and one base with two modifiers takes three small symbols but not four.
TEST(IpaPacking, RefusesWhatNoLayoutHolds) {
    const std::u16string refused[] = {
        u"",                                       // no base
        u"\u02C8\u0303",                           // diacritics only
        u"tsa",                                    // three bases
        u"a\u02C8\u02CC\u02D0\u02D1\u02B0",        // five modifiers
        u"a\u02C8\u02CC\u0303\u0306\u030A\u030F",  // two modifiers, four small
        u"ts\u02C8\u0303\u0306\u030A",             // two bases, one modifier, three small
        u"ts\u02C8\u02CC\u02D0\u02D1",             // two bases, four modifiers
    };
    for (const std::u16string& units : refused) EXPECT_EQ(Pack(units), IPA_CODE_NONE);
}

// The highest base index is 119. 0x01FF0000 has the valid first base 0, yet its second base 127
// alone leaves the whole code without a symbol.
TEST(IpaPacking, CodesWithoutSymbolReadAsEmpty) {
    const IpaCode none[] = {
        IPA_CODE_NONE,
        0xF0C00000,  // base index 120
        0x01FF0000,  // second base index 127
    };
    for (IpaCode code : none) {
        EXPECT_FALSE(IpaCodeHasSymbol(code));
        EXPECT_EQ(TextOf(code), u"");
        EXPECT_EQ(BaseTextOf(code), u"");
    }
    // Base index 0 is a real symbol, a, so a zero index must not be taken for an empty one.
    EXPECT_TRUE(IpaCodeHasSymbol(0x00C00000));
}

TEST(IpaPacking, EmptySmallSlotEndsTheText) {
    // Layout 5: length mark, then an empty small slot before a tilde.
    EXPECT_EQ(TextOf(0x00A20300), u"a\u02D0");
}

// The last code also carries a length mark, a tilde and a breve, and all three must be left out.
TEST(IpaPacking, BaseTextHasOnlyTheBases) {
    EXPECT_EQ(BaseTextOf(0x00A00000), u"a");
    EXPECT_EQ(BaseTextOf(0x27D40000), u"t\u0283");
    EXPECT_EQ(BaseTextOf(0x27648468), u"ts");
}

// The index counts within the table of the symbol's own kind, so a and the primary stress are both
// 0. 0x10283 must not be cut to 16 bits and pass for 0x0283, and -26 is the byte 0xE6 held in a
// signed char.
TEST(IpaSymbols, ClassifiesByTable) {
    struct {
        int32_t unit;
        IpaSymbolKind kind;
        uint8_t index;
    } cases[] = {
        {u'a', IpaSymbolKind::Base, 0},        {0x2016, IpaSymbolKind::Base, 119}, {0x0283, IpaSymbolKind::Base, 84},
        {0x0261, IpaSymbolKind::Base, 6},      {0x2198, IpaSymbolKind::Small, 15}, {0x02C8, IpaSymbolKind::Modifier, 0},
        {0x2193, IpaSymbolKind::Modifier, 31}, {u'A', IpaSymbolKind::None, 0},     {0x10283, IpaSymbolKind::None, 0},
        {-26, IpaSymbolKind::None, 0},
    };
    for (const auto& c : cases) {
        IpaSymbol s = IpaClassify(c.unit);
        EXPECT_EQ(s.kind, c.kind) << std::hex << c.unit;
        // For a unit of no kind the index is left unchecked.
        if (c.kind != IpaSymbolKind::None) {
            EXPECT_EQ(s.index, c.index) << std::hex << c.unit;
        }
    }
}

TEST(IpaSymbols, VowelClasses) {
    auto classOf = [](char16_t unit) { return IpaBaseClass(IpaClassify(unit).index); };
    EXPECT_EQ(classOf(u'a'), 1);
    EXPECT_EQ(classOf(0x028F), 1);
    EXPECT_EQ(classOf(0x0258), 2);
    EXPECT_EQ(classOf(u'p'), 3);
    EXPECT_EQ(classOf(0x2016), 3);
    // One past the last base index, 119, so it has no class.
    EXPECT_EQ(IpaBaseClass(120), 0);
}

}  // namespace
