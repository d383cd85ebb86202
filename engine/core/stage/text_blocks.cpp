/*
 * Takes sentence blocks from the C heap, which one free routine can release whatever their type,
 * and maps paragraph positions back through the replacement sets.
 */
#include "core/stage/text_blocks.h"
#include <cstdlib>

SNVResult SNVAllocTextBlock(LesWordType** block) {
    *block = static_cast<LesWordType*>(std::calloc(LES_SENTENCE_WORDS, sizeof(LesWordType)));
    return *block ? SNV_OK : LES_ERR_BLOCK_MEMORY;
}

SNVResult SNVAllocWorkBlock(FonPhonemeType** block) {
    *block = static_cast<FonPhonemeType*>(std::calloc(FON_SENTENCE_PHONEMES, sizeof(FonPhonemeType)));
    return *block ? SNV_OK : FON_ERR_NO_MEMORY;
}

SNVResult SNVFreeBlock(void** block) {
    // Clearing the pointer makes a second call harmless, since free ignores null.
    if (block) {
        std::free(*block);
        *block = nullptr;
    }
    return SNV_OK;
}

int32_t SNVMapOffset(const TopCommonInstanceType* paragraph, int32_t position) {
    if (!paragraph) return position;
    for (const auto& set : paragraph->replacements) {
        // Without this skip, an empty set's -1 would qualify below and its shift be taken off.
        if (set[0].position == -1) continue;
        for (const TopReplacement& replacement : set) {
            // Unsigned, so that the -1 closing a set always qualifies.
            if (static_cast<uint32_t>(replacement.position) < static_cast<uint32_t>(position)) continue;
            // The next set searches with the lowered position: 12 less 9 is 3, which then meets
            // shift 2 and gives 1.
            position = position < replacement.shift ? 0 : position - replacement.shift;
            break;
        }
    }
    return position;
}
