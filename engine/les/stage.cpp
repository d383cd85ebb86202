/*
 * Reads a paragraph into sentences, at most one for each process step, and manages the lexicons
 * and memory this needs. A session record holds lexicon caches that its channels share, while a
 * channel owns its word block and chunk window. LesProcess builds words in the channel's sentence,
 * lets the language or the defaults complete them, and leaves them there for the output. When a
 * partial paragraph holds too little for a sentence, the step is undone and the stage asks for
 * more input. A session is opened before its channels and closed after them.
 */
#include "les/stage.h"
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include "core/stage/stage_ops.h"
#include "core/stage/text_blocks.h"
#include "les/language.h"
#include "les/les_words.h"
#include "les/lexicon.h"
#include "les/prosody_defaults.h"
#include "les/sentence_builder.h"
#include "les/sentence_marks.h"
#include "les/sentence_words.h"

namespace {

void reportNoMemory(SNVLogContext* log) { SNVReport(SNV_LOG_ERROR, log, "Out of memory\n"); }

void releaseLexicon(LesChannelType& channel, uint32_t slot) {
    if (!channel.lexicons[slot]) return;
    // The cache is given the path the lexicon was taken under, so the path may be cleared only
    // after this call.
    SNVCacheRelease(&channel.session->lexicons[slot], channel.lexiconPaths[slot], &channel);
    channel.lexicons[slot] = nullptr;
    channel.lexiconPaths[slot][0] = 0;
}

SNVResult setDefaults(LesChannelType& channel) { return LesResetDefaults(channel); }

SNVResult setLanguage(LesChannelType& channel, const SNVVoiceSwitch& language) {
    return LesSetLanguage(channel, language);
}

// Points into the channel itself: the next step writes its sentence over this one.
void* output(LesChannelType& channel) { return &channel.sentence; }

// The entries of a lexicon handle's pronunciations, which LES loaded into it.
const char* findLexiconEntry(LesChannelType& channel, const SNVLexiconEntryType& entry, const char* word) {
    return entry.lexicon ? LesFindLexiconEntry(channel, *entry.lexicon, word) : nullptr;
}
bool removeLexiconEntry(LesChannelType& channel, SNVLexiconEntryType& entry, const char* word) {
    return entry.lexicon && LesRemoveLexiconEntry(channel, *entry.lexicon, word);
}
void saveLexicon(LesChannelType& channel, const SNVLexiconEntryType& entry, const char* without, FILE* file) {
    if (!without) {
        LesSaveLexicon(entry.lexicon, file);
        return;
    }
    // The word is taken out of a copy, so that saving without it does not run the removal on the
    // handle's own record. A handle with no lexicon saves an empty one.
    LesLexiconType kept = entry.lexicon ? *entry.lexicon : LesLexiconType{};
    if (entry.lexicon) LesRemoveLexiconEntry(channel, kept, without);
    LesSaveLexicon(&kept, file);
}
// TOP's paragraph has no text form to read: LES as first module reads nothing.
SNVResult readNothing(FILE* file, void* paragraph, LesChannelType& channel, uint8_t* end) {
    return SNVNullReader(file, paragraph, &channel, end);
}

}  // namespace

SNVResult LesIniGlob(void** session) {
    auto* record = new (std::nothrow) LesSessionRecord{};
    if (!record) return SNV_ERR_NO_MEMORY;
    SNVResult r = SNVCacheInit(&record->general, nullptr, nullptr);
    // After a first failure the remaining caches are left as the record's initialisation made
    // them, and LesCloseGlob goes over them all the same.
    for (SNVCache& cache : record->lexicons)
        if (!r) r = SNVCacheInit(&cache, LesLoadLexicon, LesFreeLexicon);
    if (r) {
        void* made = record;
        LesCloseGlob(&made);
        return SNV_ERR_NO_MEMORY;
    }
    *session = record;
    return SNV_OK;
}

SNVResult LesCloseGlob(void** session) {
    // Owns the record from here, so it is deleted on return, after its caches are destroyed. The
    // caller's pointer is cleared, which makes a second call do nothing.
    std::unique_ptr<LesSessionRecord> record(static_cast<LesSessionRecord*>(*session));
    *session = nullptr;
    if (!record) return SNV_OK;
    SNVCacheDestroy(&record->general);
    for (SNVCache& cache : record->lexicons) SNVCacheDestroy(&cache);
    return SNV_OK;
}

SNVResult LesIniChan(LesChannelType& channel, const SNVChannelSetup& setup) {
    channel.log = setup.log;
    channel.session = static_cast<LesSessionRecord*>(setup.moduleData);
    channel.url = setup.url;
    channel.library = setup.language;
    channel.space = setup.workSpace;
    // Without parameters from the caller the channel uses its own, and only those get the spelling
    // and tag defaults below.
    channel.params = setup.params ? setup.params : &channel.ownParams;
    if (setup.shared) {
        channel.inject = setup.shared->les.inject;
        channel.handleLexicons = &setup.shared->les.lexiconHandles;
    }
    if (!setup.params) {
        channel.ownParams.spellingLevel = SNV_SPELL_NORMAL;
        channel.ownParams.taggedText = 1;
    }
    LesSentenceType& sentence = channel.sentence;
    sentence.session = channel.session;
    sentence.log = setup.log;
    sentence.numbers = &channel.numbers;
    // The chunks are tried only once the word block exists, so a null block tells which of the two
    // failed. A block already made stays in the channel for LesCloseChan to free.
    if (SNVAllocTextBlock(&sentence.words) || LesAllocChunks(channel)) {
        if (!sentence.words) reportNoMemory(setup.log);
        return SNV_ERR_NO_MEMORY;
    }
    LesResetChan(channel);
    return LesResetDefaults(channel);
}

SNVResult LesCloseChan(LesChannelType& channel) {
    // Releasing goes through the session's caches, so the session must still be open here.
    for (uint32_t slot : {0u, 1u}) releaseLexicon(channel, slot);
    delete[] channel.window;
    channel.window = nullptr;
    void* words = channel.sentence.words;
    SNVFreeBlock(&words);
    channel.sentence.words = nullptr;
    return SNV_OK;
}

SNVResult LesResetChan(LesChannelType& channel) {
    channel.starved = channel.paragraphPartial = false;
    // The count goes to 0 before the sentence is ended, so that the end record lands on the first
    // word and LesHasOutput finds nothing.
    channel.sentence.count = 0;
    channel.sentence.skip = 0;
    les::endSentence(channel.sentence);
    channel.paragraphPosition = channel.paragraphLength = 0;
    channel.pendingText()[0] = 0;
    channel.waitingTags[0] = 0;
    // A value of 0 or more means an open quotation, so 0 would not do as the closed state.
    channel.singleQuote = channel.doubleQuote = -1;
    if (channel.space) SNVSpaceReset(channel.space);
    return SNV_OK;
}

SNVResult LesResetDefaults(LesChannelType& channel) {
    // Written through the pointer: parameters supplied by the caller are changed in place.
    channel.params->grammaticalAnalysis = 1;
    channel.params->pauses = SNV_PAUSES_PHRASE;
    return SNV_OK;
}

SNVResult LesSetLexicon(LesChannelType& channel, uint32_t slot, const char* path, uint32_t flags) {
    if (slot > 1) return SNV_ERR_ARGUMENT;
    // The old lexicon goes first, whatever the flags say. If the new one then fails to load, the
    // slot stays empty.
    releaseLexicon(channel, slot);
    if (!(flags & SNV_LEXICON_LOAD) || !path || !*path || !channel.session) return SNV_OK;
    LesLexiconType* lexicon = nullptr;
    if (SNVResult r = les::takeLexicon(&channel.session->lexicons[slot], channel, path, &lexicon)) return r;
    channel.lexicons[slot] = lexicon;
    std::strncpy(channel.lexiconPaths[slot], path, sizeof channel.lexiconPaths[slot] - 1);
    return SNV_OK;
}

SNVResult LesSetHandleLexicon(LesChannelType& channel, SNVLexiconEntryType& entry, uint32_t flags) {
    if (flags & SNV_LEXICON_ADOPT) {
        // Adopting only gives the loaded lexicon this entry's path; nothing is loaded or freed.
        if (entry.lexicon) entry.lexicon->path = entry.path;
        return SNV_OK;
    }
    LesFreeLexicon(entry.lexicon, &channel);
    // Cleared before loading, so that a failed load leaves no pointer to the freed lexicon.
    entry.lexicon = nullptr;
    if (!(flags & SNV_LEXICON_LOAD)) return SNV_OK;
    void* lexicon = nullptr;
    const SNVResult r = entry.namedByText ? les::loadTextLexicon(&lexicon, entry.path, channel)
                                          : LesLoadLexicon(&lexicon, entry.path, &channel);
    if (r) return r;
    entry.lexicon = static_cast<LesLexiconType*>(lexicon);
    return SNV_OK;
}

uint8_t LesNeedsInput(LesChannelType& channel) {
    // With a length of 40, position 39 still has text to read and position 40 asks for more.
    return channel.starved || channel.paragraphLength == 0 || channel.paragraphPosition >= channel.paragraphLength;
}

// The end record has a null text, so a null first word means an empty sentence.
uint8_t LesHasOutput(LesChannelType& channel) { return channel.sentence.words[0].text != nullptr; }

namespace {

// What a language or its defaults add to the built words.
SNVResult completeSentence(LesChannelType& channel) {
    LesSentenceType& sentence = channel.sentence;
    const LesProcedures& p = channel.procedures;
    // The end record first: what follows walks the words up to it, and past
    // the words of this sentence lie those of an earlier one, whose texts
    // the string space has handed out again.
    les::endSentence(sentence);
    // Without graphemes the language's steps are skipped, but the kind, boundaries, accents and
    // pauses below are still set.
    if (channel.graphemes) {
        LesApplyPosTags(sentence);
        LesMarkNames(sentence, channel.graphemes);
        if (channel.params->grammaticalAnalysis && p.analizza) p.analizza(&sentence);
        if (p.accenta) p.accenta(&sentence);
    }
    sentence.kind = LesSentenceKind(sentence);
    (p.confiniProsodici ? p.confiniProsodici : LesDefaultConfiniProsodici)(&sentence);
    (p.gradiAccentuali ? p.gradiAccentuali : LesDefaultGradiAccentuali)(&sentence);
    // Pause tags come last, after the boundary and accent procedures have run over the words.
    return LesApplyPauseTags(channel);
}

// What a step changes before it knows whether the paragraph holds enough for
// its sentence: the channel and what it points to that a sentence's chunks
// and tags change (the pending text, the instance keywords, the strings of
// the work space), kept so that a starved step leaves no trace.
class StepRecord {
public:
    explicit StepRecord(LesChannelType& channel)
        : channel_(channel),
          saved_(channel),
          pending_(channel.pendingText(), strnlen(channel.pendingText(), les::kPendingTextSize)),
          params_(*channel.params),
          spaceUsed_(channel.space ? channel.space->used : 0) {}

    void takeBack() {
        // The channel comes first, since the lines below go through its restored pointers. Only
        // the pointers are copied back, so the buffers behind them must still be the same ones.
        channel_ = saved_;
        std::memcpy(channel_.pendingText(), pending_.c_str(), pending_.size() + 1);
        *channel_.params = params_;
        // Drops the strings added since the record was kept: if 120 bytes were used then and 180
        // now, the next string starts at 120 again.
        if (channel_.space) channel_.space->used = spaceUsed_;
    }

private:
    LesChannelType& channel_;
    const LesChannelType saved_;
    const std::string pending_;
    const SNVInstanceParams params_;
    const size_t spaceUsed_;
};

}  // namespace

SNVResult LesProcess(LesChannelType& channel, TopCommonInstanceType* paragraph) {
    channel.starved = false;
    if (!paragraph || !paragraph->paragraph || !paragraph->paragraph[0]) return SNV_OK;
    channel.sentence.count = 0;
    les::endSentence(channel.sentence);
    // The window is made before the record is kept, so that taking back
    // never brings back a window that is gone.
    if (channel.windowRecords < channel.windowMax) {
        if (SNVResult r = LesAllocChunks(channel)) return r;
    }
    std::unique_ptr<StepRecord> record;
    // Only a partial paragraph gets a record, and the starved branch uses it unchecked, so
    // LesBuildSentence may set starved only for a partial one.
    if (paragraph->partial) {
        try {
            record = std::make_unique<StepRecord>(channel);
        } catch (const std::bad_alloc&) {
            reportNoMemory(channel.log);
            return SNV_ERR_NO_MEMORY;
        }
    }
    const SNVResult built = LesBuildSentence(channel, paragraph);
    if (channel.starved) {
        record->takeBack();
        // Taking back also restored starved to the false it had when the record was kept. It is
        // set again so that LesNeedsInput asks for text.
        channel.starved = true;
        // The words themselves are not part of the record; ending the sentence at its restored
        // count of 0 hides the half-built ones.
        les::endSentence(channel.sentence);
        return SNV_OK;
    }
    // Runs even when building returned a warning: a sentence cut at the word limit still gets its
    // kind, boundaries and pauses.
    const SNVResult marked = completeSentence(channel);
    // Only the count is cleared. The words and their end record stay for the output.
    channel.sentence.count = 0;
    // A finished paragraph is forgotten, but a partial one keeps its position, because more of its
    // text may follow.
    if (!paragraph->partial && channel.paragraphPosition >= channel.paragraphLength)
        channel.paragraphPosition = channel.paragraphLength = 0;
    // The result of building wins, so a warning such as LES_WARN_TOO_MANY_WORDS hides one from the
    // pause tags.
    return built ? built : marked;
}

namespace les {

// The record that openSession makes has to reach init as the setup's moduleData, where it is cast
// back without a check.
const SNVStageOperations kOps = SNVMakeStageOps<LesChannelType, TopCommonInstanceType>({
    .openSession = LesIniGlob,
    .closeSession = LesCloseGlob,
    .init = LesIniChan,
    .close = LesCloseChan,
    .resetChannel = LesResetChan,
    .needsInput = LesNeedsInput,
    .hasOutput = LesHasOutput,
    .process = LesProcess,
    .output = output,
    .writer = SNVWriteLesWords,
    .reader = readNothing,
    .setLanguage = setLanguage,
    .setLexicon = LesSetLexicon,
    .setHandleLexicon = LesSetHandleLexicon,
    .setDefaults = setDefaults,
    .closeLanguage = LesCloseLanguage,
    .findLexiconEntry = findLexiconEntry,
    .removeLexiconEntry = removeLexiconEntry,
    .saveLexicon = saveLexicon,
});

}  // namespace les
