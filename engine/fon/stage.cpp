/*
 * Turns sentences of LES words into phonemes, one phrase a step, and offers this to the engine
 * through the operation table at the end. A session record holds the cache; each channel points to
 * such a record and owns the arrays of its current sentence from FonIniChan to FonCloseChan. The
 * state that ties the steps together is currentPhrase: at 0 FonProcess takes in and splits a new
 * sentence, and FonNeedsInput asks for one. Two resets, one for the sentence and its string space
 * and one for the prosody, run when a channel is set up and can also be called on their own.
 */
#include "fon/stage.h"
#include <cstring>
#include <memory>
#include <new>
#include "core/stage/stage_ops.h"
#include "core/stage/text_blocks.h"
#include "core/text/labels.h"
#include "fon/channel.h"
#include "fon/les_words_reader.h"
#include "fon/pitch.h"

namespace {

constexpr const char* kOutOfMemory = "Out of memory in FonIniChan\n";

SNVResult noMemory(SNVLogContext* log) {
    SNVReport(SNV_LOG_ERROR, log, "%s", kOutOfMemory);
    return SNV_ERR_NO_MEMORY;
}

// The record arrays of the sentence; a channel without them (a quiet one)
// never processes.
bool allocateBuffers(FonSentenceType& s) {
    // On a failure nothing is released here: what was already allocated stays in s, where
    // FonCloseChan frees it.
    if (SNVAllocWorkBlock(&s.phonemes)) return false;
    s.words = new (std::nothrow) FonWordType[FON_SENTENCE_WORDS]();
    s.syllableEnds = new (std::nothrow) uint32_t[FON_SYLLABLE_ENDS]();
    s.phrases = new (std::nothrow) FonPhraseType[FON_SENTENCE_PHRASES]();
    s.units = new (std::nothrow) FonUnitType[FON_SENTENCE_UNITS]();
    return s.words && s.syllableEnds && s.phrases && s.units;
}

// The scales are the instance's, as the instance keywords and the API left
// them (0 to 10 under the session's OldProsodyRange), else 0 to 100.
void setScales(FonChannelType& channel) {
    // A scale counts as set when its high end is not 0; otherwise the channel keeps the scale it
    // has.
    const SNVStageProsody& p = channel.params->fonProsody;
    fon::ProsodyChannel& prosody = channel.prosody;
    if (p.speed.scale.high) prosody.speedScale = p.speed.scale;
    if (p.pitch.scale.high) prosody.pitchScale = p.pitch.scale;
    if (p.volume.scale.high) prosody.volumeScale = p.volume.scale;
}

SNVResult setVoice(FonChannelType& channel, const SNVVoiceSwitch& voice) { return FonSetVoice(channel, voice); }

SNVResult setLanguage(FonChannelType& channel, const SNVVoiceSwitch& language) {
    return FonSetSecondaryLanguage(channel, language);
}

// The result points into the channel, which goes on owning it; the next steps overwrite the
// sentence.
void* output(FonChannelType& channel) { return &channel.sentence; }

// The file gives LES words; their texts go into FON's string space. A word
// without a boundary class of LES is no LES output: the first of a sentence
// is reported, so that a file of another kind is not read as words.
SNVResult readLesWords(FILE* file, void* input, FonChannelType& channel, uint8_t* end) {
    LesWordType* words = static_cast<LesSentenceType*>(input)->words;
    const SNVResult r = SNVReadLesWords(file, words, channel.space, end);
    // The words end at the first one with neither text nor tags, or at the limit of the array. A
    // word that has only tags is therefore checked too, and reported with an empty text.
    for (int w = 0; w < LES_SENTENCE_WORDS && (words[w].text || words[w].tags); ++w) {
        if (words[w].boundary != SNV_BOUNDARY_UNKNOWN) continue;
        SNVReport(SNV_LOG_ERROR, channel.log,
                  "Unexpected word \"%.40s\" in the input of FON: a line is a word, its accent class and its "
                  "boundary class, then its tags\n",
                  words[w].text ? words[w].text : "");
        break;
    }
    // The report changes nothing in the result, which is the reader's own.
    return r;
}

}  // namespace

SNVResult FonIniGlob(void** session) {
    auto* record = new (std::nothrow) FonSessionRecord;
    // When the cache cannot be set up the record is deleted again and *session is left untouched;
    // deleting a null record does nothing.
    if (!record || SNVCacheInit(&record->cache, nullptr, nullptr)) {
        delete record;
        return SNV_ERR_NO_MEMORY;
    }
    *session = record;
    return SNV_OK;
}

SNVResult FonCloseGlob(void** session) {
    // Takes the record over and clears *session, so a second call finds nothing to close. The
    // cache is destroyed while the record still exists; the record itself goes when the function
    // returns.
    std::unique_ptr<FonSessionRecord> record(static_cast<FonSessionRecord*>(*session));
    *session = nullptr;
    if (record) SNVCacheDestroy(&record->cache);
    return SNV_OK;
}

SNVResult FonIniChan(FonChannelType& channel, const SNVChannelSetup& setup) {
    channel.session = static_cast<FonSessionRecord*>(setup.moduleData);
    channel.log = setup.log;
    // Without shared data or parameters from the setup the channel uses its own, so later code can
    // follow both pointers without testing them.
    channel.shared = setup.shared ? setup.shared : &channel.ownShared;
    channel.space = setup.workSpace;
    channel.params = setup.params ? setup.params : &channel.ownParams;
    channel.library = setup.language;
    FonSentenceType& s = channel.sentence;
    s.session = channel.session;
    s.log = setup.log;
    s.modality = 'D';
    channel.prosody.sentence = &s;
    // A quiet channel has no arrays: FonProcess returns at once for it, FonHasOutput gives 0, and
    // FonResetChan tests the pointers before using them.
    if (!setup.quiet && !allocateBuffers(s)) return noMemory(setup.log);
    setScales(channel);
    channel.seenProsody = channel.params->fonProsody;
    channel.seenArticulation = channel.params->articulation;
    channel.seenMonotonic = channel.params->monotonic;
    FonResetProsody(channel);
    // Needs channel.shared and channel.space as set above, so the resets cannot move to the start.
    FonResetChan(channel);
    return SNV_OK;
}

SNVResult FonCloseChan(FonChannelType& channel) {
    FonSentenceType& s = channel.sentence;
    void* phonemes = s.phonemes;
    // Freed apart from the others because it came from SNVAllocWorkBlock and not from new[].
    SNVFreeBlock(&phonemes);
    delete[] s.words;
    delete[] s.syllableEnds;
    delete[] s.phrases;
    delete[] s.units;
    // With the pointers null the closed channel behaves like a quiet one, and a repeated delete[]
    // does nothing.
    s.phonemes = nullptr;
    s.words = nullptr;
    s.syllableEnds = nullptr;
    s.phrases = nullptr;
    s.units = nullptr;
    return SNV_OK;
}

// The kept phonemes go too: their tags lived in the string space emptied
// here.
SNVResult FonResetChan(FonChannelType& channel) {
    FonSentenceType& s = channel.sentence;
    s.currentPhrase = 0;
    s.phraseCount = 0;
    if (s.phrases) s.phrases[0].phonemeCount = 0;
    if (s.phonemes) s.phonemes[0] = FonPhonemeType{};
    channel.keptPhonemes = 0;
    channel.shared->fon.hold = 0;
    if (channel.space) SNVSpaceReset(channel.space);
    return SNV_OK;
}

SNVResult FonResetProsody(FonChannelType& channel) {
    // A text's tags may have changed FON's scales; the defaults are stored
    // on the instance's.
    setScales(channel);
    fon::ProsodyChannel& p = channel.prosody;
    channel.pitch = p.baselineRange.defaultValue;
    p.speed = p.speedRange.defaultValue;
    p.monotonic = 0;
    p.articulation = fon::kArticulationNormal;
    p.volume = p.volumeRange.defaultValue;
    FonStoreProsody(channel);
    return SNV_OK;
}

uint8_t FonNeedsInput(FonChannelType& channel) { return channel.sentence.currentPhrase == 0; }

uint8_t FonHasOutput(FonChannelType& channel) {
    const FonSentenceType& s = channel.sentence;
    // Phonemes that are being kept count as no output yet, even when the array has some.
    return s.phonemes && s.phonemes[0].code != FON_CODE_END && channel.keptPhonemes == 0;
}

// One call handles one phrase. With a phraseCount of 3 the first call splits the sentence and
// transcribes phrase 0, the second does phrase 1, and the third does phrase 2 and sets
// currentPhrase back to 0, so that FonNeedsInput asks for the next sentence.
SNVResult FonProcess(FonChannelType& channel, LesSentenceType* input) {
    FonSentenceType& s = channel.sentence;
    if (!s.phonemes) return SNV_OK;
    // The flag is used up by the first step of a text. The instance's prosody is taken before
    // FonLoadProsody runs for the sentence, so the order of the two blocks matters.
    if (channel.shared->fon.newText) {
        channel.shared->fon.newText = 0;
        channel.firstError = true;
        FonTakeInstanceProsody(channel);
    }
    if (s.currentPhrase == 0) {
        // Without input nothing has changed, and the next call can start the sentence.
        if (!input || !input->words) return SNV_OK;
        // Only the pointer is kept. The calls for the later phrases do not look at input, so this
        // one serves the whole sentence.
        s.lesWords = input->words;
        FonLoadProsody(channel);
        FonSplitPhrases(channel);
        FonPhrasePitchInit(channel.prosody);
        // An empty sentence is reported but not refused; with a phraseCount of 0 the step below
        // sets currentPhrase back to 0 at once.
        if (!s.characterCount || !s.wordCount || !s.phraseCount)
            SNVReport(SNV_LOG_RESERVED, channel.log, "Sentence has no characters/words/phrases\n");
    }
    const SNVResult r = FonTranscribePhrase(channel);
    // A failed phrase is dropped, so that the next step goes on.
    if (r || ++s.currentPhrase >= s.phraseCount) s.currentPhrase = 0;
    return r;
}

namespace fon {

// Designated initialisers must follow the order in which the struct declares its members, so a new
// entry cannot be put just anywhere. The input type named here has to stay the one to which
// readLesWords casts its untyped input.
const SNVStageOperations kOps = SNVMakeStageOps<FonChannelType, LesSentenceType>({
    .openSession = FonIniGlob,
    .closeSession = FonCloseGlob,
    .init = FonIniChan,
    .close = FonCloseChan,
    .outOfMemory = kOutOfMemory,
    .resetChannel = FonResetChan,
    .needsInput = FonNeedsInput,
    .hasOutput = FonHasOutput,
    .process = FonProcess,
    .output = output,
    .writer = SNVWriteFonPhonemes,
    .reader = readLesWords,
    .setVoice = setVoice,
    .setLanguage = setLanguage,
    .setDefaults = FonResetProsody,
    .closeLanguage = FonCloseLanguage,
    .examples = FonGetSamples,
});

}  // namespace fon
