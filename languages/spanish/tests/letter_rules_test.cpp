// The inside of word transcription: the prepared spelling, single letter
// rules with the label of the rule that decided, and rules at the edges of
// the word.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "snv/engine_text.h"
#include "transcription.h"

namespace {

using spanish::LetterRule;
using spanish::RuleState;
using spanish::WordSettings;
using Codes = std::vector<int>;
using Labels = std::vector<std::string>;

// Short names for the dialects, so that each row of the tables below stays on one line and rows
// that differ only in dialect can be compared at a glance.
constexpr int32_t kC = SPANISH_CASTILIAN, kM = SPANISH_MEXICAN, kA = SPANISH_ARGENTINE, kCh = SPANISH_CHILEAN,
                  kAm = SPANISH_AMERICAN, kS = SPANISH_SPANISH;

// The tracer's callback. It casts user back without a check, so the pointer given with it must be
// a Labels that outlives the call. The label is stored as a string, so its characters need not
// last.
void collectLabel(const char* label, void* user) { static_cast<Labels*>(user)->push_back(label); }

// Checks four results of preprocessWord together: the letters, the returned length, the zero after
// them and the trace. The input is never changed; the result goes to the caller's buffer.
TEST(SpanishSpelling, PreparedForTheLetterPass) {
    struct Case {
        const char* word;
        int32_t dialect;
        // Whether the word loses a written accent. Only the first one goes: "sólí" becomes "solí",
        // with the second accent kept.
        bool functionWord;
        std::string spelling;
        // Whether an 'e' was put in front, which must also leave the one label "(Grafemica (1))"
        // in the trace.
        bool prefixed;
    };
    // The rows go in groups. An 'h' between vowels is dropped for Castilian and Chilean but kept
    // for Mexican, after 'u', before an accented vowel and where no vowel follows. Then come
    // accents of function words. Last, an 'e' goes before an initial 's' or 'x' with a consonant
    // after it, but not before "sh", "sy", a single letter or a capital 'S'.
    const Case cases[] = {
        {"ahora", kC, false, "aora", false},
        {"ahora", kM, false, "ahora", false},
        {"prohibir", kCh, false, "proibir", false},
        {"buhonero", kC, false, "buhonero", false},  // after 'u'
        {"ahí"_et, kC, false, "ahí"_et, false},      // before an accented vowel
        {"ahh", kC, false, "ahh", false},
        {"hola", kC, false, "hola", false},
        {"él"_et, kC, true, "el", false},
        {"él"_et, kC, false, "él"_et, false},
        {"sólí"_et, kS, true, "solí"_et, false},
        {"ÉL"_et, kC, true, "EL", false},
        {"výa"_et, kC, true, "vya", false},
        {"paüs"_et, kC, true, "paüs"_et, false},  // a diaeresis is no written accent
        {"stop", kC, false, "estop", true},
        {"xt", kM, false, "ext", true},
        {"sñ"_et, kC, false, "esñ"_et, true},
        {"shock", kC, false, "shock", false},
        {"sy", kC, false, "sy", false},
        {"sa", kC, false, "sa", false},
        {"x", kC, false, "x", false},
        {"Stop", kC, false, "Stop", false},
        {"", kC, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        WordSettings settings;
        settings.dialect = c.dialect;
        settings.functionWord = c.functionWord;
        // Left without initial values, so the zero checked below has to be written by
        // preprocessWord itself, also for the empty word, where it belongs in working[0].
        uint8_t working[spanish::kWorkingWordSize];
        Labels labels;
        // The returned length counts the added 'e' but not the closing zero: "stop" gives 5, with
        // the zero in working[5].
        int length = spanish::preprocessWord(c.word, settings, working, {collectLabel, &labels});
        EXPECT_EQ(std::string(reinterpret_cast<char*>(working), length), c.spelling);
        EXPECT_EQ(working[length], 0);
        // A word without the prefix must leave the trace empty, so a label for a rule that changed
        // nothing fails too.
        EXPECT_EQ(labels, c.prefixed ? Labels{"(Grafemica (1))"} : Labels{});
    }
}

// The added 'e' counts towards the 63 letters and is left out when there is no room for it. "st"
// with 60 letters after it has 62, so the 'e' makes 63; with 61 it already has 63 and stays as it
// is. Letters are never pushed off the end to fit the 'e'.
TEST(SpanishSpelling, LongWordsAreCutTo63Letters) {
    uint8_t working[spanish::kWorkingWordSize];
    struct Case {
        std::string word;
        std::string spelling;
    };
    const Case cases[] = {
        {"st" + std::string(60, 'a'), "est" + std::string(60, 'a')},
        {"st" + std::string(61, 'a'), "st" + std::string(61, 'a')},
        {"st" + std::string(200, 'a'), "st" + std::string(61, 'a')},
        {std::string(70, 'b'), std::string(63, 'b')},
    };
    for (const Case& c : cases) {
        // Called with default settings and no tracer, which shows that the trace can be left out.
        int length = spanish::preprocessWord(c.word.c_str(), {}, working);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(working), length), c.spelling) << c.word.size();
    }
}

// The labels of the rules that decided, letter by letter.
TEST(SpanishLetterRules, TraceNamesTheDecidingRules) {
    // The expected trace of a whole word. A pair taken by one rule gives one label, so there can
    // be fewer labels than letters.
    struct Case {
        const char* word;
        int32_t dialect;
        int32_t idiolect;
        Labels labels;
    };
    // "isla" and "desde" show the label of the 's' changing with dialect and idiolect; in "desde",
    // idiolect 3 also moves the second 'd' from (47) to (46bis). "stop" starts with the prefix
    // label, followed by (85) for the added 'e'. "llama" has five letters and four labels, because
    // "ll" is decided once. The capitals of "PERRO" leave no label.
    const Case cases[] = {
        {"isla", kC, 0, {"(5)", "(59-5)", "(72)", "(83)"}},
        {"isla", kA, 0, {"(5)", "(59-2)", "(72)", "(83)"}},
        {"desde", kC, 3, {"(44)", "(85)", "(59-1-3)", "(46bis)", "(85)"}},
        {"desde", kC, 0, {"(44)", "(85)", "(59-1-2)", "(47)", "(85)"}},
        {"desde", kCh, 0, {"(44)", "(85)", "(59-1-1)", "(47)", "(85)"}},
        {"stop", kCh, 0, {"(Grafemica (1))", "(85)", "(59-4 pre)", "(31)", "(87)", "(26)"}},
        {"que", kC, 0, {"(94)", "(12)", "(85)"}},
        {"llama", kS, 0, {"(71-2(spanish))", "(83)", "(98)", "(83)"}},
        {"calle", kS, 0, {"(38)", "(83)", "(71-1)", "(85)"}},
        {"quetzal", kC, 0, {"(94)", "(12)", "(85)", "(27-1)", "(83)", "(72)"}},
        {"PERRO", kC, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        WordSettings settings;
        settings.dialect = c.dialect;
        settings.idiolect = c.idiolect;
        uint8_t codes[spanish::kMaxWordCodes + 1];
        Labels labels;
        // Only the trace is compared here. The codes are written because the call needs somewhere
        // to put them.
        spanish::transcribeWord(c.word, settings, codes, {collectLabel, &labels});
        EXPECT_EQ(labels, c.labels);
    }
}

// A rule run on one position of a word held in a buffer of exactly its
// letters, so that a read outside the word is caught by the address checker.
struct RuleRun {
    // Only the codes that the rule itself wrote, without those given as before. Empty when the
    // letter is silent.
    Codes codes;
    Labels labels;
    int advanced;  // letters consumed after the current one
};

// Runs the rule directly, with no preprocessWord first, so the word must be spelled as the letter
// pass would see it. The position counts from 0 and must lie within the word. The codes in before
// stand for what earlier letters wrote, since some rules decide by them.
RuleRun runRule(LetterRule rule, const std::string& word, int position, int32_t dialect, int32_t idiolect = 0,
                const Codes& before = {}) {
    // A std::string keeps a zero after its letters, and a read one past the end would find it
    // unnoticed. This block has no such byte, so a rule must go by s.length.
    auto letters = std::make_unique<uint8_t[]>(word.size());
    std::copy(word.begin(), word.end(), letters.get());
    uint8_t codes[spanish::kMaxWordCodes] = {};
    RuleRun run;
    RuleState s;
    s.dialect = dialect;
    s.idiolect = idiolect;
    s.word = letters.get();
    s.length = static_cast<int>(word.size());
    s.position = position;
    s.codes = codes;
    // Uses written as the index, so a new RuleState has to start it at 0. The slice taken after
    // the call relies on the same count to skip these codes.
    for (int code : before) codes[s.written++] = static_cast<uint8_t>(code);
    // The tracer points into run, which is filled while the rule runs and returned only
    // afterwards.
    s.tracer = {collectLabel, &run.labels};
    rule(s);
    run.codes.assign(codes + before.size(), codes + s.written);
    // 0 when the rule leaves the position on its own letter. In "auwa" at 1, the 'u' also takes
    // the 'w', the position ends at 2, and this is 1.
    run.advanced = s.position - position;
    return run;
}

// Each row pins down codes, label and letters consumed together. The label alone is not enough:
// the 'p' of "apnea" is decided by (23) in both Castilian and Mexican, but gives 19 in one and 27
// in the other.
TEST(SpanishLetterRules, SingleRules) {
    struct Case {
        // Used only in the failure message; the function that runs is the next field.
        const char* rule;
        LetterRule run;
        const char* word;
        // Counts bytes, which works because the _et text holds an accented letter in one byte: the
        // 'c' of "técnica" is at 2.
        int position;
        int32_t dialect;
        int32_t idiolect;
        Codes before;  // codes written by the letters before
        Codes codes;
        const char* label;
        int advanced;
    };
    // Neighbouring rows often differ in one thing, to show what the rule depends on. "uin" gives
    // 14 after code 13 but 9 after code 16. "bihuo" gives 17 because a vowel follows the 'u',
    // while "bihum" gives 9, and so does "bihu", where looking past the 'u' would leave the word.
    // Rows with no codes are silent letters, such as the 'p' of "ptero", which still report their
    // label.
    const Case cases[] = {
        {"i", spanish::ruleI, "desvié"_et, 4, kC, 0, {}, {9}, "(1)", 0},
        {"i", spanish::ruleI, "desvió"_et, 4, kC, 0, {}, {17}, "(4)", 0},
        {"i", spanish::ruleI, "vació"_et, 3, kC, 0, {}, {9}, "(1)", 0},
        {"i", spanish::ruleI, "confió"_et, 4, kC, 0, {}, {9}, "(1 bis)", 0},
        {"i", spanish::ruleI, "fotografió"_et, 8, kC, 0, {}, {9}, "(1 bis)", 0},
        {"i", spanish::ruleI, "uin", 1, kC, 0, {13}, {14}, "(2)", 0},
        {"i", spanish::ruleI, "uin", 1, kC, 0, {16}, {9}, "(5)", 0},
        {"i", spanish::ruleI, "ahia", 2, kM, 0, {}, {17}, "(3)", 0},
        {"i", spanish::ruleI, "bihuo", 1, kC, 0, {}, {17}, "(4)", 0},
        {"i", spanish::ruleI, "bihum", 1, kC, 0, {}, {9}, "(5)", 0},
        {"i", spanish::ruleI, "bihu", 1, kC, 0, {}, {9}, "(5)", 0},
        {"u", spanish::ruleU, "fluí"_et, 2, kC, 0, {}, {13}, "(6.1)", 0},
        {"u", spanish::ruleU, "causa", 2, kC, 0, {}, {15}, "(6.2)", 0},
        {"u", spanish::ruleU, "guá"_et, 1, kC, 0, {}, {16}, "(11)", 0},
        {"u", spanish::ruleU, "antiguo", 5, kC, 0, {}, {16}, "(9)", 0},
        {"u", spanish::ruleU, "muy", 1, kC, 0, {}, {16}, "(8)", 0},
        {"u", spanish::ruleU, "buitre", 1, kC, 0, {}, {16}, "(8)", 0},
        {"u", spanish::ruleU, "huia", 1, kC, 0, {}, {13}, "(8)", 0},
        {"u", spanish::ruleU, "auwa", 1, kC, 0, {}, {13}, "(10bis)", 1},
        {"y", spanish::ruleY, "reyna", 2, kC, 0, {}, {14}, "(15)", 0},
        {"y", spanish::ruleY, "kyoto", 1, kC, 0, {}, {17}, "(19)", 0},
        {"y", spanish::ruleY, "y", 0, kC, 0, {}, {9}, "(21)", 0},
        {"w", spanish::ruleW, "kwt", 1, kC, 0, {}, {13}, "(81)", 0},
        {"w", spanish::ruleW, "awa", 1, kC, 0, {}, {16}, "(82)", 0},
        {"ú"_et, spanish::ruleStressedU, "úw"_et, 0, kC, 0, {}, {12}, "(90)", 1},
        {"ü"_et, spanish::ruleDiaeresisU, "ü"_et, 0, kC, 0, {}, {13}, "(91)", 0},
        {"b", spanish::ruleB, "obtener", 1, kC, 0, {}, {27}, "(40)", 0},
        {"v", spanish::ruleV, "molotov", 6, kC, 0, {}, {41}, "(39)", 0},
        {"v", spanish::ruleV, "enviar", 2, kC, 0, {}, {30}, "(42)", 0},
        {"p", spanish::ruleP, "campto", 3, kC, 0, {}, {}, "(22)", 0},
        {"p", spanish::ruleP, "opdo", 1, kC, 0, {}, {19}, "(23)", 0},
        {"p", spanish::ruleP, "apnea", 1, kC, 0, {}, {19}, "(23)", 0},
        {"p", spanish::ruleP, "apnea", 1, kM, 0, {}, {27}, "(23)", 0},
        {"p", spanish::ruleP, "ptero", 0, kC, 0, {}, {}, "(24)", 0},
        {"d", spanish::ruleD, "adquirir", 1, kC, 0, {}, {28}, "(46)", 0},
        {"d", spanish::ruleD, "aldea", 2, kC, 0, {}, {32}, "(45)", 0},
        {"t", spanish::ruleT, "postdata", 3, kC, 0, {}, {}, "(27)", 0},
        {"t", spanish::ruleT, "atlas", 1, kC, 0, {}, {23}, "(28)", 0},
        {"t", spanish::ruleT, "atlas", 1, kA, 0, {}, {28}, "(28)", 0},
        {"t", spanish::ruleT, "atmo", 1, kA, 0, {}, {23}, "(29)", 0},
        {"g", spanish::ruleG, "gnomo", 0, kC, 0, {}, {}, "(51)", 0},
        {"g", spanish::ruleG, "tango", 3, kC, 0, {}, {34}, "(49)", 0},
        {"g", spanish::ruleG, "zigzag", 2, kC, 0, {}, {29}, "(52) - (53) - (54)", 0},
        {"c", spanish::ruleC, "sanctus", 3, kC, 0, {}, {}, "(32)", 0},
        {"c", spanish::ruleC, "técnica"_et, 2, kA, 0, {}, {21}, "(35)", 0},
        {"c", spanish::ruleC, "técnica"_et, 2, kM, 0, {}, {29}, "(35)", 0},
        {"c", spanish::ruleC, "anécdota"_et, 3, kM, 0, {}, {21}, "(35)", 0},
        {"c", spanish::ruleC, "cnido", 0, kC, 0, {}, {}, "(36)", 0},
        {"x", spanish::ruleX, "xh", 0, kC, 0, {}, {7, 42}, "(73)", 0},
        {"x", spanish::ruleX, "exca", 1, kM, 0, {}, {29, 42}, "(75bis)", 0},
        {"x", spanish::ruleX, "exsul", 1, kM, 0, {}, {29}, "(75)", 0},
        {"h", spanish::ruleH, "cacahuate", 4, kM, 0, {}, {21}, "(99)", 0},
        {"h", spanish::ruleH, "cacahuate", 4, kC, 0, {}, {}, "(99bis)", 0},
        {"h", spanish::ruleH, "chue", 1, kM, 0, {}, {}, "(99bis)", 0},
        {"s", spanish::ruleS, "flash", 3, kC, 0, {}, {44}, "(57)", 0},
        {"s", spanish::ruleS, "ansa", 2, kA, 0, {}, {42}, "(58)", 0},
        {"s", spanish::ruleS, "escena", 1, kA, 0, {}, {}, "(59-4a)", 0},
        {"s", spanish::ruleS, "escena", 1, kS, 0, {}, {53}, "(59-4)", 0},
        {"s", spanish::ruleS, "asfalto", 1, kCh, 0, {}, {54}, "(59-4 pre)", 0},
        {"s", spanish::ruleS, "asfalto", 1, kA, 0, {}, {53}, "(59-4)", 0},
        {"s", spanish::ruleS, "isla", 1, kCh, 0, {}, {54}, "(59-2)", 0},
        {"s", spanish::ruleS, "asllo", 1, kCh, 0, {}, {54}, "(59-3)", 0},
        {"s", spanish::ruleS, "asllo", 1, kA, 0, {}, {47}, "(59-3)", 0},
        {"s", spanish::ruleS, "asyo", 1, kM, 0, {}, {43}, "(59-3)", 0},
        {"s", spanish::ruleS, "rasgo", 2, kS, 0, {}, {54}, "(59-2 bis)", 0},
        {"s", spanish::ruleS, "rasgo", 2, kAm, 0, {}, {43}, "(59-2 bis)", 0},
        {"s", spanish::ruleS, "asno", 1, kC, 2, {}, {43}, "(59-4 bis)", 0},
        {"s", spanish::ruleS, "ss", 0, kC, 0, {}, {42}, "(59-6)", 0},
        {"s", spanish::ruleS, "ass", 1, kC, 0, {}, {42}, "(59)", 1},
        {"z", spanish::ruleZ, "onza", 2, kS, 0, {}, {48}, "(61)", 0},
        {"z", spanish::ruleZ, "onza", 2, kM, 0, {}, {42}, "(61)", 0},
        {"z", spanish::ruleZ, "lazdo", 2, kS, 0, {}, {51}, "(61-1)", 0},
        {"z", spanish::ruleZ, "azlo", 1, kCh, 0, {}, {54}, "(61-2)", 0},
        {"z", spanish::ruleZ, "azllo", 1, kA, 0, {}, {47}, "(61-3)", 0},
        {"z", spanish::ruleZ, "az", 1, kS, 0, {}, {48}, "(62)", 0},
        {"z", spanish::ruleZ, "azma", 1, kS, 0, {}, {50}, "(61-5)", 0},
        {"z", spanish::ruleZ, "azma", 1, kM, 0, {}, {42}, "(61-5)", 0},
        {"z", spanish::ruleZ, "zz", 0, kC, 0, {}, {37}, "(60)", 1},
        {"l", spanish::ruleL, "colcha", 2, kC, 0, {}, {66}, "(70)", 0},
        {"l", spanish::ruleL, "allch", 1, kC, 0, {}, {63}, "(71)", 1},
        {"l", spanish::ruleL, "all", 1, kAm, 0, {}, {62}, "(71)", 1},
        {"l", spanish::ruleL, "rllo", 1, kCh, 0, {}, {36}, "(71-2)", 1},
        {"l", spanish::ruleL, "rllo", 1, kS, 0, {}, {62}, "(72)", 0},
        {"n", spanish::ruleN, "enfado", 1, kC, 0, {}, {58}, "(64)", 0},
        {"n", spanish::ruleN, "ancho", 1, kC, 0, {}, {61}, "(65)", 0},
        {"n", spanish::ruleN, "njala", 0, kC, 0, {}, {60}, "(68bis)", 1},
        {"n", spanish::ruleN, "angel", 1, kC, 0, {}, {59}, "(66)", 0},
        {"n", spanish::ruleN, "ang", 1, kC, 0, {}, {59}, "(67 - 68)", 1},
        {"r", spanish::ruleR, "alrededor", 2, kS, 0, {}, {20}, "(78)", 0},
        {"r", spanish::ruleR, "arr", 1, kC, 0, {}, {67}, "(79)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " in \"" << c.word << "\" at " << c.position << ", dialect "
                                        << c.dialect << " idiolect " << c.idiolect);
        RuleRun run = runRule(c.run, c.word, c.position, c.dialect, c.idiolect, c.before);
        EXPECT_EQ(run.codes, c.codes);
        // A list of exactly one label, so a rule that reports nothing, or reports twice, fails.
        EXPECT_EQ(run.labels, Labels{c.label});
        EXPECT_EQ(run.advanced, c.advanced);
    }
}

// Every rule at every position of the words of one and two letters: it reads
// nothing outside the word, writes at most two codes and consumes at most
// the next letter.
// The 'i' of the verbs whose stressed forms carry a written 'í' (envío,
// fío, vacío) stays a vowel before a stressed ending; words that only begin
// like such a verb keep their diphthong. The words are written with their
// stress mark, as the letter pass sees them.
TEST(SpanishLetterRules, HiatusOnlyInFormsOfItsVerbs) {
    struct Case {
        const char* word;
        int position;  // of the 'i'
        // 9 where the 'i' stays a vowel, 17 where it forms a diphthong with the next letter.
        int code;
    };
    // Many rows come in near pairs, which show that the whole ending counts and not just the stem
    // and the stressed vowel: "avió" gives 9 but "avión" 17, "cié" 9 but "cién" 17, "confiáron" 9
    // but "confiánza" 17. "reenvió" shows that letters may stand before the stem.
    const Case cases[] = {
        // forms of the verbs
        {"enviár"_et, 3, 9},
        {"enviándolo"_et, 3, 9},
        {"enviárselo"_et, 3, 9},
        {"enviábamos"_et, 3, 9},
        {"reenvió"_et, 5, 9},
        {"fiádo"_et, 1, 9},
        {"liáis"_et, 1, 9},
        {"avió"_et, 2, 9},
        {"cié"_et, 1, 9},
        {"ampliémos"_et, 4, 9},
        {"porfié"_et, 4, 9},
        {"vació"_et, 3, 9},
        {"confiáron"_et, 4, 9},
        {"fotografiár"_et, 8, 9},
        // words that begin like a verb's stem
        {"ciélo"_et, 1, 17},
        {"cién"_et, 1, 17},
        {"ciénto"_et, 1, 17},
        {"ciérto"_et, 1, 17},
        {"ciégo"_et, 1, 17},
        {"ciéncia"_et, 1, 17},
        {"avión"_et, 2, 17},
        {"diáblo"_et, 1, 17},
        {"diálogo"_et, 1, 17},
        {"fiésta"_et, 1, 17},
        {"liána"_et, 1, 17},
        {"confiánza"_et, 4, 17},
        {"envión"_et, 3, 17},
        // an unstressed vowel after the 'i'
        {"enviaré"_et, 3, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        RuleRun run = runRule(spanish::ruleI, c.word, c.position, kC);
        // The braces make a list holding the one code. With parentheses it would be that many
        // zeros.
        EXPECT_EQ(run.codes, Codes{c.code});
    }
}

// Rules are also run on letters they are not meant for, such as ruleI on a 'b', so the limits must
// hold whatever letter stands at the position. What the rules decide is not compared, only how
// much they write, report and consume.
TEST(SpanishLetterRules, RulesStayInsideTheWord) {
    const LetterRule rules[] = {
        spanish::ruleI, spanish::ruleU, spanish::ruleY,         spanish::ruleW,          spanish::ruleB, spanish::ruleV,
        spanish::ruleP, spanish::ruleD, spanish::ruleT,         spanish::ruleG,          spanish::ruleC, spanish::ruleX,
        spanish::ruleH, spanish::ruleS, spanish::ruleZ,         spanish::ruleM,          spanish::ruleN, spanish::ruleL,
        spanish::ruleR, spanish::ruleJ, spanish::ruleStressedU, spanish::ruleDiaeresisU,
    };
    // The loops below take this string char by char, so each accented letter must be a single
    // byte, as _et makes it. The 29 letters give 29 words of one letter and 841 of two.
    const std::string letters = "abcdeghilnpqrstuvwxyzáéíóúüñÑ"_et;
    std::vector<std::string> words;
    for (char a : letters) {
        words.emplace_back(1, a);
        // The braces build the two letters a and b; parentheses would mean a count and a character
        // to repeat.
        for (char b : letters) words.push_back(std::string{a, b});
    }
    for (int32_t dialect = 0; dialect < SPANISH_DIALECTS; ++dialect) {
        for (int32_t idiolect : {0, 3}) {
            for (LetterRule rule : rules) {
                for (const std::string& word : words) {
                    for (int position = 0; position < static_cast<int>(word.size()); ++position) {
                        // Code 13 is given as already written, even at position 0, so a rule that
                        // looks back at the last code finds one. It is not counted in run.codes.
                        RuleRun run = runRule(rule, word, position, dialect, idiolect, {13});
                        // An assertion that ends the test, because one broken rule could otherwise
                        // fail for thousands of words. Two codes are needed by 'x', as in "exca".
                        ASSERT_LE(run.codes.size(), 2u) << word;
                        // No label is allowed here, unlike in the single rules, since a rule may
                        // meet a letter that it does not decide.
                        ASSERT_LE(run.labels.size(), 1u) << word;
                        // The position may end on the last letter but not after it. In a word of
                        // two letters a rule at 0 may consume one more, and a rule at 1 none.
                        ASSERT_LE(position + run.advanced, static_cast<int>(word.size()) - 1) << word;
                    }
                }
            }
        }
    }
}

}  // namespace
