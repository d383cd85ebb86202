// The FON stage over LES words read from a file, with a toy language bound.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include "fon_rig.h"
#include "stts.h"

namespace {

using fontest::FonRig;

std::string words(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

std::vector<uint8_t> phraseKinds(const FonSentenceType& s) {
    std::vector<uint8_t> kinds;
    for (uint32_t k = 0; k < s.phraseCount; ++k) kinds.push_back(s.phrases[k].kind);
    return kinds;
}

class FonStageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(rig.setVoice(), SNV_OK); }
    FonRig rig;
};

struct SentenceCase {
    const char* lines;
    int32_t kind;
    std::vector<uint8_t> phraseKinds;
    char modality;
    std::vector<std::string> plain;
};

TEST_F(FonStageTest, PhrasesSentenceKindsModalityAndPauses) {
    const SentenceCase cases[] = {
        {"pAta ACC GCL\n. SKP DIC\n", 0, {3}, 'D', {"p `a t a @ \n"}},
        {"pAta ACC GCL\n: SKP DDE\n", 4, {3}, 'D', {"p `a t a @ \n"}},
        {"pAta ACC GCL\n? SKP IYN\n", 7, {3}, 'I', {"p `a t a @ \n"}},
        {"pAta ACC GCL\n?! SKP IYN\n", 7, {3}, 'X', {"p `a t a @ \n"}},
        {"pAta ACC GCL\n? SKP IWH\n", 10, {3}, 'I', {"p `a t a @ \n"}},
        {"pAta ACC GCL\n! SKP ESC\n", 14, {3}, 'E', {"p `a t a @ \n"}},
        {"pAta ACC GCL\n!! SKP ESC\n", 14, {3}, 'F', {"p `a t a @ \n"}},
        {"pAta ACC GCL\n!? SKP ESC\n", 14, {3}, 'X', {"p `a t a @ \n"}},
        // Without a sentence end the open phrase is the final one, without a pause.
        {"pAta ACC GCL\nsOl ACC GCL\n", 6, {3}, 'D', {"p `a t a-s `o l "}},
        // Pauses: PAU and SOS close kind 0, CNT (skipped) and NEU kind 1.
        {"sOl ACC PAU\nmAr ACC NEU\n, SKP CNT\npAn ACC SOS\nsAl ACC GCL\n. SKP DIC\n",
         0,
         {0, 1, 1, 0, 3},
         'D',
         {"s `o l # ", "m `a r # ", "# ", "p `a n # ", "s `a l @ \n"}},
    };
    for (const SentenceCase& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(rig.plain(c.lines), c.plain);
        EXPECT_EQ(rig.sentence().kind, c.kind);
        EXPECT_EQ(phraseKinds(rig.sentence()), c.phraseKinds);
        EXPECT_EQ(rig.sentence().modality, c.modality);
    }
}

// 150 words without punctuation: a phrase of 99 words closed as not final,
// then the rest as the final phrase.
TEST_F(FonStageTest, ALongSentenceIsSplitAt99Words) {
    const std::vector<std::string> out = rig.plain(words("sOl ACC GCL\n", 150));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(rig.sentence().kind, 6);
    EXPECT_EQ(phraseKinds(rig.sentence()), (std::vector<uint8_t>{0, 3}));
    EXPECT_EQ(rig.sentence().phrases[0].wordCount, 99u);
    EXPECT_EQ(rig.sentence().phrases[1].wordCount, 51u);
    EXPECT_EQ(rig.sentence().phrases[1].firstWord, 99u);
    EXPECT_EQ(rig.sentence().wordCount, 150u);
    EXPECT_EQ(out[1], words("s `o l-", 50) + "s `o l ");
}

TEST_F(FonStageTest, AnEmptyFinalPhraseGivesNoOutput) {
    EXPECT_TRUE(rig.run("(DUMMY) ACC GCL\n").empty());
    EXPECT_EQ(rig.sentence().phraseCount, 1u);
    EXPECT_TRUE(rig.log.saw("Sentence has no characters/words/phrases\n"));
}

// "f" gives a word's phonemes; "F" those of its whole group.
TEST_F(FonStageTest, PhoneticTagsReplaceTheTranscription) {
    EXPECT_EQ(rig.plain("pAta ACC GCL \\fs-`o-l\nmAr ACC GCL \\Fn-o\n. SKP DIC\n"),
              (std::vector<std::string>{"s `o l-n o @ \n"}));
    EXPECT_EQ(rig.events, (std::vector<fontest::Event>{{TTSEVT_WORDTRANSCRIPTION, "pAta=s `o l"},
                                                       {TTSEVT_WORDTRANSCRIPTION, "mAr=m `a r"}}));
}

// The first unknown phoneme of a text is an error, the next ones traces; a
// new text starts again.
TEST(FonStage, UnknownPhonemesAreAnErrorOncePerText) {
    FonRig rig;
    ASSERT_EQ(rig.setVoice(), SNV_OK);
    rig.log.ctx.levelMask = SNV_LOG_ERROR;
    const std::string text = "pAta ACC GCL \\fs-zz-l\nmAr ACC GCL \\fyy\n. SKP DIC\n";
    EXPECT_EQ(rig.plain(text), (std::vector<std::string>{"s ^ l-^ @ \n"}));
    EXPECT_EQ(rig.log.messages, (std::vector<std::string>{"Unknown phoneme in phonetic string \"s-zz-l\"\n"}));
    rig.log.ctx.levelMask = testsupport::kAllLogLevels;
    rig.log.messages.clear();
    rig.run(text);
    EXPECT_EQ(rig.log.messages, (std::vector<std::string>{"Unknown phoneme in phonetic string \"s-zz-l\"\n",
                                                          "Unknown phoneme in phonetic string \"yy\"\n"}));
    EXPECT_EQ(rig.events.back().text, "mAr=^");
}

struct ScaleCase {
    const char* tag;
    SNVProsodyScale pitch;
    SNVProsodyScale speed;
};

TEST_F(FonStageTest, RangeTagsSetTheScales) {
    const ScaleCase cases[] = {
        {"\\Rt", {60, 300, 120}, {0, 100, 50}},       {"\\Rt10,20", {0, 100, 50}, {0, 100, 50}},
        {"\\Rt10,20,30", {10, 30, 20}, {0, 100, 50}}, {"\\PitchRange=1;2:3", {1, 3, 2}, {0, 100, 50}},
        {"\\Rv", {0, 100, 50}, {80, 400, 128}},       {"\\SpeedRange=5,6,7", {0, 100, 50}, {5, 7, 6}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.tag);
        rig.channel().prosody.pitchScale = rig.channel().prosody.speedScale = {0, 100, 50};
        rig.run(std::string("pAta ACC GCL ") + c.tag + "\n");
        const fon::ProsodyChannel& p = rig.channel().prosody;
        EXPECT_EQ((std::vector<uint32_t>{p.pitchScale.low, p.pitchScale.middle, p.pitchScale.high}),
                  (std::vector<uint32_t>{c.pitch.low, c.pitch.middle, c.pitch.high}));
        EXPECT_EQ((std::vector<uint32_t>{p.speedScale.low, p.speedScale.middle, p.speedScale.high}),
                  (std::vector<uint32_t>{c.speed.low, c.speed.middle, c.speed.high}));
    }
}

// A phrase ended by ABO waits: its phonemes come with the next phrase, and
// the tags of a last word without phonemes with them.
TEST_F(FonStageTest, AnAbortedPhraseIsDeliveredWithTheNext) {
    const std::vector<std::string> out = rig.run("pAta ACC GCL\n(DUMMY) SKP ABO \\V40\nsOl ACC GCL\n. SKP DIC\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("a\t"), std::string::npos);
    EXPECT_NE(out[0].find("Y\t\\V40\n"), std::string::npos) << out[0];
    EXPECT_EQ(rig.channel().keptPhonemes, 0u);
    EXPECT_EQ(rig.shared().fon.hold, 0);
    EXPECT_EQ(rig.plain("pAta ACC ABO\n"), std::vector<std::string>{});
    EXPECT_EQ(rig.plain("sOl ACC GCL\n. SKP DIC\n"), (std::vector<std::string>{"p `a t a-s `o l @ \n"}));
}

TEST_F(FonStageTest, AResetDropsAnAbortedPhrase) {
    rig.run("pAta ACC ABO\n");
    EXPECT_EQ(rig.channel().keptPhonemes, 4u);
    EXPECT_EQ(rig.shared().fon.hold, 1);
    FonResetChan(rig.channel());
    EXPECT_EQ(rig.channel().keptPhonemes, 0u);
    EXPECT_EQ(rig.shared().fon.hold, 0);
    EXPECT_TRUE(FonNeedsInput(rig.channel()));
    EXPECT_FALSE(FonHasOutput(rig.channel()));
    EXPECT_EQ(rig.plain("sOl ACC GCL\n. SKP DIC\n"), (std::vector<std::string>{"s `o l @ \n"}));
}

TEST_F(FonStageTest, TheWordTranscriptionEventAndItsTrace) {
    rig.params().traceWordTranscription = 1;
    // 255 codes of a stressed vowel name are longer than the event takes.
    const std::string longWord(500, 'A');
    rig.run("pAta ACC GCL\n" + longWord + " ACC GCL\n");
    EXPECT_EQ(rig.events, (std::vector<fontest::Event>{{TTSEVT_WORDTRANSCRIPTION, "pAta=p `a t a"},
                                                       {TTSEVT_WORDTRANSCRIPTION, longWord + "=too long..."}}));
    EXPECT_TRUE(rig.log.saw("pAta=p `a t a\n"));
}

// Normal form: name, duration, pitch, volume, modality and label letter,
// then the tags.
TEST_F(FonStageTest, TheNormalFormWritesAPhonemeALine) {
    const std::vector<std::string> out = rig.run("pAta ACC GCL \\V40\n? SKP IYN\n");
    ASSERT_EQ(out.size(), 1u);
    char name[8], modality, label, tags[16] = "";
    unsigned duration, pitch, volume;
    ASSERT_EQ(std::sscanf(out[0].c_str(), "%7s\t%u\t%u\t%u\t%c %c\t%15s", name, &duration, &pitch, &volume, &modality,
                          &label, tags),
              7);
    EXPECT_STREQ(name, "p");
    EXPECT_GT(duration, 0u);
    EXPECT_GT(pitch, 0u);
    EXPECT_EQ(modality, 'I');
    EXPECT_STREQ(tags, "\\V40");
    EXPECT_EQ(std::count(out[0].begin(), out[0].end(), '\n'), 5);
    EXPECT_NE(out[0].find("\n@\t"), std::string::npos);
}

TEST_F(FonStageTest, Stretta2LargaRunsUnlessTrascrStretta) {
    rig.run("pAta ACC GCL\n");
    EXPECT_EQ(fontest::toy().stretta, 1);
    rig.params().trascrStretta = 1;
    rig.run("pAta ACC GCL\n");
    EXPECT_EQ(fontest::toy().stretta, 1);
}

// ---- voice switches and binding ----------------------------------------------------

TEST(FonVoice, TheVoiceSetsRangesBindsAndOpensItsLanguageChannel) {
    FonRig rig;
    ASSERT_EQ(rig.setVoice(), SNV_OK);
    const fon::ProsodyChannel& p = rig.channel().prosody;
    EXPECT_EQ(p.baselineRange.defaultValue, 120u);
    EXPECT_EQ(rig.channel().pitch, 120u);
    EXPECT_EQ(p.speedRange.maximum, 400u);
    EXPECT_EQ(fontest::toy().languageOpens, 1);
    EXPECT_EQ(rig.sentence().languageChannel, &fontest::toy());
    char directory[32];
    FonDataDirectory(*rig.channel().session, directory, sizeof directory);
    EXPECT_STREQ(directory, "/data");

    // Without a descriptor: the language's channel closed, nothing bound.
    ASSERT_EQ(rig.setVoice(nullptr), SNV_OK);
    EXPECT_EQ(fontest::toy().languageCloses, 1);
    EXPECT_EQ(rig.channel().procedures.trasParola, nullptr);
    EXPECT_EQ(rig.sentence().languageChannel, nullptr);
}

TEST(FonVoice, MissingRangesAreReportedAndKept) {
    FonRig rig;
    const fontest::Descriptor bare({std::pair<std::string, std::string>{"Other", "1"}});
    ASSERT_EQ(rig.setVoice(&bare.record), SNV_OK);
    EXPECT_TRUE(rig.log.saw("Missing baseline label in vde file\n"));
    EXPECT_TRUE(rig.log.saw("Missing speed label in vde file\n"));
    EXPECT_EQ(rig.channel().prosody.baselineRange.defaultValue, 100u);
}

TEST(FonVoice, ABindingFailureStopsTheSwitch) {
    FonRig rig;
    fontest::toy().failing = true;
    EXPECT_NE(rig.setVoice(), SNV_OK);
    EXPECT_TRUE(rig.log.saw("Error loading TrasParola procedure from toy\n"));
    EXPECT_TRUE(rig.log.saw("Error setting function pointers for this language\n"));
    EXPECT_EQ(rig.channel().procedures.stretta2Larga, nullptr);
    EXPECT_EQ(fontest::toy().languageOpens, 0);
}

// A language without TrasParola leaves words without phonemes; the pauses stay.
TEST(FonVoice, MissingProceduresAreLeftUnboundOrDefault) {
    FonRig rig;
    fontest::toy().leftOut = {SNV_LANG_TRAS_PAROLA};
    ASSERT_EQ(rig.setVoice(), SNV_OK);
    EXPECT_EQ(rig.channel().prosody.configTonoDic, FonDefaultConfigTonoDic);
    EXPECT_EQ(rig.plain("pAta ACC PAU\nsOl ACC GCL\n. SKP DIC\n"), (std::vector<std::string>{"# ", "@ \n"}));
}

}  // namespace

// ---- a second language ---------------------------------------------------------------

namespace second {

constexpr FonPhonemeInfoType kRows[] = {
    {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},
    {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
    {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}},
    {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}},
    {"tS", 4, 0, {}, 0x02021004, IPA_CODE_NONE, {}},
    {"l", 5, 0, {}, 0x01010804, IPA_CODE_NONE, {}},
    {"`o", 6, 0, {}, 0x00109021, IPA_CODE_NONE, {}},
    {"s", 7, 0, {}, 0x00010104, IPA_CODE_NONE, {}},
    {"q", 8, 0, {}, 0x00800014, IPA_CODE_NONE, {}},    // glottal stop
    {"y", 9, 0, {}, 0x01200044, IPA_CODE_NONE, {}},    // uvular trill
    {"`u", 10, 0, {}, 0x00103121, IPA_CODE_NONE, {}},  // nasal u
    {"`w", 11, 0, {}, 0x01280823, IPA_CODE_NONE, {}},  // the diphthong ai
};
constexpr TabellaFonemi kTable = {kRows, std::size(kRows)};

const SNVDescriptorType* seen = nullptr;

// As the toy language, with "c" read as "tS".
SNVResult trasParola(FonSentenceType* s, uint8_t* codes, const char* word, uint32_t units, uint32_t w) {
    seen = s->language;
    const TabellaFonemi* own = fontest::toy().table;
    fontest::toy().table = &kTable;
    std::string text = word;
    fontest::trasParola(s, codes, text.c_str(), units, w);
    fontest::toy().table = own;
    uint32_t n = 0;
    while (codes[n]) ++n;
    if (text.find('c') != std::string::npos) codes[n++] = SNVPhonemeCode(&kTable, "tS"), codes[n] = 0;
    return SNV_OK;
}

SNVProcedure table(uint32_t number, void*) {
    return number == SNV_LANG_TRAS_PAROLA ? reinterpret_cast<SNVProcedure>(trasParola) : nullptr;
}

}  // namespace second

// The second language in force beside the toy voice.
class SecondLanguage {
public:
    explicit SecondLanguage(FonRig& rig) {
        std::strcpy(library_.name, "second");
        library_.table = second::table;
        library_.tag = SNV_LIBRARY_BOUND;
        SNVVoiceSwitch language;
        language.descriptor = &descriptor.record;
        language.phonemes = &second::kTable;
        language.languageChannels = fontest::channelTable();
        language.library = &library_;
        EXPECT_EQ(FonSetSecondaryLanguage(rig.channel(), language), SNV_OK);
    }
    const fontest::Descriptor descriptor{{std::pair<std::string, std::string>{"Language", "second"}}};

private:
    SNVLibrary library_{};
};

// Its phonemes come out as the voice's closest: tS as the voice's T$.
TEST_F(FonStageTest, ASecondLanguageTranscribesIntoTheVoicesPhonemes) {
    const SNVDescriptorType* voice = rig.sentence().language;
    const SecondLanguage second(rig);
    EXPECT_EQ(fontest::toy().languageOpens, 2);

    EXPECT_EQ(rig.plain("sOlc ACC GCL\n. SKP DIC\n"), (std::vector<std::string>{"s `o l T$ @ \n"}));
    EXPECT_EQ(second::seen, &second.descriptor.record);
    EXPECT_EQ(rig.sentence().language, voice);

    ASSERT_EQ(FonCloseLanguage(rig.channel(), 1), SNV_OK);
    EXPECT_EQ(fontest::toy().languageCloses, 1);
    EXPECT_EQ(rig.plain("sOlc ACC GCL\n. SKP DIC\n"), (std::vector<std::string>{"s `o l @ \n"}));
}

// A uvular trill becomes the voice's r, a nasal vowel an oral one and n, a
// diphthong two vowels; a glottal stop has no counterpart, and the word made
// of one hands its tags to the next word.
TEST_F(FonStageTest, FeatureWordsChooseTheVoicesPhonemes) {
    const SecondLanguage second(rig);
    const std::string text = "yU ACC GCL\nq ACC GCL \\V40\nW ACC GCL\n. SKP DIC\n";
    EXPECT_EQ(rig.plain(text), (std::vector<std::string>{"r `o n-`a i @ \n"}));
    const std::vector<std::string> out = rig.run(text);
    ASSERT_EQ(out.size(), 1u);
    const size_t a = out[0].find("\n`a\t");
    ASSERT_NE(a, std::string::npos) << out[0];
    const std::string line = out[0].substr(a + 1, out[0].find('\n', a + 1) - a - 1);
    EXPECT_EQ(line.substr(line.rfind('\t')), "\t\\V40") << out[0];
}

// ---- the instance's prosody and the string space ---------------------------------------

// A value set in the instance's parameters is taken at the next sentence;
// what a text's tags change stays the text's, and the next text starts
// from the instance's values again. A reset is the instance's.
TEST_F(FonStageTest, ProsodyFollowsTheInstanceParameters) {
    EXPECT_EQ(rig.params().fonProsody.pitch.range.defaultValue, 120u) << "the voice's range";
    const SNVProsodyScale instanceScale = rig.params().fonProsody.pitch.scale;
    rig.params().fonProsody.speed.value = 400;
    rig.run("pAta ACC GCL \\Rt10,20,30\n");
    EXPECT_EQ(rig.channel().prosody.speed, 400u);
    const SNVProsodyScale& scale = rig.channel().prosody.pitchScale;
    EXPECT_EQ((std::vector<uint32_t>{scale.low, scale.middle, scale.high}), (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_EQ(rig.params().fonProsody.pitch.scale, instanceScale) << "the tag's scale is the text's";
    rig.run("pAta ACC GCL\n");
    EXPECT_EQ(rig.channel().prosody.pitchScale, instanceScale) << "the next text";
    FonResetProsody(rig.channel());
    EXPECT_EQ(rig.params().fonProsody.speed.value, 128u);
}

// Words without phonemes hand their tags to the next word's first phoneme,
// joined in the string space; without room there it keeps its own.
TEST(FonStringSpace, JoinedTagsThatFindNoRoomLeaveTheWordsOwn) {
    const std::string padding(440, '0');
    const std::string skipped = "(DUMMY) SKP GCL \\V4" + padding + "\n";
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room);
        FonRig rig(room ? 4096 : 2048);
        ASSERT_EQ(rig.setVoice(), SNV_OK);
        rig.run(skipped + skipped + skipped + "pAta ACC GCL \\V40\n");
        const char* tags = rig.sentence().phonemes[0].tags;
        ASSERT_NE(tags, nullptr);
        EXPECT_EQ(std::strlen(tags), room ? 3 * 443 + 4 : 4u);
        EXPECT_EQ(rig.log.saw("No room for the joined tags of words without phonemes\n"), !room);
    }
}
