// The test plug-ins in the library folder: the sde libraries' version
// answers and the database the good one hands out (the same as the main
// voice's first unit index says), and the be16 decoders.
#include <gtest/gtest.h>
#include "core/stage/sample_decoder.h"
#include "core/stage/unit_database.h"
#include "core/text/labels.h"
#include "dialects.h"
#include "snv/bin.h"
#include "snv/library.h"
#include "snv/textconv.h"
#include "tables.h"
#include "voice_files.h"

namespace {

// Loads one plug-in from the library folder and keeps it loaded for the life of the object, so
// that each test can look up procedures by number, cast them to their types and call them as the
// library offers them. The sde tests compare version texts and then walk the database handed out
// by "sdegood" beside the parsed index of "fixone"; the decoder tests check which operations exist
// and then decode a sample file against its linear twin. Pointers got from a plug-in are used only
// while its object lives, since the destructor unloads the library.
class Plugin {
public:
    // The log is set up first because the load already takes it. The result is kept for the test
    // to assert, as a fatal gtest assertion can't be used in a constructor.
    explicit Plugin(const char* name) {
        SNVLogInit(&log_);
        loaded_ = SNVLoadLibrary(&library_, &log_, name, voicetest::libraryFolder().c_str(), name, nullptr);
    }
    ~Plugin() { SNVUnloadLibrary(&library_); }
    SNVResult loaded() const { return loaded_; }
    template <typename Type>
    Type procedure(uint32_t number) const {
        // The lookup's own result is ignored: p starts as null, and the tests read a null pointer
        // as "this library lacks the procedure".
        SNVProcedure p = nullptr;
        SNVGetProcedure(&library_, number, &p);
        return reinterpret_cast<Type>(p);
    }
    // A missing procedure and a failing one both give "(none)", so a comparison fails with a
    // readable value instead of a call through null.
    std::string text(uint32_t number) const {
        auto get = procedure<SNVVersionProcedure>(number);
        char text[SNV_VERSION_SIZE] = {};
        return get && get(text) == SNV_OK ? text : "(none)";
    }
    SNVResult checkVersion() { return SNVCheckLibraryVersion(&library_, &log_); }

private:
    SNVLogContext log_;
    SNVLibrary library_{};
    SNVResult loaded_;
};

struct SdeCase {
    const char* name;
    const char* libraryVersion;
    const char* languageVersion;
    // Whether the library has the get-data procedure at all; the procedure isn't called for this.
    bool hasData;
};

// Each row after the first differs from "sdegood" in one answer: the library version, the language
// version or the data procedure.
const SdeCase kSdeLibraries[] = {
    {"sdegood", "6.5", "6.2.0", true},
    {"sdebad777", "6.4", "6.2.0", true},
    {"sdebad888", "6.5", "6.1.0", true},
    {"sdeno666", "6.5", "6.2.0", false},
};

TEST(SdeLibraryTest, EachLibraryGivesItsVersionAnswers) {
    for (const SdeCase& c : kSdeLibraries) {
        SCOPED_TRACE(c.name);
        Plugin sde(c.name);
        ASSERT_EQ(sde.loaded(), SNV_OK);
        EXPECT_EQ(sde.checkVersion(), SNV_OK);
        EXPECT_EQ(sde.text(CAT_SDE_LIBRARY_VERSION), c.libraryVersion);
        EXPECT_EQ(sde.text(CAT_SDE_LANGUAGE_VERSION), c.languageVersion);
        EXPECT_EQ(sde.procedure<CatGetSdeDataProcedure>(CAT_SDE_GET_DATA) != nullptr, c.hasData);
    }
}

// What the good library hands out is what the index file describes, with
// the codes of the castilian table and candidate lists in unit order.
TEST(SdeLibraryTest, TheDatabaseIsTheMainVoicesFirstIndex) {
    Plugin sde("sdegood");
    auto getSdeData = sde.procedure<CatGetSdeDataProcedure>(CAT_SDE_GET_DATA);
    ASSERT_NE(getSdeData, nullptr);
    dbunita* db = nullptr;
    ASSERT_EQ(getSdeData(&db), SNV_OK);
    ASSERT_NE(db, nullptr);
    const voicetest::Index index = voicetest::readVoiceIndex("fixone");
    const TabellaFonemi* table = SpanishDialectPhonemes(SPANISH_CASTILIAN);

    EXPECT_STREQ(db->name, "*fixone");
    EXPECT_EQ(db->unitNames, nullptr);
    // These counts are fatal checks because they bound the loops below, which index the parsed
    // units and the expected lists without further tests.
    ASSERT_EQ(db->unitCount, index.units.size());
    ASSERT_EQ(db->phonemeTotal, index.phonemeCount);
    ASSERT_EQ(db->codeCount, table->count);
    // For each phoneme code, the (unit, position) pairs in the order the loops meet them; the last
    // comparison therefore checks order as well as content.
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> expected(table->count);
    for (uint32_t u = 0; u < db->unitCount; ++u) {
        const voicetest::IndexUnit& unit = index.units[u];
        SCOPED_TRACE(unit.names.front());
        const CatUnitRecord& record = db->units[u];
        ASSERT_EQ(record.phonemeCount, unit.names.size());
        EXPECT_EQ(record.classLetter, unit.classLetter);
        for (uint16_t p = 0; p < record.phonemeCount; ++p) {
            // Phonemes of all units share one array, with two demiphones each: the phoneme at 7
            // has its halves at 14 and 15, while the parsed index counts halves from 0 in every
            // unit.
            const uint32_t at = record.firstPhoneme + p;
            const uint8_t code = SNVPhonemeCode(table, unit.names[p].c_str());
            EXPECT_EQ(db->phonemes[at].code, code);
            EXPECT_EQ(db->phonemes[at].label, SNVLabelCode(unit.labels[p]));
            expected[code].push_back({static_cast<uint16_t>(u), p});
            for (int side = 0; side < 2; ++side) {
                const voicetest::IndexHalf& half = unit.halves[2 * p + side];
                EXPECT_EQ(db->demiphones[2 * at + side].start, half.start);
                EXPECT_EQ(CatDemiphoneDuration(db->demiphones[2 * at + side]), half.duration);
                EXPECT_EQ(CatDemiphonePitch(db->demiphones[2 * at + side]), half.pitch);
            }
        }
    }
    // One zeroed entry follows the last real demiphone, so the array holds 2 * phonemeTotal + 1
    // entries.
    EXPECT_EQ(db->demiphones[2 * db->phonemeTotal].start, 0u);
    EXPECT_EQ(db->demiphones[2 * db->phonemeTotal].durationPitch, 0u);
    // Codes that no unit uses are compared too: their candidate count must be 0.
    for (uint32_t code = 0; code < db->codeCount; ++code) {
        std::vector<std::pair<uint16_t, uint16_t>> listed;
        for (uint32_t e = 0; e < db->candidates[code].count; ++e)
            listed.push_back({db->candidates[code].entries[e].unit, db->candidates[code].entries[e].position});
        EXPECT_EQ(listed, expected[code]) << SNVPhonemeName(table, code);
    }
}

TEST(DecoderTest, TheDecodersOfferTheirOperations) {
    const std::pair<const char*, bool> cases[] = {{"be16", true}, {"be16noopen", false}};
    for (const auto& [name, opens] : cases) {
        SCOPED_TRACE(name);
        Plugin decoder(name);
        ASSERT_EQ(decoder.loaded(), SNV_OK);
        EXPECT_EQ(decoder.checkVersion(), SNV_OK);
        EXPECT_EQ(decoder.procedure<SigOpenDecoderProcedure>(SIG_DECODER_OPEN) != nullptr, opens);
        EXPECT_NE(decoder.procedure<SigCloseDecoderProcedure>(SIG_DECODER_CLOSE), nullptr);
        EXPECT_NE(decoder.procedure<SigDecodeProcedure>(SIG_DECODER_DECODE), nullptr);
        EXPECT_NE(decoder.procedure<SigDecodedSizeProcedure>(SIG_DECODER_DECODED_SIZE), nullptr);
    }
}

// Decoding the be16 sample file gives the linear file's samples, whole and
// from an offset.
TEST(DecoderTest, Be16DecodesToTheLinearSamples) {
    Plugin decoder("be16");
    auto open = decoder.procedure<SigOpenDecoderProcedure>(SIG_DECODER_OPEN);
    auto close = decoder.procedure<SigCloseDecoderProcedure>(SIG_DECODER_CLOSE);
    auto decode = decoder.procedure<SigDecodeProcedure>(SIG_DECODER_DECODE);
    auto decodedSize = decoder.procedure<SigDecodedSizeProcedure>(SIG_DECODER_DECODED_SIZE);
    ASSERT_TRUE(open && close && decode && decodedSize);
    SNVLogContext log;
    SNVLogInit(&log);
    void* handle = nullptr;
    ASSERT_EQ(open(&handle, 16000, &log), SNV_OK);
    SNVBin* file = nullptr;
    const std::string path = voicetest::voicesFolder() + "/fixone.16000.be16.bin";
    ASSERT_EQ(SNVBinOpen(&file, 'r', &log, path.c_str(), nullptr), SNV_OK);
    const std::vector<int16_t> linear = voicetest::linearSamples(voicetest::readVoiceFile("fixone16li.bin"));

    uint32_t count = 0;
    // The size goes in as bytes and comes back as samples, two bytes to one; the count then sizes
    // the buffer for the whole decode.
    ASSERT_EQ(decodedSize(static_cast<uint32_t>(SNVBinSize(file, 1)), &count), SNV_OK);
    ASSERT_EQ(count, linear.size());
    std::vector<int16_t> samples(count);
    ASSERT_EQ(decode(handle, 0, count, samples.data(), file), SNV_OK);
    EXPECT_TRUE(samples == linear);
    std::vector<int16_t> part(100);
    // Offset and count are in samples. The call before read to the end, so this one passes only if
    // the decoder goes back to the offset it is given.
    ASSERT_EQ(decode(handle, 1000, 100, part.data(), file), SNV_OK);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), linear.begin() + 1000));
    // The offset count is the first one past the last sample, so even a single sample must be
    // refused.
    EXPECT_NE(decode(handle, count, 1, part.data(), file), SNV_OK) << "beyond the end of the file";

    SNVBinClose(file);
    EXPECT_EQ(close(handle), SNV_OK);
}

}  // namespace
