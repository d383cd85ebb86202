#include "fon_reader.h"
#include <algorithm>
#include "core/record/change_messages.h"
#include "core/record/modular_structure.h"
#include "core/record/scheduler.h"
#include "core/session/engine_library.h"
#include "core/stage/read_element.h"
#include "core/stage/reading_code.h"
#include "fon/channel.h"
#include "fon/durations.h"
#include "fon/phrase_view.h"

namespace durationdata {

namespace {

// A text that needs more scheduler steps is taken to hang.
constexpr int kMostSteps = 1000000;
// Tree values that show which lengthening rule a phoneme meets.
constexpr uint16_t kShortProbe = 0;
constexpr uint16_t kLongProbe = 300;
constexpr uint16_t kTrillLeast = 80;

std::string lastError(const SNVInstanceRecord* record, const char* what) {
    const std::string said = record ? record->log.lastError : "";
    return std::string(what) + (said.empty() ? "\n" : ": " + said);
}

Lengthening lengtheningOf(const FonSentenceType& s, const fon::DurationVector& v, uint32_t j, uint32_t word) {
    if (fon::applyLengthening(s, v, j, word, kShortProbe) == kTrillLeast) return Lengthening::kTrillLeast;
    if (fon::applyLengthening(s, v, j, word, kLongProbe) == fon::lengthened(kLongProbe)) return Lengthening::kByAThird;
    return Lengthening::kNone;
}

}  // namespace

uint16_t afterLengthening(uint16_t ms, Lengthening lengthening) {
    switch (lengthening) {
        case Lengthening::kByAThird: return fon::lengthened(ms);
        case Lengthening::kTrillLeast: return std::max(ms, kTrillLeast);
        default: return ms;
    }
}

FonReader::~FonReader() {
    if (record_) SNVClose(record_);
    if (session_) SNVCloseGlob(session_);
}

bool FonReader::open(const char* session, const char* voice, uint32_t rate, std::string* error) {
    // Linked into this program, the engine would look for its language
    // modules beside the program: they lie beside the runtime library.
    SNVStoreEngineDirectory(reinterpret_cast<const void*>(&SNVReport));
    SNVLogInit(&log_);
    log_.target[0] = 0;
    if (SNVIniGlob(&session_, session, &log_)) {
        *error = std::string("no session from ") + session + ": " + log_.lastError;
        return false;
    }
    if (SNVOpen(&record_, session_, nullptr, 0)) {
        *error = lastError(record_, "no engine instance");
        return false;
    }
    record_->log.target[0] = 0;
    if (SNVOpenVoiceRequest(record_, voice, rate, "l", nullptr, nullptr) || SNVProcessQueuedMessages(record_)) {
        *error = lastError(record_, (std::string("cannot open the voice ") + voice).c_str());
        return false;
    }
    if (SNVSetModularStructure(record_, "TOP", "FON", nullptr)) {
        *error = lastError(record_, "cannot end the pipeline at FON");
        return false;
    }
    // FON hands on the language's broad phonemes, made from the ones the
    // tree saw after the durations: this reader makes them itself, once it
    // has the vectors.
    record_->params.trascrStretta = 1;
    return true;
}

bool FonReader::read(const std::string& text, std::vector<Phrase>* phrases, std::string* error) {
    SNVListClear(record_->readList);
    SNVReadElement* element = SNVAllocReadElement(
        text.data(), text.size(), SNVReadingCode(SNV_READING_MULTILINE, SNV_CODING_UTF8), 0, nullptr, 0, ++sequence_);
    if (!element || !SNVListAppend(record_->readList, element)) {
        if (element) SNVFreeReadElement(element);
        *error = "out of memory\n";
        return false;
    }
    SNVStartReading(record_);
    for (int step = 0; step < kMostSteps; ++step) {
        uint32_t produced = SNV_NO_MODULE;
        if (SNV_IS_ERROR(SNVSchedulerStep(record_, &produced))) {
            *error = lastError(record_, "the engine failed");
            SNVResetChannels(record_);
            return false;
        }
        if (produced == SNV_FON) takePhrase(phrases);
        if (record_->state == SNV_STATE_IDLE && !record_->shared.top.textInProgress) return true;
    }
    *error = "the engine does not end the text\n";
    SNVResetChannels(record_);
    return false;
}

// The phrase FON has just made: the vectors as the durations read them,
// then the names FON hands on.
void FonReader::takePhrase(std::vector<Phrase>* phrases) {
    FonChannelType& channel = *static_cast<FonChannelType*>(record_->channels[SNV_FON]);
    FonSentenceType& s = channel.sentence;
    // FON has moved on to the next phrase of the sentence (to 0 after the
    // last): the one it made is the one before, while the vectors are read.
    const uint32_t next = s.currentPhrase;
    s.currentPhrase = (next == 0 ? s.phraseCount : next) - 1;
    Phrase phrase;
    fon::forEachPhonemePlace(s, [&](uint32_t j, uint32_t word, uint32_t syllable) {
        PhrasePhone phone;
        phone.pause = fon::isPause(s.phonemes[j].code);
        phone.duration = s.phonemes[j].duration;
        if (!phone.pause) {
            FonDurationFeatures(phone.vector, channel.prosody, j, syllable, word);
            phone.lengthening = lengtheningOf(s, phone.vector, j, word);
        }
        phrase.push_back(phone);
    });
    s.currentPhrase = next;
    if (channel.procedures.stretta2Larga) channel.procedures.stretta2Larga(&s);
    // A language may make two broad phonemes of one: such a phrase has no
    // names to match.
    uint32_t count = 0;
    while (count < FON_SENTENCE_PHONEMES && s.phonemes[count].code != FON_CODE_END) ++count;
    const TabellaFonemi* table = s.voicePhonemes;
    for (size_t j = 0; j < phrase.size() && count == phrase.size(); ++j) {
        const uint8_t code = s.phonemes[j].code;
        if (phrase[j].pause) phrase[j].name = "#";
        else if (table && code < table->count) phrase[j].name = table->rows[code].name;
    }
    phrases->push_back(std::move(phrase));
}

}  // namespace durationdata
