// Saving lexicons and editing their entries. The interface layer meets LES
// and TOP here directly: the entries are theirs.
#include "api/lexicon_edit.h"
#include <cstdio>
#include <utility>
#include "core/handle/lexicon_handles.h"
#include "les/lexicon.h"
#include "snv/url.h"
#include "top/regex_lexicon.h"

namespace {

const LesChannelType& lesChannel(SNVInstanceRecord* engine) {
    return *static_cast<const LesChannelType*>(engine->channels[SNV_LES]);
}

bool writeLexicon(const LesLexiconType* pronunciations, const TopRegexLexiconType* expressions, FILE* file) {
    LesSaveLexicon(pronunciations, file);
    TopSaveRegexLexicon(expressions, file);
    return !std::ferror(file);
}

// The lexicon without the word's entry and with the new line, in a
// temporary file; a failure is reported.
SNVResult writeChanged(SNVInstanceRecord* engine, const SNVLexiconEntryType& entry, const char* word,
                       const char* transcription, const char* temporary) {
    // Without a pronunciation part (a pipeline without LES) only the
    // expressions are written back.
    LesLexiconType changed = entry.lexicon ? *entry.lexicon : LesLexiconType{};
    if (entry.lexicon) LesRemoveLexiconEntry(lesChannel(engine), changed, word);
    FILE* file = std::fopen(temporary, "w");
    if (!file) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "SNVAddLexiconEntry: Error opening file temporary file %s\n", temporary);
        return SNV_ERR_WRITE_FILE;
    }
    bool written = writeLexicon(&changed, entry.regex, file);
    written = std::fprintf(file, "\"%s\" = \"%s\"\n", word, transcription) >= 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &engine->log, "SNVAddLexiconEntry: Temporary file error\n");
    return SNV_ERR_TEMPORARY_FILE;
}

// Gives the entry the parts of fresh, which takes the old ones to be freed;
// the lexicon keeps its own file name.
void takeParts(SNVLexiconEntryType& entry, SNVLexiconEntryType& fresh) {
    std::swap(entry.lexicon, fresh.lexicon);
    std::swap(entry.regex, fresh.regex);
    if (entry.lexicon) entry.lexicon->path = entry.path;
    if (entry.regex) entry.regex->path = entry.path;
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
    const bool written = writeLexicon(lexicon->entry->lexicon, lexicon->entry->regex, file);
    if (std::fclose(file) == 0 && written) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &engine->log, "SNVSaveLexicon: Error opening file %s\n", fileName);
    return SNV_ERR_WRITE_FILE;
}

SNVResult SNVAddLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word,
                             const char* transcription) {
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    SNVLexiconEntryType& entry = *lexicon->entry;
    if (entry.lexicon && LesFindLexiconEntry(lesChannel(engine), *entry.lexicon, transcription)) {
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
    takeParts(entry, *fresh);
    SNVFreeLexiconEntry(engine, fresh);
    return SNV_OK;
}

SNVResult SNVRemoveLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word) {
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    LesLexiconType* pronunciations = lexicon->entry->lexicon;
    if (pronunciations && LesRemoveLexiconEntry(lesChannel(engine), *pronunciations, word)) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &engine->log, "SNVRemoveLexiconEntry: \"%s\" not found\n", word);
    return LES_ERR_LEXICON_NO_ENTRY;
}

void SNVGetLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word, char* out,
                        size_t size) {
    const SNVDriveHold hold(engine, plat::kInfinite);
    const LesLexiconType* pronunciations = lexicon->entry->lexicon;
    const char* right = pronunciations ? LesFindLexiconEntry(lesChannel(engine), *pronunciations, word) : nullptr;
    std::snprintf(out, size, "%s", right ? right : "");
}
