// Saving lexicons and editing their entries, through the operations of the
// stages whose parts of the file they are (LES's pronunciations, TOP's
// expressions).
#include "api/lexicon_edit.h"
#include <cstdio>
#include <utility>
#include "core/handle/lexicon_handles.h"
#include "snv/url.h"

namespace {

// The parts of a lexicon handle's file, pronunciations then expressions,
// without the entry of the word without when it is given.
bool writeLexicon(SNVInstanceRecord* engine, const SNVLexiconEntryType& entry, const char* without, FILE* file) {
    for (uint32_t m : {SNV_LES, SNV_TOP}) {
        const SNVStageOperations* stage = engine->stages[m];
        if (stage->saveLexicon) stage->saveLexicon(engine->channels[m], &entry, without, file);
    }
    return !std::ferror(file);
}

// The transcription of the word in the handle's pronunciations; null when
// it has none or the pipeline's LES keeps none.
const char* findEntry(SNVInstanceRecord* engine, const SNVLexiconEntryType& entry, const char* word) {
    const SNVStageOperations* les = engine->stages[SNV_LES];
    return les->findLexiconEntry ? les->findLexiconEntry(engine->channels[SNV_LES], &entry, word) : nullptr;
}

// The lexicon without the word's entry and with the new line, in a
// temporary file; a failure is reported.
SNVResult writeChanged(SNVInstanceRecord* engine, const SNVLexiconEntryType& entry, const char* word,
                       const char* transcription, const char* temporary) {
    // Without a pronunciation part (a pipeline without LES) only the
    // expressions are written back.
    FILE* file = std::fopen(temporary, "w");
    if (!file) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "SNVAddLexiconEntry: Error opening file temporary file %s\n", temporary);
        return SNV_ERR_WRITE_FILE;
    }
    bool written = writeLexicon(engine, entry, word, file);
    written = std::fprintf(file, "\"%s\" = \"%s\"\n", word, transcription) >= 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &engine->log, "SNVAddLexiconEntry: Temporary file error\n");
    return SNV_ERR_TEMPORARY_FILE;
}

// Gives the entry the parts of fresh, which takes the old ones to be freed;
// the stages point the parts at the lexicon's own file name.
void takeParts(SNVInstanceRecord* engine, SNVLexiconEntryType& entry, SNVLexiconEntryType& fresh) {
    std::swap(entry.lexicon, fresh.lexicon);
    std::swap(entry.regex, fresh.regex);
    for (uint32_t m : {SNV_LES, SNV_TOP}) {
        const SNVStageOperations* stage = engine->stages[m];
        if (stage->setHandleLexicon) stage->setHandleLexicon(engine->channels[m], &entry, SNV_LEXICON_ADOPT);
    }
}

}  // namespace

SNVResult SNVSaveLexicon(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* fileName) {
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    FILE* file = fileName ? std::fopen(fileName, "w") : nullptr;
    if (!file) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "SNVSaveLexicon: Error opening file %s\n", fileName ? fileName : "");
        return SNV_ERR_WRITE_FILE;
    }
    const bool written = writeLexicon(engine, *lexicon->entry, nullptr, file);
    if (std::fclose(file) == 0 && written) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &engine->log, "SNVSaveLexicon: Error opening file %s\n", fileName);
    return SNV_ERR_WRITE_FILE;
}

SNVResult SNVAddLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word,
                             const char* transcription) {
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    SNVLexiconEntryType& entry = *lexicon->entry;
    if (findEntry(engine, entry, transcription)) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "SNVAddLexiconEntry: Multiple entry %s\n", transcription);
        return LES_ERR_LEXICON_MULTIPLE;
    }
    char temporary[SNV_TEMP_NAME_SIZE];
    if (SNVMakeTempName(temporary, entry.path, &engine->log)) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "SNVAddLexiconEntry: Temporary file error\n");
        return SNV_ERR_TEMPORARY_FILE;
    }
    SNVLexiconEntryType* fresh = nullptr;
    SNVResult r = writeChanged(engine, entry, word, transcription, temporary);
    if (!r) fresh = SNVLoadLexiconEntry(engine, temporary);
    std::remove(temporary);
    if (r) return r;
    if (!fresh) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "SNVAddLexiconEntry: Lexicon corrupted! Do not save it\n");
        return SNV_ERR_WRITE_FILE;
    }
    takeParts(engine, entry, *fresh);
    SNVFreeLexiconEntry(engine, fresh);
    return SNV_OK;
}

SNVResult SNVRemoveLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word) {
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    const SNVStageOperations* les = engine->stages[SNV_LES];
    if (les->removeLexiconEntry && les->removeLexiconEntry(engine->channels[SNV_LES], lexicon->entry, word)) {
        return SNV_OK;
    }
    SNVReport(SNV_LOG_ERROR, &engine->log, "SNVRemoveLexiconEntry: \"%s\" not found\n", word);
    return LES_ERR_LEXICON_NO_ENTRY;
}

void SNVGetLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word, char* out,
                        size_t size) {
    const SNVDriveHold hold(engine, plat::kInfinite);
    const char* right = findEntry(engine, *lexicon->entry, word);
    std::snprintf(out, size, "%s", right ? right : "");
}
