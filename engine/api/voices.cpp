// Voices and the lexicons attached to them.
#include "api/frame.h"

SNVResult TTSAPI ttsNewVoice(ttsHandleType*, ttsHandleType instance, const char*, uint32_t, const char*) {
    return SNVApiUnavailable({.name = "ttsNewVoice", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsDeleteVoice(ttsHandleType voice) {
    return SNVApiUnavailable({.name = "ttsDeleteVoice", .takes = SNV_TAKES_VOICE}, voice);
}

SNVResult TTSAPI ttsActivateVoice(ttsHandleType voice) {
    return SNVApiUnavailable({.name = "ttsActivateVoice", .takes = SNV_TAKES_VOICE}, voice);
}

SNVResult TTSAPI ttsNewLexicon(ttsHandleType*, ttsHandleType voice, const char*) {
    return SNVApiUnavailable({.name = "ttsNewLexicon", .takes = SNV_TAKES_VOICE}, voice);
}

SNVResult TTSAPI ttsDeleteLexicon(ttsHandleType lexicon) {
    return SNVApiUnavailable({.name = "ttsDeleteLexicon", .takes = SNV_TAKES_LEXICON}, lexicon);
}

SNVResult TTSAPI ttsGetLexiconEntry(ttsHandleType lexicon, const char*, char*) {
    return SNVApiUnavailable({.name = "ttsGetLexiconEntry", .takes = SNV_TAKES_LEXICON}, lexicon);
}

SNVResult TTSAPI ttsSaveLexicon(ttsHandleType lexicon, const char*) {
    return SNVApiUnavailable({.name = "ttsSaveLexicon", .takes = SNV_TAKES_LEXICON}, lexicon);
}

SNVResult TTSAPI ttsAddLexiconEntry(ttsHandleType lexicon, const char*, const char*) {
    return SNVApiUnavailable({.name = "ttsAddLexiconEntry", .takes = SNV_TAKES_LEXICON}, lexicon);
}

SNVResult TTSAPI ttsRemoveLexiconEntry(ttsHandleType lexicon, const char*) {
    return SNVApiUnavailable({.name = "ttsRemoveLexiconEntry", .takes = SNV_TAKES_LEXICON}, lexicon);
}
