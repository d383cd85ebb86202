// Names of letters and symbols and the pronounceability test, called as LES
// calls them: from the bound module by number, in every dialect.
#include "symbols.h"
#include <string>
#include "sentence_builders.h"
#include "snv/engine_text.h"

namespace {

using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::kSubLanguages;

// Wrapping one side in a string compares the characters; two plain pointers would compare
// addresses.
bool isCastilian(const char* dialect) { return std::string(dialect) == "castilian"; }

// The name written into a buffer of exactly the size the caller provides.
std::string nameOf(SNVGetSymbolNameProcedure getSymbolName, uint8_t character, uint32_t spelling) {
    auto buffer = std::make_unique<char[]>(LES_SYMBOL_NAME_SIZE);
    // Filled with a non-zero byte, so that a zero found afterwards was written by the procedure
    // and a missing end shows up.
    std::memset(buffer.get(), 'x', LES_SYMBOL_NAME_SIZE);
    // The procedure takes a signed byte: 0xF1 arrives as -15, so the module has to turn it back
    // before using it as an index.
    EXPECT_EQ(getSymbolName(buffer.get(), static_cast<int8_t>(character), spelling), SNV_OK);
    EXPECT_NE(std::memchr(buffer.get(), 0, LES_SYMBOL_NAME_SIZE), nullptr) << "not ended within the buffer";
    // The check above does not stop the test, so the length is bounded here too; a plain string
    // constructor could read past an unended name.
    return std::string(buffer.get(), strnlen(buffer.get(), LES_SYMBOL_NAME_SIZE));
}

TEST(SpanishSymbolNames, NamesByDialect) {
    struct Case {
        uint8_t character;
        uint32_t spelling;
        const char* castilian;
        const char* common;  // null: as castilian
    };
    // Spelling 1 asks for a letter's or symbol's name while spelling out, 0 while reading. The
    // second name set matters only for 'v' and 'w' when spelling: under "mexican", 'W' with 1
    // gives "doblevé", but with 0 it gives "uvedóble" as in castilian. An empty name is a valid
    // answer, returned with SNV_OK.
    const Case cases[] = {
        {'W', 1, "uvedóble"_et, "doblevé"_et},
        {'w', 1, "uvedóble"_et, "doblevé"_et},
        {'W', 0, "uvedóble"_et, nullptr},
        {'v', 1, "úve"_et, "vé"_et},
        {'V', 0, "úve"_et, nullptr},
        {'b', 1, "bé"_et, nullptr},
        {'B', 0, "bé"_et, nullptr},
        {'a', 0, "á"_et, nullptr},
        {'h', 1, "háche"_et, nullptr},
        {'y', 0, "ygriéga"_et, nullptr},
        {'@', 0, "", nullptr},
        {'@', 1, "arroba", nullptr},
        {'%', 0, "porciento", nullptr},
        {'%', 1, "porciento", nullptr},
        {'&', 0, "y", nullptr},
        {'7', 0, "", nullptr},
        {'7', 1, "", nullptr},
        {'#', 1, "", nullptr},
        {' ', 1, "", nullptr},
        {0x7F, 1, "", nullptr},
        {'`', 0, "", nullptr},
        {'`', 1, "acento", nullptr},
        {'-', 1, "guión"_et, nullptr},
        {'\'', 1, "apóstrofo"_et, nullptr},
        {'"', 1, "comillas", nullptr},
        // bytes above 0x7F arrive as negative signed bytes
        {0xF1, 0, "éñe"_et, nullptr},
        {0xD1, 1, "éñe"_et, nullptr},
        {0xC5, 0, "á"_et, nullptr},
        {0xC6, 0, "é"_et, nullptr},
        {0xE7, 0, "cé"_et, nullptr},
        {0xFC, 0, "ú"_et, nullptr},
        {0xFF, 0, "ygriéga"_et, nullptr},
        {0xDF, 0, "beta", nullptr},
        {0x80, 0, "euro", nullptr},
        {0xA5, 0, "yèn"_et, nullptr},
        {0xA9, 0, "copiràit"_et, nullptr},
        {0xAE, 0, "marcaregistràda"_et, nullptr},
        {0xBE, 0, "trescuártos"_et, nullptr},
        {0x93, 0, "", nullptr},
        {0x94, 1, "comillas", nullptr},
        {0xBB, 1, "comillas", nullptr},
        {0xBF, 0, "", nullptr},
        {0xBF, 1, "interrogaciondeapertura", nullptr},
        {0xBA, 1, "grados", nullptr},
        {0xD8, 1, "", nullptr},
        {0x8A, 1, "", nullptr},
        {0xB6, 1, "", nullptr},
    };
    for (const char* dialect : kSubLanguages) {
        BoundModule module(Descriptor::WithSubLanguage(dialect));
        auto getSymbolName = module.procedure<SNVGetSymbolNameProcedure>(SNV_LANG_GET_SYMBOL_NAME);
        ASSERT_NE(getSymbolName, nullptr) << dialect;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << dialect << " byte 0x" << std::hex << int(c.character) << " spelling " << c.spelling);
            // The condition covers both tests: castilian always takes the first column, and
            // another dialect takes it when it has no name of its own.
            const char* expected = isCastilian(dialect) || c.common == nullptr ? c.castilian : c.common;
            EXPECT_EQ(nameOf(getSymbolName, c.character, c.spelling), expected);
        }
        // Without a buffer the answer is an error, unlike a character without a name.
        EXPECT_EQ(getSymbolName(nullptr, 'a', 0), SNV_ERR_NO_ANSWER);
    }
}

// Every byte, both ways: a name fits the caller's buffer, punctuation is
// named only when spelling, and the two name sets differ only in 'v' and 'w'
// while spelling.
TEST(SpanishSymbolNames, EveryByte) {
    // One dialect for each name set is enough here, since NamesByDialect runs through all six.
    for (const char* dialect : {"castilian", "chilean"}) {
        BoundModule module(Descriptor::WithSubLanguage(dialect));
        auto getSymbolName = module.procedure<SNVGetSymbolNameProcedure>(SNV_LANG_GET_SYMBOL_NAME);
        ASSERT_NE(getSymbolName, nullptr);
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << dialect << " byte 0x" << std::hex << b);
            auto byte = static_cast<uint8_t>(b);
            std::string spelled = nameOf(getSymbolName, byte, 1);
            std::string read = nameOf(getSymbolName, byte, 0);
            bool differs = std::string("vVwW").find(static_cast<char>(b)) != std::string::npos && b != 0;
            if (differs && !isCastilian(dialect)) {
                // Reading uses the castilian names everywhere, so in the common set the spelled
                // name of these four letters must not be the read one.
                EXPECT_NE(spelled, read);
            } else if (!read.empty()) {
                // Bytes with an empty read name, such as '@', are left out of the comparison: they
                // may have a name when spelled, or none.
                EXPECT_EQ(spelled, read);
            }
            // Ties the bound procedure to the internal function, and so checks that the dialect
            // word of the descriptor picked the right name set.
            EXPECT_EQ(spelled, spanish::symbolName(byte, 1,
                                                   isCastilian(dialect) ? spanish::SymbolNames::castilian
                                                                        : spanish::SymbolNames::common));
        }
    }
}

TEST(SpanishPronounceability, Examples) {
    struct Case {
        const char* text;
        uint8_t pronounceable;
    };
    // These strings are named because the cases keep only their c_str pointers, which must stay
    // valid through the loops.
    const std::string longConsonants(70, 'b');
    const std::string vowelAfterScan = longConsonants + "a";
    // 63 characters with the vowel as the last one, which must still be found. In the string
    // above, the vowel follows 70 consonants and must not be.
    const std::string vowelAtScanEnd = std::string(62, 'b') + "a";
    // For lower-case text a vowel is enough, and 'y' is one, so "xyz" gives 1 and "tsk" 0. A mark
    // counts as well: "d'" and "`" give 1. Capitals need more than a vowel: "LDAP" and "PSOE"
    // contain vowels and still give 0, while "OTAN" gives 1.
    const Case cases[] = {
        {"xyz", 1},
        {"pfff", 0},
        {"J", 0},
        {"j", 0},
        {"ja", 1},
        {"ü"_et, 1},
        {"d'", 1},
        {"tsk", 0},
        {"Y", 1},
        {"BCDFG", 0},
        {"jj", 0},
        {"á"_et, 1},
        {"BCÁ"_et, 1},
        {"ÿ"_et, 1},
        {"ø"_et, 1},
        {"`", 1},
        {"x`y", 1},
        {"", 0},
        {"123", 0},
        {"ñ"_et, 0},
        // words in capitals: read when they make Spanish syllables, else spelled
        {"OTAN", 1},
        {"ONU", 1},
        {"UNESCO", 1},
        {"RENFE", 1},
        {"PYME", 1},
        {"RAM", 1},
        {"ZIP", 1},
        {"DNI", 0},
        {"CPU", 0},
        {"IBM", 0},
        {"GPU", 0},
        {"LDAP", 0},
        {"PSOE", 0},
        {vowelAtScanEnd.c_str(), 1},
        {vowelAfterScan.c_str(), 0},
    };
    for (const char* dialect : kSubLanguages) {
        BoundModule module(Descriptor::WithSubLanguage(dialect));
        auto pronunciabile = module.procedure<SNVPronunciabileProcedure>(SNV_LANG_PRONUNCIABILE);
        ASSERT_NE(pronunciabile, nullptr) << dialect;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(dialect) + " \"" + c.text + "\"");
            // The last argument must make no difference to these answers, so both values run
            // against the same expectation.
            for (uint32_t dotted : {0u, 1u}) {
                // Neither 0 nor 1, so an answer the procedure did not write fails the comparison.
                uint8_t answer = 0xAA;
                EXPECT_EQ(pronunciabile(&answer, c.text, dotted), SNV_OK);
                EXPECT_EQ(answer, c.pronounceable);
            }
        }
        uint8_t answer = 0xAA;
        // A null text is answered like an empty one, with SNV_OK and 0; only a missing place for
        // the answer is an error.
        EXPECT_EQ(pronunciabile(&answer, nullptr, 0), SNV_OK);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(pronunciabile(nullptr, "ja", 0), SNV_ERR_NO_ANSWER);
    }
}

}  // namespace
