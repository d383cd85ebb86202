/*
 * Appends words to the channel's sentence and closes it with an end record. Tags gather in the
 * channel's waiting tags until the next added word takes them, and both texts are stored in the
 * string space.
 */
#include "les/sentence_words.h"
#include <algorithm>
#include <cstring>
#include "core/stage/text_blocks.h"
#include "core/text/labels.h"
#include "les/chunk_scanner.h"

int32_t LesWordOffset(const LesChannelType& channel, const TopCommonInstanceType* paragraph, uint32_t chunkOffset) {
    int32_t offset = SNVMapOffset(paragraph, static_cast<int32_t>(chunkOffset));
    if (paragraph) offset += paragraph->paragraphOffset;
    const uint16_t count = channel.sentence.count;
    // Keeps offsets from running backwards: a chunk mapped to 40 after a word at 43 gets 43.
    return count ? std::max(offset, channel.sentence.words[count - 1].offset) : offset;
}

namespace les {

static_assert(kMaxWordChunkChars == kMaxWordChars, "a word chunk fits a word's text");

bool addWord(LesChannelType& channel, const TopCommonInstanceType* paragraph, uint32_t chunkOffset, const char* text,
             WordClasses classes) {
    LesSentenceType& sentence = channel.sentence;
    // Leaves spaceFull alone, which is how LesCloseSentence tells a full sentence from a full
    // string space.
    if (sentence.count >= kMaxWords) return false;
    char cut[kMaxWordChars + 1];
    if (std::strlen(text) > static_cast<size_t>(kMaxWordChars)) {
        SNVReport(SNV_LOG_RESERVED, channel.log, "Too long word\n");
        std::memcpy(cut, text, kMaxWordChars);
        cut[kMaxWordChars] = 0;
        text = cut;
    }
    // Both strings are stored before the record is touched, so on failure the word count and the
    // waiting tags are unchanged.
    char* stored = SNVSpaceAdd(text, channel.space);
    char* tags = nullptr;
    if (stored && channel.waitingTags[0]) tags = SNVSpaceAdd(channel.waitingTags, channel.space);
    if (!stored || (channel.waitingTags[0] && !tags)) {
        channel.spaceFull = true;
        return false;
    }
    LesWordType& word = sentence.words[sentence.count];
    // Has to come before the count goes up, as LesWordOffset finds the previous word at count - 1.
    word.offset = LesWordOffset(channel, paragraph, chunkOffset);
    word.text = stored;
    word.tags = tags;
    word.class1 = classes.class1;
    word.class2 = classes.class2;
    word.class3 = classes.class3;
    word.stress = classes.stress;
    word.boundary = SNV_BOUNDARY_UNSET;
    word.accent = SNV_ACCENT_UNSET;
    channel.waitingTags[0] = 0;
    ++sentence.count;
    return true;
}

bool addWaitingTag(LesChannelType& channel, const char* tag) {
    const size_t held = std::strlen(channel.waitingTags);
    // A tag that does not fit is dropped whole; the tags already held stay as they are.
    if (held + std::strlen(tag) > static_cast<size_t>(kMaxTagChars)) {
        SNVReport(SNV_LOG_RESERVED, channel.log, "Too long control tag\n");
        return false;
    }
    std::strcpy(channel.waitingTags + held, tag);
    return true;
}

LesWordType* lastWord(LesChannelType& channel) {
    const uint16_t count = channel.sentence.count;
    return count ? &channel.sentence.words[count - 1] : nullptr;
}

void endSentence(LesSentenceType& sentence) {
    // The count is not raised, so the end record is no word and the next addWord writes over it. A
    // sentence with kMaxWords words needs one record beyond them.
    LesWordType& end = sentence.words[sentence.count];
    end = LesWordType{};
    end.class1 = SNV_POS_INDEF;
    end.class2 = SNV_CLASS_X;
    end.boundary = SNV_BOUNDARY_FIN;
    end.accent = SNV_ACCENT_FIN;
}

}  // namespace les
