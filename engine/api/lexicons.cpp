// Lexicon handles: attaching lexicon files to voices and editing them.
#include "api/frame.h"
#include "api/lexicon_edit.h"
#include "core/handle/lexicon_handles.h"

namespace {

// Attaches lexicon files to voices, and looks up, changes, saves and detaches them through their
// handles. ttsNewLexicon starts from a voice; the other calls enter through this function, which
// fills in the lexicon with its instance, and the entry and file work is then done by the lexicon
// editing functions on that instance's engine. Deletion has its own order: retire the record, take
// the drive lock, then detach.
SNVResult enterLexicon(const char* name, ttsHandleType lexicon, SNVApiFrame* frame) {
    return SNVApiEnter({.name = name, .takes = SNV_TAKES_LEXICON}, lexicon, frame);
}

SNVResult missing(SNVLogContext* log, const char* message) {
    SNVReport(SNV_LOG_ERROR, log, "%s", message);
    return TTS_E_INVALID_ARGUMENT;
}

}  // namespace

SNVResult TTSAPI ttsNewLexicon(ttsHandleType* out, ttsHandleType voice, const char* fileName) {
    SNVApiFrame frame;
    // An instance handle is refused, since a lexicon is attached to one voice; the frame supplies
    // the instance whose engine is used.
    if (SNVResult r = SNVApiEnter({.name = "ttsNewLexicon", .takes = SNV_TAKES_VOICE}, voice, &frame)) return r;
    if (!out) return missing(frame.log, "Requires a valid pointer to ttsHandleType\n");
    *out = nullptr;
    // By now the caller's handle has been cleared, so a refused file name leaves null there and
    // not an old value.
    if (!fileName || !*fileName) return missing(frame.log, "Invalid lexicon filename\n");
    SNVLexiconHandle* lexicon = nullptr;
    const SNVResult r =
        ttsLexiconType(frame.instance->engine, frame.voice, &lexicon, SNVLexiconRequester::kCaller, fileName);
    *out = SNVToHandle(lexicon);
    return r;
}

SNVResult TTSAPI ttsDeleteLexicon(ttsHandleType lexicon) {
    SNVApiFrame frame;
    if (SNVResult r = enterLexicon("ttsDeleteLexicon", lexicon, &frame)) return r;
    // Calls on other threads that use the lexicon end first.
    if (!SNVRetireRecord(frame.lexicon)) return TTS_OK;  // another thread detaches it
    // Taken only after the record is retired, so this thread does not keep the drive lock while it
    // waits for other calls to let go of the lexicon.
    const SNVDriveHold hold(frame.instance->engine);
    if (SNVResult r = hold.refusal()) {
        // Undoes the retirement, so that the handle stays usable and the deletion can be tried
        // again.
        SNVReviveRecord(frame.lexicon);
        return r;
    }
    // Another thread may have detached it since the frame was made.
    if (SNVAsLexicon(lexicon)) SNVDetachLexicon(frame.lexicon);
    return TTS_OK;
}

SNVResult TTSAPI ttsGetLexiconEntry(ttsHandleType lexicon, const char* word, char* transcription) {
    SNVApiFrame frame;
    if (SNVResult r = enterLexicon("ttsGetLexiconEntry", lexicon, &frame)) return r;
    if (!transcription) return missing(frame.log, "Requires a valid transcription buffer\n");
    // A null word is looked up as the empty one. A word without an entry gives the empty text and
    // still TTS_OK. The buffer must hold TTS_LEXICON_ENTRY_SIZE bytes.
    SNVGetLexiconEntry(frame.instance->engine, frame.lexicon, word ? word : "", transcription, TTS_LEXICON_ENTRY_SIZE);
    return TTS_OK;
}

SNVResult TTSAPI ttsSaveLexicon(ttsHandleType lexicon, const char* fileName) {
    SNVApiFrame frame;
    if (SNVResult r = enterLexicon("ttsSaveLexicon", lexicon, &frame)) return r;
    // A null file name is not caught here: SNVSaveLexicon reports it and answers
    // SNV_ERR_WRITE_FILE.
    return SNVSaveLexicon(frame.instance->engine, frame.lexicon, fileName);
}

SNVResult TTSAPI ttsAddLexiconEntry(ttsHandleType lexicon, const char* word, const char* transcription) {
    SNVApiFrame frame;
    if (SNVResult r = enterLexicon("ttsAddLexiconEntry", lexicon, &frame)) return r;
    // An empty transcription is let through; only a null one is refused.
    if (!word || !*word || !transcription) return missing(frame.log, "Requires a word and its transcription\n");
    return SNVAddLexiconEntry(frame.instance->engine, frame.lexicon, word, transcription);
}

SNVResult TTSAPI ttsRemoveLexiconEntry(ttsHandleType lexicon, const char* word) {
    SNVApiFrame frame;
    if (SNVResult r = enterLexicon("ttsRemoveLexiconEntry", lexicon, &frame)) return r;
    if (!word || !*word) return missing(frame.log, "Requires a word\n");
    return SNVRemoveLexiconEntry(frame.instance->engine, frame.lexicon, word);
}
