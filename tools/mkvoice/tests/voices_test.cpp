// The test voices as the catalogue and the voice test see them, and that
// mkvoice writes the same bytes on every run.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include "core/descriptors/descriptors.h"
#include "plat/dynlib.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"
#include "voice_files.h"

namespace {

// Every file under folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = voicetest::readFile(entry.path());
    }
    return files;
}

bool runMkvoice(const std::string& folder, const std::string& libraries = voicetest::libraryFolder()) {
    return testsupport::inChild([&] {
               execl(MKVOICE_PROGRAM, MKVOICE_PROGRAM, folder.c_str(), libraries.c_str(), nullptr);
               return false;
           }) == 0;
}

TEST(MkvoiceTest, TwoRunsWriteTheSameFiles) {
    testsupport::TempDir first, second;
    ASSERT_TRUE(runMkvoice(first.path()));
    ASSERT_TRUE(runMkvoice(second.path()));
    const auto a = filesUnder(first.path());
    const auto b = filesUnder(second.path());
    EXPECT_GT(a.size(), 50u);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a, filesUnder(voicetest::voicesFolder())) << "the built voices are what mkvoice writes now";
}

TEST(MkvoiceTest, WithoutTheSpanishModuleNothingIsWritten) {
    testsupport::TempDir folder, empty;
    EXPECT_NE(testsupport::inChild([&] {
                  execl(MKVOICE_PROGRAM, MKVOICE_PROGRAM, folder.path().c_str(), empty.path().c_str(), nullptr);
                  return false;
              }),
              0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// An installation holds the Spanish module but no test plug-in: the voice
// that reads an sde library and the sample files of the decoder coding are
// left out, so that every voice the catalogue finds opens in every form it is
// found in; everything else is written as in the build.
TEST(MkvoiceTest, WhatNeedsAMissingTestPlugInIsLeftOut) {
    testsupport::TempDir modules, written;
    const std::string spanish = std::string("spanish") + plat::kLibrarySuffix;
    std::filesystem::create_symlink(std::filesystem::path(voicetest::libraryFolder()) / spanish,
                                    std::filesystem::path(modules.path()) / spanish);
    ASSERT_TRUE(runMkvoice(written.path(), modules.path()));
    std::map<std::string, std::string> expected = filesUnder(voicetest::voicesFolder());
    std::erase_if(expected, [](const auto& file) {
        return file.first == "fixsdelib.vde" || file.first.find(".be16.") != std::string::npos;
    });
    EXPECT_EQ(filesUnder(written.path()), expected);
}

const char* const kMainVoices[] = {"fixvox",   "fixcopy",  "fixconcat", "fixpsola", "fixsolo",
                                   "fixnopmk", "fixnobin", "fixsdelib", "fixtrad"};

// The Spanish tone voices name the lexicons written beside them; fixvox and
// its variants name none, so that the front end's tests see the engine alone.
TEST(MkvoiceTest, TheToneVoicesNameTheSpanishLexiconsAndFixvoxNone) {
    const std::string lexicons =
        "\"Lexicon[0]\" = \"SpanishAbbreviations.lex\"\n\"Lexicon[1]\" = \"SpanishNumerals.lex\"\n";
    for (const char* voice : {"Lucia", "Jorge"})
        EXPECT_NE(voicetest::readVoiceFile(std::string(voice) + ".vde").find(lexicons), std::string::npos) << voice;
    for (const char* voice : kMainVoices)
        EXPECT_EQ(voicetest::readVoiceFile(std::string(voice) + ".vde").find("Lexicon["), std::string::npos) << voice;
    for (const char* file : {"SpanishAbbreviations.lex", "SpanishNumerals.lex"})
        EXPECT_FALSE(voicetest::readVoiceFile(file).empty()) << file;
}

struct Form {
    uint32_t rate;
    const char* coding;
};
const Form kMainForms[] = {{16000, "l"}, {16000, "a"}, {16000, "u"},   {8000, "l"},
                           {8000, "a"},  {8000, "u"},  {16000, "be16"}};

TEST(MkvoiceTest, TheVoicesPassTheVoiceTestAtTheirRatesAndCodingsOnly) {
    const std::string data = voicetest::voicesFolder();
    for (const char* voice : kMainVoices) {
        for (const Form& f : kMainForms)
            EXPECT_TRUE(SNVTestVoice(data.c_str(), voice, f.rate, f.coding)) << voice << " " << f.rate << f.coding;
        EXPECT_FALSE(SNVTestVoice(data.c_str(), voice, 22050, "l")) << voice;
        EXPECT_FALSE(SNVTestVoice(data.c_str(), voice, 8000, "be16")) << voice;
    }
    EXPECT_TRUE(SNVTestVoice(data.c_str(), "fixfile", 16000, "l"));
    for (const Form& f : {Form{16000, "a"}, Form{8000, "l"}, Form{22050, "l"}})
        EXPECT_FALSE(SNVTestVoice(data.c_str(), "fixfile", f.rate, f.coding)) << f.rate << f.coding;
}

// The tokens the catalogue gives a voice from its sample files' names; the
// variants read fixvox's files under fixvox's Name; the dialect voices have
// no files in the decoder coding.
TEST(MkvoiceTest, TheCatalogueFindsEveryRateAndCodingOfTheVoices) {
    const std::set<std::string> main = {"16000.l", "16000.a", "16000.u", "8000.l", "8000.a", "8000.u", "16000.be16"};
    const std::set<std::string> letters = {"16000.l", "16000.a", "16000.u", "8000.l", "8000.a", "8000.u"};
    const std::pair<const char*, std::set<std::string>> cases[] = {{"fixvox", main},    {"fixcopy", main},
                                                                   {"fixsdelib", main}, {"fixfile", {"16000.l"}},
                                                                   {"Lucia", letters},  {"Jorge", letters}};
    SNVLogContext log;
    SNVLogInit(&log);
    SNVSessionCatalogue catalogue{};
    ASSERT_TRUE(SNVCatalogueCreate(&catalogue));
    for (const auto& [voice, expected] : cases) {
        std::vector<std::string> pairs;
        SNVScanVoiceSamples((std::string(voice) + ".vde").c_str(), voicetest::voicesFolder().c_str(), nullptr, &log,
                            catalogue.descriptors, &pairs);
        EXPECT_EQ(std::set<std::string>(pairs.begin(), pairs.end()), expected) << voice;
    }
    SNVCatalogueDestroy(&catalogue);
}

}  // namespace
