// Automatic language and voice choice over blocks, with the test language
// guesser answering from a script: switches by unit and mode, confidence and
// count, the speaker chosen, and every refusal leaving the block as it was.
#include "top/auto_guess.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>
#include "core/config/settings.h"
#include "core/descriptors/descriptors.h"
#include "core/stage/read_element.h"
#include "core/stage/stage_ops.h"
#include "graphemes.h"
#include "plat/dynlib.h"
#include "snv/portable.h"
#include "testsupport/tempdir.h"
#include "top/process.h"
#include "top/stage.h"

namespace {

// One made-up voice; addVoice turns it into a descriptor record.
struct Voice {
    const char* name;
    const char* language;
    const char* subLanguage;
    const char* gender;
    bool inInstance;  // also in the instance's list, not only in the catalogue
};

// Order matters where several voices fit. Pilar is kept out of the instance's list, so that
// finding her proves the catalogue was searched.
constexpr Voice kVoices[] = {
    {"Lucia", "Italian", "it", "female", true},  {"Marco", "Italian", "it", "male", true},
    {"John", "English", "en", "male", true},     {"Jane", "English", "en", "female", true},
    {"Pilar", "Spanish", "es", "female", false},
};

// Builds a catalogue, an instance list and a bound guesser for each test, and collects logged
// messages so that tests can compare them word for word.
class AutoGuessTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.levelMask = SNV_LOG_ERROR | SNV_LOG_RESERVED;
        log.callback = [](uint32_t, const char* message, void* user) {
            static_cast<AutoGuessTest*>(user)->messages.push_back(message);
        };
        // The callback is a lambda without captures, so it reaches the fixture through this
        // pointer.
        log.user = this;
        ASSERT_TRUE(SNVCatalogueCreate(&catalogue));
        ASSERT_TRUE(SNVCreateInstanceDescriptorList(&instanceVoices, nullptr));
        for (const Voice& v : kVoices) addVoice(v);
        // The voices were added by hand, so the catalogue is marked as scanned already.
        catalogue.scanned = 1;

        // Has to be set before use: a guesser with load at 0 is refused as disabled, as the
        // refusal test shows.
        guesser.load = 1;
        SNVBindLanguageGuesser(&guesser, (testsupport::libDir() + "/test-guesser").c_str());
        ASSERT_TRUE(guesser.enabled) << "test guesser not found";
        // The symbols come from the module the guesser itself is bound to, so the script set here
        // is the one that answers the code under test.
        auto symbol = [this](const char* name) {
            return plat::librarySymbol(static_cast<plat::LibraryHandle>(guesser.library.module), name);
        };
        control = reinterpret_cast<void (*)(uint32_t, uint32_t)>(symbol("guesser_test_set"));
        answer = reinterpret_cast<void (*)(const char*, const char*, int32_t)>(symbol("guesser_test_answer"));
        count = reinterpret_cast<void (*)(int32_t)>(symbol("guesser_test_count"));
        sets = reinterpret_cast<const char* (*)()>(symbol("guesser_test_sets"));
        control(0, 0);
        ASSERT_EQ(SNVOpenLanguageGuesser(&guesser, &handle, &log), SNV_OK);
        // Drops whatever opening the guesser logged, so that a test sees its own messages only.
        messages.clear();
    }

    // Takes things down against the order of SetUp: the handle is closed while the library is
    // still bound, and control is cleared first so that no simulated failure affects the closing.
    void TearDown() override {
        control(0, 0);
        SNVCloseLanguageGuesser(&guesser, &handle, &log);
        SNVUnbindLanguageGuesser(&guesser);
        SNVListDestroyList(instanceVoices);
        SNVCatalogueDestroy(&catalogue);
    }

    // The same record is appended to both lists for an instance voice. A failed ASSERT leaves only
    // this helper, not SetUp, though the test is still marked as failed.
    void addVoice(const Voice& v) {
        SNVDescriptorType* record = SNVNewDescriptor(v.name);
        ASSERT_NE(record, nullptr);
        SNVSetDescriptorKey(&log, record, "Speaker", v.name);
        SNVSetDescriptorKey(&log, record, "Language", v.language);
        SNVSetDescriptorKey(&log, record, "SubLanguage", v.subLanguage);
        SNVSetDescriptorKey(&log, record, "Gender", v.gender);
        SNVSetDescriptorKey(&log, record, "SignalDescriptor[0]", v.name);
        ASSERT_TRUE(SNVAppendDescriptor(catalogue.descriptors, record));
        if (v.inInstance) {
            ASSERT_TRUE(SNVAppendDescriptor(instanceVoices, record));
        }
    }

    // The defaults make Lucia, a female Italian voice, the current speaker, so Italian text needs
    // no switch.
    top::GuessSetting setting(const char* languageSet, const char* speaker = "Lucia",
                              const char* language = "Italian") {
        return {&guesser, handle, languageSet, speaker, language, instanceVoices, &catalogue, dataPath.path().c_str(),
                &log};
    }

    // Takes no result here: an unknown text is turned into a directive too, and it is TopAutoGuess
    // that refuses it.
    static SNVAutoGuess directive(const char* text) {
        SNVAutoGuess d;
        SNVAutoGuessDirective(&d, text);
        return d;
    }

    // The block as TopAutoGuess leaves it, with the result in *result.
    std::string guess(const top::GuessSetting& s, const SNVAutoGuess& d, const std::string& text,
                      SNVResult* result = nullptr) {
        // TopAutoGuess gets the address of the pointer and may put another block in its place, so
        // the text is given in SNVMalloc memory and whatever is there afterwards is freed with
        // SNVFree.
        char* block = static_cast<char*>(SNVMalloc(text.size() + 1));
        std::memcpy(block, text.c_str(), text.size() + 1);
        const SNVResult r = TopAutoGuess(s, &block, d);
        // Without a result pointer success is expected; tests of refusals pass one and judge the
        // result themselves.
        if (result) *result = r;
        else EXPECT_EQ(r, SNV_OK) << text;
        std::string out = block;
        SNVFree(block);
        return out;
    }

    SNVLogContext log{};
    std::vector<std::string> messages;
    testsupport::TempDir dataPath;
    SNVSessionCatalogue catalogue{};
    SNVList* instanceVoices = nullptr;
    SNVLanguageGuesser guesser{};
    void* handle = nullptr;
    // Both arguments are bit masks over the procedure numbers: omit makes a procedure missing,
    // fail makes it return a failure. The tests call it before they script any answers.
    void (*control)(uint32_t omit, uint32_t fail) = nullptr;
    void (*answer)(const char* word, const char* language, int32_t confidence) = nullptr;
    void (*count)(int32_t number) = nullptr;
    const char* (*sets)() = nullptr;
};

TEST_F(AutoGuessTest, SwitchesWhereTheGuessDiffers) {
    struct Case {
        const char* what;
        const char* directive;
        const char* languageSet;
        // Word, language and confidence for each scripted answer, passed on to the guesser in this
        // order.
        std::vector<std::tuple<const char*, const char*, int32_t>> script;
        // The number the guesser reports along with its result; above 3 it makes even a low
        // confidence count as sure.
        int32_t count;
        std::string block;
        std::string expected;
    };
    // In the first case Lucia is current, so English at 80 leads to Jane, who shares her gender,
    // and not to John, who comes earlier in the table. At 49 the voice stays as it is, whereas a
    // language choice at 30 writes an empty lang switch.
    const Case cases[] = {
        {"a voice of the same gender for a sentence in another language",
         "VoiceSentence",
         "it, en",
         {{"Ciao", "Italian", 90}, {"Hello", "English", 80}},
         0,
         "Ciao amici. Hello friends.",
         "Ciao amici. \\{voice=Jane Hello friends."},
        {"voice choice needs a confidence above 49",
         "VoiceSentence",
         "it, en",
         {{"Ciao", "Italian", 90}, {"Hello", "English", 49}},
         0,
         "Ciao amici. Hello friends.",
         "Ciao amici. Hello friends."},
        {"a speaker from the catalogue when the instance has none",
         "VoiceSentence",
         "it, es",
         {{"Ciao", "Italian", 90}, {"Hola", "Spanish", 70}},
         0,
         "Ciao. Hola amigos.",
         "Ciao. \\{voice=Pilar Hola amigos."},
        {"every word is sure; each switch becomes the current language",
         "LanguageWord",
         "it, en",
         {{"ciao", "Italian", 10}, {"hello", "English", 10}},
         0,
         "ciao hello ciao",
         "ciao \\{lang=English hello \\{lang=Italian ciao"},
        {"a low confidence switches back",
         "LanguageSentence",
         "it, en",
         {{"Ciao", "Italian", 90}, {"Hello", "English", 30}},
         0,
         "Ciao. Hello there.",
         "Ciao. \\{lang= Hello there."},
        {"a count above 3 makes the guess sure",
         "LanguageSentence",
         "it, en",
         {{"Ciao", "Italian", 90}, {"Hello", "English", 30}},
         4,
         "Ciao. Hello there.",
         "Ciao. \\{lang=English Hello there."},
        {"a count of 3 does not",
         "LanguageSentence",
         "it, en",
         {{"Ciao", "Italian", 90}, {"Hello", "English", 30}},
         3,
         "Ciao. Hello there.",
         "Ciao. \\{lang= Hello there."},
        {"the white space between units stays",
         "LanguagePhrase",
         "it, en",
         {{"ciao", "Italian", 90}, {"hello", "English", 90}},
         0,
         "ciao,\n\nhello,\tciao  \\{k5 ",
         "ciao,\n\n\\{lang=English hello,\t\\{lang=Italian ciao  \\{k5 "},
        {"a voice switch makes its speaker current",
         "BothSentenceWord",
         "it, en",
         {{"Ciao", "Italian", 90}, {"Hello", "English", 90}, {"Bye", "English", 90}},
         0,
         "Hello. Bye. Ciao.",
         "\\{voice=Jane Hello. Bye. \\{voice=Lucia Ciao."},
    };
    for (const Case& c : cases) {
        // Clears the omit and fail masks before the case sets up its own script.
        control(0, 0);
        for (const auto& [word, language, confidence] : c.script) answer(word, language, confidence);
        // Set for each case, zero included, so that the 4 of one case cannot make the guess of the
        // next one sure.
        count(c.count);
        EXPECT_EQ(guess(setting(c.languageSet), directive(c.directive), c.block), c.expected) << c.what;
        // A low confidence is an ordinary outcome and must not be logged.
        EXPECT_TRUE(messages.empty()) << c.what;
    }
}

TEST_F(AutoGuessTest, EachModeAsksWithItsOwnLanguageSet) {
    // A name before the hyphen is for voice choice, one after it for language choice, and one
    // without a hyphen for both. So "it-" joins "es" in the voice set and "-en" joins "es" in the
    // language set.
    guess(setting("it-, -en, es"), directive("BothSentenceWord"), "Ciao.");
    EXPECT_STREQ(sets(), "Italian,Spanish|English,Spanish|") << "voice set for the sentence, language set for the word";
}

TEST_F(AutoGuessTest, AGuesserFailingForAUnitOnlyLeavesItWithoutASwitch) {
    // A procedure that is present but fails differs from a missing one: the call still succeeds,
    // as guess checks here, and the unit just gets no switch. A missing procedure is refused as an
    // error in the next test.
    for (uint32_t failing : {1u << SNV_GUESSER_DETECT_IN_SET, 1u << SNV_GUESSER_RESULTS}) {
        control(0, failing);
        answer("Hello", "English", 90);
        EXPECT_EQ(guess(setting("it, en"), directive("LanguageSentence"), "Ciao. Hello."), "Ciao. Hello.");
    }
}

// Each case breaks one condition and expects its own result code, a single message and an
// unchanged block.
TEST_F(AutoGuessTest, RefusalsLeaveTheBlockAsItWas) {
    struct Case {
        const char* what;
        SNVAutoGuess directive;
        top::GuessSetting setting;
        // Mask of the procedures to hide from the code for this case; zero hides none.
        uint32_t omitted;
        SNVResult result;
        const char* message;
    };
    SNVAutoGuess chunks = directive("LanguageWord");
    // The unit is written straight into the directive, after a valid text has filled in the rest.
    chunks.languageUnit = SNV_UNIT_CHUNK;
    // A copy is switched off, so that the fixture's own guesser goes on working for the other
    // cases and for TearDown.
    SNVLanguageGuesser switchedOff = guesser;
    switchedOff.load = 0;
    top::GuessSetting disabled = setting("it, en");
    disabled.guesser = &switchedOff;
    top::GuessSetting unopened = setting("it, en");
    // The guesser itself stays enabled, so the refusal comes from the missing handle alone.
    unopened.handle = nullptr;
    const Case cases[] = {
        {"unknown directive", directive("Sometimes"), setting("it, en"), 0, SNV_ERR_ARGUMENT,
         "Unknown AutoGuess directive: Sometimes\n"},
        {"chunk unit", chunks, setting("it, en"), 0, SNV_ERR_ARGUMENT, "Autoguesser chunk mode not yet implemented\n"},
        {"guesser switched off", directive("LanguageWord"), disabled, 0, SNV_ERR_GUESSER_UNAVAILABLE,
         "Language Guesser has been disabled - check your settings\n"},
        {"no guesser handle", directive("LanguageWord"), unopened, 0, SNV_ERR_GUESSER_UNAVAILABLE,
         "Language Guesser dynamic library is missing or has not been initialized\n"},
        {"no detection procedure", directive("LanguageWord"), setting("it, en"), 1u << SNV_GUESSER_DETECT_IN_SET,
         SNV_ERR_NO_PROCEDURE, "Missing language detection routine in library\n"},
        {"no results procedure", directive("LanguageWord"), setting("it, en"), 1u << SNV_GUESSER_RESULTS,
         SNV_ERR_NO_PROCEDURE, "Missing language results routine in library\n"},
        {"empty language set", directive("LanguageWord"), setting(""), 0, SNV_ERR_ARGUMENT,
         "Unspecified language set for AutoGuess\n"},
        {"no name for voice choice", directive("VoiceSentence"), setting("-en"), 0, SNV_ERR_ARGUMENT,
         "Incorrect or unspecified language set for AutoGuess - voice mode\n"},
        {"no name for language choice", directive("LanguageWord"), setting("en-"), 0, SNV_ERR_ARGUMENT,
         "Incorrect or unspecified language set for AutoGuess - language mode\n"},
    };
    // Holds a language change, so a switch would show if a refused call still rewrote the text.
    const std::string block = "Hello. Ciao.";
    for (const Case& c : cases) {
        control(c.omitted, 0);
        // The comparison below is with the whole list, so messages of the case before must be
        // gone.
        messages.clear();
        // Starts as success, so a refusal that failed to report its error would be noticed.
        SNVResult result = SNV_OK;
        EXPECT_EQ(guess(c.setting, c.directive, block, &result), block) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
    }
}

// TOP lets the choice rewrite each block it cuts, with the guesser and the
// catalogue its session record was handed and the guesser handle, keywords
// and descriptors of its instance; the switches written end paragraphs.
TEST_F(AutoGuessTest, TopRewritesEachBlockBeforeCuttingItsParagraphs) {
    void* session = nullptr;
    ASSERT_EQ(top::kOps.openSession(&session), SNV_OK);
    // The guesser and catalogue reach TOP by the session record; the handle, parameters and
    // instance voices come by the shared part of the channel below.
    const SNVSessionParts parts{&guesser, &catalogue, false, nullptr};
    top::kOps.attachSession(session, &parts);
    SNVInstanceParams params{};
    std::strcpy(params.paragraphCharSet, ".;:!?");
    params.taggedText = 1;
    params.autoGuess = directive("LanguageSentence");
    std::strcpy(params.languageSetForGuesser, "it, en");
    // The channel setup keeps the address of this object, and the test goes on to change and read
    // it while the channel works, so it has to live until the channel is closed.
    SNVStageShared shared{};
    shared.top.params = &params;
    shared.top.guesser = handle;
    shared.top.voiceDescriptors = instanceVoices;
    shared.top.dataPath = dataPath.path().c_str();
    SNVChannelSetup setup{};
    setup.moduleData = session;
    setup.shared = &shared;
    setup.log = &log;
    TopChannelType* channel = nullptr;
    ASSERT_EQ(SNVOpenChannel(top::kOps, &channel, setup), SNV_OK);
    SNVVoiceSwitch language;
    // Starts in Italian, so "Ciao." passes unswitched and the first switch stands before "Hello".
    language.speaker = "Lucia";
    language.language = "Italian";
    language.graphemes = toptest::graphemes();
    ASSERT_EQ(TopSetLanguage(*channel, language), SNV_OK);

    control(0, 0);
    answer("Ciao", "Italian", 90);
    answer("Hello", "English", 90);
    SNVList* readList = nullptr;
    // The list is given the function that frees its elements, so destroying it at the end also
    // releases the element appended below.
    ASSERT_TRUE(SNVListCreateList(&readList, nullptr, SNVFreeReadElement, nullptr, nullptr));
    const std::string text = "Ciao. Hello there.";
    SNVListAppend(readList, SNVAllocReadElement(text.data(), text.size(), 1, 0, nullptr, 0, 1));
    // Set by hand to start the text; the loop below runs until TOP clears it.
    shared.top.textInProgress = 1;
    std::vector<std::string> paragraphs;
    // The limit of 10 steps keeps a text that does not finish from hanging the test.
    for (int i = 0; i < 10 && shared.top.textInProgress; ++i) {
        ASSERT_EQ(TopProcess(*channel, readList), SNV_OK);
        // A step may end without a paragraph, so output is asked for before it is read.
        if (TopHasOutput(*channel)) paragraphs.push_back(channel->common.paragraph);
    }
    // The blank after them carries the pending language to LES.
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"Ciao. \\{lang=English", " \\{$ Hello there.", " "}));
    // The switch written into the text must also have become the pending language in the shared
    // state.
    EXPECT_STREQ(shared.top.pendingLanguage, "English");
    EXPECT_TRUE(messages.empty());

    SNVListDestroyList(readList);
    // The channel was set up with the session as its module data, so it is closed first.
    top::kOps.closeChannel(channel);
    top::kOps.closeSession(&session);
}

// Covers the two ways out before any guess: a directive that asks for nothing and an empty block.
// Both succeed without a message.
TEST_F(AutoGuessTest, NothingToDo) {
    control(0, 0);
    // The script would give a switch for "Hello", so an unchanged block shows that the directive
    // stopped it.
    answer("Hello", "English", 90);
    EXPECT_EQ(guess(setting("it, en"), directive("no"), "Hello."), "Hello.");
    EXPECT_EQ(guess(setting("it, en"), directive("LanguageWord"), ""), "");
    EXPECT_STREQ(sets(), "") << "the guesser was not asked";
    EXPECT_TRUE(messages.empty());
}

}  // namespace
