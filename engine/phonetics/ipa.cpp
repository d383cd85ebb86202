/*
 * Packs one IPA segment, that is one or two base symbols with their diacritics, into 32 bits and
 * unpacks it again. Packing sorts the input units by kind, picks a layout from how many diacritics
 * of each kind there are, and writes their table indexes at that layout's shifts. Unpacking reads
 * the same layout tables, which is what keeps the two directions in step. A code stores positions
 * in the symbol tables, so moving an entry changes the meaning of codes already packed.
 */
#include "phonetics/ipa.h"
#include <array>
#include <iterator>

namespace {

// The base symbols in index order, given as ranges of code points.
struct Range {
    char16_t first, last;
};
constexpr Range kBaseRanges[] = {
    {0x0061, 0x007A}, {0x007C, 0x007C}, {0x00E6, 0x00E6}, {0x00E7, 0x00E7}, {0x00F0, 0x00F0}, {0x00F8, 0x00F8},
    {0x0127, 0x0127}, {0x014B, 0x014B}, {0x0153, 0x0153}, {0x01C0, 0x01C3}, {0x0250, 0x0260}, {0x0262, 0x0268},
    {0x026A, 0x0276}, {0x0278, 0x027B}, {0x027D, 0x027E}, {0x0280, 0x0284}, {0x0288, 0x0295}, {0x0298, 0x0299},
    {0x029B, 0x02A8}, {0x03B2, 0x03B2}, {0x03B8, 0x03B8}, {0x03C7, 0x03C7}, {0x2016, 0x2016},
};

// Must equal the total length of the ranges. An index takes 7 bits in a code, so 120 to 127 can
// occur there but name no symbol, and Unpack rejects them.
constexpr int kBaseCount = 120;

constexpr std::array<char16_t, kBaseCount> ExpandBaseRanges() {
    std::array<char16_t, kBaseCount> table{};
    int n = 0;
    for (const Range& r : kBaseRanges)
        for (int u = r.first; u <= r.last; ++u) table[n++] = static_cast<char16_t>(u);
    return table;
}

constexpr std::array<char16_t, kBaseCount> IpaBaseSymbols = ExpandBaseRanges();
// A range total above kBaseCount already fails in constant evaluation; one below it would leave a
// zero in the last entry, which this check catches.
static_assert(IpaBaseSymbols[25] == u'z' && IpaBaseSymbols[kBaseCount - 1] == 0x2016);

// Index 0 is the empty slot.
constexpr char16_t IpaSmallSymbols[16] = {
    0x0261, 0x02B4, 0x02BC, 0x0303, 0x0306, 0x030A, 0x030F, 0x031A,
    0x032A, 0x0334, 0x033A, 0x033B, 0x033C, 0x2192, 0x2197, 0x2198,
};

// Also read as 16 pairs {even, odd}.
constexpr char16_t IpaModifierSymbols[32] = {
    0x02C8, 0x02CC, 0x02D0, 0x02D1, 0x02B0, 0x02B1, 0x02B2, 0x02B7, 0x02E0, 0x02E4, 0x0324,
    0x0325, 0x032C, 0x0330, 0x031C, 0x0339, 0x031F, 0x0320, 0x0308, 0x033D, 0x031D, 0x031E,
    0x0329, 0x032F, 0x0318, 0x0319, 0x0301, 0x030B, 0x0300, 0x0304, 0x2191, 0x2193,
};

constexpr char16_t kIpaG = 0x0261;
// Counted from a = 0 in the first range; it has to follow if anything is put before g.
constexpr uint8_t kBaseIndexOfG = 6;

constexpr char16_t kClass1Symbols[] = {
    u'a',   u'e',   u'i',   u'o',   u'u',   u'y',   0x00E6, 0x00F8, 0x0153, 0x0250, 0x0251, 0x0252,
    0x0254, 0x025B, 0x025C, 0x025D, 0x025E, 0x0268, 0x026A, 0x0276, 0x0289, 0x028A, 0x028C, 0x028F,
};
constexpr char16_t kClass2Symbols[] = {0x0258, 0x025A, 0x0275};

constexpr bool Contains(const char16_t* first, const char16_t* last, char16_t unit) {
    for (; first != last; ++first)
        if (*first == unit) return true;
    return false;
}

constexpr std::array<uint8_t, kBaseCount> BuildSymbolClass() {
    std::array<uint8_t, kBaseCount> table{};
    for (int i = 0; i < kBaseCount; ++i) {
        char16_t u = IpaBaseSymbols[i];
        table[i] = Contains(std::begin(kClass1Symbols), std::end(kClass1Symbols), u)   ? 1
                   : Contains(std::begin(kClass2Symbols), std::end(kClass2Symbols), u) ? 2
                                                                                       : 3;
    }
    return table;
}

constexpr std::array<uint8_t, kBaseCount> IpaSymbolClass = BuildSymbolClass();

// Slots of a layout, from the first to the last: a modifier (5 bits), a
// modifier pair whose even or odd member is meant (4 bits), or a small
// symbol (4 bits), each at its shift.
enum class Slot : uint8_t { Modifier, EvenPair, OddPair, Small };
struct Field {
    Slot slot;
    uint8_t shift;
};
struct Layout {
    uint8_t count;
    Field fields[5];
};

using enum Slot;
// Indexed by bits 21-23; the fields share bits 0-20. Two full modifiers and three small symbols
// would need 22 bits, so layouts 3 and 4 drop the lowest bit of the second modifier and let the
// layout number carry it. Modifier slots stand before small ones, so an empty small slot never
// hides a modifier.
constexpr Layout kOneBaseLayouts[8] = {
    {4, {{Modifier, 16}, {Modifier, 11}, {Modifier, 6}, {Modifier, 1}}},
    {4, {{Modifier, 16}, {Modifier, 11}, {Modifier, 6}, {Small, 2}}},
    {4, {{Modifier, 16}, {Modifier, 11}, {Small, 7}, {Small, 3}}},
    {5, {{Modifier, 16}, {EvenPair, 12}, {Small, 8}, {Small, 4}, {Small, 0}}},
    {5, {{Modifier, 16}, {OddPair, 12}, {Small, 8}, {Small, 4}, {Small, 0}}},
    {5, {{Modifier, 16}, {Small, 12}, {Small, 8}, {Small, 4}, {Small, 0}}},
    {5, {{Small, 17}, {Small, 13}, {Small, 9}, {Small, 5}, {Small, 1}}},
    {0, {}},
};
// Layouts 0 to 3 leave bits 0-13 for fields, below the second base in bits 14-20 and the layout
// number in bits 21-22. Three full modifiers would take 15 bits, hence the split by parity in
// layouts 0 and 1.
constexpr Layout kTwoBaseLayouts[5] = {
    {3, {{Modifier, 9}, {Modifier, 4}, {EvenPair, 0}}},     {3, {{Modifier, 9}, {Modifier, 4}, {OddPair, 0}}},
    {3, {{Modifier, 9}, {Modifier, 4}, {Small, 0}}},        {3, {{Modifier, 9}, {Small, 5}, {Small, 1}}},
    {4, {{Small, 12}, {Small, 8}, {Small, 4}, {Small, 0}}},
};

constexpr uint32_t kTwoBasesBit = 1u << 24;
// When set, the second base lies in bits 16-22, over the place of the layout number, so this bit
// has to be tested before bits 21-22 are read as a layout.
constexpr uint32_t kWideSecondBaseBit = 1u << 23;  // two bases, layout 4

int FieldWidth(Slot slot) { return slot == Modifier ? 5 : 4; }

// The symbols of one segment, each kind in input order.
struct Segment {
    int bases = 0, smalls = 0, modifiers = 0;
    uint8_t base[IPA_INPUT_UNITS], small[IPA_INPUT_UNITS], modifier[IPA_INPUT_UNITS];
};

// Ignored units count towards the limit too, so no array can overflow. A small index is never 0
// here, because IpaClassify turns U+0261 into a base; that leaves 0 free to mean an empty slot.
Segment Classify(const char16_t* units) {
    Segment s;
    for (int i = 0; i < IPA_INPUT_UNITS && units[i] != 0; ++i) {
        IpaSymbol sym = IpaClassify(units[i]);
        if (sym.kind == IpaSymbolKind::Base) s.base[s.bases++] = sym.index;
        else if (sym.kind == IpaSymbolKind::Small) s.small[s.smalls++] = sym.index;
        else if (sym.kind == IpaSymbolKind::Modifier) s.modifier[s.modifiers++] = sym.index;
    }
    return s;
}

bool IsEven(uint8_t modifier) { return modifier % 2 == 0; }

// The chosen layout has exactly as many modifier slots as there are modifiers, since modifier
// index 0 is a real symbol and cannot mark an empty slot. Small slots may stay unused. -1 means
// that nothing fits.
int OneBaseLayout(const Segment& s) {
    int ns = s.smalls, nm = s.modifiers;
    if (nm == 0 && ns <= 5) return 6;
    if (nm == 1 && ns <= 4) return 5;
    if (nm == 2 && ns <= 2) return 2;
    // Keeps the parity that PackFields drops: a second modifier with index 5 is odd, so it gives
    // layout 4, is stored as 5 / 2 = 2 and is read back as 2 * 2 + 1 = 5.
    if (nm == 2 && ns == 3) return IsEven(s.modifier[1]) ? 3 : 4;
    if (nm == 3 && ns <= 1) return 1;
    if (nm == 4 && ns == 0) return 0;
    return -1;
}

int TwoBaseLayout(const Segment& s) {
    int ns = s.smalls, nm = s.modifiers;
    if (nm == 0 && ns <= 4) return 4;
    if (nm == 1 && ns <= 2) return 3;
    if (nm == 2 && ns <= 1) return 2;
    if (nm == 3 && ns == 0) return IsEven(s.modifier[2]) ? 0 : 1;
    return -1;
}

// Each kind keeps its input order, but modifiers go before small symbols, so texts that differ
// only in how the two kinds are interleaved get the same code.
uint32_t PackFields(const Layout& layout, const Segment& s) {
    uint32_t bits = 0;
    int nextModifier = 0, nextSmall = 0;
    for (int i = 0; i < layout.count; ++i) {
        const Field& f = layout.fields[i];
        uint32_t value = 0;
        if (f.slot == Modifier) value = s.modifier[nextModifier++];
        else if (f.slot == Small) value = nextSmall < s.smalls ? s.small[nextSmall++] : 0;
        else value = s.modifier[nextModifier++] / 2u;
        bits |= value << f.shift;
    }
    return bits;
}

// A code read back: its base symbols and its slot symbols, 0 marking an
// empty small slot.
struct Unpacked {
    int bases = 0;
    char16_t base[2] = {};
    int slots = 0;
    char16_t slot[5] = {};
};

// When the second base is out of range, out already holds the first one, so its contents count
// only if the result is true.
bool Unpack(IpaCode code, Unpacked& out) {
    uint32_t first = code >> 25;
    if (first >= kBaseCount) return false;
    const Layout* layout;
    out.base[out.bases++] = IpaBaseSymbols[first];
    if (code & kTwoBasesBit) {
        bool wide = code & kWideSecondBaseBit;
        uint32_t second = wide ? (code >> 16) & 0x7F : (code >> 14) & 0x7F;
        if (second >= kBaseCount) return false;
        out.base[out.bases++] = IpaBaseSymbols[second];
        layout = &kTwoBaseLayouts[wide ? 4 : (code >> 21) & 3];
    } else {
        layout = &kOneBaseLayouts[(code >> 21) & 7];
    }
    for (int i = 0; i < layout->count; ++i) {
        const Field& f = layout->fields[i];
        uint32_t value = (code >> f.shift) & ((1u << FieldWidth(f.slot)) - 1);
        char16_t symbol = f.slot == Modifier   ? IpaModifierSymbols[value]
                          : f.slot == EvenPair ? IpaModifierSymbols[2 * value]
                          : f.slot == OddPair  ? IpaModifierSymbols[2 * value + 1]
                          : value == 0         ? char16_t(0)
                                               : IpaSmallSymbols[value];
        out.slot[out.slots++] = symbol;
    }
    return true;
}

}  // namespace

IpaSymbol IpaClassify(int32_t unit) {
    if (unit == kIpaG) return {IpaSymbolKind::Base, kBaseIndexOfG};
    for (int i = 0; i < kBaseCount; ++i)
        if (IpaBaseSymbols[i] == unit) return {IpaSymbolKind::Base, static_cast<uint8_t>(i)};
    for (int i = 0; i < 16; ++i)
        if (IpaSmallSymbols[i] == unit) return {IpaSymbolKind::Small, static_cast<uint8_t>(i)};
    for (int i = 0; i < 32; ++i)
        if (IpaModifierSymbols[i] == unit) return {IpaSymbolKind::Modifier, static_cast<uint8_t>(i)};
    return {IpaSymbolKind::None, 0};
}

uint8_t IpaBaseClass(uint8_t baseIndex) { return baseIndex < kBaseCount ? IpaSymbolClass[baseIndex] : 0; }

bool IpaCodeHasSymbol(IpaCode code) {
    Unpacked unused;
    return Unpack(code, unused);
}

// For a (base 0) with U+02D0 (modifier 2), one modifier gives layout 5 and the code 5 << 21 | 2 <<
// 16 = 0xA20000. For t (19) followed by U+0283 (84), no diacritics give layout 4 and 19 << 25 | 1
// << 24 | 1 << 23 | 84 << 16 = 0x27D40000.
IpaCode IpaTextToCode(const char16_t* units) {
    Segment s = Classify(units);
    uint32_t code = uint32_t(s.bases > 0 ? s.base[0] : 0) << 25;
    if (s.bases == 1) {
        int layout = OneBaseLayout(s);
        if (layout < 0) return IPA_CODE_NONE;
        return code | uint32_t(layout) << 21 | PackFields(kOneBaseLayouts[layout], s);
    }
    if (s.bases == 2) {
        int layout = TwoBaseLayout(s);
        if (layout < 0) return IPA_CODE_NONE;
        code |= kTwoBasesBit;
        code |= layout == 4 ? kWideSecondBaseBit | uint32_t(s.base[1]) << 16
                            : uint32_t(layout) << 21 | uint32_t(s.base[1]) << 14;
        return code | PackFields(kTwoBaseLayouts[layout], s);
    }
    return IPA_CODE_NONE;
}

void IpaCodeToText(IpaCode code, char16_t* out) {
    int n = 0;
    Unpacked u;
    if (Unpack(code, u)) {
        // An empty small slot ends the segment; slots after it are not read.
        int slots = 0;
        while (slots < u.slots && u.slot[slots] != 0) ++slots;
        // Stress is packed as an ordinary modifier, so its place relative to the bases is not in
        // the code; this pass puts it in front wherever it stood in the input.
        for (int i = 0; i < slots; ++i)
            if (u.slot[i] == IPA_PRIMARY_STRESS) out[n++] = u.slot[i];
        for (int i = 0; i < u.bases; ++i) out[n++] = u.base[i];
        for (int i = 0; i < slots; ++i)
            if (u.slot[i] != IPA_PRIMARY_STRESS) out[n++] = u.slot[i];
    }
    out[n] = 0;
}

void IpaCodeBaseText(IpaCode code, char16_t* out) {
    int n = 0;
    Unpacked u;
    if (Unpack(code, u))
        for (int i = 0; i < u.bases; ++i) out[n++] = u.base[i];
    out[n] = 0;
}
