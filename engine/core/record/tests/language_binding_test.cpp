// Binding language libraries: the library a descriptor names, its version,
// its tables and required procedures, refused with the messages that say
// what is missing; the real Spanish module; the language channels.
#include "core/record/language_binding.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/record/change_messages.h"
#include "core/testing/descriptor_fixture.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"

namespace {

// The same folder serves as the library path that SetUp sets and as the source of the copies made
// by the foreign speaker test.
std::string testLanguageFolder() { return testsupport::libDir() + "/test-language"; }

// The descriptor of a language of the test library, with its orders.
std::string testLanguage(const std::string& orders) {
    // The extra orders are appended as they stand, so they must end in their own newline. With
    // "TestVersion" = "5.0" the descriptor has three lines: language, library, version.
    return "\"Language\" = \"TestLanguage\"\n\"Library\" = \"testlanguage\"\n" + orders;
}

// SetUp prepares the paths and a fresh catalogue but opens no record, because the tests choose the
// quiet flag themselves and some replace the paths first.
class LanguageBinding : public testing::Test {
protected:
    void SetUp() override {
        std::snprintf(pipeline.session->settings.libraryPath, SNV_KEYWORD_TEXT_SIZE, "%s",
                      testLanguageFolder().c_str());
        std::snprintf(pipeline.session->settings.dataPath, SNV_KEYWORD_TEXT_SIZE, "%s", dir.path().c_str());
        // The descriptors that describe() loads go into this catalogue, so a test cannot go on
        // without it.
        ASSERT_TRUE(SNVCatalogueCreate(&pipeline.session->catalogue));
    }
    void TearDown() override {
        // The record is closed while the catalogue still exists. It is null here when a test
        // opened none or has already closed its own.
        SNVClose(record);
        SNVCatalogueDestroy(&pipeline.session->catalogue);
    }

    // Attaching the log after the open is what lets a test look up lines the record writes later,
    // such as the one naming the bound library.
    SNVInstanceRecord* open(uint8_t quiet) {
        EXPECT_EQ(SNVOpen(&record, pipeline.session, nullptr, quiet), SNV_OK);
        log.attach(&record->log);
        return record;
    }
    // Writes the descriptor into DataPath and reads it into the catalogue.
    const SNVDescriptorType* describe(const std::string& name, const std::string& lines) {
        // The file name and the name looked up are the same, and the folder is the one SetUp made
        // the data path. Messages of the loading go to the fixture's own log context, so this
        // works before a record is open.
        dir.write(name + ".lde", lines);
        return SNVLoadVoiceDescriptor(pipeline.session->catalogue.descriptors, &log.context, dir.path().c_str(),
                                      name.c_str(), nullptr, false, nullptr);
    }

    stubs::Pipeline pipeline;
    testsupport::TempDir dir;
    fixture::CapturedLog log;
    SNVInstanceRecord* record = nullptr;
};

// One row of the refusal table: the orders are appended to the test language's descriptor, and
// both the result and the exact text of the last error are compared.
struct Refusal {
    const char* what;
    const char* orders;
    // Chooses the slot to bind, record->secondary instead of record->language, and is also passed
    // on as the flag of the binding.
    bool secondary;
    SNVResult result;
    const char* message;
};

TEST_F(LanguageBinding, ALibraryThatLacksWhatALanguageNeedsIsRefusedWithItsMessage) {
    // The complete library reports 6.3, so 5.9.1 is too old, while 60.1 starts with the same digit
    // and would pass a check that compared leading characters instead of the whole major number.
    // The secondary rows repeat some omissions because the wording of the channel and phoneme
    // messages differs there.
    const Refusal cases[] = {
        {"old version", "\"TestVersion\" = \"5.9.1\"\n", false, SNV_ERR_VERSION, "Invalid Dynamic Library version\n"},
        {"a version of another major", "\"TestVersion\" = \"60.1\"\n", false, SNV_ERR_VERSION,
         "Invalid Dynamic Library version\n"},
        {"no version", "\"TestOmit\" = \"1\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Missing version information in dynamic library\n"},
        {"no channel table", "\"TestOmit\" = \"2\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Unable to find initialization table in dynamic library\n"},
        {"no phoneme table", "\"TestOmit\" = \"3\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Unable to find phoneme table in dynamic library\n"},
        {"no grapheme table", "\"TestOmit\" = \"4\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Unable to find grapheme table in dynamic library\n"},
        {"no Pronunciabile", "\"TestOmit\" = \"8\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Error loading \"Pronunciabile\" procedure from testlanguage\n"},
        {"no IniNumeri", "\"TestOmit\" = \"9\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Error loading \"IniNumeri\" procedure from testlanguage\n"},
        {"no Analizza", "\"TestOmit\" = \"10\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Error loading \"Analizza\" procedure from testlanguage\n"},
        {"no GetSymbolName", "\"TestOmit\" = \"11\"\n", false, SNV_ERR_NO_PROCEDURE,
         "Error loading \"GetSymbolName\" procedure from testlanguage\n"},
        {"secondary without channel table", "\"TestOmit\" = \"2\"\n", true, SNV_ERR_NO_PROCEDURE,
         "Unable to find initialization table in dynamic secondary library\n"},
        {"secondary without phoneme table", "\"TestOmit\" = \"3\"\n", true, SNV_ERR_NO_PROCEDURE,
         "Unable to find phoneme table in dynamic secondary library\n"},
        {"secondary without grapheme table", "\"TestOmit\" = \"4\"\n", true, SNV_ERR_NO_PROCEDURE,
         "Unable to find grapheme table in dynamic library\n"},
        {"secondary of an old version", "\"TestVersion\" = \"5\"\n", true, SNV_ERR_VERSION,
         "Invalid Dynamic Library version\n"},
    };
    // The record must not be quiet: a quiet one skips the version check of its own language, and
    // the first two rows would bind.
    open(0);
    int n = 0;
    for (const Refusal& c : cases) {
        SNVVoiceSwitch to;
        // The numbered names, Refused0, Refused1 and so on, keep the rows apart, since they share
        // one folder and one catalogue.
        to.descriptor = describe("Refused" + std::to_string(n++), testLanguage(c.orders));
        ASSERT_NE(to.descriptor, nullptr) << c.what;
        SNVLibrary* library = c.secondary ? &record->secondary : &record->language;
        EXPECT_EQ(SNVBindLanguage(record, library, c.secondary, &to), c.result) << c.what;
        EXPECT_STREQ(record->log.lastError, c.message) << c.what;
        // A refusal can come after the library was loaded, as with a missing table, so the slot is
        // emptied before a later row binds into it.
        SNVUnloadLibrary(library);
    }
}

TEST_F(LanguageBinding, ACompleteLibraryHandsOverItsThreeTables) {
    open(0);
    SNVVoiceSwitch to;
    to.descriptor = describe("Complete", testLanguage(""));
    ASSERT_EQ(SNVBindLanguage(record, &record->language, false, &to), SNV_OK) << record->log.lastError;
    EXPECT_NE(to.phonemes, nullptr);
    EXPECT_NE(to.graphemes, nullptr);
    EXPECT_NE(to.languageChannels, nullptr);
    EXPECT_TRUE(log.holds("* SYSTEM: Library testlanguage version 6.3 test language\n"));
}

// The record of a preloaded voice leaves the version to the instance that
// activates the voice; a foreign language is checked in any record.
TEST_F(LanguageBinding, AQuietRecordChecksTheVersionOfAForeignLanguageOnly) {
    open(1);
    // Both halves of the test use this same text, so the differing results come from the slot and
    // the secondary flag alone.
    const std::string old = testLanguage("\"TestVersion\" = \"5.0\"\n");
    SNVVoiceSwitch voice;
    voice.descriptor = describe("OldVoiceLanguage", old);
    EXPECT_EQ(SNVBindLanguage(record, &record->language, false, &voice), SNV_OK);
    SNVVoiceSwitch foreign;
    foreign.descriptor = describe("OldForeignLanguage", old);
    EXPECT_EQ(SNVBindLanguage(record, &record->secondary, true, &foreign), SNV_ERR_VERSION);
}

TEST_F(LanguageBinding, ADescriptorWithoutLibraryNamesWhatIsMissing) {
    open(0);
    SNVVoiceSwitch to;
    // With no Library order there is nothing to load, so the result is the load error and not one
    // about a missing procedure.
    to.descriptor = describe("Nameless", "\"Language\" = \"TestLanguage\"\n");
    EXPECT_EQ(SNVBindLanguage(record, &record->language, false, &to), SNV_ERR_LIB_LOAD);
    EXPECT_STREQ(record->log.lastError, "Can't find key \"Include\" in .vde/.lde file.\n");
}

TEST_F(LanguageBinding, EveryVoiceOfALanguageWithoutIniNumeriFailsToOpen) {
    open(0);
    // The voice file is written directly because describe() makes .lde files. It carries the
    // language orders itself, and the request finds it through the data path.
    dir.write("Voz.vde", testLanguage("\"TestOmit\" = \"9\"\n\"SignalDescriptor[0]\" = \"*Voz\"\n"));
    // The error of the language binding must come out of the voice request unchanged, together
    // with its message.
    EXPECT_EQ(SNVOpenVoiceRequest(record, "Voz", 16000, "l", nullptr, nullptr), SNV_ERR_NO_PROCEDURE);
    EXPECT_STREQ(record->log.lastError, "Error loading \"IniNumeri\" procedure from testlanguage\n");
}

TEST_F(LanguageBinding, TheSpanishModuleBindsWithItsVersionAndTables) {
    // The Spanish module lies in the library folder itself, not in the test language's subfolder
    // that SetUp chose.
    std::snprintf(pipeline.session->settings.libraryPath, SNV_KEYWORD_TEXT_SIZE, "%s", testsupport::libDir().c_str());
    const char* testdata = std::getenv("STTS_TESTDATA");
    // Stops the test before a std::string is built from a null pointer when the variable is not
    // set.
    ASSERT_NE(testdata, nullptr);
    const std::string languages = std::string(testdata) + "/languages";
    const SNVDescriptorType* spanish = SNVLoadVoiceDescriptor(pipeline.session->catalogue.descriptors, &log.context,
                                                              languages.c_str(), "Spanish", nullptr, false, nullptr);
    ASSERT_NE(spanish, nullptr);
    // The binding steps are called one by one on a library of the test's own, without a record:
    // load, version, tables, procedures. The load is asserted because the later steps need a
    // loaded library.
    SNVLibrary library{};
    ASSERT_EQ(SNVBindLanguageLibrary(&library, &log.context, testsupport::libDir().c_str(), spanish), SNV_OK);
    EXPECT_EQ(SNVCheckLibraryVersion(&library, &log.context), SNV_OK);
    SNVVoiceSwitch to;
    EXPECT_EQ(SNVBindLanguageTables(&library, &log.context, &to), SNV_OK);
    EXPECT_NE(to.phonemes, nullptr);
    EXPECT_NE(to.graphemes, nullptr);
    EXPECT_NE(to.languageChannels, nullptr);
    EXPECT_EQ(SNVCheckLanguageProcedures(&library, &log.context), SNV_OK) << log.context.lastError;
    // No record owns this library, so TearDown would not unload it.
    SNVUnloadLibrary(&library);
}

TEST_F(LanguageBinding, AVoiceOfTheSpanishModuleOpens) {
    // Both paths are replaced before the record is opened, so that the open and the voice request
    // see the same settings.
    std::snprintf(pipeline.session->settings.libraryPath, SNV_KEYWORD_TEXT_SIZE, "%s", testsupport::libDir().c_str());
    std::snprintf(pipeline.session->settings.dataPath, SNV_KEYWORD_TEXT_SIZE, "%s", STTS_TEST_VOICES);
    open(0);
    EXPECT_EQ(SNVOpenVoiceRequest(record, "Lucia", 16000, "l", nullptr, nullptr), SNV_OK) << record->log.lastError;
}

// Voices of the test language whose Library names a copy of the test
// library with a version in its name.
struct LanguageVoice {
    const char* name;
    const char* library;
    // When false, the descriptor gets no DefaultVariant order at all, rather than one saying no.
    bool defaultVariant;
    const char* orders;
};

struct ForeignSpeakerCase {
    const char* what;
    std::vector<LanguageVoice> voices;
    // Compared with the name of the record's secondary library after the language request.
    const char* chosenLibrary;
};

TEST_F(LanguageBinding, AForeignLanguageIsSpokenByTheDefaultVariantWithTheLatestLibrary) {
    // A voice whose old version the binding would refuse shows that it was not chosen.
    const char* const old = "\"TestVersion\" = \"5.0\"\n";
    // In the first case VozC has the highest library, 9, but is no default variant, so it drops
    // out. VozB and VozD tie at 3, and VozB, described earlier, must win, as VozD would be refused
    // for its version. In the second case no voice is a default variant, so all compete and 9
    // beats 2.
    const ForeignSpeakerCase cases[] = {
        {"default variants first",
         {{"VozA", "testlanguage2", true, ""},
          {"VozB", "testlanguage3", true, ""},
          {"VozC", "testlanguage9", false, old},
          {"VozD", "testlanguage3", true, old}},
         "testlanguage3"},
        {"every voice without default variants",
         {{"VozE", "testlanguage2", false, ""}, {"VozF", "testlanguage9", false, ""}},
         "testlanguage9"},
    };
    testsupport::TempDir libraries;
    for (const char* version : {"2", "3", "9"}) {
        // The three libraries are the same binary, so the number in the file name is all that
        // ranks them.
        std::filesystem::copy_file(testLanguageFolder() + "/testlanguage.so",
                                   libraries.path() + "/testlanguage" + version + ".so");
    }
    std::snprintf(pipeline.session->settings.libraryPath, SNV_KEYWORD_TEXT_SIZE, "%s", libraries.path().c_str());
    for (const ForeignSpeakerCase& c : cases) {
        // The catalogue is rebuilt so that voices of the previous case cannot compete. If VozB
        // stayed, it would be a default variant in the case that needs none.
        SNVCatalogueDestroy(&pipeline.session->catalogue);
        ASSERT_TRUE(SNVCatalogueCreate(&pipeline.session->catalogue));
        for (const LanguageVoice& v : c.voices) {
            std::string lines = std::string("\"Language\" = \"TestLanguage\"\n\"Library\" = \"") + v.library +
                                "\"\n\"SignalDescriptor[0]\" = \"*none\"\n" + v.orders;
            if (v.defaultVariant) lines += "\"DefaultVariant\" = \"yes\"\n";
            ASSERT_NE(describe(v.name, lines), nullptr) << c.what;
        }
        open(0);
        EXPECT_EQ(SNVLanguageRequest(record, "TestLanguage"), SNV_OK) << c.what << ": " << record->log.lastError;
        EXPECT_STREQ(record->secondary.name, c.chosenLibrary) << c.what;
        // The record is closed before the next round destroys the catalogue, and the pointer is
        // cleared so that TearDown does not close it again.
        SNVClose(record);
        record = nullptr;
    }
}

TEST_F(LanguageBinding, LanguageChannelsOpenAndCloseThroughTheTableByModuleName) {
    open(0);
    SNVVoiceSwitch to;
    to.descriptor = describe("Channels", testLanguage(""));
    ASSERT_EQ(SNVBindLanguage(record, &record->language, false, &to), SNV_OK);
    const SNVLanguageChannelTable* table = to.languageChannels;
    void* channel = nullptr;  // the TOP channel of the test language opens onto it
    void* opened = nullptr;
    // The lower-case name shows that modules are matched without regard to case.
    EXPECT_EQ(SNVOpenLanguageChannel("top", table, &channel, &opened), SNV_OK);
    EXPECT_EQ(opened, &channel);
    // Any non-null value will do: it makes the null found after the close proof that the table's
    // procedure ran.
    channel = &opened;
    EXPECT_EQ(SNVCloseLanguageChannel("TOP", table, &channel, &channel), SNV_OK);
    EXPECT_EQ(channel, nullptr) << "closed through the table";
    EXPECT_EQ(SNVOpenLanguageChannel("LES", table, &channel, &opened), SNV_ERROR_CODE(SNV_MODULE_LES, 170))
        << "the channel's own failure";
    EXPECT_EQ(SNVCloseLanguageChannel("LES", table, &channel, opened), SNV_OK) << "no close procedure";
    EXPECT_EQ(SNVOpenLanguageChannel("FON", table, &channel, &opened), SNV_OK) << "no open procedure";
    // A missing table counts as success just as a missing procedure does, but an unknown or empty
    // module name is refused.
    EXPECT_EQ(SNVOpenLanguageChannel("FON", nullptr, &channel, &opened), SNV_OK) << "no table";
    EXPECT_EQ(SNVOpenLanguageChannel("XYZ", table, &channel, &opened), SNV_ERR_UNKNOWN_MODULE);
    EXPECT_EQ(SNVCloseLanguageChannel("", table, &channel, opened), SNV_ERR_UNKNOWN_MODULE);
}

// ---- closing the language channels of a record that did not open whole ----

int topLanguageClosed = 0;
// Must stay 0: FON comes after the failing LES, so its language channel is never opened.
int fonLanguageClosed = 0;

// The counter's address merely serves as a non-null channel; these stubs never read through it.
SNVResult openChannel(void** channel, const SNVChannelSetup*) {
    *channel = &topLanguageClosed;
    return SNV_OK;
}
SNVResult failChannel(void**, const SNVChannelSetup*) { return SNV_ERROR_CODE(SNV_MODULE_LES, 187); }
SNVResult closeChannel(void*) { return SNV_OK; }
// The comma expression counts the call and then yields SNV_OK as the result.
SNVResult closeTopLanguage(void*, uint8_t) { return ++topLanguageClosed, SNV_OK; }
SNVResult closeFonLanguage(void*, uint8_t) { return ++fonLanguageClosed, SNV_OK; }

// TOP opens, LES fails with 187, and FON is not reached. The failed SNVOpen must undo TOP's
// language channel exactly once and leave FON's alone, although FON has a close procedure
// registered.
TEST(CloseLanguageChannelsTest, ChannelsThatNeverOpenedAreLeftAlone) {
    // The tables are static because SNVSetStage is given their addresses, which must stay valid
    // while the stages are registered.
    static constexpr SNVStageOperations top = {
        .openChannel = openChannel, .closeChannel = closeChannel, .closeLanguage = closeTopLanguage};
    static constexpr SNVStageOperations les = {.openChannel = failChannel, .closeChannel = closeChannel};
    static constexpr SNVStageOperations fon = {
        .openChannel = openChannel, .closeChannel = closeChannel, .closeLanguage = closeFonLanguage};
    SNVSetStage(SNV_TOP, &top);
    SNVSetStage(SNV_LES, &les);
    SNVSetStage(SNV_FON, &fon);
    SNVSessionHandle* session = SNVCreateSessionHandle();
    session->record->log.target[0] = 0;
    SNVInstanceRecord* record = nullptr;
    EXPECT_EQ(SNVOpen(&record, session->record, nullptr, 0), SNV_ERROR_CODE(SNV_MODULE_LES, 187));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(topLanguageClosed, 1);
    EXPECT_EQ(fonLanguageClosed, 0);
    // Stages are registered outside the session, so destroying it would not remove them; they are
    // reset here to keep these stubs out of later tests.
    for (uint32_t m : {SNV_TOP, SNV_LES, SNV_FON}) SNVSetStage(m, nullptr);
    SNVDestroySessionHandle(session);
}

}  // namespace
