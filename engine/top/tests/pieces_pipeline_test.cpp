// A long paragraph handed on in pieces reads exactly as when it is handed on
// whole: the sentences LES builds from it (words, their tags, classes and
// offsets in the input) are the same, with the Spanish lexicons of the test
// voice Lucia rewriting it, whatever the size of the pieces.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "core/handle/handles.h"
#include "core/record/change_messages.h"
#include "core/record/modular_structure.h"
#include "core/record/scheduler.h"
#include "core/session/session.h"
#include "core/stage/read_element.h"
#include "core/testing/stage_seam.h"
#include "les/channel.h"
#include "testsupport/tempdir.h"
#include "top/channel.h"

namespace pieces_pipeline_test {
namespace {

namespace fs = std::filesystem;

constexpr int kMostSteps = 200000;  // a reading that needs more is taken to hang

// What a reading handed on: every sentence of LES as one line per word.
struct Reading {
    std::string sentences;
    int partialHandOns = 0;  // TOP steps that handed on part of a paragraph
};

class PiecesPipelineTest : public testing::Test {
protected:
    void SetUp() override {
        for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) SNVSetStage(m, nullptr);
        source_ = fs::path(testing::TempDir()) / (std::to_string(getpid()) + "_pieces.ses");
        std::ofstream(source_) << "DataPath = " << STTS_TEST_VOICES << "\nLibraryPath = " << testsupport::libDir()
                               << "\n";
        ASSERT_EQ(SNVNewSession(&session_, source_.string().c_str(), false), SNV_OK);
        session_->record->log.target[0] = 0;
        session_->record->log.traceTarget[0] = 0;
    }
    void TearDown() override {
        if (session_) SNVDeleteSession(session_, false);
        fs::remove(source_);
    }

    // Reads the text from TOP to LES in Lucia's voice, TOP rewriting pieces
    // of pieceChars characters.
    Reading read(const std::string& text, size_t pieceChars) {
        Reading reading;
        SNVInstanceRecord* record = nullptr;
        EXPECT_FALSE(SNV_IS_ERROR(SNVOpen(&record, session_->record, nullptr, 0)));
        if (!record) return reading;
        record->log.target[0] = record->log.traceTarget[0] = 0;
        EXPECT_EQ(SNVOpenVoiceRequest(record, "Lucia", 16000, "l", nullptr, nullptr), SNV_OK) << record->log.lastError;
        EXPECT_EQ(SNVSetModularStructure(record, "TOP", "LES", nullptr), SNV_OK);
        auto* top = static_cast<TopChannelType*>(record->channels[SNV_TOP]);
        auto* les = static_cast<LesChannelType*>(record->channels[SNV_LES]);
        top->pieceChars = pieceChars;
        SNVListAppend(record->readList, SNVAllocReadElement(text.data(), text.size(), 1, 0, nullptr, 0, 1));
        SNVStartReading(record);
        int steps = 0;
        do {
            uint32_t produced = SNV_NO_MODULE;
            EXPECT_EQ(SNVSchedulerStep(record, &produced), SNV_OK) << record->log.lastError;
            if (produced == SNV_TOP && top->common.partial) ++reading.partialHandOns;
            if (produced == SNV_LES) reading.sentences += sentenceOf(*les);
        } while ((record->state != SNV_STATE_IDLE || record->shared.top.textInProgress) && ++steps < kMostSteps);
        EXPECT_LT(steps, kMostSteps) << "the reading does not end";
        SNVClose(record);
        return reading;
    }

    static std::string sentenceOf(const LesChannelType& les) {
        std::ostringstream out;
        for (const LesWordType* w = les.sentence.words; w->text; ++w) {
            out << w->text << " [" << (w->tags ? w->tags : "") << "] @" << w->offset << " " << int(w->class1) << "/"
                << int(w->class2) << "/" << int(w->class3) << " " << int(w->boundary) << " " << int(w->accent) << "\n";
        }
        return out.str() + "--\n";
    }

    fs::path source_;
    SNVSessionHandle* session_ = nullptr;
};

// Spanish prose in one paragraph, in Latin-1, with what the lexicons
// rewrite (Roman numerals after the words that count them, ordinals,
// "etc." before a capital, abbreviations), initials and abbreviations whose
// dot ends no sentence for LES, numbers, quotations, control tags, and
// commas and parentheses close to all of it.
std::string paragraph(int times) {
    const char* const parts[] = {
        "En el siglo XV, el cap\xEDtulo IV del libro II hablaba del 1.\xBA piso y del 3.er intento; ",
        "el Sr. Garc\xED"
        "a (con J. P\xE9rez) lleg\xF3 el 21.\xAA vez, etc. Luego vino la fase III, ",
        "y la reina Isabel II, con Carlos V, vio el tipo IX. \"Nadie sab\xED"
        "a\", dijo, \\{Nm 3 veces, ",
        "a las 8:30 de la ma\xF1"
        "ana, el 12 de octubre de 1492, con 1.500 euros (o 2,5 %). ",
        "Al parecer, el 2\xBA premio fue para la serie XII, etc. Y as\xED   sigui\xF3 el acto III... ",
        "\xBFQu\xE9 hora es? \xA1Las 3! Dr. L\xF3pez, vol. II, p\xE1g. 45: fin del cap. XX. ",
    };
    std::string text;
    for (int i = 0; i < times; ++i) text += parts[i % std::size(parts)];
    return text;
}

TEST_F(PiecesPipelineTest, APieceAtATimeReadsAsTheWholeParagraph) {
    const std::string text = paragraph(48);
    const Reading whole = read(text, size_t{1} << 30);
    ASSERT_FALSE(whole.sentences.empty());
    EXPECT_EQ(whole.partialHandOns, 0);
    for (size_t pieceChars : {1, 5, 40, 256}) {
        const Reading pieces = read(text, pieceChars);
        EXPECT_GT(pieces.partialHandOns, 1) << pieceChars;
        EXPECT_EQ(pieces.sentences, whole.sentences) << "pieces of " << pieceChars;
    }
}

// Line breaks inside the paragraph, a run of blanks and short lines that
// ask for pauses, and a quotation of mail.
TEST_F(PiecesPipelineTest, LinesAndPausesOfAPlainTextReadAsWhole) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += paragraph(3) + "\nuna l\xEDnea corta\n> cita del correo,\n>\n   y    otra m\xE1s, siglo XIX\n";
    }
    const Reading whole = read(text, size_t{1} << 30);
    for (size_t pieceChars : {1, 3, 64}) {
        const Reading pieces = read(text, pieceChars);
        EXPECT_GT(pieces.partialHandOns, 1) << pieceChars;
        EXPECT_EQ(pieces.sentences, whole.sentences) << "pieces of " << pieceChars;
    }
}

}  // namespace
}  // namespace pieces_pipeline_test
