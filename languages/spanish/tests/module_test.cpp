// The module as the engine meets it: bound by name, asked for procedures by
// number with a language descriptor, its tables checked as the engine checks
// them.
#include <set>
#include "channel.h"
#include "phonetics/phonemes.h"
#include "snv/engine_text.h"
#include "snv/textconv.h"
#include "spanish_fixture.h"

namespace {

using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::kSubLanguages;

// The loops run up to and including this number, so each asks 41 times. A procedure given a higher
// number would go unnoticed here until the bound is raised.
constexpr uint32_t kHighestAsked = 40;
// The numbers that must be answered once a dialect is selected. The rest of the range up to
// kHighestAsked must be refused, so a procedure added to the module has to be added here too, or
// the refusal branch fails.
const std::set<uint32_t> kProvided = {
    SNV_LANG_VERSION,          SNV_LANG_INITIALIZATION_TABLE, SNV_LANG_PHONEME_TABLE, SNV_LANG_GRAPHEME_TABLE,
    SNV_LANG_GET_SAMPLES,      SNV_LANG_PRONUNCIABILE,        SNV_LANG_ANALIZZA,      SNV_LANG_GET_SYMBOL_NAME,
    SNV_LANG_GRADI_ACCENTUALI, SNV_LANG_CONFIG_TONO_INT,      SNV_LANG_ACCENTA,       SNV_LANG_NORMALIZZA_ACCENTO,
    SNV_LANG_TRAS_PAROLA,      SNV_LANG_TRAS_CONFINI,         SNV_LANG_INI_NUMERI,    SNV_LANG_STRETTA2LARGA,
};

TEST(SpanishModule, BindsAndAnswersEveryProcedureNumber) {
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    ASSERT_EQ(module.loadResult(), SNV_OK);
    EXPECT_EQ(SNVCheckLibraryVersion(module.library(), module.log()), SNV_OK);
    for (uint32_t number = 0; number <= kHighestAsked; ++number) {
        // Reset for each number, so that a pointer left by the previous request cannot satisfy the
        // null check below.
        SNVProcedure procedure = nullptr;
        SNVResult result = SNVGetProcedure(module.library(), number, &procedure);
        if (kProvided.count(number)) {
            EXPECT_EQ(result, SNV_OK) << "procedure " << number;
            EXPECT_NE(procedure, nullptr) << "procedure " << number;
        } else {
            // The refusal is judged by its result code alone; what becomes of the output pointer
            // is not pinned down here.
            EXPECT_EQ(result, SNV_ERR_NO_PROCEDURE) << "procedure " << number;
        }
    }
}

TEST(SpanishModule, VersionTextIsExactly620) {
    BoundModule module(Descriptor::WithSubLanguage("spanish"));
    auto version = module.procedure<SNVVersionProcedure>(SNV_LANG_VERSION);
    ASSERT_NE(version, nullptr);
    char buffer[SNV_VERSION_SIZE];
    // The fill makes untouched bytes recognisable. "6.2.0" and its terminator take places 0 to 5,
    // so place 6 must still hold an 'x' after the call.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(version(buffer), SNV_OK);
    EXPECT_STREQ(buffer, "6.2.0");
    EXPECT_EQ(buffer[6], 'x') << "wrote past the terminator";
    // A missing buffer must be reported as an error, but which error is left open.
    EXPECT_NE(version(nullptr), SNV_OK);
}

// Which set a descriptor selects shows in the tables it hands out, which
// differ between dialects (spanish and americanspanish share theirs).
TEST(SpanishModule, SubLanguageChoosesTheProcedureSet) {
    struct Case {
        const char* subLanguage;  // null: the descriptor lacks the key
        const char* selects;      // null: no set at all
    };
    // The value is a list split at commas and semicolons, and the first token that names a dialect
    // wins: "xx;mexican" passes over "xx", and "spanish,castilian" stops at "spanish". Empty
    // tokens are passed over and case is ignored, but blanks count as part of a token, so
    // "castilian " selects nothing.
    const Case cases[] = {
        {"castilian", "castilian"},
        {"Castilian", "castilian"},
        {"CHILEAN", "chilean"},
        {"mexican", "mexican"},
        {"Argentine", "argentine"},
        {"AmericanSpanish", "americanspanish"},
        {"spanish", "spanish"},
        {"xx;mexican", "mexican"},
        {";argentine", "argentine"},
        {"spanish,castilian", "spanish"},
        {"xx,;,chilean", "chilean"},
        {"xx, mexican", nullptr},  // the second token is " mexican"
        {"castilian ", nullptr},
        {"catalan", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The last case has a null name, which cannot serve as trace text.
        SCOPED_TRACE(c.subLanguage ? c.subLanguage : "(no SubLanguage)");
        BoundModule module(Descriptor::WithSubLanguage(c.subLanguage));
        // Loading succeeds even when no dialect is recognised. The lack shows later, when
        // procedures are asked for.
        ASSERT_EQ(module.loadResult(), SNV_OK);
        if (c.selects == nullptr) {
            // Without a set even the numbers in kProvided yield null, the version procedure among
            // them.
            for (uint32_t number = 0; number <= kHighestAsked; ++number) {
                EXPECT_EQ(module.procedure<SNVProcedure>(number), nullptr) << "procedure " << number;
            }
            // The comparison below needs a dialect to compare with, which these cases do not name.
            continue;
        }
        // Both bindings are alive at the same time, so equal addresses mean the same table.
        // Because spanish and americanspanish share theirs, this comparison cannot tell those two
        // apart.
        BoundModule reference(Descriptor::WithSubLanguage(c.selects));
        // Checked first because two null tables would compare equal and pass.
        ASSERT_NE(module.phonemes(), nullptr);
        EXPECT_EQ(module.phonemes(), reference.phonemes());
        EXPECT_EQ(module.samples(), reference.samples());
    }
}

TEST(SpanishModule, DialectsHandOutTheirOwnTables) {
    // Every binding stays, so that the module stays loaded at one address.
    std::vector<std::unique_ptr<BoundModule>> modules;
    // Sets of addresses: inserting a table already seen changes nothing, so the final size is the
    // number of distinct tables. Contents are not compared.
    std::set<const TabellaFonemi*> tables;
    std::set<const FonSamplesType*> samples;
    for (const char* word : kSubLanguages) {
        modules.push_back(std::make_unique<BoundModule>(Descriptor::WithSubLanguage(word)));
        tables.insert(modules.back()->phonemes());
        samples.insert(modules.back()->samples());
    }
    EXPECT_EQ(tables.size(), 5u) << "five tables, spanish and americanspanish sharing one";
    EXPECT_EQ(samples.size(), 5u);
    // Places 4 and 5 of kSubLanguages must be the two dialects that share their tables. Reordering
    // that list breaks these two checks although the module is unchanged.
    EXPECT_EQ(modules[4]->phonemes(), modules[5]->phonemes());
    EXPECT_EQ(modules[4]->samples(), modules[5]->samples());
}

TEST(SpanishModule, SampleWordsPerDialect) {
    struct Case {
        const char* subLanguage;
        uint32_t count;
        uint32_t index;
        const char* word;
    };
    // One word is picked from each dialect's list, with the index counted from zero. Comparison is
    // exact, blanks included: the americanspanish sample at 6 is "cuatro " with its trailing
    // blank.
    const Case cases[] = {
        {"castilian", 46, 1, "llamó"_et}, {"mexican", 45, 22, "alyar"},          {"argentine", 41, 17, "cónyuge"_et},
        {"chilean", 47, 16, "gente"},     {"americanspanish", 41, 6, "cuatro "}, {"spanish", 41, 1, "pídenos"_et},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subLanguage);
        BoundModule module(Descriptor::WithSubLanguage(c.subLanguage));
        const FonSamplesType* samples = module.samples();
        ASSERT_NE(samples, nullptr);
        // A wrong count ends the test here, before the index is used. Every index in the cases
        // lies below its expected count, so the read that follows stays inside the list.
        ASSERT_EQ(samples->count, c.count);
        EXPECT_STREQ(samples->words[c.index], c.word);
        for (uint32_t i = 0; i < samples->count; ++i) {
            ASSERT_NE(samples->words[i], nullptr) << i;
            // A word of 63 characters and its terminator fill 64 bytes, so longer samples are
            // refused.
            EXPECT_LE(std::strlen(samples->words[i]), 63u) << i;
        }
    }
}

TEST(SpanishModule, EveryPhonemeTablePassesTheEngineCheck) {
    for (const char* word : kSubLanguages) {
        SCOPED_TRACE(word);
        BoundModule module(Descriptor::WithSubLanguage(word));
        const TabellaFonemi* table = module.phonemes();
        ASSERT_NE(table, nullptr);
        // Codes run from 0 to 75, the same for each dialect: a phoneme that a dialect does without
        // keeps its row, so that the numbers of the others do not shift.
        EXPECT_EQ(table->count, 76u);
        // The check reports through the log passed to it, which is why a failure prints the log's
        // last error.
        EXPECT_EQ(FonCheckTabellaFonemi(module.log(), table), SNV_OK) << module.log()->lastError;
        for (const FonPhonemeInfoType& row : FonRows(table)) {
            // Or-ing the four reserved fields gives zero only if all of them are zero, so one
            // comparison covers the row.
            EXPECT_EQ(row.reserved[0] | row.reserved[1] | row.reserved2[0] | row.reserved2[1], 0u) << row.code;
        }
    }
}

TEST(SpanishModule, PhonemeRowsOfTheDialects) {
    struct Case {
        const char* subLanguage;
        uint8_t code;
        const char* name;
        uint8_t phonemeClass;
        uint32_t features;
        uint32_t ipa;
    };
    // Rows with class 0 and features 0 include phonemes the dialect does not use, such as
    // castilian "Th1" and argentine "J", which the name look-up reports as unknown. Features alone
    // do not decide it: mexican "HDH" has none but keeps class 3. The IPA value may stay in a row
    // of class 0, as in argentine "J", or be IPA_CODE_NONE, as in castilian "Th1".
    const Case cases[] = {
        {"castilian", 4, "`a", 8, 0x00080821, 0x00A00000},
        {"castilian", 20, "Hr", 0, 0, 0x98C00000},
        {"spanish", 20, "Hr", 9, 0x09010404, 0x98C00000},
        {"chilean", 20, "Hr", 5, 0x00010404, 0x98C00000},
        {"mexican", 22, "RB", 5, 0x00010404, 0x98545800},
        {"argentine", 22, "RB", 0, 0, 0x98545800},
        {"castilian", 24, "HDH", 3, 0x40008404, 0x3A555800},
        {"mexican", 24, "HDH", 3, 0, 0x3A555800},
        {"americanspanish", 24, "HDH", 0, 0, IPA_CODE_NONE},
        {"spanish", 26, "HGH", 0, 0, IPA_CODE_NONE},
        {"spanish", 27, "p", 1, 0x02002014, 0x1EC00000},
        {"argentine", 36, "J", 0, 0, 0x6AC00000},
        {"chilean", 36, "J", 3, 0x01080014, 0x6AC00000},
        {"chilean", 46, "c", 2, 0x00080104, 0x04AF0000},
        {"argentine", 48, "Th", 0, 0, 0xEAC00000},
        {"spanish", 48, "Th", 2, 0x02008104, 0xEAC00000},
        {"castilian", 49, "Th1", 0, 0, IPA_CODE_NONE},
        {"spanish", 51, "Th3", 2, 0x02008104, 0xEAC00000},
        {"chilean", 53, "h", 5, 0x00800104, 0x0EC00000},
        {"mexican", 53, "h", 0, 0, 0x0EC00000},
        {"mexican", 55, "Y", 0, 0, 0xD0C00000},
        {"spanish", 64, "Gl1", 4, 0x01080804, 0xB8C00000},
        {"castilian", 67, "hr", 5, 0x01010044, 0xA0C00000},
        {"spanish", 67, "hr", 5, 0x01010044, 0x22C00000},
        {"spanish", 75, "Hd", 3, 0x02010014, 0x06AB0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subLanguage) + " code " + std::to_string(c.code));
        BoundModule module(Descriptor::WithSubLanguage(c.subLanguage));
        const TabellaFonemi* table = module.phonemes();
        ASSERT_NE(table, nullptr);
        // Guards the index below; a table that is too short ends the test instead of being read
        // past its end.
        ASSERT_LT(c.code, table->count);
        const FonPhonemeInfoType& row = table->rows[c.code];
        // The row was fetched by position, so this proves that position and code agree, which the
        // look-up by name relies on.
        EXPECT_EQ(row.code, c.code);
        EXPECT_STREQ(row.name, c.name);
        EXPECT_EQ(row.phonemeClass, c.phonemeClass);
        EXPECT_EQ(row.features, c.features);
        EXPECT_EQ(row.ipa, c.ipa);
    }
}

// The runtime's name look-up counts on row n carrying code n and skips the
// phonemes a dialect does not use.
TEST(SpanishModule, NamesResolveToTheSharedNumbering) {
    struct Case {
        const char* subLanguage;
        const char* name;
        uint8_t code;
    };
    // A name has the same code wherever it is found. "J" is 36 in mexican and unknown in
    // argentine, although row 36 of the argentine table still carries that name.
    const Case cases[] = {
        {"spanish", "r", 74},
        {"americanspanish", "Hd", 75},
        {"spanish", "p", 27},
        {"spanish", "HDH", FON_CODE_UNKNOWN},
        {"castilian", "HDH", 24},
        {"spanish", "Th1", 49},
        {"castilian", "Th1", FON_CODE_UNKNOWN},
        {"argentine", "J", FON_CODE_UNKNOWN},
        {"mexican", "J", 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subLanguage) + " " + c.name);
        BoundModule module(Descriptor::WithSubLanguage(c.subLanguage));
        EXPECT_EQ(SNVPhonemeCode(module.phonemes(), c.name), c.code);
    }
}

TEST(SpanishModule, GraphemeRows) {
    struct Case {
        uint8_t byte;
        uint8_t lower;
        uint8_t upper;
        uint32_t flags;
    };
    // The distance between the two case forms is not constant: 'A' to 'a' is 0x20, 0x8A to 0x9A is
    // 0x10 and 0x9F to 0xFF is 0x60. Case therefore has to go through the table, not through
    // arithmetic. Digits, punctuation and 0xDF are their own lower and upper form.
    const Case cases[] = {
        {'0', '0', '0', 0x004},    {'9', '9', '9', 0x004},    {'A', 'a', 'A', 0x037},    {'Y', 'y', 'Y', 0x037},
        {'B', 'b', 'B', 0x02F},    {'e', 'e', 'E', 0x057},    {'z', 'z', 'Z', 0x04F},    {0x8A, 0x9A, 0x8A, 0x029},
        {0x9A, 0x9A, 0x8A, 0x049}, {0x8C, 0x9C, 0x8C, 0x031}, {0x9E, 0x9E, 0x8E, 0x049}, {0x9F, 0xFF, 0x9F, 0x031},
        {0xFF, 0xFF, 0x9F, 0x051}, {0xC1, 0xE1, 0xC1, 0x0B1}, {0xE1, 0xE1, 0xC1, 0x0D1}, {0xDD, 0xFD, 0xDD, 0x0B1},
        {0xFD, 0xFD, 0xDD, 0x0D1}, {0xC4, 0xE4, 0xC4, 0x031}, {0xF8, 0xF8, 0xD8, 0x051}, {0xD1, 0xF1, 0xD1, 0x029},
        {0xF1, 0xF1, 0xD1, 0x049}, {0xDF, 0xDF, 0xDF, 0x069}, {'!', '!', '!', 0x100},    {'"', '"', '"', 0x100},
        {'@', '@', '@', 0x100},    {0xB6, 0xB6, 0xB6, 0x100}, {' ', ' ', ' ', 0},        {'-', '-', '-', 0},
        {0x80, 0x80, 0x80, 0},     {0xD7, 0xD7, 0xD7, 0},     {0xDE, 0xDE, 0xDE, 0},     {0xF7, 0xF7, 0xF7, 0},
    };
    BoundModule module(Descriptor::WithSubLanguage("mexican"));
    const SNVGraphemeRow* rows = module.graphemes();
    ASSERT_NE(rows, nullptr);
    for (const Case& c : cases) {
        // The byte is converted to int because a uint8_t would be streamed as a character, not as
        // a hexadecimal number.
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        EXPECT_EQ(rows[c.byte].lower, c.lower);
        EXPECT_EQ(rows[c.byte].upper, c.upper);
        EXPECT_EQ(rows[c.byte].flags, c.flags);
    }
}

// Lower-casing and upper-casing go back and forth between the two rows of
// every letter, whatever the dialect.
TEST(SpanishModule, GraphemeCaseFormsPair) {
    for (const char* word : kSubLanguages) {
        BoundModule module(Descriptor::WithSubLanguage(word));
        const SNVGraphemeRow* rows = module.graphemes();
        ASSERT_NE(rows, nullptr);
        for (int b = 0; b < SNV_GRAPHEME_ROWS; ++b) {
            SCOPED_TRACE(testing::Message() << word << " byte 0x" << std::hex << b);
            const SNVGraphemeRow& row = rows[b];
            EXPECT_EQ(row.reserved[0] | row.reserved[1], 0);
            // For 'A' this asks that the row names itself as upper form, that the row of 'a' is
            // marked lower, and that the row of 'a' leads back to 'A'. The upper mark is tested
            // first, so a row carrying both marks is checked by this branch alone.
            if (row.flags & SNV_GRAPHEME_UPPER) {
                EXPECT_EQ(row.upper, b);
                EXPECT_TRUE(rows[row.lower].flags & SNV_GRAPHEME_LOWER);
                EXPECT_EQ(rows[row.lower].upper, b);
            } else if (row.flags & SNV_GRAPHEME_LOWER) {
                EXPECT_EQ(row.lower, b);
                EXPECT_TRUE(rows[row.upper].flags & SNV_GRAPHEME_UPPER);
                EXPECT_EQ(rows[row.upper].lower, b);
            } else {
                // Bytes without a case mark must map to themselves, so that converting a whole
                // text leaves digits, blanks and signs as they were.
                EXPECT_EQ(row.lower, b);
                EXPECT_EQ(row.upper, b);
            }
        }
    }
}

TEST(SpanishModule, OnlyFonHasALanguageChannel) {
    BoundModule module(Descriptor::WithSubLanguage("chilean"));
    const SNVLanguageChannelTable* table = module.channels();
    ASSERT_NE(table, nullptr);
    for (int m = 0; m < SNV_LANGUAGE_CHANNEL_MODULES; ++m) {
        SCOPED_TRACE(m);
        bool fon = m == SNV_MODULE_FON;
        // Comparing with the flag checks both directions: FON must have the function, and the
        // other modules must have null in its place.
        EXPECT_EQ(table->modules[m].open != nullptr, fon);
        EXPECT_EQ(table->modules[m].close != nullptr, fon);
    }
}

// The FON channel reads the dialect and the idiolect from the descriptor
// that the FON sentence record carries when the channel opens.
TEST(SpanishModule, FonChannelTakesDialectAndIdiolect) {
    struct Case {
        const char* subLanguage;  // null: no such key
        const char* idiolect;
        int32_t dialect;
        int32_t idiolectCode;
    };
    // The dialect is found as in the procedure choice, but with a fallback: "xx, mexican" or a
    // missing key gives 0, the code of castilian, where the procedure choice gives no set at all.
    // The idiolect is compared as a whole, ignoring case, so the list "idiolect1,idiolect2" and
    // the unknown "idiolect4" both give 0.
    const Case cases[] = {
        {"Castilian", "IDIOLECT2", 0, 2},
        {"CHILEAN", "idiolect1", 3, 1},
        {"xx;Mexican", "idiolect3", 1, 3},
        {"argentine", "idiolect4", 2, 0},
        {"AmericanSpanish", "idiolect1,idiolect2", 4, 0},
        {"spanish", "", 5, 0},
        {"xx, mexican", nullptr, 0, 0},
        {nullptr, nullptr, 0, 0},
    };
    // Bound once as castilian for all the cases. The dialect found in a channel must therefore
    // come from the sentence's descriptor and not from this binding.
    BoundModule module(Descriptor::WithSubLanguage("castilian"));
    const SNVLanguageChannelTable* table = module.channels();
    ASSERT_NE(table, nullptr);
    const SNVLanguageChannelPair& fon = table->modules[SNV_MODULE_FON];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subLanguage ? c.subLanguage : "(no SubLanguage)");
        Descriptor::Keys keys;
        // A null in the case leaves the key out altogether, which is a different input from a key
        // with an empty value, as in the "spanish" case.
        if (c.subLanguage) keys.emplace_back("SubLanguage", c.subLanguage);
        if (c.idiolect) keys.emplace_back("Idiolect", c.idiolect);
        Descriptor descriptor(keys);
        // Zeroed apart from the descriptor and the log, so opening has to manage with those two.
        FonSentenceType sentence{};
        sentence.language = descriptor.get();
        sentence.log = module.log();

        void* channel = nullptr;
        ASSERT_EQ(fon.open(&sentence, &channel), SNV_OK);
        ASSERT_NE(channel, nullptr);
        // The engine passes the channel around as an untyped pointer. It is read here before the
        // close call below, after which it must not be used.
        const auto* spanish = static_cast<const FonSpanishChannelType*>(channel);
        EXPECT_EQ(spanish->dialect, c.dialect);
        EXPECT_EQ(spanish->idiolect, c.idiolectCode);
        EXPECT_EQ(fon.close(&sentence, channel), SNV_OK);
    }
    FonSentenceType sentence{};
    // Closing without a channel counts as success, even with a sentence that carries neither
    // descriptor nor log.
    EXPECT_EQ(fon.close(&sentence, nullptr), SNV_OK);
    EXPECT_NE(fon.open(&sentence, nullptr), SNV_OK) << "nowhere to store the channel";
}

}  // namespace
