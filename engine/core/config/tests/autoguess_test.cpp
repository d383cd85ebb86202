// The AutoGuess directive words: parsing, formatting and the way back.
#include "core/config/autoguess.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// One directive text with the state expected after parsing it and the text expected when that
// state is formatted again.
struct Case {
    const char* text;
    bool voiceOn;
    bool languageOn;
    uint8_t voiceUnit;
    uint8_t languageUnit;
    // The directive word that was not recognised, without the list after the colon: "Guess: it"
    // leaves "Guess". It is empty when the word is known.
    const char* unknown;
    // Known words come back in their standard capitals, so "LANGUAGEPHRASE" is expected as
    // "LanguagePhrase"; an unknown word comes back as it was written.
    const char* formatted;
};

// A side that is switched off is expected to hold its default unit, sentence for the voice and
// phrase for the language. "LanguageWord" thus still expects a voice unit of sentence, and the
// unknown "VoiceWord" expects both sides off with both defaults.
TEST(AutoGuessDirective, ParseAndFormat) {
    const Case cases[] = {
        {"no", false, false, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE, "", "no"},
        {"NO", false, false, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE, "", "no"},
        {"VoiceParagraph", true, false, SNV_UNIT_PARAGRAPH, SNV_UNIT_PHRASE, "", "VoiceParagraph"},
        {"voicesentence", true, false, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE, "", "VoiceSentence"},
        {"VoicePhrase", true, false, SNV_UNIT_PHRASE, SNV_UNIT_PHRASE, "", "VoicePhrase"},
        {"LanguageParagraph", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_PARAGRAPH, "", "LanguageParagraph"},
        {"LanguageSentence", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_SENTENCE, "", "LanguageSentence"},
        {"LANGUAGEPHRASE", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE, "", "LanguagePhrase"},
        {"LanguageWord", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_WORD, "", "LanguageWord"},
        {"BothParagraphSentence", true, true, SNV_UNIT_PARAGRAPH, SNV_UNIT_SENTENCE, "", "BothParagraphSentence"},
        {"BothParagraphPhrase", true, true, SNV_UNIT_PARAGRAPH, SNV_UNIT_PHRASE, "", "BothParagraphPhrase"},
        {"BothParagraphWord", true, true, SNV_UNIT_PARAGRAPH, SNV_UNIT_WORD, "", "BothParagraphWord"},
        {"BothSentencePhrase", true, true, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE, "", "BothSentencePhrase"},
        {"BothSentenceWord", true, true, SNV_UNIT_SENTENCE, SNV_UNIT_WORD, "", "BothSentenceWord"},
        {"BothPhraseWord", true, true, SNV_UNIT_PHRASE, SNV_UNIT_WORD, "", "BothPhraseWord"},
        {"LanguageWord: it, en", false, true, SNV_UNIT_SENTENCE, SNV_UNIT_WORD, "", "LanguageWord: it, en"},
        {"VoiceWord", false, false, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE, "VoiceWord", "VoiceWord"},
        {"Guess: it", false, false, SNV_UNIT_SENTENCE, SNV_UNIT_PHRASE, "Guess", "Guess: it"},
    };
    for (const Case& c : cases) {
        SNVAutoGuess d;
        SNVAutoGuessDirective(&d, c.text);
        EXPECT_EQ(d.voiceOn, c.voiceOn) << c.text;
        EXPECT_EQ(d.languageOn, c.languageOn) << c.text;
        EXPECT_EQ(d.voiceUnit, c.voiceUnit) << c.text;
        EXPECT_EQ(d.languageUnit, c.languageUnit) << c.text;
        EXPECT_STREQ(d.unknown, c.unknown) << c.text;

        // The longest text expected here, "BothParagraphSentence", has 21 characters, so nothing
        // in this test is cut.
        char text[64];
        SNVAutoGuessDirective(&d, text, sizeof text);
        EXPECT_STREQ(text, c.formatted) << c.text;
        // Parses the formatted text into a second record to show that formatting loses neither the
        // language list nor an unknown word. The flags and units are not compared again.
        SNVAutoGuess again;
        SNVAutoGuessDirective(&again, text);
        // Wrapping both lists in std::string compares their characters and not their addresses.
        EXPECT_EQ(std::string(again.list), std::string(d.list)) << c.text;
        EXPECT_STREQ(again.unknown, d.unknown) << c.text;
    }
}

// The default record must match what parsing "no" gives in the table above: the same text and the
// same two units.
TEST(AutoGuessDirective, DefaultIsOffWithSentenceAndPhrase) {
    SNVAutoGuess d = SNVDefaultAutoGuess();
    char text[8];
    SNVAutoGuessDirective(&d, text, sizeof text);
    EXPECT_STREQ(text, "no");
    EXPECT_EQ(d.voiceUnit, SNV_UNIT_SENTENCE);
    EXPECT_EQ(d.languageUnit, SNV_UNIT_PHRASE);
}

TEST(AutoGuessDirective, FormattingIsCutToTheBuffer) {
    SNVAutoGuess d;
    SNVAutoGuessDirective(&d, "BothSentencePhrase");
    // Five bytes leave room for four characters and the terminator, so the text ends in the middle
    // of the directive, after "Both".
    char text[5];
    SNVAutoGuessDirective(&d, text, sizeof text);
    EXPECT_STREQ(text, "Both");
}

}  // namespace
