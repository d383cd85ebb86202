// Written stress: the stress suffix tree and its list file, and procedures 6
// and 7 of the bound module on word texts.
#include "stress.h"
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "sentence_builders.h"
#include "snv/engine_text.h"
#include "snv/textconv.h"
#include "tables.h"

namespace {

using spanishtest::BoundModule;
using spanishtest::Descriptor;
using spanishtest::LesSentence;

// Engine text from UTF-8, so that the cases read as Spanish.
std::string Latin1(const char* utf8) {
    // Engine text takes one byte a character and UTF-8 at least one, so the decoded text never
    // outgrows its source; the extra byte holds the end. The vector starts zeroed, so the result
    // is ended wherever the decoder stops.
    std::vector<char> buffer(std::strlen(utf8) + 1);
    char* out = buffer.data();
    SNVDecodeText(utf8, &out, static_cast<uint32_t>(buffer.size() - 1), "UTF-8");
    return buffer.data();
}

// ---- the tree ----------------------------------------------------------------

TEST(StressTree, NodesAreSortedUniqueAndCarryTheirKeyLength) {
    const StressSuffixNode* tree = SpanishStressTree();
    int oneLetterKeys = 0;
    for (uint16_t i = 0; i < SPANISH_STRESS_NODES; ++i) {
        const StressSuffixNode& node = tree[i];
        SCOPED_TRACE(node.key);
        const size_t length = std::strlen(node.key);
        EXPECT_GE(length, 1u);
        EXPECT_LE(length, 6u);
        // The bits of the code from SNV_LEX_LENGTH_SHIFT up repeat the key's length: the node
        // "acn" must hold 3 there.
        EXPECT_EQ(node.code >> SNV_LEX_LENGTH_SHIFT, length);
        EXPECT_EQ(node.reserved, 0);
        if (i > 0) {
            // Strictly less proves order and uniqueness at once. strcmp compares unsigned bytes,
            // so keys with accented letters sort after the plain ones.
            EXPECT_LT(std::strcmp(tree[i - 1].key, node.key), 0) << "after " << tree[i - 1].key;
        }
        oneLetterKeys += length == 1 ? 1 : 0;
    }
    EXPECT_EQ(oneLetterKeys, 28);
}

// Letters, an optional '$', at most two digits, one blank.
bool IsWellFormedItem(const std::string& item) {
    // Letters are judged by the module's own grapheme flags, so "ñ" counts as one. The byte is
    // made unsigned before it indexes the table, since a negative char would read in front of it.
    const SNVGraphemeRow* graphemes = SpanishGraphemes();
    size_t i = 0;
    while (i < item.size() && (graphemes[static_cast<uint8_t>(item[i])].flags & SNV_GRAPHEME_LETTER)) ++i;
    if (i < item.size() && item[i] == '$') ++i;
    const size_t digits = i;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') ++i;
    // Whatever the three steps could not consume makes the item malformed: in "ab$1$" the scan
    // stops at index 4 of 5. "ab123" is consumed whole but has three digits. Letters may be
    // missing altogether, as in "7" or "$".
    return !item.empty() && i == item.size() && i - digits <= 2;
}

bool IsWellFormedList(const std::string& list) {
    if (list.empty()) return true;
    // With a closing blank assured, the find below succeeds for every start inside the list, so
    // the item length and the next start are valid.
    if (list.back() != ' ') return false;
    for (size_t start = 0; start < list.size();) {
        const size_t blank = list.find(' ', start);
        // Two blanks in a row, or one at the front, give an empty item here, which is refused.
        if (!IsWellFormedItem(list.substr(start, blank - start))) return false;
        start = blank + 1;
    }
    return true;
}

// Walks nodes and list file in step: entry i of one must belong to entry i of the other.
TEST(StressTree, ListFileFollowsTheNodes) {
    const StressSuffixNode* tree = SpanishStressTree();
    const SpanishStressList* lists = SpanishStressLists();
    std::set<std::string> withoutList;
    int given = 0;
    for (uint16_t i = 0; i < SPANISH_STRESS_NODES; ++i) {
        SCOPED_TRACE(tree[i].key);
        // Fatal, because after one misplaced key the later comparisons would be between unrelated
        // entries.
        ASSERT_STREQ(lists[i].key, tree[i].key);
        // This compares pointers, not characters: the node must refer to the very string of the
        // list file, so an equal copy fails.
        EXPECT_EQ(tree[i].list, lists[i].list);
        // A null list is not the same as an empty one. It is recorded and skipped, as the checks
        // below would build a string from it and dereference it.
        if (!lists[i].list) {
            withoutList.insert(lists[i].key);
            continue;
        }
        EXPECT_TRUE(IsWellFormedList(lists[i].list)) << lists[i].list;
        // Counts the lists that have at least one item; the lower bound after the loop keeps the
        // test from passing on lists that are all empty.
        given += *lists[i].list ? 1 : 0;
    }
    const std::set<std::string> expected = {"acn", "atie", Latin1("eü"), "niw",
                                            "ocn", "sacs", Latin1("ç"),  Latin1("ñ")};
    EXPECT_EQ(withoutList, expected);
    EXPECT_GE(given, 16);
}

// Checks the checker, so that the list test cannot pass through a rule that accepts everything.
// Each refused text breaks one rule, such as a missing closing blank, a letter after a digit, a
// second '$' or a third digit.
TEST(StressTree, ListCheckRefusesMalformedLists) {
    for (const char* list : {"ab", "ab  ", " ab ", "a1b ", "ab123 ", "a$$ ", "ab$1$ ", "a-b "}) {
        EXPECT_FALSE(IsWellFormedList(list)) << list;
    }
    for (const char* list : {"", "ab ", "ab$ ", "ab$12 ", "7 ", "$ ", "ña3 x "_et}) {
        EXPECT_TRUE(IsWellFormedList(list)) << list;
    }
}

// ---- the procedures --------------------------------------------------------------

class StressProcedures : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null procedure.
        ASSERT_EQ(module.loadResult(), SNV_OK);
        ASSERT_NE(accenta, nullptr);
        ASSERT_NE(normalizza, nullptr);
    }
    // The procedure rewrites the text where it stands, so it gets a copy and the case's own word
    // stays intact for the failure message.
    std::string normalised(const std::string& word) {
        std::string text = word;
        EXPECT_EQ(normalizza(text.data()), SNV_OK);
        return text.c_str();  // the text may have shrunk
    }

    // Must stay declared before the two procedures: members are initialised in order, and both are
    // fetched from the bound module.
    BoundModule module{Descriptor::WithSubLanguage("castilian")};
    SNVSentenceProcedure accenta = module.procedure<SNVSentenceProcedure>(SNV_LANG_ACCENTA);
    SNVNormalizzaAccentoProcedure normalizza =
        module.procedure<SNVNormalizzaAccentoProcedure>(SNV_LANG_NORMALIZZA_ACCENTO);
};

TEST_F(StressProcedures, AccentaMarksTheStressedVowel) {
    struct Case {
        const char* word;  // UTF-8
        const char* expected;
        int16_t stress = -1;  // preset stress position
    };
    // A preset position leaves the word itself alone, so "casa" with 2 gets no accent.
    // "rapidamente" with 3 loses only its first accent: the one on "-mente" is still written,
    // giving "rapidaménte".
    const Case cases[] = {
        // default positions, list items with digits and without
        {"casa", "cása"},
        {"arbol", "árbol"},
        {"lapiz", "lápiz"},
        {"telefono", "teléfono"},
        {"murcielago", "murciélago"},
        {"caracter", "carácter"},
        {"reloj", "relój"},
        {"ciudad", "ciudád"},
        {"hablan", "háblan"},
        // '$': the word must begin where the item's letters end
        {"arraba", "arrabá"},
        {"tarraba", "tarrába"},
        {"ariol", "aríol"},
        {"mariol", "mariól"},
        // no node for the last letter: the last vowel
        {"CASA", "CASÁ"},
        // one vowel, none, 'y' as a vowel
        {"sol", "sól"},
        {"pfff", "pfff"},
        {"y", "ý"},
        {"hoy", "hóy"},
        {"muy", "múy"},
        // "-mente": two stresses
        {"rapidamente", "rápidaménte"},
        {"rápidamente", "rápidaménte"},
        {"mente", "ménte"},
        {"rapidamente", "rapidaménte", 3},
        // stress already known or written
        {"casa", "casa", 2},
        {"árbol", "árbol"},
        {"càsa", "cása"},
        {"CÀSA", "CÀSA"},
    };
    for (const Case& c : cases) {
        const std::string word = Latin1(c.word);
        LesSentence sentence({{.text = word.c_str(), .stress = c.stress}});
        EXPECT_EQ(accenta(sentence.get()), SNV_OK);
        EXPECT_EQ(sentence.text(0), Latin1(c.expected)) << c.word;
        // The stress is written into the text alone; the position field must come back as it was
        // given, -1 included.
        EXPECT_EQ(sentence.word(0).stress, c.stress) << c.word;
    }
}

TEST_F(StressProcedures, AccentaStopsAtAWordTooLongToStress) {
    // 1 + 61 + 1 characters, the longest word of several vowels that still gets its accent; one
    // more "a" in front makes the 64 that are refused.
    const std::string longest = "a" + std::string(61, 'b') + "a";  // 63 characters
    const std::string tooLong = "a" + longest;
    const std::string tooLongOneVowel = std::string(64, 'b') + "a";

    LesSentence stressed({{.text = longest.c_str()}, {.text = "casa"}});
    accenta(stressed.get());
    EXPECT_EQ(stressed.text(0), "á"_et + longest.substr(1));
    EXPECT_EQ(stressed.text(1), Latin1("cása"));

    // The word that is too long ends the work on the sentence: the word before keeps its accent,
    // the one after stays plain, and the result is still SNV_OK.
    LesSentence stopped({{.text = "casa"}, {.text = tooLong.c_str()}, {.text = "casa"}});
    EXPECT_EQ(accenta(stopped.get()), SNV_OK);
    EXPECT_EQ(stopped.text(0), Latin1("cása"));
    EXPECT_EQ(stopped.text(1), tooLong);
    EXPECT_EQ(stopped.text(2), "casa");

    // One vowel is marked before the length matters.
    LesSentence oneVowel({{.text = tooLongOneVowel.c_str()}, {.text = "casa"}});
    accenta(oneVowel.get());
    EXPECT_EQ(oneVowel.text(0), std::string(64, 'b') + "á"_et);
    EXPECT_EQ(oneVowel.text(1), Latin1("cása"));
}

TEST_F(StressProcedures, AccentaTakesOnlyTheCountedWords) {
    LesSentence sentence({{.text = "casa"}, {.text = "casa"}});
    // The second word still has its text in the record; only the lowered count keeps the procedure
    // from it.
    sentence.get()->count = 1;
    accenta(sentence.get());
    EXPECT_EQ(sentence.text(0), Latin1("cása"));
    EXPECT_EQ(sentence.text(1), "casa");
    EXPECT_NE(accenta(nullptr), SNV_OK);
}

TEST_F(StressProcedures, NormalizzaAccentoTurnsMarksIntoAccents) {
    struct Case {
        // Engine bytes, unlike the expected text, so accented input goes through Latin1 or _et
        // while \x92 stands as the byte itself.
        std::string word;
        const char* expected;  // UTF-8
    };
    // In "pe`ra'" the inner mark shows that accents are typed as marks, so the last one becomes an
    // accent too; "muerto'" has no such mark and loses its quotation mark. In "''a" the first mark
    // stands before another mark and is dropped, the second before a vowel and stays. The literal
    // "\x92" "alma" is split because the escape would otherwise take the "a" as a further hex
    // digit.
    const Case cases[] = {
        // marks after a vowel
        {"a'rbol", "árbol"},
        {"pe`ra", "péra"},
        {"a\x92", "á"},
        {"a´"_et, "á"},
        {"A`", "Á"},
        {"y'", "ý"},
        // before a vowel or at the end: an apostrophe; before anything else: dropped
        {"'alma", "'alma"},
        {"\x92"
         "alma",
         "'alma"},
        {"l'", "l'"},
        {"'hola", "hola"},
        {"'sol", "sol"},
        {"b`c", "bc"},
        {"a''", "á'"},
        {"''a", "'a"},
        {Latin1("á'"), "á'"},
        // a quotation mark that closes a word of several vowels is no accent
        // ("dijo 'se ha muerto'"), unless the word's accents are typed as marks
        {"muerto'", "muerto"},
        {"posible\x92", "posible"},
        {Latin1("está'"), "está"},
        {Latin1("después'"), "después"},
        {"pe`ra'", "pérá"},
        {"mira'ra'", "mirárá"},
        // grave accents, either case
        {Latin1("È"), "É"},
        {Latin1("càsa"), "cása"},
        {Latin1("CÀSÒ"), "CÁSÓ"},
        {"", ""},
        {"casa", "casa"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalised(c.word), Latin1(c.expected)) << c.word;
    EXPECT_NE(normalizza(nullptr), SNV_OK);
}

// Lexicon left sides can be longer than any buffer of the procedure.
TEST_F(StressProcedures, NormalizzaAccentoRewritesLongWordsInPlace) {
    std::string word;
    for (int i = 0; i < 1500; ++i) word += "a'";
    // Each pair of letter and mark becomes one byte, so 3000 bytes shrink to 1500. The earlier
    // marks make the closing one an accent as well.
    EXPECT_EQ(normalised(word), std::string(1500, snv::engineChar(u'á')));
    // Here the only mark comes after 3001 characters, so a rewrite that stopped at some fixed
    // length would leave it in place.
    EXPECT_EQ(normalised(std::string(3000, 'x') + "e`"), std::string(3000, 'x') + "é"_et);
}

// Only the presence of the procedures is checked for each sub-language; the results above are
// those of the castilian binding.
TEST(StressBinding, EverySubLanguageOffersBothProcedures) {
    for (const char* subLanguage : {"castilian", "mexican", "argentine", "chilean", "americanspanish", "spanish"}) {
        BoundModule module(Descriptor::WithSubLanguage(subLanguage));
        EXPECT_NE(module.procedure<SNVSentenceProcedure>(SNV_LANG_ACCENTA), nullptr) << subLanguage;
        EXPECT_NE(module.procedure<SNVNormalizzaAccentoProcedure>(SNV_LANG_NORMALIZZA_ACCENTO), nullptr) << subLanguage;
    }
}

}  // namespace
