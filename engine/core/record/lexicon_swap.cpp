// The lexicon swap of one slot.
#include "core/record/lexicon_swap.h"
#include "core/record/change_payloads.h"
#include "snv/portable.h"

SNVResult SNVSwapLexicon(SNVInstanceRecord* record, uint32_t slot, const char* name, uint32_t flags) {
    char(&held)[SNV_LEXICON_NAME_SIZE] = record->shared.les.lexicon[slot];
    // A copy: the name may be the held one, which a release clears.
    char file[SNV_LEXICON_NAME_SIZE];
    SNVCopyText(file, name);
    // No name, no file: the stages then only release the slot.
    char path[SNV_PATH_SIZE];
    if (!*file || !SNVMakePath(path, record->dataPath, file)) path[0] = 0;
    for (uint32_t m : {SNV_LES, SNV_TOP}) {
        const SNVStageOperations* stage = record->stages[m];
        if (!stage->setLexicon) continue;
        if (SNVResult r = stage->setLexicon(record->channels[m], slot, path, flags)) {
            if (!record->log.lastError[0]) {
                SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory while opening lexicon file %s\n", path);
            }
            return r;
        }
    }
    if ((flags & SNV_LEXICON_LOAD) && *file) SNVCopyText(held, file);
    else if (flags & SNV_LEXICON_RELEASE) held[0] = 0;
    return SNV_OK;
}
