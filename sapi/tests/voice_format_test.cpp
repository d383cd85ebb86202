// The output format the engine object offers for a target, and the engine
// voice it loads for a wave format: once per format, with the stub
// destination in real-time mode only, its phone table and its lexicon.
#include "bridge_fixture.h"
#include "tts_engine.h"

namespace sapi::testing {
namespace voice_format_test {
namespace {

using VoiceFormatTest = BridgeTest;

// Reaches the object's inner state, such as its engine instance and phone table, which the speech
// interfaces used here do not give out.
Ptr<IEngineState> state(const Ptr<ISpTTSEngine>& engine) {
    Ptr<IEngineState> s;
    EXPECT_EQ(engine.as(&s), S_OK);
    return s;
}

// Neither the text nor the wave format id. It serves as an unsupported target and also as the mark
// that an output id was not written.
const GUID kOtherFormat = guid("{01234567-89AB-CDEF-0123-456789ABCDEF}");

struct FormatCase {
    const char* what;
    const char* voice;
    const GUID* targetId;
    // Without a value the call gets a null format pointer.
    std::optional<WAVEFORMATEX> target;
    HRESULT result;
    std::optional<WAVEFORMATEX> output;  // nothing: the output is left as it was
};

const WAVEFORMATEX kLinear16k = waveFormat(WAVE_FORMAT_PCM, 16000, 16);
const WAVEFORMATEX kLinear8k = waveFormat(WAVE_FORMAT_PCM, 8000, 16);
const WAVEFORMATEX kALaw8k = waveFormat(WAVE_FORMAT_ALAW, 8000, 8);
const WAVEFORMATEX kMuLaw16k = waveFormat(WAVE_FORMAT_MULAW, 16000, 8);

// A format the voice lacks is answered with S_OK and a near one it has. The coding is kept where
// possible: 16 kHz A-law stereo becomes 8 kHz A-law for fixvox, while fixfile, which lacks A-law,
// gets 16 kHz linear.
const FormatCase kFormatCases[] = {
    {"text", "fixvox", &SPDFID_Text, std::nullopt, S_OK, std::nullopt},
    {"another data format", "fixvox", &kOtherFormat, kLinear16k, E_FAIL, std::nullopt},
    {"16 kHz linear, direct", "fixvox", &SPDFID_WaveFormatEx, kLinear16k, S_OK, kLinear16k},
    {"8 kHz A-law, direct", "fixvox", &SPDFID_WaveFormatEx, kALaw8k, S_OK, kALaw8k},
    {"16 kHz mu-law, direct", "fixvox", &SPDFID_WaveFormatEx, kMuLaw16k, S_OK, kMuLaw16k},
    {"22050 Hz linear the voice lacks", "fixvox", &SPDFID_WaveFormatEx, waveFormat(WAVE_FORMAT_PCM, 22050, 16), S_OK,
     kLinear16k},
    {"16 kHz linear stereo", "fixvox", &SPDFID_WaveFormatEx, waveFormat(WAVE_FORMAT_PCM, 16000, 16, 2), S_OK,
     kLinear16k},
    {"8 kHz 8-bit linear", "fixvox", &SPDFID_WaveFormatEx, waveFormat(WAVE_FORMAT_PCM, 8000, 8), S_OK, kLinear8k},
    {"16 kHz A-law stereo", "fixvox", &SPDFID_WaveFormatEx, waveFormat(WAVE_FORMAT_ALAW, 16000, 8, 2), S_OK, kALaw8k},
    {"float is never copied", "fixvox", &SPDFID_WaveFormatEx, waveFormat(WAVE_FORMAT_IEEE_FLOAT, 16000, 32), S_OK,
     kLinear16k},
    {"no target", "fixvox", &GUID_NULL, std::nullopt, S_OK, kLinear16k},
    {"8 kHz A-law the voice lacks", "fixfile", &SPDFID_WaveFormatEx, kALaw8k, S_OK, kLinear16k},
    {"8 kHz linear the voice lacks", "fixfile", &SPDFID_WaveFormatEx, kLinear8k, S_OK, kLinear16k},
    {"no such voice", "nobody", &SPDFID_WaveFormatEx, kLinear16k, E_FAIL, std::nullopt},
};

TEST_F(VoiceFormatTest, TheOutputFormatForEachTarget) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.what);
        Ptr<ISpTTSEngine> engine = engineFor(c.voice);
        GUID formatId = kOtherFormat;
        // A format no row expects, so that any write to the output shows up where a row says it is
        // left alone.
        const WAVEFORMATEX untouched = waveFormat(99, 1, 1);
        WAVEFORMATEX output = untouched;
        EXPECT_EQ(engine->GetOutputFormat(c.targetId, c.target ? &*c.target : nullptr, &formatId, &output), c.result);
        EXPECT_EQ(output, c.output.value_or(untouched));
        // The id and the format go together: both are written or neither is, also when the result
        // is S_OK, as for text.
        EXPECT_EQ(formatId, c.output ? SPDFID_WaveFormatEx : kOtherFormat);
    }
}

TEST_F(VoiceFormatTest, NoVoiceOfTheLanguageIsAnError) {
    // The token of a voice that does not exist is accepted; its absence shows only when a format
    // is asked for.
    Ptr<ISpTTSEngine> engine = engineFor("nobody");
    GUID formatId;
    WAVEFORMATEX output;
    debugOutput.clear();
    EXPECT_EQ(engine->GetOutputFormat(&SPDFID_WaveFormatEx, &kLinear16k, &formatId, &output), E_FAIL);
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"SonaviraTTS SAPI5 - GetOutPutFormat ERROR! No SonaviraTTS "
                                                     "voices installed for this language\n"}));
}

TEST_F(VoiceFormatTest, AVoiceIsLoadedOncePerFormat) {
    Ptr<ISpTTSEngine> engine = engineFor("fixvox");
    EXPECT_EQ(speakNothing(engine.get(), kLinear16k), S_OK);
    EXPECT_EQ(speakNothing(engine.get(), kLinear16k), S_OK);
    EXPECT_EQ(callLog().count("newVoice"), 1);
    EXPECT_EQ(speakNothing(engine.get(), kALaw8k), S_OK);
    EXPECT_EQ(speakNothing(engine.get(), kLinear8k), S_OK);
    EXPECT_EQ(speakNothing(engine.get(), kALaw8k), S_OK);
    // Loads are counted for 16 kHz linear, A-law, 8 kHz linear and A-law again, which makes 4.
    // Only the current voice is kept, so going back to an earlier format loads anew.
    EXPECT_EQ(callLog().count("newVoice"), 4);
    char voice[TTS_TEXT_SIZE] = {}, coding[TTS_TEXT_SIZE] = {};
    uint32_t rate = 0;
    // Asks the engine itself which voice is active, which must be the one loaded last: A-law at
    // 8000 Hz.
    ASSERT_EQ(ttsGetActiveVoice(state(engine)->engineInstance(), voice, &rate, coding), TTS_OK);
    EXPECT_EQ(rate, 8000u);
    EXPECT_STREQ(coding, "a");
}

// A format the voice has at no rate of its own is refused: a voice of
// another rate would fill the stream at the wrong speed.
TEST_F(VoiceFormatTest, AFormatTheVoiceLacksIsRefused) {
    Ptr<ISpTTSEngine> engine = engineFor("fixvox");
    debugOutput.clear();
    // GetOutputFormat answers both of these with 16 kHz linear, but speaking does not substitute:
    // the caller must pass the format it was offered.
    for (const WAVEFORMATEX& w :
         {waveFormat(WAVE_FORMAT_PCM, 22050, 16), waveFormat(WAVE_FORMAT_IEEE_FLOAT, 16000, 32)})
        EXPECT_EQ(speakNothing(engine.get(), w), E_UNEXPECTED) << w.nSamplesPerSec;
    // One line for each refusal, naming rate and format tag: 1 is PCM, 3 is IEEE float.
    EXPECT_EQ(debugOutput,
              (std::vector<std::string>{
                  "SonaviraTTS SAPI5 - ScegliVoce: voice fixvox has no samples at 22050 Hz for format tag 1\n",
                  "SonaviraTTS SAPI5 - ScegliVoce: voice fixvox has no samples at 16000 Hz for format tag 3\n"}));
    Ptr<ISpTTSEngine> fileVoice = engineFor("fixfile");
    EXPECT_EQ(speakNothing(fileVoice.get(), kLinear8k), E_UNEXPECTED);
    // The refusal comes before the engine is asked to load anything, for both objects, since the
    // log covers the two.
    EXPECT_EQ(callLog().count("newVoice"), 0);
    // A refused format leaves the object usable for one the voice has.
    EXPECT_EQ(speakNothing(engine.get(), kLinear16k), S_OK);
    GUID text = SPDFID_Text;
    // The format id is judged too: a valid wave format under the text id fails, here with E_FAIL
    // instead of E_UNEXPECTED.
    EXPECT_EQ(engine->Speak(0, text, &kLinear16k, nullptr, nullptr), E_FAIL);
}

TEST_F(VoiceFormatTest, TheStubDestinationIsBoundInRealTimeModeOnly) {
    for (const char* mode : {"no", "yes", "True"}) {
        SCOPED_TRACE(mode);
        // Cleared for each mode because the check below expects a single logged argument.
        callLog() = {};
        // Set before the object is made, so it is in place whenever the object reads it.
        setBridgeSetting("RealTimeMode", mode);
        Ptr<ISpTTSEngine> engine = engineFor("fixvox");
        ASSERT_EQ(speakNothing(engine.get(), kLinear16k), S_OK);
        const std::string expected = std::string(mode) == "no" ? "(none)" : "SonAudioStub";
        // The one argument logged is the destination: the stub's name in real-time mode, "(none)"
        // otherwise. "yes" and "True" both switch the mode on.
        EXPECT_EQ(callLog().arguments, std::vector<std::string>{expected});
        EXPECT_EQ(state(engine)->realTime(), expected != "(none)");
    }
}

// Both ids of Spanish of Spain (traditional and modern sort) select the
// Spanish table; the lexicon of the language's "Lex." key is opened.
TEST_F(VoiceFormatTest, SpanishOfSpainGetsItsTableAndLexicon) {
    const std::string lexiconFile = std::string(SAPI_TEST_VOICES) + "/SpanishNumerals.lex";
    // Only the key of 1034 is set, so the voice of 3082 must open no lexicon. The two ids share a
    // phone table but not a lexicon key.
    setBridgeSetting("Lex.1034", lexiconFile);
    for (const auto& [voice, language] : {std::pair{"fixtrad", 1034}, std::pair{"fixvox", 3082}}) {
        SCOPED_TRACE(voice);
        callLog() = {};
        Ptr<ISpTTSEngine> engine = engineFor(voice);
        ASSERT_EQ(speakNothing(engine.get(), kLinear16k), S_OK);
        Ptr<IEngineState> object = state(engine);
        EXPECT_EQ(object->voiceLanguage(), language);
        // Fatal when the size is wrong, because the next line reads the first entry.
        ASSERT_EQ(object->voicePhoneTable().size(), 35u);
        EXPECT_EQ(object->voicePhoneTable()[0].text(), kSpanishPhoneTable[0].text());
        const bool opensLexicon = language == 1034;
        EXPECT_EQ(callLog().count("newLexicon"), opensLexicon ? 1 : 0);
        if (opensLexicon) {
            // The lexicon's file is the last argument, as loading the voice has logged its
            // destination before it.
            EXPECT_EQ(callLog().arguments.back(), lexiconFile);
        }
    }
}

TEST_F(VoiceFormatTest, ALexiconThatFailsToOpenLeavesTheVoice) {
    setBridgeSetting("Lex.3082", std::string(SAPI_TEST_VOICES) + "/SpanishNumerals.lex");
    callLog().refused.push_back("newLexicon");
    Ptr<ISpTTSEngine> engine = engineFor("fixvox");
    // Cleared after the object is made, so the single line expected below comes from the first
    // speaking.
    debugOutput.clear();
    EXPECT_EQ(speakNothing(engine.get(), kLinear16k), S_OK);
    ASSERT_EQ(debugOutput.size(), 1u);
    // Only the beginning is compared, which leaves the engine's error code open.
    EXPECT_EQ(debugOutput[0].rfind("SonaviraTTS SAPI5 - ttsNewLexicon Error - ", 0), 0u) << debugOutput[0];
    // The failure is logged but does not fail the speaking, and the voice is not loaded again to
    // retry the lexicon, so newVoice stays at 1.
    EXPECT_EQ(speakNothing(engine.get(), kLinear16k), S_OK) << "the voice stays loaded";
    EXPECT_EQ(callLog().count("newVoice"), 1);
}

}  // namespace
}  // namespace voice_format_test
}  // namespace sapi::testing
