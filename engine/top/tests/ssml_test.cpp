/*
 * Feeds small SSML documents to TopReadMarkup and compares the control-tag text, the result code
 * and the log messages that come back. The fixture opens a session and one channel over a voice
 * catalogue; read() passes a whole document through that channel, and body() wraps a fragment in a
 * Spanish document and strips the fixed start. Log messages reach the fixture through a callback
 * and are cleared at the start of each read(), so a check on them concerns the latest document
 * only. Tests may change the channel's speaker, the signal settings or the session's attachment
 * between reads, since the channel stays open. The last tests carry the written phoneme and
 * contour tags on into FON and check what it makes of them.
 */
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/config/settings.h"
#include "core/descriptors/descriptor_query.h"
#include "core/stage/stage.h"
#include "core/stage/stage_ops.h"
#include "fon/pitch.h"
#include "fon/tests/prosody_fixture.h"
#include "phonetics/ipa_text.h"
#include "phonetics/tests/phoneme_fixture.h"
#include "snv/log.h"
#include "testsupport/tempdir.h"
#include "testsupport/wave.h"
#include "top/channel.h"
#include "top/ssml_dialect.h"
#include "top/stage.h"

namespace {

// What a document writes first when its language is one the speaker in force speaks. The two
// blanks before the volume tag are where a speaker switch goes otherwise: an English document
// gives "100 \{!Dylan  \{volume=100 ", with the switch and its own blank between them. body()
// compares this text exactly, so a change of spacing here fails every test that uses it.
const std::string kSpeakStart = "\\{VolumeRange=0,50,100 \\{PitchRange=0,50,100 \\{SpeedRange=0,50,100  \\{volume=100 ";

// Without STTS_TESTDATA the path is relative, so the tests must then run from the directory that
// holds "testdata".
std::string voicesPath() {
    const char* testdata = std::getenv("STTS_TESTDATA");
    return std::string(testdata ? testdata : "testdata") + "/ssml_voices";
}

// A TOP channel whose session holds a catalogue of four speakers (Ana, Bruno
// and Carla speak Spanish, Dylan English); Ana speaks. Messages are kept.
struct SsmlTest : testing::Test {
    // The channel setup takes the address of this struct, which in turn points at params, dataPath
    // and instanceVoices. All of them are members so that they outlive the channel; tests also
    // change fields here after it is open.
    SNVStageShared shared{};
    SNVInstanceParams params{};
    SNVLogContext log{};
    SNVSessionCatalogue catalogue{};
    SNVList* instanceVoices = nullptr;
    // Kept as a member because shared.top.dataPath holds its c_str(), which stays valid only while
    // this string lives unchanged.
    std::string dataPath = voicesPath();
    void* session = nullptr;
    TopChannelType* channel = nullptr;
    std::vector<std::string> messages;

    // The order matters: the catalogue and the instance list must exist before attach() and the
    // shared settings point at them, and the session must be open before the channel setup names
    // it. Each ASSERT leaves SetUp at once on failure, and GoogleTest then skips the test's body.
    void SetUp() override {
        SNVLogInit(&log);
        log.target[0] = 0;
        log.user = this;
        // A lambda that captures nothing converts to a plain function pointer, so the fixture has
        // to come back through the user argument, which is why log.user is set to this.
        log.callback = [](uint32_t, const char* message, void* user) {
            static_cast<SsmlTest*>(user)->messages.push_back(message);
        };
        ASSERT_TRUE(SNVCatalogueCreate(&catalogue));
        ASSERT_TRUE(SNVCreateInstanceDescriptorList(&instanceVoices, nullptr));
        ASSERT_EQ(top::kOps.openSession(&session), SNV_OK);
        attach(false);
        // The byte B6 is the paragraph sign in Latin-1, the same mark that the layout code writes
        // into plain text.
        std::strcpy(params.paragraphCharSet, ".;:!?\xB6");
        shared.top.params = &params;
        shared.top.dataPath = dataPath.c_str();
        shared.top.voiceDescriptors = instanceVoices;
        SNVChannelSetup setup{};
        setup.moduleData = session;
        setup.shared = &shared;
        setup.log = &log;
        ASSERT_EQ(SNVOpenChannel(top::kOps, &channel, setup), SNV_OK);
        // Set once the channel is open. The expected texts depend on it: a voice element's end
        // writes "\{!Ana ", the speaker in force before it.
        std::strcpy(channel->speaker, "Ana");
        std::strcpy(channel->language, "Spanish");
    }
    // Takes things down in the reverse order of SetUp: the channel uses the session, and the
    // session has been given the catalogue, so both are closed before the lists they refer to are
    // destroyed.
    void TearDown() override {
        top::kOps.closeChannel(channel);
        top::kOps.closeSession(&session);
        SNVListDestroyList(instanceVoices);
        SNVCatalogueDestroy(&catalogue);
    }

    // May be called again on a session that is already attached: a test does so to turn the
    // restriction to the instance's voices on and off while the channel stays open.
    void attach(bool instanceVoicesOnly) {
        const SNVSessionParts parts{nullptr, &catalogue, instanceVoicesOnly, nullptr};
        top::kOps.attachSession(session, &parts);
    }

    // The instance has loaded these voices of the catalogue.
    void loadInInstance(const std::vector<const char*>& speakers) {
        // An ASSERT in a helper returns from the helper only; the calling test goes on with
        // whatever was loaded up to then.
        ASSERT_GT(SNVGlobalQuery(&catalogue, &log, dataPath.c_str(), "Speaker", "*", nullptr, 0, false, false, nullptr),
                  0);
        for (const char* speaker : speakers) {
            SNVDescriptorType* record =
                SNVLoadVoiceDescriptor(catalogue.descriptors, &log, dataPath.c_str(), speaker, nullptr, true, nullptr);
            ASSERT_NE(record, nullptr) << speaker;
            ASSERT_TRUE(SNVAppendDescriptor(instanceVoices, record));
        }
    }

    // Holds a copy of the text, so that read() can free the engine's buffer before it returns.
    struct Read {
        SNVResult result;
        std::string text;
    };
    // Runs one document through the channel, forgetting the messages of the one before. It checks
    // nothing itself, so tests of refused documents use it directly. The code argument goes on to
    // TopReadMarkup; the IPA test passes 8 for its UTF-8 text.
    Read read(const std::string& markup, uint32_t code = 2) {
        messages.clear();
        // TopReadMarkup takes a writable buffer, so it gets a copy and the caller's markup stays
        // as it was for the failure messages.
        std::string input = markup;
        input.append(2, '\0');
        char* out = nullptr;
        // Values in braces are evaluated from left to right, so the call has set out before the
        // second value looks at it. In an ordinary argument list that order would not be
        // guaranteed. A null out, possible where the document is refused, becomes an empty text.
        Read r{TopReadMarkup(*channel, input.data(), &out, code, false), out ? out : ""};
        SNVFree(out);
        return r;
    }
    // What a body writes inside a Spanish document, without what speak
    // writes at its start.
    std::string body(const std::string& markup, uint32_t code = 2) {
        // The document must succeed, but a failure here is an EXPECT, so the text is still
        // returned and the caller's comparison shows what was written.
        const Read r = read("<speak version=\"1.0\" xml:lang=\"es\">" + markup + "</speak>", code);
        EXPECT_EQ(r.result, SNV_OK) << markup;
        // rfind with position 0 tests for a prefix. A different start comes back inside the result
        // instead of being cut off blindly, so the caller's comparison fails and shows the whole
        // text. Documents in which speak itself switches the voice therefore have to use read().
        if (r.text.rfind(kSpeakStart, 0) != 0) return "unexpected start: " + r.text;
        return r.text.substr(kSpeakStart.size());
    }
    // Looks for a part of a message, so tests can quote the telling words without the rest.
    // Messages from before the latest read() are gone.
    bool logged(const std::string& message) const {
        for (const std::string& m : messages) {
            if (m.find(message) != std::string::npos) return true;
        }
        return false;
    }
};

struct Case {
    const char* markup;
    const char* expected;
};

// Each case is a document of its own on the same channel, so a case also fails if state leaks from
// the one before it. EXPECT keeps going after a mismatch, and the markup names the case.
void expectBodies(SsmlTest& t, const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(t.body(c.markup), c.expected) << c.markup;
}

// Compares the unstripped text, which pins down the start that body() removes in the other tests.
TEST_F(SsmlTest, SpeakOpensWithTheRangesAndTheVolume) {
    const Read r = read("<speak version=\"1.0\" xml:lang=\"es\">Hola</speak>");
    EXPECT_EQ(r.result, SNV_OK);
    EXPECT_EQ(r.text, kSpeakStart + "Hola");
}

TEST_F(SsmlTest, Breaks) {
    // A time is converted to milliseconds, so "1.5s" gives p1500. A time that cannot be read, an
    // unknown strength and no attribute at all are written like "medium". The punctuation after
    // the tag is part of the result: ";" for a time, "." for the two strong breaks, "," for the
    // weaker ones, and none for "none".
    expectBodies(*this, {
                            {"<break time=\"500ms\"/>", "\\{cPAU\\{p500 ; "},
                            {"<break time=\"1.5s\"/>", "\\{cPAU\\{p1500 ; "},
                            {"<break time=\"soon\"/>", "\\{cCNT , "},
                            {"<break/>", "\\{cCNT , "},
                            {"<break strength=\"medium\"/>", "\\{cCNT , "},
                            {"<break strength=\"none\"/>", "\\{cPA0 "},
                            {"<break strength=\"x-weak\"/>", "\\{cPAU\\{p0 , "},
                            {"<break strength=\"weak\"/>", "\\{cSOS , "},
                            {"<break strength=\"strong\"/>", "\\{cDIC . "},
                            {"<break strength=\"x-strong\"/>", "\\{cDIC\\{p1500 . "},
                            {"<break strength=\"odd\"/>", "\\{cCNT , "},
                        });
}

TEST_F(SsmlTest, ProsodyValuesAndTheirEnds) {
    // Rates become a change from normal speed: 1.5 is (1.5 - 1) * 100, so +%50, and 0.9 gives
    // -%10. Semitones are written times ten, so -2st is -20, and a plain +2.5 is rounded to +3.
    // Signed values stay relative, while an unsigned one gets "=", as in "=Hz120". At the end rate
    // and pitch get a bare reset tag, but volume gets its number, 100. A value that converts to
    // nothing, such as 1e999, which is beyond a double, must leave no end tag either.
    expectBodies(*this,
                 {
                     {"<prosody rate=\"x-slow\">a</prosody>", "\\{v0  a\\{v "},
                     {"<prosody rate=\"fast\">a</prosody>", "\\{v75  a\\{v "},
                     {"<prosody volume=\"soft\">a</prosody>", "\\{volume=33 a\\{volume=100 "},
                     {"<prosody volume=\"reset\">a</prosody>", "\\{volume=100 a\\{volume=100 "},
                     {"<prosody volume=\"80\">a</prosody>", "\\{volume=80 a\\{volume=100 "},
                     {"<prosody pitch=\"high\">a</prosody>", "\\{pitch75  a\\{t "},
                     {"<prosody pitch=\"+20%\">a</prosody>", "\\{pitch+%20 a\\{t "},
                     {"<prosody pitch=\"20%\">a</prosody>", "\\{pitch=%20 a\\{t "},
                     {"<prosody pitch=\"-2st\">a</prosody>", "\\{pitch-20 a\\{t "},
                     {"<prosody pitch=\"+30Hz\">a</prosody>", "\\{pitch+Hz30 a\\{t "},
                     {"<prosody pitch=\"120Hz\">a</prosody>", "\\{pitch=Hz120 a\\{t "},
                     {"<prosody pitch=\"+2.5\">a</prosody>", "\\{pitch+3 a\\{t "},
                     {"<prosody pitch=\"reset\">a</prosody>", "\\{pitch a\\{t "},
                     {"<prosody rate=\"1.5\">a</prosody>", "\\{v+%50 a\\{v "},
                     {"<prosody rate=\"0.9\">a</prosody>", "\\{v-%10 a\\{v "},
                     {"<prosody range=\"low\">a</prosody>", "\\{Cs\\{Pm \\{PitchDelta-%50  a\\{PitchDelta\\{Cr\\{Pp "},
                     {"<prosody range=\"+10%\">a</prosody>", "\\{Cs\\{Pm \\{PitchDelta+%10 a\\{PitchDelta\\{Cr\\{Pp "},
                     {"<prosody duration=\"2s\">a</prosody>", "\\{Pm\\{dur=2000 a \\{durEnd\\{Pp "},
                     // values without a tag change nothing and restore nothing
                     {"<prosody pitch=\"2st\" rate=\"quick\" volume=\"-\">a</prosody>", "a"},
                     {"<prosody pitch=\"1e999\">a</prosody>", "a"},
                 });
}

// After an inner prosody the enclosing one's value is in force again: its
// tag follows the reset tag, outermost first.
TEST_F(SsmlTest, NestedProsodyRestoresTheEnclosingValues) {
    // In the pitch case the end of "low" writes the reset and then both +10% tags, one for each
    // element still open, not merged into one. The end of the middle element replays one, and the
    // end of the outermost writes only the reset. The last case shows that closed elements are
    // forgotten: the slow part ends with a plain reset and does not bring the fast rate back.
    expectBodies(
        *this,
        {
            {"<prosody rate=\"fast\">a<prosody rate=\"+10%\">b</prosody>c</prosody>",
             "\\{v75  a\\{v+%10 b\\{v \\{v75  c\\{v "},
            {"<prosody pitch=\"+10%\">a<prosody pitch=\"+10%\">b<prosody pitch=\"low\">c</prosody>"
             "</prosody></prosody>",
             "\\{pitch+%10 a\\{pitch+%10 b\\{pitch25  c\\{t \\{pitch+%10 \\{pitch+%10 \\{t \\{pitch+%10 "
             "\\{t "},
            {"<prosody rate=\"fast\">a</prosody><prosody rate=\"slow\">b</prosody>", "\\{v75  a\\{v \\{v25  b\\{v "},
        });
}

// Each target becomes "position;value" and the targets are joined by commas, so (50%,-2st) gives
// 50;-20. Words turn into absolute points, "high" into =75, and blanks inside the brackets are
// skipped. A target with a negative position is left out while its neighbours are kept.
TEST_F(SsmlTest, ContoursAreWrittenAsFonReadsThem) {
    const std::string end = " \\{EndPitchContour\\{Cr\\{Pp ";
    expectBodies(*this, {
                            {"<prosody contour=\"(0%,+20%) (100%,-10Hz)\">a</prosody>",
                             "\\{Cs\\{Pm \\{PitchContour=0;+%20,100;-Hz10 a \\{EndPitchContour\\{Cr\\{Pp "},
                            {"<prosody contour=\"( 0% , high ) (50%,-2st) (-5%,+1) (100%,90Hz)\">a</prosody>",
                             "\\{Cs\\{Pm \\{PitchContour=0;=75,50;-20,100;Hz90 a \\{EndPitchContour\\{Cr\\{Pp "},
                            // the contour wins over the range
                            {"<prosody range=\"low\" contour=\"(0%,+1)\">a</prosody>",
                             "\\{Cs\\{Pm \\{PitchContour=0;+1 a \\{EndPitchContour\\{Cr\\{Pp "},
                        });
    // A contour without a usable target writes no tags at all, neither at the start nor at the
    // end. Unsigned numbers, percentages and semitones are refused as targets here, although
    // XMLSpeakProsodyValue converts them; an unsigned Hz value, as in (100%,90Hz) above, is
    // accepted.
    for (const char* broken : {"(0%,)", "(0%,20)", "(0%,20%)", "(0%,2st)", "(0%,+1", "(0%,(+1))", "(0%,fast)", ""}) {
        EXPECT_EQ(body(std::string("<prosody contour=\"") + broken + "\">a</prosody>"), "a") << broken;
    }
}

TEST_F(SsmlTest, SayAs) {
    expectBodies(*this, {
                            {"<say-as interpret-as=\"number\" format=\"ordinal\">3</say-as>", "\\{Nm 3"},
                            {"<say-as interpret-as=\"number\" format=\"telephone\">3</say-as>", "\\{Nt 3"},
                            {"<say-as interpret-as=\"number\">3</say-as>", "\\{Nr 3"},
                            {"<say-as interpret-as=\"words\">ab</say-as>", "\\{s0 ab\\{s1 "},
                            {"<say-as interpret-as=\"letters\">ab</say-as>", "\\{s ab"},
                            {"<say-as interpret-as=\"vxml:date\">20240315</say-as>", "\\{Ndymd 2024/03/15"},
                            {"<say-as interpret-as=\"vxml:date\">2024??15</say-as>", "\\{Ndyd 2024/15"},
                            {"<say-as interpret-as=\"date\" format=\"dmy\">1/2/3</say-as>", "\\{Nddmy 1/2/3"},
                            {"<say-as interpret-as=\"date\" format=\"vxml-date\">x</say-as>", "\\{Ndb x"},
                            {"<say-as interpret-as=\"date\">x</say-as>", "x"},
                            {"<say-as interpret-as=\"vxml:phone\">555x12</say-as>", "\\{Nt 555 12"},
                            {"<say-as interpret-as=\"vxml:number\">3*5</say-as>", "\\{Nr 3.5"},
                            {"<say-as interpret-as=\"vxml:time\">0930a</say-as>", "\\{Nh 09:30\\s am"},
                            {"<say-as interpret-as=\"vxml:currency\">EUR10.50</say-as>", "10.50EUR"},
                            {"<say-as interpret-as=\"measure\">3</say-as>", "\\{Nr 3"},
                            {"<say-as interpret-as=\"net:email\">a</say-as>", "a"},
                            {"<say-as interpret-as=\"\" detail=\"dictate\">ab</say-as>", "\\{sp1 ab\\{sp0 "},
                            {"<say-as interpret-as=\"letters\" sub=\"ONU\" type=\"acronym\">UN</say-as>", "ONU\\{s "},
                        });
}

TEST_F(SsmlTest, OtherElements) {
    // The pause tag comes after a paragraph's text but before a sentence's, and both elements end
    // by writing the volume again. Strong emphasis is the plain tag twice, so its end has to undo
    // it twice. Level "none" clears the emphasis in force, which is why the end of a nested one
    // writes the outer "\{emphasis+ " again. The blank in ph="o la" becomes %20, because a bare
    // blank would end the tag.
    expectBodies(
        *this, {
                   {"<p>a</p>", "a\\{p0 ; \\{volume=100 "},
                   {"<s>a</s>", "\\{p0 ; a\\{volume=100 "},
                   {"<emphasis>a</emphasis>", "\\{emphasis+ a\\{emphasis- "},
                   {"<emphasis level=\"strong\">a</emphasis>", "\\{emphasis+\\{emphasis+ a\\{emphasis- \\{emphasis- "},
                   {"<emphasis level=\"reduced\">a</emphasis>", "\\{emphasis- a\\{emphasis+ "},
                   {"<emphasis level=\"none\">a</emphasis>", "\\{emphasis \\{volume=100 \\{aACD a"},
                   {"<emphasis>a<emphasis level=\"none\">b</emphasis></emphasis>",
                    "\\{emphasis+ a\\{emphasis \\{volume=100 \\{aACD b\\{emphasis+ \\{emphasis- "},
                   // an unknown level leaves the enclosing emphasis alone
                   {"<emphasis>a<emphasis level=\"odd\">b</emphasis>c</emphasis>", "\\{emphasis+ abc\\{emphasis- "},
                   {"<sub alias=\"World Wide Web\">WWW</sub>", "World Wide Web"},
                   {"<phoneme ph=\"ola\">hola</phoneme>", "\\{fola=hola "},
                   {"<phoneme alphabet=\"ipa\" ph=\"o la\">hola</phoneme>", "\\{ipa=o%20la=hola "},
                   {"<mark name=\"m1\"/>", "\\{km1 "},
                   {"<metadata>x</metadata>a", "  a"},
                   {"<meta name=\"a\" content=\"b\"/>a", " a"},
                   {"<desc>x</desc>a", "a"},
                   {"<audio src=\"no such file.wav\">alt</audio>", "alt"},
                   {"<audio>alt</audio>", "alt"},
               });
}

// A reader's own markers are written where they stand; they begin no content
// and count as no piece of text, and where the text is dropped so are they.
TEST_F(SsmlTest, MarkerElementsWriteTheirMarkers) {
    // The first marker's name ends in a blank and the second's does not, yet both tags end in
    // exactly one. The lexicon case matters for order: a lexicon must come before all other
    // elements, and a marker in front of it does not break that rule. An ordinary mark keeps its k
    // even when its name looks like a marker's.
    expectBodies(*this, {
                            {"<x-sonavira-marker name=\"#sn0,00004 \"/><x-sonavira-marker name=\"#wd0,4\"/>Hola",
                             "\\{#sn0,00004 \\{#wd0,4 Hola"},
                            {"<x-sonavira-marker name=\"#sn0,00001\"/><lexicon uri=\"a\"/>a",
                             "\\{#sn0,00001 \\{lexicon=a a\\{lexicon=*a "},
                            {"<break>a<x-sonavira-marker name=\"#wd1,1\"/></break>", "\\{cCNT , a\\{#wd1,1 "},
                            {"<desc><x-sonavira-marker name=\"#wd0,1\"/>x</desc>a", "a"},
                            {"<mark name=\"#wd0,1\"/>", "\\{k#wd0,1 "},
                        });
    // Goes through read() because body() expects success. Inside say-as a marker gets no
    // exception: the element may contain text only, so even this one is refused.
    const Read inside = read(
        "<speak version=\"1.0\" xml:lang=\"es\"><say-as interpret-as=\"vxml:date\">"
        "<x-sonavira-marker name=\"#wd0,8\"/>20240315</say-as></speak>");
    EXPECT_EQ(inside.result, SNV_ERR_MARKUP_INVALID);
    EXPECT_TRUE(logged("The \"say-as\" element can only contain text"));
}

// A playable source is played and the first piece of its text kept; an
// unplayable one (missing, or no audio the mixer plays) has its text read
// instead, and the mixer says which source it refused.
TEST_F(SsmlTest, AudioPlaysWhatTheMixerPlays) {
    testsupport::TempDir dir;
    dir.write("a b.wav", testsupport::waveBytes(16000, 1, testsupport::tone(440, 16000, 160)));
    const std::string src = dir.path() + "/a b.wav";
    const std::string played = dir.path() + "/a%20b.wav";
    // Of the three pieces inside the element only "alt" is kept: the description is dropped as
    // everywhere, and "more" comes after the first piece. The blank in the file name is written as
    // %20, so that it does not end the tag.
    EXPECT_EQ(body("<audio src=\"" + src + "\">alt<desc>d</desc>more</audio>after"),
              "\\{audio(play=" + played + ") altafter");
    // Three ways to be unplayable: a path at which nothing was written, a plain text file, and a
    // file holding nothing but the four letters RIFF, which shows that the name's ending and the
    // first bytes are not enough.
    const std::string missing = dir.path() + "/none.wav", text = dir.write("notes.txt", "a text\n"),
                      fake = dir.write("fake.wav", "RIFF");
    log.levelMask |= SNV_LOG_RESERVED;
    for (const std::string& refused : {missing, text, fake}) {
        EXPECT_EQ(body("<audio src=\"" + refused + "\">alt</audio>"), "alt") << refused;
        // a warning that names the source and says why; no error of the reading
        EXPECT_TRUE(logged("Audio source \"" + refused + "\" not played (")) << refused;
        // The complaint about the type must appear for the two files that exist and must be absent
        // for the missing one, so one comparison checks both directions.
        EXPECT_EQ(logged("file type not supported (\"" + refused + "\")"), refused != missing);
        EXPECT_STREQ(log.lastError, "") << refused;
    }
}

// A document's lexicons are let go at its end, whichever voice speaks then.
TEST_F(SsmlTest, LexiconsAreUnloadedAtTheEnd) {
    // The name is written the same way when loading and when unloading: the backslash becomes a
    // slash and the blank becomes %20. The unloading tag differs only by the * before the name.
    EXPECT_EQ(body("<lexicon uri=\"a\\my lex.lex\"/>x"), "\\{lexicon=a/my%20lex.lex x\\{lexicon=*a/my%20lex.lex ");
    // An English document makes speak itself switch to Dylan, so the start is not kSpeakStart and
    // the whole text is compared. At the end the lexicon is unloaded first, and only then does the
    // speaker change back to Ana.
    const Read r = read("<speak version=\"1.0\" xml:lang=\"en\"><lexicon uri=\"l\"/>x</speak>");
    EXPECT_EQ(r.text,
              "\\{VolumeRange=0,50,100 \\{PitchRange=0,50,100 \\{SpeedRange=0,50,100 \\{!Dylan  "
              "\\{volume=100 \\{lexicon=l x\\{lexicon=*l \\{!Ana ");
}

// Names in a list are tried in order, so "Nobody Carla" gives Carla, and a name outweighs the
// language: Dylan is taken even with "es". A variant beyond the matching voices gives the same
// voice as the last valid one, so 9 acts like 2. When no name matches the current speaker stays,
// but the switch tags are written all the same.
TEST_F(SsmlTest, VoicesAreChosenFromTheCatalogue) {
    const std::string back = "\\{!Ana \\{volume=100 ";
    struct VoiceCase {
        const char* attributes;
        const char* speaker;
    } cases[] = {
        {"name=\"Bruno\"", "Bruno"},
        {"name=\"Nobody Carla\"", "Carla"},
        {"name=\"Dylan\" xml:lang=\"es\"", "Dylan"},
        {"xml:lang=\"en\"", "Dylan"},
        {"xml:lang=\"es\" gender=\"male\"", "Bruno"},
        {"gender=\"male\"", "Bruno"},
        {"gender=\"female\" variant=\"2\"", "Carla"},
        {"gender=\"female\" variant=\"9\"", "Carla"},
        {"xml:lang=\"es\" age=\"55\"", "Carla"},
        {"xml:lang=\"es\" gender=\"female\" age=\"20\"", "Ana"},
        {"age=\"41\"", "Bruno"},
        {"name=\"Nobody\"", "Ana"},
    };
    for (const VoiceCase& c : cases) {
        EXPECT_EQ(body(std::string("<voice ") + c.attributes + ">a</voice>"),
                  std::string("\\{!") + c.speaker + " \\{volume=100 a" + back)
            << c.attributes;
    }
    // The enclosing rate is written again right after the change to Bruno, so that it also holds
    // for the new voice. Going back to Ana does not repeat it here, because the prosody ends at
    // once with its reset.
    EXPECT_EQ(body("<prosody rate=\"fast\"><voice name=\"Bruno\">a</voice></prosody>"),
              "\\{v75  \\{!Bruno \\{v75   \\{volume=100 a" + back + "\\{v ");
}

// A document names languages by tag, the catalogue by name ("Spanish", its
// dialects, and the tags its language descriptors answer to): a tag of a
// language the speaker in force speaks, with or without a region and in any
// case, switches nothing; another language is switched to, and back at the
// element's end, only where the language changes.
TEST_F(SsmlTest, LanguageTagsSwitchOnlyWhereTheLanguageChanges) {
    // What the end of a paragraph writes when its start switched the language. The empty "\{lang=
    // " goes back to the speaker's own language without naming it.
    const std::string back = "\\{p0 ; \\{lang= \\{volume=100 ";
    // A language the catalogue knows is written by its name, so en-US gives English and the region
    // is lost. A Spanish sentence inside an English paragraph is entered with the empty language
    // tag, since Ana speaks Spanish herself, and left with "\{lang=English ". An English paragraph
    // inside another English one writes no language tag of its own, even with a different region.
    const struct {
        const char* markup;
        std::string expected;
    } cases[] = {
        {"<p xml:lang=\"es\">a</p>", "a\\{p0 ; \\{volume=100 "},
        {"<p xml:lang=\"ES-es\">a</p>", "a\\{p0 ; \\{volume=100 "},
        {"<p xml:lang=\"es_AR\">a</p>", "a\\{p0 ; \\{volume=100 "},
        {"<s xml:lang=\"es-MX\">a</s>", "\\{p0 ; a\\{volume=100 "},
        {"<p xml:lang=\"spanish\"><s xml:lang=\"castilian\">a</s></p>",
         "\\{p0 ; a\\{volume=100 \\{p0 ; \\{volume=100 "},
        {"<p xml:lang=\"en-US\">a</p>", "\\{lang=English a" + back},
        {"<p xml:lang=\"en\">a<s>b</s></p>", "\\{lang=English a\\{p0 ; b\\{volume=100 " + back},
        {"<p xml:lang=\"en\">a<s xml:lang=\"es\">b</s>c</p>",
         "\\{lang=English a\\{p0 ; \\{lang= b\\{lang=English \\{volume=100 c" + back},
        {"<p xml:lang=\"en\"><p xml:lang=\"en-GB\">a</p></p>", "\\{lang=English a\\{p0 ; \\{volume=100 " + back},
        // a language no voice speaks is switched to as written
        {"<p xml:lang=\"xx-YY\">a</p>", "\\{lang=xx-YY a" + back},
        // a voice speaks its own language; the enclosing switch comes back after it
        {"<p xml:lang=\"en\"><voice name=\"Bruno\">a</voice>b</p>",
         "\\{lang=English \\{!Bruno \\{volume=100 a\\{!Ana \\{lang=English \\{volume=100 b" + back},
    };
    for (const auto& c : cases) EXPECT_EQ(body(c.markup), c.expected) << c.markup;
    // On speak the language chooses a speaker instead of writing a language tag. Ana stays for
    // es-MX, so the start is the usual one; en-GB brings in Dylan and hands back to Ana at the
    // end.
    const Read spanish = read("<speak version=\"1.0\" xml:lang=\"es-MX\"><p>a</p></speak>");
    EXPECT_EQ(spanish.text, kSpeakStart + "a\\{p0 ; \\{volume=100 ");
    const Read english = read("<speak version=\"1.0\" xml:lang=\"en-GB\">a</speak>");
    EXPECT_EQ(
        english.text,
        "\\{VolumeRange=0,50,100 \\{PitchRange=0,50,100 \\{SpeedRange=0,50,100 \\{!Dylan  \\{volume=100 a\\{!Ana ");
}

// A region picks the voices that speak it ("WinLangid"): before the current
// speaker's gender when no gender is asked, after a gender asked.
TEST_F(SsmlTest, LanguageRegionsPickTheirVoices) {
    // Carla is chosen for es-MX even while Bruno speaks, so the region comes before keeping his
    // gender; asking for a male voice turns that round and gives Bruno. For es-AR the choice stays
    // with Ana.
    struct RegionCase {
        const char* speaking;
        const char* attributes;
        const char* chosen;
    } cases[] = {
        {"Ana", "xml:lang=\"es-MX\"", "Carla"},   {"Ana", "xml:lang=\"es-es\"", "Ana"},
        {"Ana", "xml:lang=\"es\"", "Ana"},        {"Bruno", "xml:lang=\"es-MX\"", "Carla"},
        {"Bruno", "xml:lang=\"es-ES\"", "Bruno"}, {"Ana", "xml:lang=\"es-MX\" gender=\"male\"", "Bruno"},
        {"Ana", "xml:lang=\"es-AR\"", "Ana"},     {"Ana", "xml:lang=\"en-US\"", "Dylan"},
    };
    for (const RegionCase& c : cases) {
        // Replaces the fixture's speaker for this case, and the next case sets it again.
        std::strcpy(channel->speaker, c.speaking);
        const Read r =
            read(std::string("<speak version=\"1.0\" xml:lang=\"es\"><voice ") + c.attributes + ">a</voice></speak>");
        // Looks only for the voice element's own switch, since the end of the document depends on
        // who was speaking. The single blank before the volume tag matters: a switch written by
        // speak has two blanks there and would not match.
        EXPECT_NE(r.text.find(std::string("\\{!") + c.chosen + " \\{volume=100 a"), std::string::npos)
            << c.speaking << " " << c.attributes << ": " << r.text;
    }
}

// A voice switch keeps the instance's rate and coding: a voice that does not
// speak at them is no candidate (Carla has her samples at 8000 Hz only).
TEST_F(SsmlTest, VoicesThatCannotSpeakAtTheRateAreNoCandidates) {
    // At 16000 Hz Carla drops out before the other rules apply. es-MX then falls to Ana, the list
    // "Carla Bruno" moves on to Bruno, and the second female variant is Ana, the only woman left.
    struct RateCase {
        uint16_t rate;
        const char* attributes;
        const char* chosen;
    } cases[] = {
        {8000, "xml:lang=\"es-MX\"", "Carla"},
        {16000, "xml:lang=\"es-MX\"", "Ana"},
        {8000, "name=\"Carla\"", "Carla"},
        {16000, "name=\"Carla Bruno\"", "Bruno"},
        {16000, "gender=\"female\" variant=\"2\"", "Ana"},
    };
    for (const RateCase& c : cases) {
        // Changed while the channel is open: the channel was given the address of shared, and the
        // choice of voice has to follow the new rate at the next document.
        shared.sig.sampleRate = c.rate;
        shared.sig.coding = 'l';
        EXPECT_EQ(body(std::string("<voice ") + c.attributes + ">a</voice>"),
                  std::string("\\{!") + c.chosen + " \\{volume=100 a\\{!Ana \\{volume=100 ")
            << c.rate << " " << c.attributes;
    }
}

// Under DisableVoiceImplicitLoading only the voices of the instance count.
TEST_F(SsmlTest, VoicesComeFromTheInstanceWhenImplicitLoadingIsDisabled) {
    // Fills the list that shared.top.voiceDescriptors already points at. Dylan is left out on
    // purpose, so that a request for English has nobody to find.
    loadInInstance({"Ana", "Bruno"});
    attach(true);
    // Without an English voice in the instance the speaker stays Ana, although the catalogue still
    // holds Dylan. After attach(false) below, the same markup gives Dylan again, so the
    // restriction leaves nothing behind in the channel.
    EXPECT_EQ(body("<voice xml:lang=\"en\">a</voice>"), "\\{!Ana \\{volume=100 a\\{!Ana \\{volume=100 ");
    EXPECT_EQ(body("<voice gender=\"male\">a</voice>"), "\\{!Bruno \\{volume=100 a\\{!Ana \\{volume=100 ");
    attach(false);
    EXPECT_EQ(body("<voice xml:lang=\"en\">a</voice>"), "\\{!Dylan \\{volume=100 a\\{!Ana \\{volume=100 ");
}

// A long document never fills the string space with paragraph copies;
// paragraphs nested deep under a long speaker name do.
TEST_F(SsmlTest, SpeakerNamesStayWithinTheStringSpace) {
    std::string paragraphs;
    // These paragraphs follow one another, so each is closed before the next begins and its space
    // can be used again; 200 of them need no more room at once than one does.
    for (int i = 0; i < 200; ++i) paragraphs += "<p>a</p>";
    EXPECT_EQ(read("<speak version=\"1.0\" xml:lang=\"es\">" + paragraphs + "</speak>").result, SNV_OK);
    // A name of 60 characters and its terminator. Eight paragraphs open at the same time then need
    // at least 480 characters for their copies of the name, which is more than the space holds.
    std::memset(channel->speaker, 'n', 60);
    channel->speaker[60] = 0;
    std::string nested, ends;
    // The comma operator keeps both appends in the loop, so each opening tag has its closing tag
    // and the document stays well formed. The refusal then comes from the space and not from the
    // parser.
    for (int i = 0; i < 8; ++i) nested += "<p>", ends += "</p>";
    const Read r = read("<speak version=\"1.0\" xml:lang=\"xx\">" + nested + "a" + ends + "</speak>");
    EXPECT_EQ(r.result, SNV_ERR_NO_MEMORY);
    EXPECT_TRUE(logged("Strings buffer overflow"));
    EXPECT_TRUE(r.text.empty());
}

// These documents are well-formed XML that breaks a rule of SSML or a limit of the reader. Each
// pairs the markup with a telling part of the message.
TEST_F(SsmlTest, InvalidDocumentsAreRefusedWithTheirMessage) {
    const std::string speak = "<speak version=\"1.0\" xml:lang=\"es\">";
    // One character more than 512, for an alias that must be refused for its length and not cut
    // short.
    const std::string longText(513, 'a');
    std::string nested, nestedEnds;
    // Eleven elements, each setting the same attribute, go past the number of enclosing values
    // that can be remembered for restoring.
    for (int i = 0; i < 11; ++i) nested += "<prosody rate=\"1\">", nestedEnds += "</prosody>";
    struct Refusal {
        std::string markup;
        const char* message;
        SNVResult code;
    } cases[] = {
        {"<speak xml:lang=\"es\"/>", "The \"version\" attribute is required for \"speak\" element",
         SNV_ERR_MARKUP_INVALID},
        {"<speak version=\"1.0\"/>", "The \"xml:lang\" attribute is required for \"speak\" element",
         SNV_ERR_MARKUP_INVALID},
        {"<speak/>", "The \"version\" attribute and the \"xml:lang\" attribute are required", SNV_ERR_MARKUP_INVALID},
        {speak + "<p/><lexicon uri=\"a\"/></speak>", "\"lexicon\" element must occur before all other element",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<lexicon/></speak>", "\"uri\" attribute is required in \"lexicon\" element", SNV_ERR_MARKUP_INVALID},
        {speak + "<s/><meta name=\"a\" content=\"b\"/></speak>", "\"meta\" element must occur before all other element",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<break/><metadata/></speak>", "\"metadata\" element must occur before all other element",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<meta name=\"a\" http-equiv=\"b\" content=\"c\"/></speak>",
         "\"name\" and \"http-equiv\" attributes cannot occur at the same time", SNV_ERR_MARKUP_INVALID},
        {speak + "<meta content=\"c\"/></speak>", "Either \"name\" or \"http-equiv\" attribute is required",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<meta name=\"a\"/></speak>", "\"content\" attribute is required in \"meta\" element",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<phoneme ph=\"a\"><emphasis>x</emphasis></phoneme></speak>",
         "The \"phoneme\" element can only contain text", SNV_ERR_MARKUP_INVALID},
        {speak + "<say-as interpret-as=\"x\"><break/></say-as></speak>", "The \"say-as\" element can only contain text",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<phoneme alphabet=\"sampa\" ph=\"a\">x</phoneme></speak>", "Unknown alphabeth \"sampa\"",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<phoneme>x</phoneme></speak>", "\"ph\" attribute is required in \"phoneme\" element",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<sub>x</sub></speak>", "\"alias\" attribute is required in \"sub\" element", SNV_ERR_MARKUP_INVALID},
        {speak + "<sub alias=\"" + longText + "\">x</sub></speak>", "\"alias\" attribute is longer",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<say-as format=\"x\">1</say-as></speak>", "\"interpret-as\" attribute is required",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<voice>a</voice></speak>", "At least one attribute must be specified for \"voice\" element",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<voice gender=\"robot\">a</voice></speak>", "Invalid gender type", SNV_ERR_MARKUP_INVALID},
        {speak + "<voice name=\"" + std::string(256, 'n') + "\">a</voice></speak>", "\"name\" attribute is longer",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<voice xml:lang=\"" + std::string(64, 'e') + "\">a</voice></speak>",
         "\"xml:lang\" attribute is longer", SNV_ERR_MARKUP_INVALID},
        {speak + "<prosody>a</prosody></speak>", "At least one attribute must be specified for \"prosody\" element",
         SNV_ERR_MARKUP_INVALID},
        {speak + "<prosody contour=\"(0%,+" + std::string(31, '1') + ")\">a</prosody></speak>",
         "\"contour\" target is longer", SNV_ERR_MARKUP_INVALID},
        {speak + "<break>a<mark name=\"m\"/>b</break></speak>", "Error in xml parsing", SNV_ERR_ARGUMENT},
        {speak + nested + "a" + nestedEnds + "</speak>", "Too many nested attributes", SNV_ERR_MARKUP_INVALID},
    };
    // Two messages are expected for each document, the specific one and the general "Error in xml
    // parsing". The mark inside a break has only the general one and also returns a different
    // code, SNV_ERR_ARGUMENT. No partial text may come out, even where valid content stood before
    // the error.
    for (const Refusal& c : cases) {
        const Read r = read(c.markup);
        EXPECT_EQ(r.result, c.code) << c.markup;
        EXPECT_TRUE(logged(c.message)) << c.markup;
        EXPECT_TRUE(logged("Error in xml parsing")) << c.markup;
        EXPECT_TRUE(r.text.empty()) << c.markup;
    }
}

TEST_F(SsmlTest, MalformedDocumentsAreRefusedWithTheParsersMessage) {
    const std::string speak = "<speak version=\"1.0\" xml:lang=\"es\">";
    struct Malformed {
        std::string markup;
        const char* message;
    } cases[] = {
        {speak + "<p><s>a</p></s></speak>", "mismatched tag at line 1"},
        {speak + "<p>a</speak>", "mismatched tag at line 1"},
        {speak + "\n<prosody rate=\"fast\">a", "no element found at line 2"},
        {speak + "a\x01</speak>", "not well-formed (invalid token) at line 1"},
        {speak + "&nothing;</speak>", "undefined entity at line 1"},
        {speak + "a</speak>after", "junk after document element at line 1"},
        {speak + "<voice name=\"Bruno\"><lexicon uri=\"", "unclosed token at line 1"},
    };
    for (const Malformed& c : cases) {
        const Read r = read(c.markup);
        EXPECT_EQ(r.result, SNV_WARN_MARKUP_SYNTAX) << c.markup;
        // Prints the first message where the expected one is absent; the test for an empty list
        // keeps messages[0] from being read when nothing was logged.
        EXPECT_TRUE(logged(c.message)) << c.markup << " logged " << (messages.empty() ? "" : messages[0]);
        EXPECT_TRUE(r.text.empty());
    }
}

// The value of the first tag named name in text, up to its blank.
std::string tagValue(const std::string& text, const std::string& name) {
    const size_t at = text.find("\\{" + name);
    if (at == std::string::npos) return "";
    // The 2 stands for the backslash and the brace before the name.
    const size_t start = at + 2 + name.size();
    // If no blank follows, find returns npos, and the huge length that results makes substr take
    // everything up to the end.
    return text.substr(start, text.find(' ', start) - start);
}

// Symbols beyond ASCII of a UTF-8 document reach the phoneme names whole,
// blanks included, as LES reads the tag.
TEST_F(SsmlTest, IpaPhonemesKeepEverySymbol) {
    // The literal is broken after each \x83 because a hex escape takes in every hex digit that
    // follows, and the next letter, a, is one. CA 83 is the UTF-8 form of U+0283, which has to
    // come out as the single reference &#x283; and not as two characters.
    std::string ipa = tagValue(body("<phoneme alphabet=\"ipa\" ph=\"t\xCA\x83"
                                    "a \xCA\x83"
                                    "a\">chacha</phoneme>",
                                    8),
                               "ipa=");
    // After the last "=" the element's own text, which the word shows.
    EXPECT_EQ(ipa, "t&#x283;a%20&#x283;a=chacha");
    // Cuts off "=chacha", the last "=" being the one before the element's own text. Only the
    // transcription is left for the conversion to phonemes.
    ipa.resize(ipa.rfind('='));
    // Removes the coded blanks, leaving t&#x283;a&#x283;a, since the conversion below is given the
    // symbols without them.
    for (size_t at; (at = ipa.find("%20")) != std::string::npos;) ipa.erase(at, 3);
    EXPECT_EQ(FonIpaTextToPhonemes(ipa.c_str(), &fixture::kTable), "tS-a-S-a");
}

// FON takes the contour SSML writes: the pitch runs from 20% above the
// first phoneme's to 10 Hz below it.
TEST_F(SsmlTest, ContourChangesFonsPitch) {
    const std::string contour =
        tagValue(body("<prosody contour=\"(0%,+20%) (100%,-10Hz)\">a</prosody>"), "PitchContour=");
    ASSERT_EQ(contour, "0;+%20,100;-Hz10");
    prosodytest::Phrase phrase({{"t a t a t a t a #", prosodytest::kSOS}});
    // Equal pitch and duration everywhere, so that any difference afterwards comes from the
    // contour.
    for (uint32_t j = 0; j < phrase.count(); ++j) {
        phrase[j].duration = 100;
        phrase[j].pitch = 150;
    }
    // Rebuilds the tag from the value that SSML wrote, so a change of format on either side breaks
    // this test. The start is put at phoneme 1 and the end at phoneme 6, so the contour covers 1
    // to 5.
    phrase.tag(1, "\\PitchContour=" + contour);
    phrase.tag(6, "\\EndPitchContour");
    // The result is the index of the phoneme that carries the end tag. At position 0 the pitch is
    // 150 * 1.2 = 180, and at position 100, the last phoneme before the end, it is 150 - 10 = 140.
    EXPECT_EQ(FonPitchContour(phrase.channel(), 1), 6u);
    EXPECT_EQ(phrase[1].pitch, 180);
    EXPECT_EQ(phrase[5].pitch, 140);
}

// Calls the conversion directly with the kind used for contour targets. Unlike the pitch
// attribute, it writes no tag name and no "=", so 90Hz gives "Hz90 ". Semitones are rounded to
// whole ones before they are multiplied by ten: +1.5st becomes 2 and then +20. An unsigned 2st
// passes through as it is, and it is the contour's own reading that turns it down.
TEST(XMLSpeakProsodyValue, ContourTargetsHaveNoTagName) {
    struct ValueCase {
        const char* value;
        const char* expected;  // null: no value
    } cases[] = {
        {"+20%", "+%20 "},  {"20%", "%20 "},    {"-10Hz", "-Hz10 "}, {"90Hz", "Hz90 "},
        {"+1.5st", "+20 "}, {"2st", "2st "},    {"5", "5 "},         {"-3", "-3 "},
        {"", nullptr},      {"reset", nullptr}, {"3kg", nullptr},
    };
    for (const ValueCase& c : cases) {
        std::string out;
        const bool converted = XMLSpeakProsodyValue(c.value, out, TOP_SSML_CONTOUR_TARGET);
        EXPECT_EQ(converted, c.expected != nullptr) << c.value;
        if (c.expected) {
            EXPECT_EQ(out, c.expected) << c.value;
        }
    }
}

}  // namespace
