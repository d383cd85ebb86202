// Speak: fragment lists become the chunks the engine reads (the engine
// itself reads nothing here), and the site's actions between its passes.
#include "speak_fixture.h"

namespace sapi::testing {
namespace {

using SapiSpeakTest = SpeakTest;

// The tags every plain fragment begins with at volume 100 and no pitch or
// rate adjustment.
const std::string P = R"(\#V100 \t10 \#v0 )";
// The opening tag takes 35 units and the whole document 53, which is why the case of markup
// followed by a sentence puts its next fragment at 53. The sentence runs on through the closing
// tag: "Hola mundo</speak>" is 18 units, less one blank, hence the 00017 in its marker.
const std::u16string kSsml = u"<speak version='1.0' xml:lang='es'>Hola mundo</speak>";  // words at 35 and 40

// One fragment to be spoken; offset is where its text starts in the application's source, and the
// markers count from there, not from the start of the fragment.
struct FragmentCase {
    std::u16string text;
    uint32_t offset;
    SPVSTATE state;
};

// A fragment list with its Speak flags, and the exact text of the chunks it must give, one string
// for each chunk in reading order. The label names the case when an expectation fails.
struct ChunkCase {
    const char* what;
    std::vector<FragmentCase> fragments;
    uint32_t flags;
    std::vector<std::string> chunks;
};

// The states of the cases: the default one with one thing changed.
SPVSTATE action(SPVACTIONS a) {
    SPVSTATE s;
    s.eAction = a;
    return s;
}
// The table passes "Date_MDY" as well as "date_ym", and both get their date tag, so the case of a
// category's letters must not matter.
SPVSTATE category(std::u16string c) {
    SPVSTATE s;
    s.Category = std::move(c);
    return s;
}
// The silence case has no text: 300 ms must come out as \p300 after the plain tags, with no
// sentence or word marker.
SPVSTATE silence(uint32_t ms) {
    SPVSTATE s = action(SPVA_Silence);
    s.SilenceMSecs = ms;
    return s;
}
// Rate and volume appear in the tags as given, while pitch is counted from 10: rate 2, volume 80
// and pitch -3 give \#V80 \t7 \#v2.
SPVSTATE prosody(int32_t rate, uint32_t volume, int32_t pitch) {
    SPVSTATE s;
    s.RateAdj = rate;
    s.Volume = volume;
    s.PitchAdj = pitch;
    return s;
}
// Emphasis is written around the text, so its case expects the tags that open it before the
// sentence marker and those that close it after the last word. Without the closing ones it would
// carry on into the next fragment.
SPVSTATE emphasis() {
    SPVSTATE s;
    s.EmphAdj = 1;
    return s;
}
SPVSTATE partOfSpeech(SPPARTOFSPEECH part) {
    SPVSTATE s;
    s.ePartOfSpeech = part;
    return s;
}

// A \#sn marker holds the sentence's source offset and its length without blanks, in five digits:
// "Hola mundo." has 11 units and one blank, giving \#sn0,00010. A \#wd marker holds a word's
// offset and length without the closing punctuation, so "mundo." is \#wd5,5. Units blanked in the
// output still count as source: "C:\temp\#V0" stays 11 long, and "ya" after it is at 16. A
// sentence that runs over two fragments has one \#sn, though the plain tags come again with the
// second fragment.
const ChunkCase kChunkCases[] = {
    {"a sentence", {{u"Hola mundo.", 0, {}}}, 0, {P + R"(\sp0 \#sn0,00010 \#wd0,4 Hola \#wd5,5 mundo.)"}},
    {"two sentences, two chunks",
     {{u"Uno. Dos", 7, {}}},
     0,
     {P + R"(\sp0 \#sn7,00004 \#wd7,3 Uno.)", P + R"(\sp0  \#sn12,00003 \#wd12,3 Dos)"}},
    {"a sentence over two fragments",
     {{u"Hola ", 0, {}}, {u"mundo.", 5, {}}},
     0,
     {P + R"(\sp0 \#sn0,00010 \#wd0,4 Hola )" + P + R"(\sp0 \#wd5,5 mundo.)"}},
    {"spoken punctuation", {{u"Hola;", 0, {}}}, SPF_NLP_SPEAK_PUNC, {P + R"(\sp1 \#sn0,00005 \#wd0,4 Hola;)"}},
    {"volume, pitch and rate",
     {{u"Hola.", 0, prosody(2, 80, -3)}},
     0,
     {R"(\#V80 \t7 \#v2 \sp0 \#sn0,00005 \#wd0,4 Hola.)"}},
    {"silence", {{u"", 0, silence(300)}}, 0, {P + R"(\p300 ;)"}},
    {"a bookmark does not end the chunk",
     {{u"a b\\c", 0, action(SPVA_Bookmark)}, {u"Hola.", 10, {}}},
     0,
     {P + R"(\ka_b_c )" + P + R"(\sp0 \#sn10,00005 \#wd10,4 Hola.)"}},
    {"a date", {{u"3/4/2020", 0, category(u"Date_MDY")}}, 0, {P + R"(\sp0 \Ndmdy \#sn0,00008 \#wd0,8 3/4/2020\Nd , )"}},
    {"a date of year and month",
     {{u"2020/4", 0, category(u"date_ym")}},
     0,
     {P + R"(\sp0 \Ndym \#sn0,00006 \#wd0,6 2020/4\Nd , )"}},
    {"a time", {{u"10:30", 0, category(u"time")}}, 0, {P + R"(\sp0 \Nh \#sn0,00005 \#wd0,5 10:30)"}},
    {"a currency", {{u"12$", 0, category(u"currency")}}, 0, {P + R"(\sp0 \#sn0,00003 \#wd0,3 12$ )"}},
    {"a postal address", {{u"Sol", 0, category(u"address_postal_es")}}, 0, {P + R"(\sp0 \s \#sn0,00003 \#wd0,3 Sol)"}},
    {"an e-mail", {{u"a@b", 0, category(u"E-MAIL")}}, 0, {P + R"(\sp0 \#sn0,00003 \#wd0,3 a@b)"}},
    {"emphasis",
     {{u"Hola.", 0, emphasis()}},
     0,
     {P + R"(\sp0 \t+ \v- \v- \v- \v- \V200 \#sn0,00005 \#wd0,4 Hola.\t \v \V )"}},
    {"a noun", {{u"casa", 0, partOfSpeech(SPPS_Noun)}}, 0, {P + R"(\sp0 \POSSOST \#sn0,00004 \#wd0,4 casa)"}},
    {"a verb", {{u"come", 0, partOfSpeech(SPPS_Verb)}}, 0, {P + R"(\sp0 \POSVERBO \#sn0,00004 \#wd0,4 come)"}},
    {"a function word", {{u"de", 0, partOfSpeech(SPPS_Function)}}, 0, {P + R"(\sp0 \POSPREPS \#sn0,00002 \#wd0,2 de)"}},
    {"spelled out", {{u"ab c", 0, action(SPVA_SpellOut)}}, 0, {P + R"(\#sn0,00003 \#wd0,2\s ab \#wd3,1\s c\sp )"}},
    {"spelled out with punctuation",
     {{u"ab", 0, action(SPVA_SpellOut)}},
     SPF_NLP_SPEAK_PUNC,
     {P + R"(\sp1 \#sn0,00002 \#wd0,2\s ab\sp )"}},
    {"backslashes of the text are blanks",
     {{u"Ver C:\\temp\\#V0 ya.", 0, {}}},
     0,
     {P + R"(\sp0 \#sn0,00017 \#wd0,3 Ver \#wd4,11 C: temp #V0 \#wd16,2 ya.)"}},
    {"a NUL is a blank",
     {{std::u16string(u"Uno \0 dos.", 10), 0, {}}},
     0,
     {P + R"(\sp0 \#sn0,00007 \#wd0,3 Uno   \#wd6,3 dos.)"}},
    // A document's markers are elements the markup reader reads them from.
    {"markup",
     {{kSsml, 3, {}}},
     0,
     {R"(<speak version='1.0' xml:lang='es'><x-sonavira-marker name="#sn38,00017 "/><x-sonavira-marker name="#wd38,4 "/>Hola )"
      R"(<x-sonavira-marker name="#wd43,5 "/>mundo</speak>)"}},
    {"plain text, then markup in a chunk of its own",
     {{u"Hola ", 0, {}}, {kSsml, 5, {}}},
     0,
     {P + R"(\sp0 \#sn0,00004 \#wd0,4 Hola )",
      R"(<speak version='1.0' xml:lang='es'><x-sonavira-marker name="#wd40,4 "/>Hola <x-sonavira-marker name="#wd45,5 "/>mundo</speak>)"}},
    {"markup, then a sentence",
     {{kSsml, 0, {}}, {u"Fin.", 53, {}}},
     0,
     {R"(<speak version='1.0' xml:lang='es'><x-sonavira-marker name="#sn35,00017 "/><x-sonavira-marker name="#wd35,4 "/>Hola )"
      R"(<x-sonavira-marker name="#wd40,5 "/>mundo</speak>)",
      P + R"(\sp0 \#sn53,00004 \#wd53,3 Fin.)"}},
    {"markup of two sentences, each with its marker",
     {{u"<speak version='1.0' xml:lang='es'>Uno. <mark name='m'/>Dos.</speak>", 0, {}}},
     0,
     {R"(<speak version='1.0' xml:lang='es'><x-sonavira-marker name="#sn35,00019 "/><x-sonavira-marker name="#wd35,3 "/>Uno. )"
      R"(<mark name='m'/><x-sonavira-marker name="#sn56,00012 "/><x-sonavira-marker name="#wd56,3 "/>Dos.</speak>)"}},
    {"a prolog, a prompt, and the application's own marker left out",
     {{u"<?xml version='1.0'?>\n<prompt><x-sonavira-marker name='#wd9,99'/>Si</prompt>", 0, {}}},
     0,
     {R"(<?xml version='1.0'?>)"
      "\n"
      R"(<prompt><x-sonavira-marker name="#sn65,00011 "/><x-sonavira-marker name="#wd65,2 "/>Si</prompt>)"}},
    {"the words of an element of text alone are marked before it",
     {{u"<speak version='1.0' xml:lang='es'>El <say-as interpret-as='vxml:date'>2024 0315</say-as>.</speak>", 0, {}}},
     0,
     {R"(<speak version='1.0' xml:lang='es'><x-sonavira-marker name="#sn35,00060 "/><x-sonavira-marker name="#wd35,2 "/>El )"
      R"(<x-sonavira-marker name="#wd71,4 "/><x-sonavira-marker name="#wd76,4 "/><say-as interpret-as='vxml:date'>2024 0315</say-as>)"
      R"(<x-sonavira-marker name="#wd89,0 "/>.</speak>)"}},
    {"no tag stands outside a document",
     {{kSsml, 0, category(u"date_mdy")}, {kSsml, 60, action(SPVA_SpellOut)}},
     SPF_NLP_SPEAK_PUNC,
     {R"(<speak version='1.0' xml:lang='es'><x-sonavira-marker name="#sn35,00017 "/><x-sonavira-marker name="#wd35,4 "/>Hola )"
      R"(<x-sonavira-marker name="#wd40,5 "/>mundo</speak>)",
      R"(<speak version='1.0' xml:lang='es'><x-sonavira-marker name="#sn95,00017 "/><x-sonavira-marker name="#wd95,4 "/>Hola )"
      R"(<x-sonavira-marker name="#wd100,5 "/>mundo</speak>)"}},
    {"a bookmark's name is no document", {{u"<a/>", 0, action(SPVA_Bookmark)}}, 0, {P + R"(\k<a/> )"}},
};

TEST_F(SapiSpeakTest, FragmentsBecomeChunks) {
    // One engine object speaks the whole table, so a case also fails if tags or sentence state
    // left by the case before leak into it.
    Ptr<CTTSEngine> engine = engineObject();
    for (const ChunkCase& c : kChunkCases) {
        SCOPED_TRACE(c.what);
        callLog() = {};
        // Set after the reset, since assigning a fresh log clears this flag too.
        callLog().silent = true;
        Fragments fragments;
        // The list is local to the round, so each case starts empty, and it outlives the Speak
        // call that walks its links.
        for (const FragmentCase& f : c.fragments) fragments.add(f.text, f.offset, f.state);
        EXPECT_EQ(speak(*engine, fragments, site.get(), c.flags), S_OK);
        EXPECT_EQ(chunks(), c.chunks);
        // Markup is read as SSML, all else in several-line paragraphs.
        std::vector<std::string> modes;
        // The first character is enough to tell them apart, because a plain chunk starts with a
        // backslash tag. The bookmark named "<a/>" is therefore expected as multiline: its chunk
        // starts with the volume tag, not with the name.
        for (const std::string& chunk : c.chunks) modes.push_back(chunk.starts_with("<") ? "ssml" : "multiline");
        EXPECT_EQ(callLog().chunkModes, modes);
    }
}

// A long plain text is read in pieces of a little over 8192 units, cut
// after a word; every word keeps its marker.
TEST_F(SapiSpeakTest, ALongFragmentIsCutAfterAWord) {
    Ptr<CTTSEngine> engine = engineObject();
    callLog().silent = true;
    std::u16string text;
    // 2000 words of 5 units make 10000, already beyond one piece before any marker is added.
    for (int i = 0; i < 2000; ++i) text += u"casa ";
    // add returns a reference to the temporary list, which lives to the end of the full expression
    // and so through the whole Speak call.
    EXPECT_EQ(speak(*engine, Fragments().add(text, 0), site.get()), S_OK);
    ASSERT_GT(callLog().chunks.size(), 1u);
    size_t words = 0;
    // The text has no full stop, so a sentence marker in a later piece can come only from the cut.
    for (const std::string& chunk : chunks()) {
        // The size includes the markers: near the end a word such as "\#wd9995,4 casa " takes 16
        // units for 5 of text. All of it is ASCII, so bytes of UTF-8 and units are the same
        // number. The 32 leaves room to finish the word at which the limit is passed.
        EXPECT_LE(chunk.size(), kMaxChunkUnits + 32);
        EXPECT_NE(chunk.find("\\#sn"), std::string::npos) << "each piece starts a sentence";
        for (size_t at = chunk.find("\\#wd"); at != std::string::npos; at = chunk.find("\\#wd", at + 1)) ++words;
    }
    // An exact count over all the pieces shows a word lost at a cut as well as one read twice.
    EXPECT_EQ(words, 2000u);
    // Markup is read whole, however long: a piece of it would be no document.
    callLog() = {};
    callLog().silent = true;
    EXPECT_EQ(
        speak(*engine, Fragments().add(u"<speak version='1.0' xml:lang='es'>" + text + u"</speak>", 0), site.get()),
        S_OK);
    EXPECT_EQ(callLog().chunks.size(), 1u);
    EXPECT_EQ(callLog().chunkModes, std::vector<std::string>{"ssml"});
}

// A word of the user's lexicon is read by its pronunciation.
TEST_F(SapiSpeakTest, AWordOfTheLexiconIsReadByItsPronunciation) {
    lexicon->add(u"Hola", 3082, u"\x0d\x1d\x0a");  // o l a, in the test voices' Spanish
    Ptr<CTTSEngine> engine = engineObject();
    callLog().silent = true;
    EXPECT_EQ(speak(*engine, Fragments().add(u"Hola mundo.", 0), site.get()), S_OK);
    ASSERT_EQ(callLog().chunks.size(), 1u);
    // Only the spoken text is replaced. The marker still gives offset 0 and length 4, those of
    // "Hola" in the source, so word events keep pointing at what the application wrote.
    EXPECT_EQ(chunks()[0], P + R"(\sp0 \#sn0,00010 \#wd0,4 \fo-l-a-  \#wd5,5 mundo.)");
    // A document holds the pronunciation in the element SSML has for it;
    // another dialect has none, and the word stays.
    for (const std::u16string_view document :
         {u"<speak version='1.0' xml:lang='es'>Hola, mundo.</speak>", u"<prompt>Hola, mundo.</prompt>"}) {
        callLog() = {};
        callLog().silent = true;
        EXPECT_EQ(speak(*engine, Fragments().add(std::u16string(document), 0), site.get()), S_OK);
        ASSERT_EQ(callLog().chunks.size(), 1u);
        // The comma stands outside the phoneme element, as it is no part of the word looked up.
        const std::string word =
            document.starts_with(u"<speak") ? R"(<phoneme alphabet="x-sonavira" ph="o-l-a-">Hola</phoneme>,)" : "Hola,";
        // The offset is worked out from the document itself: 35 after the speak tag, 8 after
        // "<prompt>". Looking for the marker and the word together proves that nothing comes
        // between them.
        EXPECT_NE(chunks()[0].find(R"(name="#wd)" + std::to_string(document.find(u"Hola")) + R"(,4 "/>)" + word),
                  std::string::npos)
            << chunks()[0];
    }
}

// A chunk or a pass the engine refuses ends Speak with a failure, the
// instance stopped, rather than waiting for a reading that never ends.
TEST_F(SapiSpeakTest, ARefusedReadingEndsSpeak) {
    // The same object serves both rounds, so the second also shows that Speak can be called again
    // after a failure.
    Ptr<CTTSEngine> engine = engineObject();
    for (const char* refused : {"read", "readStep"}) {
        SCOPED_TRACE(refused);
        callLog() = {};
        callLog().refused.push_back(refused);
        // Emptied in each round, so that the single message expected below belongs to this call.
        debugOutput.clear();
        EXPECT_EQ(speak(*engine, Fragments().add(u"Hola. Adios.", 0), site.get()), E_FAIL);
        // The text has two sentences and so two chunks; a count of one shows that the second is
        // not tried after the refusal.
        EXPECT_EQ(callLog().chunks.size(), 1u);
        EXPECT_EQ(callLog().count("stop"), 1);
        ASSERT_EQ(debugOutput.size(), 1u);
        // rfind from position 0 can match only at the start, which makes this a test of the prefix
        // and leaves the engine's own error text open.
        EXPECT_EQ(debugOutput[0].rfind("SonaviraTTS SAPI5 - ttsRead Error - ", 0), 0u) << debugOutput[0];
    }
}

TEST_F(SapiSpeakTest, SpeakNeedsAWaveFormatAVoiceAndASite) {
    Ptr<CTTSEngine> engine = engineObject();
    // A rate of 11025 Hz is one that Speak turns down.
    const WAVEFORMATEX none = waveFormat(WAVE_FORMAT_PCM, 11025, 16);
    Fragments fragments;
    fragments.add(u"Hola.", 0);
    // Both the format id and the rate are wrong here. E_FAIL, not the E_UNEXPECTED of the next
    // call, shows that the id is judged first.
    EXPECT_EQ(engine->Speak(0, SPDFID_Text, &none, fragments.first(), site.get()), E_FAIL);
    EXPECT_EQ(engine->Speak(0, SPDFID_WaveFormatEx, &none, fragments.first(), site.get()), E_UNEXPECTED);
    // The format is refused before any text reaches the engine.
    EXPECT_TRUE(callLog().chunks.empty());
    const WAVEFORMATEX linear = waveFormat(WAVE_FORMAT_PCM, 16000, 16);
    EXPECT_EQ(engine->Speak(0, SPDFID_WaveFormatEx, &linear, fragments.first(), nullptr), E_POINTER);
    // Neither FinalConstruct nor SetObjectToken is called, so the object has no voice, while
    // format, text and site are all in order.
    Ptr<CTTSEngine> tokenless = make<CTTSEngine>();
    EXPECT_EQ(tokenless->Speak(0, SPDFID_WaveFormatEx, &linear, fragments.first(), site.get()), SPERR_UNINITIALIZED);
}

// The site's rate and volume, kept within the engine's scales.
TEST_F(SapiSpeakTest, TheSitesRateAndVolumeAreClamped) {
    Ptr<CTTSEngine> engine = engineObject();
    const struct {
        RecordingSite::Action action;  // after writes, actions, rate, volume, skip
        // The values the engine must be given first; an empty list expects nothing of that kind.
        // Speed is 10 plus the site's rate, held to 0 to 20: 5 gives 15, 15 would give 25 and
        // becomes 20, -15 would give -5 and becomes 0.
        std::vector<int32_t> speeds, volumes;
    } cases[] = {
        {{0, SPVES_RATE, 5, 100, 0}, {15}, {}},
        {{0, SPVES_RATE, 15, 100, 0}, {20}, {}},
        {{0, SPVES_RATE, -15, 100, 0}, {0}, {}},
        {{0, SPVES_VOLUME, 0, 40, 0}, {}, {40}},
        {{0, SPVES_RATE | SPVES_VOLUME, -4, 0, 0}, {6}, {0}},
    };
    for (const auto& c : cases) {
        callLog() = {};
        Ptr<RecordingSite> scripted = make<RecordingSite>();
        // With 0 as its count of writes, the action is pending before the first block is written.
        scripted->script(c.action);
        EXPECT_EQ(speak(*engine, Fragments().add(u"Si.", 0), scripted.get()), S_OK);
        // The markers of the text set the volume and speed again as they come.
        ASSERT_GE(callLog().speeds.size(), c.speeds.size());
        // Only the start of the log is compared, as later entries come from the text's own
        // markers. The size check above has to come first, because std::equal reads as many logged
        // entries as the case lists.
        EXPECT_TRUE(std::equal(c.speeds.begin(), c.speeds.end(), callLog().speeds.begin())) << c.action.rate;
        ASSERT_GE(callLog().volumes.size(), c.volumes.size());
        EXPECT_TRUE(std::equal(c.volumes.begin(), c.volumes.end(), callLog().volumes.begin())) << c.action.volume;
    }
}

}  // namespace
}  // namespace sapi::testing
