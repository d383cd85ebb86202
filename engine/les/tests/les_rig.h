// An LES channel of its own, with the toy module as its language library
// and the scheduler's part played by the test: one step per sentence, the
// string space emptied before each, the words tapped through the writer.
#pragma once

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"
#include "core/stage/stage_ops.h"
#include "core/testing/text_tap.h"
#include "les/language.h"
#include "les/les_words.h"
#include "les/stage.h"
#include "testsupport/log_capture.h"
#include "toy_module.h"

namespace toy {

// One step of the channel: its result, its sentence kind and what the
// writer wrote.
struct Step {
    SNVResult result;
    int32_t kind;
    std::string written;
};

using enginetest::tap;
using enginetest::tapped;

class LesRig {
public:
    explicit LesRig(bool withLanguage = true, size_t spaceBytes = 2048) : space_(SNVSpaceAlloc(spaceBytes)) {
        open();
        if (withLanguage) setLanguage();
    }
    // A channel whose language is a module already loaded into library.
    LesRig(const SNVLibrary& library, const SNVVoiceSwitch& language) : space_(SNVSpaceAlloc(2048)), library_(library) {
        open();
        LesSetLanguage(*channel_, language);
    }
    ~LesRig() {
        LesCloseLanguage(*channel_, 0);
        les::kOps.closeChannel(channel_);
        LesCloseGlob(&session_);
        SNVSpaceFree(space_);
    }
    LesRig(const LesRig&) = delete;
    LesRig& operator=(const LesRig&) = delete;

    SNVResult setLanguage() {
        SNVVoiceSwitch language;
        language.language = "toy";
        language.descriptor = descriptor();
        language.graphemes = graphemes();
        language.languageChannels = channelTable();
        return LesSetLanguage(*channel_, language);
    }

    // Reads the paragraph to its end, one step per sentence; top gives its
    // offset and replacement map.
    std::vector<Step> read(const std::string& text, TopCommonInstanceType top = emptyTop()) {
        std::vector<char> paragraph(text.begin(), text.end());
        paragraph.push_back(0);
        top.paragraph = paragraph.data();
        std::vector<Step> steps;
        for (int guard = 0; guard < 5000; ++guard) {
            SNVSpaceReset(space_);
            const SNVResult r = LesProcess(*channel_, &top);
            tapped().clear();
            FILE* stream = stderr;
            SNVWriteLesWords(stream, *channel_, tap);
            steps.push_back({r, channel_->sentence.kind, tapped()});
            if (LesNeedsInput(*channel_)) break;
        }
        return steps;
    }

    // Reads the paragraph as TOP hands on a long one: a part at a time, each
    // at least step characters more and ending with white space, marked
    // partial until all of it is there; a step that finds too little of it
    // is taken back and taken again with more. The steps that built a
    // sentence.
    std::vector<Step> readGrowing(const std::string& text, size_t step) {
        TopCommonInstanceType top = emptyTop();
        std::string given;
        std::vector<Step> steps;
        auto grow = [&] {
            size_t end = std::min(text.size(), given.size() + step);
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end - 1]))) ++end;
            given = text.substr(0, end);
            top.partial = end < text.size();
        };
        grow();
        for (int guard = 0; guard < 5000; ++guard) {
            top.paragraph = given.data();
            SNVSpaceReset(space_);
            const SNVResult r = LesProcess(*channel_, &top);
            tapped().clear();
            SNVWriteLesWords(stderr, *channel_, tap);
            if (LesHasOutput(*channel_)) steps.push_back({r, channel_->sentence.kind, tapped()});
            if (!LesNeedsInput(*channel_)) continue;
            if (!top.partial) break;
            grow();
        }
        return steps;
    }

    // The written text of every step, joined.
    std::string plainText(const std::string& text) {
        params_.plainLesOut = 1;
        std::string all;
        for (const Step& step : read(text)) all += step.written;
        return all;
    }

    static TopCommonInstanceType emptyTop() {
        TopCommonInstanceType top{};
        for (auto& set : top.replacements) set[0].position = -1;
        return top;
    }

    LesChannelType& channel() { return *channel_; }
    SNVInstanceParams& params() { return params_; }
    const LesWordType& word(int i) const { return channel_->sentence.words[i]; }

    testsupport::LogCapture log;

private:
    void open() {
        params_.spellingLevel = SNV_SPELL_NORMAL;
        params_.grammaticalAnalysis = 1;
        params_.taggedText = 1;
        params_.pauses = SNV_PAUSES_PHRASE;
        EXPECT_EQ(LesIniGlob(&session_), SNV_OK);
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
        EXPECT_EQ(SNVOpenChannel(les::kOps, &channel_, setup), SNV_OK);
    }

    SNVInstanceParams params_{};
    SNVStageShared shared_{};
    SNVSpace* space_;
    SNVLibrary library_ = library();
    SNVLibrary* inForce_ = &library_;
    void* session_ = nullptr;
    LesChannelType* channel_ = nullptr;
};

}  // namespace toy
