// A FON channel of its own with a toy language as its library, driven as the
// scheduler drives the first module: LES words read from a file through the
// stage's reader, one step per phrase, the output tapped through the writer.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "core/stage/descriptor_record.h"
#include "core/stage/stage_ops.h"
#include "core/stage/text_blocks.h"
#include "core/testing/text_tap.h"
#include "fon/channel.h"
#include "fon/stage.h"
#include "prosody_fixture.h"
#include "snv/textconv.h"
#include "testsupport/log_capture.h"

namespace fontest {

// The toy language: a letter is the phoneme of that name, a capital vowel
// its stressed form; other characters make nothing. A second language
// writes "tS" for every "c", a phoneme the voice's table lacks.
struct Toy {
    std::set<uint32_t> leftOut;
    bool failing = false;  // every look-up fails as an unbound library does
    int stretta = 0;
    int languageOpens = 0;
    int languageCloses = 0;
    const TabellaFonemi* table = &prosodytest::kTable;
};

inline Toy& toy() {
    static Toy t;
    return t;
}

inline SNVResult trasParola(FonSentenceType*, uint8_t* codes, const char* word, uint32_t, uint32_t) {
    uint32_t n = 0;
    for (const char* c = word; *c && n < fon::kMaxWordCodes; ++c) {
        const bool stressed = std::isupper(static_cast<unsigned char>(*c));
        const std::string name = std::string(stressed ? "`" : "") + static_cast<char>(std::tolower(*c));
        const uint8_t code = SNVPhonemeCode(toy().table, name.c_str());
        if (code != FON_CODE_UNKNOWN) codes[n++] = code;
    }
    codes[n] = FON_CODE_END;
    return SNV_OK;
}

inline SNVResult stretta2Larga(FonSentenceType*) {
    ++toy().stretta;
    return SNV_OK;
}

inline SNVResult openFon(void*, void** channel) {
    ++toy().languageOpens;
    *channel = &toy();
    return SNV_OK;
}

inline SNVResult closeFon(void*, void*) {
    ++toy().languageCloses;
    return SNV_OK;
}

inline const SNVLanguageChannelTable* channelTable() {
    static SNVLanguageChannelTable table;
    table = {};
    table.modules[SNV_MODULE_FON] = {openFon, closeFon};
    return &table;
}

inline SNVProcedure table(uint32_t number, void*) {
    if (toy().leftOut.count(number)) return nullptr;
    switch (number) {
        case SNV_LANG_TRAS_PAROLA: return reinterpret_cast<SNVProcedure>(trasParola);
        case SNV_LANG_STRETTA2LARGA: return reinterpret_cast<SNVProcedure>(stretta2Larga);
        default: return nullptr;
    }
}

inline SNVLibrary library() {
    SNVLibrary lib{};
    std::strcpy(lib.name, "toy");
    lib.table = table;
    lib.tag = toy().failing ? 0 : SNV_LIBRARY_BOUND;
    return lib;
}

// A descriptor with the given pairs (key, value), kept alive by the caller.
struct Descriptor {
    explicit Descriptor(std::vector<std::pair<std::string, std::string>> pairs) : texts(std::move(pairs)) {
        std::strcpy(record.name, "toy");
        for (auto& [key, value] : texts) record.pairs[record.count++] = {key.data(), value.data()};
    }
    std::vector<std::pair<std::string, std::string>> texts;
    SNVDescriptorType record{};
};

struct Event {
    uint32_t code;
    std::string text;
    bool operator==(const Event&) const = default;
};

using enginetest::tap;
using enginetest::tapped;

class FonRig {
public:
    explicit FonRig(size_t spaceBytes = 2048) : space_(SNVSpaceAlloc(spaceBytes)) {
        toy() = Toy{};
        shared_.events = {recordEvent, this};
        EXPECT_EQ(FonIniGlob(&session_), SNV_OK);
        const SNVChannelSetup setup = {
            .moduleData = session_,
            .workSpace = space_,
            .quiet = 0,
            .log = &log.ctx,
            .shared = &shared_,
            .params = &params_,
            .language = &inForce_,
            .url = nullptr,
            .loadingMode = 'd',
        };
        EXPECT_EQ(SNVOpenChannel(fon::kOps, &channel_, setup), SNV_OK);
        EXPECT_EQ(SNVAllocTextBlock(&les_.words), SNV_OK);
    }
    ~FonRig() {
        FonCloseLanguage(*channel_, 0);
        fon::kOps.closeChannel(channel_);
        FonCloseGlob(&session_);
        void* words = les_.words;
        SNVFreeBlock(&words);
        SNVSpaceFree(space_);
    }
    FonRig(const FonRig&) = delete;
    FonRig& operator=(const FonRig&) = delete;

    SNVResult setVoice(const SNVDescriptorType* descriptor = &kDescriptor.record) {
        library_ = library();
        SNVVoiceSwitch voice;
        voice.speaker = "toy";
        voice.dataDirectory = "/data";
        voice.descriptor = descriptor;
        voice.phonemes = toy().table;
        voice.languageChannels = channelTable();
        voice.library = &library_;
        return FonSetVoice(*channel_, voice);
    }

    // Reads the LES word lines to their end; the tapped text of every step
    // that had output. A new text starts (the first unknown phoneme is an
    // error again).
    std::vector<std::string> run(const std::string& lines) {
        FILE* file = std::tmpfile();
        std::fputs(lines.c_str(), file);
        std::rewind(file);
        shared_.fon.newText = 1;
        std::vector<std::string> outputs;
        for (int guard = 0; guard < 500; ++guard) {
            if (FonNeedsInput(*channel_)) {
                if (!shared_.fon.hold) SNVSpaceReset(space_);
                uint8_t end = 0;
                EXPECT_EQ(fon::kOps.reader(file, &les_, channel_, &end), SNV_OK);
                if (end) break;
            }
            results.push_back(FonProcess(*channel_, &les_));
            if (!FonHasOutput(*channel_)) continue;
            tapped().clear();
            SNVWriteFonPhonemes(stderr, *channel_, tap);
            outputs.push_back(tapped());
        }
        std::fclose(file);
        return outputs;
    }

    // The phoneme names of one plain-form output per step.
    std::vector<std::string> plain(const std::string& lines) {
        params_.plainFonOut = 1;
        std::vector<std::string> out = run(lines);
        params_.plainFonOut = 0;
        return out;
    }

    FonChannelType& channel() { return *channel_; }
    FonSentenceType& sentence() { return channel_->sentence; }
    SNVInstanceParams& params() { return params_; }
    SNVStageShared& shared() { return shared_; }
    SNVSpace* space() { return space_; }

    inline static const Descriptor kDescriptor{{{"Baseline", "60, 120, 300"}, {"Speed", "80, 128, 400"}}};

    testsupport::LogCapture log;
    std::vector<Event> events;
    std::vector<SNVResult> results;

private:
    static int32_t recordEvent(uint32_t event, uintptr_t param, void* user) {
        static_cast<FonRig*>(user)->events.push_back({event, reinterpret_cast<const char*>(param)});
        return 0;
    }

    SNVInstanceParams params_{};
    SNVStageShared shared_{};
    SNVSpace* space_;
    SNVLibrary library_ = library();
    SNVLibrary* inForce_ = &library_;
    void* session_ = nullptr;
    FonChannelType* channel_ = nullptr;
    LesSentenceType les_{};
};

}  // namespace fontest
