#include "top/process.h"
#include <atomic>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "core/config/settings.h"
#include "core/stage/read_element.h"
#include "core/stage/reading_code.h"
#include "core/text/control_tags.h"
#include "core/text/oem_code_page.h"
#include "stts.h"
#include "top/auto_guess.h"
#include "top/control_tag_scan.h"
#include "top/text_decoding.h"

namespace top {
namespace {

constexpr int kTraceInputLength = 79;
// The sets of the replacement map of each regular-expression pass.
constexpr int32_t kSlot0Set = 0;
constexpr int32_t kSlot1Set = 1;
constexpr int32_t kHandleSet = 2;

void freeText(char*& text) {
    SNVFree(text);
    text = nullptr;
}

// The characters where a scan of the text for tags and paragraph ends must
// look closer: a backslash, those of the paragraph character set, and the
// line ends when lines are paragraphs. Every other character is passed over
// at once, so that the scans up to the first paragraph's end cost little per
// character even when that paragraph is the whole of a long text.
std::bitset<256> scanStops(const char* paragraphCharSet, bool lineEnds) {
    std::bitset<256> stops;
    stops.set(static_cast<unsigned char>('\\'));
    for (const char* c = paragraphCharSet; c && *c; ++c) stops.set(static_cast<unsigned char>(*c));
    if (lineEnds) stops.set('\n').set('\r');
    return stops;
}

// The first position from `from` up to `to` whose character is a stop (`to`
// when none is).
int32_t nextStop(const char* text, int32_t from, int32_t to, const std::bitset<256>& stops) {
    while (from < to && !stops[static_cast<unsigned char>(text[from])]) ++from;
    return from;
}

void finishText(TopChannelType& c) {
    freeText(c.block);
    freeText(c.converted);
    c.blockStart = c.blockLength = c.blockTextLength = c.paragraphPosition = 0;
    c.languageBlock = false;
    c.shared->top.textInProgress = 0;
}

bool onlyWhite(const char* p, const char* end) {
    for (; p < end && *p; ++p) {
        if (!isWhite(static_cast<unsigned char>(*p))) return false;
    }
    return true;
}

// Without tagged text a plain text carries no control tag at all. A
// backslash before "{" would still start one (the form the markup reader
// writes its own tags in), so it is read as a blank, as it is in markup.
void blankBraceTags(char* text) {
    for (char* p = text; (p = std::strstr(p, "\\{")) != nullptr; ++p) *p = ' ';
}

// The first text of the read list, converted.
SNVResult takeText(TopChannelType& c, SNVList* readList) {
    TopChannelShared& t = c.shared->top;
    void* item = nullptr;
    if (!readList || !SNVListFirst(readList, &item, nullptr) || !static_cast<SNVReadElement*>(item)->text) {
        t.textInProgress = 0;
        return SNV_OK;
    }
    auto* element = static_cast<SNVReadElement*>(item);
    element->taken = 1;
    t.readingCode = element->readingCode;
    t.sequence = element->sequence;
    SNVResult r = XMLParser(c, element->text, &c.converted, element->readingCode, false);
    if (r) {
        t.textInProgress = 0;
        return r == SNV_WARN_MARKUP_SYNTAX || r == SNV_WARN_MARKUP_CONTENT ? SNV_ERR_ARGUMENT : r;
    }
    if (!c.converted) return SNV_OK;
    if (!SNVIsMarkupReadingCode(element->readingCode) && !TopKeywordsOf(c).taggedText) blankBraceTags(c.converted);
    c.convertedLength = static_cast<int32_t>(std::strlen(c.converted));
    if (TopKeywordsOf(c).oem) {
        SNVOemToAnsi(c.converted);
        SNVOemToAnsi(c.shownText.data());
    }
    if (!SNVIsMarkupReadingCode(element->readingCode) && !TopKeywordsOf(c).taggedText)
        blankBraceTags(c.shownText.data());
    SNVRaiseEvent(c.shared, TTSEVT_TEXT, reinterpret_cast<uintptr_t>(c.shownText.c_str()));
    c.shownText = std::string();
    const bool cut = c.convertedLength >= kTraceInputLength;
    SNVReport(SNV_LOG_TRACE, c.log, "* INPUT: <%.*s%s>\n", kTraceInputLength, c.converted, cut ? "..." : "");
    return SNV_OK;
}

// A pending skip moves to the start of another sentence.
void applySkip(TopChannelType& c) {
    TopChannelShared& t = c.shared->top;
    if ((!t.skipCount && !t.absoluteSkip) || c.sentences.count <= 0) return;
    int32_t at = std::atomic_ref<int32_t>(t.currentSentence).load() + t.skipCount;
    if (at < 0) at = 0;
    if (at > c.sentences.count - 1) at = c.sentences.count - 1;
    std::atomic_ref<int32_t>(t.currentSentence).store(at);
    c.blockStart = c.sentences.offsets[at];
    t.skipCount = 0;
    t.absoluteSkip = 0;
}

// Automatic language choice rewrites the block. It reports its own
// failures, and the block then stays as it was.
void guessLanguages(TopChannelType& c) {
    const TopChannelShared& t = c.shared->top;
    const auto* session = static_cast<const TopSessionRecord*>(c.common.session);
    if (!t.params) return;
    const GuessSetting setting{session ? session->guesser : nullptr,
                               t.guesser,
                               t.params->languageSetForGuesser,
                               c.speaker,
                               c.language,
                               t.voiceDescriptors,
                               session ? session->catalogue : nullptr,
                               t.dataPath,
                               c.log};
    TopAutoGuess(setting, &c.block, t.params->autoGuess);
    c.blockTextLength = static_cast<int32_t>(std::strlen(c.block));
}

// The block from block start up to the first "@" tag or paragraph
// end; the "@" tag's value becomes the pending configuration.
SNVResult cutBlock(TopChannelType& c) {
    const TopKeywords keywords = TopKeywordsOf(c);
    char* configuration = c.shared->top.pendingConfiguration;
    configuration[0] = 0;
    int32_t end = c.blockStart;
    char value[TOP_TAG_TEXT_MAX + 1];
    const std::bitset<256> stops = scanStops(keywords.paragraphCharSet, false);
    while ((end = nextStop(c.converted, end, c.convertedLength, stops)) < c.convertedLength) {
        int32_t next = end;
        const int code = TopScanControlTag(keywords.taggedText, value, sizeof value, c.converted, &next);
        if (code == SNV_TAG_CONFIGURATION) {
            std::snprintf(configuration, SNV_CONFIGURATION_SIZE, "%s", value);
            end = next;
            break;
        }
        if (code) {
            end = next;
            continue;
        }
        if (TopIsParagraphEnd(keywords.paragraphCharSet, c.converted, &end)) break;
        ++end;
    }
    c.blockLength = end - c.blockStart;
    c.block = static_cast<char*>(SNVMalloc(c.blockLength + 1));
    if (!c.block) {
        SNVReport(SNV_LOG_ERROR, c.log, "Out of memory while allocating a block\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memcpy(c.block, c.converted + c.blockStart, c.blockLength);
    c.block[c.blockLength] = 0;
    c.blockTextLength = c.blockLength;
    c.paragraphPosition = 0;
    guessLanguages(c);
    return SNV_OK;
}

void storeSwitch(TopChannelShared& t, int code, const char* value) {
    switch (code) {
        case SNV_TAG_LANGUAGE: std::snprintf(t.pendingLanguage, sizeof t.pendingLanguage, "%s", value); break;
        case SNV_TAG_VOICE_SHORT:
        case SNV_TAG_VOICE: std::snprintf(t.pendingVoice, sizeof t.pendingVoice, "%s", value); break;
        case SNV_TAG_LEXICON: std::snprintf(t.pendingLexicon, sizeof t.pendingLexicon, "%s", value); break;
        case SNV_TAG_PLUGIN:
            // A plug-in by name is the lexicon of that name in the voice's descriptor.
            if (!std::strcmp(value, "REMOVELAST"))
                std::snprintf(t.pendingLexicon, sizeof t.pendingLexicon, "%s", value);
            else std::snprintf(t.pendingLexicon, sizeof t.pendingLexicon, "?%.510s", value);
            break;
        default: break;
    }
}

// The switch tags from `from` up to `to` in the block.
void storeSwitchesBetween(TopChannelType& c, bool taggedText, int32_t from, int32_t to) {
    char value[TOP_TAG_TEXT_MAX + 1];
    for (int32_t p = from; p < to;) {
        const int code = TopScanControlTag(taggedText, value, sizeof value, c.block, &p);
        if (code) storeSwitch(c.shared->top, code, value);
        else ++p;
    }
}

// Where the paragraph that starts at the current position in the block
// ends. Leading white space belongs to it; a paragraph that reaches the limit
// is cut after its last white space (where there is one). The switch tags
// that end it are left pending.
int32_t paragraphEnd(TopChannelType& c, const TopKeywords& keywords, uint32_t kind) {
    const int32_t start = c.paragraphPosition;
    int32_t p = start;
    while (p < c.blockTextLength && isWhite(static_cast<unsigned char>(c.block[p]))) ++p;
    const int32_t firstText = p;
    char value[TOP_TAG_TEXT_MAX + 1];
    const std::bitset<256> stops = scanStops(keywords.paragraphCharSet, kind == SNV_KIND_LINES);
    const int32_t limit = start + TOP_PARAGRAPH_MAX < c.blockTextLength ? start + TOP_PARAGRAPH_MAX : c.blockTextLength;
    while (p < c.blockTextLength) {
        p = nextStop(c.block, p, limit, stops);
        if (p >= c.blockTextLength) break;
        if (p - start >= TOP_PARAGRAPH_MAX) {
            int32_t cut = p;
            while (cut > firstText && !isWhite(static_cast<unsigned char>(c.block[cut - 1]))) --cut;
            SNVReport(SNV_LOG_RESERVED, c.log, "No paragraphs in this text chunk\n");
            return cut > firstText ? cut : p;
        }
        const char ch = c.block[p];
        if (kind == SNV_KIND_LINES && (ch == '\n' || ch == '\r')) return p + 1;
        int32_t next = p;
        const int code = TopScanControlTag(keywords.taggedText, value, sizeof value, c.block, &next);
        if (code && code != SNV_TAG_CONFIGURATION) {
            storeSwitch(c.shared->top, code, value);
            return next;
        }
        if (code) {
            p = next;
            continue;
        }
        int32_t end = p;
        if (TopIsParagraphEnd(keywords.paragraphCharSet, c.block, &end)) {
            storeSwitchesBetween(c, keywords.taggedText, p + 1, end);
            return end;
        }
        ++p;
    }
    return p;
}

// Nothing but white space follows the position in the block, in the block
// and in the converted text after it.
bool restIsWhite(const TopChannelType& c, int32_t position) {
    const char* rest = c.converted + c.blockStart + c.blockLength;
    return onlyWhite(c.block + position, c.block + c.blockTextLength) &&
           onlyWhite(rest, c.converted + c.convertedLength);
}

// The paragraph as LES receives it.
char* makeParagraph(TopChannelType& c, int32_t start, int32_t end) {
    const bool language = c.graphemes != nullptr;
    const int32_t length = language ? end - start : 1;
    char* paragraph = static_cast<char*>(SNVMalloc(length + 1));
    if (!paragraph) {
        SNVReport(SNV_LOG_ERROR, c.log, "Out of memory while allocating a paragraph\n");
        return nullptr;
    }
    // Without a language there is nothing to read the text with.
    std::memcpy(paragraph, language ? c.block + start : ";", length);
    paragraph[length] = 0;
    if (language) TopRemapCase(paragraph, c.graphemes);
    return paragraph;
}

// The passes of the regular-expression lexicons, in the order they rewrite
// a paragraph: the lexicons of the lexicon handles from the newest to the
// oldest, then lexicon slot 1 and slot 0, each pass rewriting what the one
// before wrote. A lexicon absent or without entries makes no pass.
std::vector<RegexPassPlan> regexPlan(TopChannelType& c) {
    std::vector<RegexPassPlan> plan;
    auto add = [&plan](TopRegexLexiconType* lexicon, int32_t set) {
        if (lexicon && !lexicon->entries.empty()) plan.push_back({lexicon, set});
    };
    SNVList* handles = c.shared->top.lexiconHandles;
    void* item = nullptr;
    for (bool more = handles && SNVListLast(handles, &item); more; more = SNVListPrevious(handles, &item))
        add(static_cast<SNVLexiconEntryType*>(item)->regex, kHandleSet);
    add(c.regexLexicons[1], kSlot1Set);
    add(c.regexLexicons[0], kSlot0Set);
    return plan;
}

SNVResult outOfMemory(TopChannelType& c) {
    SNVReport(SNV_LOG_ERROR, c.log, "Out of memory\n");
    return SNV_ERR_NO_MEMORY;
}

// The paragraph through the lexicons and the pause marks, and its first
// piece handed on.
SNVResult startParagraph(TopChannelType& c, int32_t start, int32_t end, uint32_t kind, const TopKeywords& keywords) {
    char* paragraph = makeParagraph(c, start, end);
    if (!paragraph) return SNV_ERR_NO_MEMORY;
    TopPauseSettings pauses = keywords.pauses;
    pauses.kind = kind;
    bool started = false;
    try {
        std::string text(paragraph);
        SNVFree(paragraph);
        paragraph = nullptr;
        started = c.pieces.start(std::move(text), regexPlan(c), kind != SNV_KIND_MARKUP ? &pauses : nullptr,
                                 c.pieceChars, c.common) &&
                  c.pieces.handOn(c.common, regexPlan(c), c.log);
    } catch (const std::bad_alloc&) {
        SNVFree(paragraph);
    }
    c.tapped = 0;
    return started ? SNV_OK : outOfMemory(c);
}

template <size_t N>
void moveText(char (&to)[N], char (&from)[N]) {
    std::memcpy(to, from, N);
    from[0] = 0;
}

// While the pieces of a paragraph are handed on, its switches wait.
void holdSwitches(TopChannelType& c) {
    TopChannelShared& t = c.shared->top;
    moveText(c.held.voice, t.pendingVoice);
    moveText(c.held.language, t.pendingLanguage);
    moveText(c.held.lexicon, t.pendingLexicon);
    moveText(c.held.configuration, t.pendingConfiguration);
}

void releaseSwitches(TopChannelType& c) {
    TopChannelShared& t = c.shared->top;
    moveText(t.pendingVoice, c.held.voice);
    moveText(t.pendingLanguage, c.held.language);
    moveText(t.pendingLexicon, c.held.lexicon);
    moveText(t.pendingConfiguration, c.held.configuration);
}

// Past the paragraph, the block and the text.
void advance(TopChannelType& c, int32_t end) {
    c.paragraphPosition = end;
    if (c.paragraphPosition < c.blockTextLength) return;
    c.blockStart += c.blockLength;
    freeText(c.block);
    if (c.blockStart < c.convertedLength) return;
    if (c.shared->top.pendingLanguage[0] && !c.languageBlock) {
        // One more paragraph, so that the language switch reaches LES.
        c.languageBlock = true;
        c.block = static_cast<char*>(SNVMalloc(2));
        if (c.block) {
            std::memcpy(c.block, " ", 2);
            c.blockLength = c.blockTextLength = 1;
            c.paragraphPosition = 0;
            return;
        }
    }
    finishText(c);
}

// The next piece of the paragraph in hand; after the last, its switches
// and what follows it in the block.
SNVResult handOnMore(TopChannelType& c) {
    bool handed = false;
    try {
        handed = c.pieces.handOn(c.common, regexPlan(c), c.log);
    } catch (const std::bad_alloc&) {}
    if (!handed) return outOfMemory(c);
    if (!c.pieces.active()) {
        releaseSwitches(c);
        advance(c, c.paragraphEnd);
    }
    return SNV_OK;
}

}  // namespace
}  // namespace top

using namespace top;

void TopRemapCase(char* paragraph, const SNVGraphemeRow* graphemes) {
    for (char* line = paragraph; *line;) {
        char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        bool lower = false;
        for (char* p = line; p < end && !lower; ++p) {
            if (*p == '\\') {
                while (p + 1 < end && !isWhite(static_cast<unsigned char>(p[1]))) ++p;
            } else {
                lower = graphemes[static_cast<unsigned char>(*p)].flags & SNV_GRAPHEME_LOWER;
            }
        }
        for (char* p = line; p < end && !lower; ++p) {
            const SNVGraphemeRow& row = graphemes[static_cast<unsigned char>(*p)];
            if (*p == '\\') {
                while (p + 1 < end && !isWhite(static_cast<unsigned char>(p[1]))) ++p;
            } else if (row.flags & SNV_GRAPHEME_UPPER) {
                *p = static_cast<char>(row.lower);
            }
        }
        line = *end ? end + 1 : end;
    }
}

uint8_t TopNeedsInput(TopChannelType& channel) { return !channel.shared->top.textInProgress; }

uint8_t TopHasOutput(TopChannelType& channel) { return channel.common.paragraph && channel.common.paragraph[0]; }

SNVResult TopProcess(TopChannelType& c, SNVList* readList) {
    if (c.pieces.active()) return handOnMore(c);
    TopChannelShared& t = c.shared->top;
    freeText(c.common.paragraph);
    c.common.partial = 0;
    if (t.skipCount || t.absoluteSkip) {
        freeText(c.block);
        freeText(c.converted);
        c.blockStart = c.paragraphPosition = 0;
        c.languageBlock = false;
        t.textInProgress = 1;
    }
    if (!t.textInProgress) return SNV_OK;
    if (!c.converted && c.blockStart == 0 && !c.block) {
        if (SNVResult r = takeText(c, readList)) return r;
        if (!c.converted) {
            finishText(c);
            return SNV_OK;
        }
    }
    applySkip(c);
    if (!c.block) {
        if (SNVResult r = cutBlock(c)) return r;
    }
    const TopKeywords keywords = TopKeywordsOf(c);
    const uint32_t kind = t.readingCode % 3;
    const int32_t start = c.paragraphPosition;
    const int32_t end = paragraphEnd(c, keywords, kind);
    const bool white = onlyWhite(c.block + start, c.block + end);
    // White space alone is no paragraph, except the blank made to carry a
    // pending language switch to LES.
    if (end == start || (white && !c.languageBlock && restIsWhite(c, end))) {
        c.common.paragraphOffset = c.blockStart;
        finishText(c);
        return SNV_OK;
    }
    c.paragraphLength = end - start;
    if (!white || c.languageBlock) {
        if (SNVResult r = startParagraph(c, start, end, kind, keywords)) return r;
        c.common.paragraphOffset = c.blockStart + start;
        if (c.pieces.active()) {
            c.paragraphEnd = end;
            holdSwitches(c);
            return SNV_OK;
        }
    }
    advance(c, end);
    return SNV_OK;
}
