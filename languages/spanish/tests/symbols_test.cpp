// Names of letters and symbols and the pronounceability test, called as LES
// calls them: from the bound module by number, in every dialect.
#include "symbols.h"
#include <string>
#include "sentence_builders.h"

namespace {

using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::kSubLanguages;

bool isCastilian(const char* dialect) { return std::string(dialect) == "castilian"; }

// The name written into a buffer of exactly the size the caller provides.
std::string nameOf(SNVGetSymbolNameProcedure getSymbolName, uint8_t character, uint32_t spelling) {
    auto buffer = std::make_unique<char[]>(LES_SYMBOL_NAME_SIZE);
    std::memset(buffer.get(), 'x', LES_SYMBOL_NAME_SIZE);
    EXPECT_EQ(getSymbolName(buffer.get(), static_cast<int8_t>(character), spelling), SNV_OK);
    EXPECT_NE(std::memchr(buffer.get(), 0, LES_SYMBOL_NAME_SIZE), nullptr) << "not ended within the buffer";
    return std::string(buffer.get(), strnlen(buffer.get(), LES_SYMBOL_NAME_SIZE));
}

TEST(SpanishSymbolNames, NamesByDialect) {
    struct Case {
        uint8_t character;
        uint32_t spelling;
        const char* castilian;
        const char* common;  // null: as castilian
    };
    const Case cases[] = {
        {'W', 1,
         "uved\xF3"
         "ble",
         "doblev\xE9"},
        {'w', 1,
         "uved\xF3"
         "ble",
         "doblev\xE9"},
        {'W', 0,
         "uved\xF3"
         "ble",
         nullptr},
        {'v', 1, "\xFAve", "v\xE9"},
        {'V', 0, "\xFAve", nullptr},
        {'b', 1, "b\xE9", nullptr},
        {'B', 0, "b\xE9", nullptr},
        {'a', 0, "\xE1", nullptr},
        {'h', 1,
         "h\xE1"
         "che",
         nullptr},
        {'y', 0, "ygri\xE9ga", nullptr},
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
        {'-', 1, "gui\xF3n", nullptr},
        {'\'', 1, "ap\xF3strofo", nullptr},
        {'"', 1, "comillas", nullptr},
        // bytes above 0x7F arrive as negative signed bytes
        {0xF1, 0,
         "\xE9\xF1"
         "e",
         nullptr},
        {0xD1, 1,
         "\xE9\xF1"
         "e",
         nullptr},
        {0xC5, 0, "\xE1", nullptr},
        {0xC6, 0, "\xE9", nullptr},
        {0xE7, 0, "c\xE9", nullptr},
        {0xFC, 0, "\xFA", nullptr},
        {0xFF, 0, "ygri\xE9ga", nullptr},
        {0xDF, 0, "beta", nullptr},
        {0x80, 0, "euro", nullptr},
        {0xA5, 0, "y\xE8n", nullptr},
        {0xA9, 0, "copir\xE0it", nullptr},
        {0xAE, 0,
         "marcaregistr\xE0"
         "da",
         nullptr},
        {0xBE, 0, "trescu\xE1rtos", nullptr},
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
            const char* expected = isCastilian(dialect) || c.common == nullptr ? c.castilian : c.common;
            EXPECT_EQ(nameOf(getSymbolName, c.character, c.spelling), expected);
        }
        EXPECT_EQ(getSymbolName(nullptr, 'a', 0), SNV_ERR_NO_ANSWER);
    }
}

// Every byte, both ways: a name fits the caller's buffer, punctuation is
// named only when spelling, and the two name sets differ only in 'v' and 'w'
// while spelling.
TEST(SpanishSymbolNames, EveryByte) {
    for (const char* dialect : {"castilian", "chilean"}) {
        BoundModule module(Descriptor::WithSubLanguage(dialect));
        auto getSymbolName = module.procedure<SNVGetSymbolNameProcedure>(SNV_LANG_GET_SYMBOL_NAME);
        ASSERT_NE(getSymbolName, nullptr);
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << dialect << " byte 0x" << std::hex << b);
            auto byte = static_cast<uint8_t>(b);
            std::string spelled = nameOf(getSymbolName, byte, 1);
            std::string read = nameOf(getSymbolName, byte, 0);
            bool differs = std::string("vVwW").find(static_cast<char>(b)) != std::string::npos && b != 0;
            if (differs && !isCastilian(dialect)) {
                EXPECT_NE(spelled, read);
            } else if (!read.empty()) {
                EXPECT_EQ(spelled, read);
            }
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
    const std::string longConsonants(70, 'b');
    const std::string vowelAfterScan = longConsonants + "a";
    const std::string vowelAtScanEnd = std::string(62, 'b') + "a";
    const Case cases[] = {
        {"xyz", 1},
        {"pfff", 0},
        {"J", 0},
        {"j", 0},
        {"ja", 1},
        {"\xFC", 1},
        {"d'", 1},
        {"tsk", 0},
        {"Y", 1},
        {"BCDFG", 0},
        {"jj", 0},
        {"\xE1", 1},
        {"BC\xC1", 1},
        {"\xFF", 1},
        {"\xF8", 1},
        {"`", 1},
        {"x`y", 1},
        {"", 0},
        {"123", 0},
        {"\xF1", 0},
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
            for (uint32_t dotted : {0u, 1u}) {
                uint8_t answer = 0xAA;
                EXPECT_EQ(pronunciabile(&answer, c.text, dotted), SNV_OK);
                EXPECT_EQ(answer, c.pronounceable);
            }
        }
        uint8_t answer = 0xAA;
        EXPECT_EQ(pronunciabile(&answer, nullptr, 0), SNV_OK);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(pronunciabile(nullptr, "ja", 0), SNV_ERR_NO_ANSWER);
    }
}

}  // namespace
