/*
 * Sets up, resets and releases a TOP channel and the session record, and ties the channel to the
 * language in force. Initialisation stores the shared pointers first and then runs the reset,
 * which writes through them. A language switch runs in two halves: TopCloseLanguage lets go of
 * what depends on the old library while that library is still loaded, then TopSetLanguage clears
 * the leftover pointers and binds the new one. Lexicon slots are filled after that, because their
 * expressions take the grapheme table the switch has just stored.
 */
#include "top/channel.h"
#include <cstdio>
#include <cstring>
#include <new>
#include "core/config/settings.h"
#include "core/stage/reading_code.h"
#include "top/writer.h"

namespace top {
namespace {

constexpr const char* kDefaultParagraphCharSet = ".;:!?\xB6";
constexpr int32_t kDefaultMaxParPause = 5;
// Markup volumes are percentages until the instance sets FON's volume.
constexpr int32_t kMarkupStartVolume = 100;

void freeText(char*& text) {
    SNVFree(text);
    // Null marks "no text", so a reset followed by a close does not release the same block twice.
    text = nullptr;
}

}  // namespace
}  // namespace top

// The character set is handed back as a pointer into the instance's parameters, not as a copy, so
// it is good only while those stay in place. Without an instance the pauses come out as kind 0,
// multiCRPause 1, multiSpacePause 1 and maxParPause 5, with tagged text on and OEM off.
TopKeywords TopKeywordsOf(const TopChannelType& channel) {
    const SNVInstanceParams* p = channel.shared ? channel.shared->top.params : nullptr;
    if (!p) return {top::kDefaultParagraphCharSet, true, false, {0, 1, 1, top::kDefaultMaxParPause}};
    return {
        p->paragraphCharSet, p->taggedText != 0, p->oem != 0, {0, p->multiCRPause, p->multiSpacePause, p->maxParPause}};
}

SNVResult TopIniGlob(void** session) {
    auto* record = static_cast<TopSessionRecord*>(SNVMalloc(sizeof(TopSessionRecord)));
    if (!record) return SNV_ERR_NO_MEMORY;
    // Zeroing leaves guesser and catalogue null and instanceVoicesOnly false until the session
    // fills them in.
    std::memset(record, 0, sizeof *record);
    // On failure the record is released here and *session is left untouched, so the caller has
    // nothing to close.
    if (SNVResult r = SNVCacheInit(&record->cache, nullptr, nullptr)) {
        SNVFree(record);
        return r;
    }
    *session = record;
    return SNV_OK;
}

// A null or already closed session counts as success; clearing the pointer at the end makes a
// second call harmless.
SNVResult TopCloseGlob(void** session) {
    if (!session || !*session) return SNV_OK;
    auto* record = static_cast<TopSessionRecord*>(*session);
    SNVCacheDestroy(&record->cache);
    SNVFree(record);
    *session = nullptr;
    return SNV_OK;
}

SNVResult TopIniChan(TopChannelType& c, const SNVChannelSetup& setup) {
    c.common.session = setup.moduleData;
    c.common.log = c.log = setup.log;
    c.shared = setup.shared;
    c.library = setup.language;
    c.url = setup.url;
    if (!TopSentenceTableInit(&c.sentences)) {
        SNVReport(SNV_LOG_ERROR, setup.log, "Out of memory in SNVSpaceAlloc\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (SNVResult r = TopXmlReaderInit(c)) return r;
    SNVInitOffsetMap(&c.common);
    // Must come after c.shared is set, since the reset empties the pending switches kept there.
    TopResetChan(c);
    c.shared->top.markupProsody.volume = top::kMarkupStartVolume;
    return SNV_OK;
}

// Does not close the language library's own channel; that is the work of TopCloseLanguage.
SNVResult TopCloseChan(TopChannelType& channel) {
    top::freeText(channel.common.paragraph);
    top::freeText(channel.converted);
    top::freeText(channel.block);
    for (TopRegexLexiconType*& lexicon : channel.regexLexicons) TopFreeRegexLexicon(lexicon);
    TopSentenceTableFree(&channel.sentences);
    return SNV_OK;
}

SNVResult TopResetChan(TopChannelType& channel) {
    top::freeText(channel.common.paragraph);
    channel.common.partial = 0;
    // Drops whatever part of a paragraph was still to be handed on, in step with the partial flag
    // cleared above.
    channel.pieces.clear();
    channel.tapped = 0;
    top::freeText(channel.converted);
    top::freeText(channel.block);
    // These positions refer to the texts just freed and would point into nothing if kept.
    channel.blockStart = channel.blockLength = channel.blockTextLength = 0;
    channel.paragraphPosition = channel.paragraphLength = 0;
    channel.languageBlock = false;
    // The pending lexicon outlives a reset: it is applied with the next text.
    TopChannelShared& t = channel.shared->top;
    t.pendingVoice[0] = t.pendingLanguage[0] = t.pendingConfiguration[0] = 0;
    // A lexicon switch still held for the last piece of a paragraph moves to the pending ones
    // before held is wiped, replacing any already pending; otherwise it would be lost with the
    // paragraph.
    if (channel.held.lexicon[0]) std::memcpy(t.pendingLexicon, channel.held.lexicon, sizeof t.pendingLexicon);
    channel.held = TopHeldSwitches{};
    return SNV_OK;
}

SNVResult TopSetLexiconSlot(TopChannelType& channel, uint32_t slot, const char* path, uint32_t flags) {
    if (slot > 1) return SNV_ERR_ARGUMENT;
    TopRegexLexiconType*& lexicon = channel.regexLexicons[slot];
    // The old entries go first, whatever the flags say, so a call without SNV_LEXICON_LOAD or with
    // an empty path simply empties the slot and succeeds.
    TopFreeRegexLexicon(lexicon);
    lexicon = nullptr;
    if (!(flags & SNV_LEXICON_LOAD) || !path || !*path) return SNV_OK;
    return TopOpenRegexLexicon(&lexicon, path, {channel.graphemes, channel.log, channel.url});
}

SNVResult TopSetHandleLexicon(TopChannelType& channel, SNVLexiconEntryType& entry, uint32_t flags) {
    // Adopting keeps the expressions already loaded: nothing is freed or read, only their path is
    // set to the entry's.
    if (flags & SNV_LEXICON_ADOPT) {
        if (entry.regex) entry.regex->path = entry.path;
        return SNV_OK;
    }
    TopFreeRegexLexicon(entry.regex);
    entry.regex = nullptr;
    if (!(flags & SNV_LEXICON_LOAD)) return SNV_OK;
    return TopOpenRegexLexicon(&entry.regex, entry.path,
                               {channel.graphemes, channel.log, channel.url, entry.namedByText != 0});
}

// Both lookups go into locals and reach the channel only when neither has failed, so an error
// leaves the channel's pointers as they were. Without a library nothing changes and the call
// succeeds.
SNVResult TopBindProcedures(TopChannelType& channel) {
    const SNVLibrary* library = channel.library ? *channel.library : nullptr;
    if (!library) return SNV_OK;
    struct Wanted {
        uint32_t number;
        const char* name;
        SNVProcedure* procedure;
    };
    SNVProcedure unicode2Byte = nullptr, textRemapChars = nullptr;
    const Wanted wanted[] = {{SNV_LANG_UNICODE2BYTE, "Unicode2Byte", &unicode2Byte},
                             {SNV_LANG_TEXT_REMAP_CHARS, "TextRemapChars", &textRemapChars}};
    for (const Wanted& w : wanted) {
        const SNVResult r = SNVGetProcedure(library, w.number, w.procedure);
        // A procedure the library does not offer is no error: its pointer becomes null and the
        // loop goes on to the next.
        if (r == SNV_ERR_NO_PROCEDURE) *w.procedure = nullptr;
        else if (r) {
            SNVReport(SNV_LOG_ERROR, channel.log, "Error loading \"%s\" procedure from %s\n", w.name, library->name);
            return r;
        }
    }
    channel.unicode2Byte = reinterpret_cast<SNVUnicode2ByteProcedure>(unicode2Byte);
    channel.textRemapChars = reinterpret_cast<SNVTextRemapCharsProcedure>(textRemapChars);
    return SNV_OK;
}

SNVResult TopSetLanguage(TopChannelType& channel, const SNVVoiceSwitch& language) {
    // The library of the language left may already be unloaded: nothing of
    // it stays reachable.
    channel.unicode2Byte = nullptr;
    channel.textRemapChars = nullptr;
    channel.common.languageChannel = nullptr;
    channel.languageChannels = nullptr;
    std::snprintf(channel.language, sizeof channel.language, "%s", language.language ? language.language : "");
    // A null or empty speaker is stored as "*", so the test below needs to know only one spelling
    // of "none".
    std::snprintf(channel.speaker, sizeof channel.speaker, "%s",
                  language.speaker && *language.speaker ? language.speaker : "*");
    channel.common.language = language.descriptor;
    channel.graphemes = language.graphemes;
    if (!std::strcmp(channel.speaker, "*")) return SNV_OK;
    // A failed binding is reported but does not fail the switch: the language stays current with
    // both procedures null and no library channel opened.
    if (TopBindProcedures(channel)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error setting function pointers for this language\n");
        return SNV_OK;
    }
    channel.languageChannels = language.languageChannels;
    const SNVLanguageChannelOpen open =
        channel.languageChannels ? channel.languageChannels->modules[SNV_TOP].open : nullptr;
    if (open && open(&channel.common, &channel.common.languageChannel)) {
        // Null here keeps TopCloseLanguage from closing a channel that never opened.
        channel.common.languageChannel = nullptr;
        SNVReport(SNV_LOG_ERROR, channel.log, "Error opening language channel for this language\n");
    }
    return SNV_OK;
}

SNVResult TopCloseLanguage(TopChannelType& channel, uint8_t) {
    // The expressions test letters by the grapheme table of the library that
    // goes; the lexicons of the next language are loaded after its switch.
    for (TopRegexLexiconType*& lexicon : channel.regexLexicons) {
        TopFreeRegexLexicon(lexicon);
        lexicon = nullptr;
    }
    const SNVLanguageChannelClose close =
        channel.languageChannels ? channel.languageChannels->modules[SNV_TOP].close : nullptr;
    SNVResult r = SNV_OK;
    // The result is kept and returned only after the pointers are cleared, so even a failed close
    // leaves no procedure of the departing library bound.
    if (close && channel.common.languageChannel) r = close(&channel.common, channel.common.languageChannel);
    channel.common.languageChannel = nullptr;
    channel.unicode2Byte = nullptr;
    channel.textRemapChars = nullptr;
    return r;
}
