// The language procedures FON binds, and the FON part of a voice switch and
// of a foreign-language switch.
#include <cstdio>
#include <cstring>
#include "core/descriptors/descriptors.h"
#include "fon/channel.h"
#include "fon/phrase_view.h"
#include "phonetics/phonemes.h"

namespace {

// The name under which language channels are opened; the same one is given again when they are
// closed.
constexpr const char* kModuleName = "FON";

// One row of the binding table. The message must keep exactly one %s, which takes the library
// name, and store hides the type of the slot so that slots of different signatures fit in one
// table.
struct Binding {
    SNVLanguageProcedure number;
    const char* message;
    void (*store)(FonChannelType& channel, SNVProcedure procedure);
};

// The cast goes from the general procedure type to the slot's own type, and the compiler cannot
// check that they belong together. The pairing of number and slot in kBindings is what keeps the
// later call valid.
template <class Slot>
void assign(Slot& slot, SNVProcedure procedure) {
    slot = reinterpret_cast<Slot>(procedure);
}

// The slot is a template argument, so each one gets a plain function of its own, whose address can
// stand in the table.
template <auto Slot>
void storeProcedure(FonChannelType& channel, SNVProcedure procedure) {
    assign(channel.procedures.*Slot, procedure);
}

// The same for the two procedures that are kept in the prosody part of the channel.
template <auto Slot>
void storeTono(FonChannelType& channel, SNVProcedure procedure) {
    assign(channel.prosody.*Slot, procedure);
}

// In binding order. A procedure left unbound falls back on the engine's
// default where there is one.
const Binding kBindings[] = {
    {SNV_LANG_TRAS_PAROLA, "Error loading TrasParola procedure from %s\n", storeProcedure<&FonProcedures::trasParola>},
    {SNV_LANG_FONEMA_LARGO2STRETTO, "Error loading FonemaLargo2Stretto procedure from %s\n",
     storeProcedure<&FonProcedures::fonemaLargo2Stretto>},
    {SNV_LANG_TRAS_CONFINI, "Error loading TrasConfini procedure from %s\n",
     storeProcedure<&FonProcedures::trasConfini>},
    {SNV_LANG_GET_SAMPLES, "Error loading GetSamples procedure from %s\n", storeProcedure<&FonProcedures::getSamples>},
    {SNV_LANG_STRETTA2LARGA, "Error loading Stretta2Larga procedure from %s\n",
     storeProcedure<&FonProcedures::stretta2Larga>},
    {SNV_LANG_SET_STILE, "Error loading SetStile procedure from %s\n", storeProcedure<&FonProcedures::setStile>},
    {SNV_LANG_CALC_PROS_LAB, "Error loading CalcProsLab procedure from %s\n",
     storeProcedure<&FonProcedures::calcProsLab>},
    {SNV_LANG_CONFIG_TONO_DIC, "Error loading ConfigTonoDic procedure from %s\n",
     storeTono<&fon::ProsodyChannel::configTonoDic>},
    {SNV_LANG_CONFIG_TONO_INT, "Error loading ConfigTonoInt procedure from %s\n",
     storeTono<&fon::ProsodyChannel::configTonoInt>},
};

// Gives the %s of the messages an empty text when there is no library at all.
const char* libraryName(const SNVLibrary* library) { return library ? library->name : ""; }

// Nothing of a language stays behind: its procedures would point into a
// library that may be unloaded.
void forgetProcedures(FonChannelType& channel) {
    channel.procedures = FonProcedures{};
    // These two slots go back to the engine's defaults, while the others go back to the initial
    // state of FonProcedures.
    channel.prosody.configTonoDic = FonDefaultConfigTonoDic;
    channel.prosody.configTonoInt = FonDefaultConfigTonoInt;
}

// A range from the descriptor key; kept as it was when the key is missing
// or unreadable.
void readRange(FonChannelType& channel, const SNVDescriptorType* descriptor, const char* key, const char* missing,
               SNVResult (*parse)(SNVProsodyRange*, const char*), SNVProsodyRange& range) {
    const char* text = SNVDescriptorValue(descriptor, key);
    if (!text) {
        SNVReport(SNV_LOG_ERROR, channel.log, "%s", missing);
        return;
    }
    // The parser works on a copy, so a text that fails halfway cannot leave the range partly
    // changed.
    SNVProsodyRange read = range;
    if (!parse(&read, text)) range = read;
}

// Looks up one procedure: true when found, false when the library lacks it
// (left null); another failure is reported and returned in *r.
template <class Procedure>
bool bindOne(const SNVLibrary* library, SNVLogContext* log, uint32_t number, const char* message, Procedure& slot,
             SNVResult* r) {
    SNVProcedure procedure = nullptr;
    *r = SNVGetProcedure(library, number, &procedure);
    // A procedure the library does not have is no failure; from here on only real errors are left
    // in *r.
    if (*r == SNV_ERR_NO_PROCEDURE) *r = SNV_OK;
    if (*r) SNVReport(SNV_LOG_ERROR, log, message, libraryName(library));
    if (*r || !procedure) return false;
    assign(slot, procedure);
    return true;
}

// Ends the second language, if one is open, and makes the voice's own phonemes current again. An
// error is stored in *first only when none is there yet, so the earliest one survives.
void closeSecond(FonChannelType& channel, SNVResult* first) {
    FonSecondLanguage& second = channel.second;
    if (second.languageChannels) {
        FonSentenceType& s = channel.sentence;
        // The closing call gets the sentence with the second language's descriptor in place, as
        // the opening call did; the voice's own descriptor is put back right after it.
        const SNVDescriptorType* own = s.language;
        s.language = second.descriptor;
        const SNVResult r = SNVCloseLanguageChannel(kModuleName, second.languageChannels, &s, second.languageChannel);
        s.language = own;
        if (!*first) *first = r;
    }
    // Cleared even when closing failed, so the same language channel is not closed a second time.
    second = FonSecondLanguage{};
    channel.phonemes = channel.sentence.voicePhonemes;
}

}  // namespace

// Binds all or nothing: the slots are reset first, and an error in the middle resets them again,
// so no mixture of two languages remains. A procedure the library lacks is passed over and keeps
// what forgetProcedures put there.
SNVResult FonBindProcedures(FonChannelType& channel, const SNVLibrary* library) {
    forgetProcedures(channel);
    for (const Binding& b : kBindings) {
        SNVProcedure procedure = nullptr;
        const SNVResult r = SNVGetProcedure(library, b.number, &procedure);
        if (r == SNV_ERR_NO_PROCEDURE) continue;
        if (r) {
            SNVReport(SNV_LOG_ERROR, channel.log, b.message, libraryName(library));
            forgetProcedures(channel);
            return r;
        }
        if (procedure) b.store(channel, procedure);
    }
    return SNV_OK;
}

// Closes the second language before the voice's own. With foreignOnly nonzero the voice stays
// bound. Both closings are tried even if the first fails, and the first error is returned.
SNVResult FonCloseLanguage(FonChannelType& channel, uint8_t foreignOnly) {
    SNVResult first = SNV_OK;
    closeSecond(channel, &first);
    if (foreignOnly) return first;
    if (channel.languageChannels) {
        const SNVResult r = SNVCloseLanguageChannel(kModuleName, channel.languageChannels, &channel.sentence,
                                                    channel.sentence.languageChannel);
        if (!first) first = r;
    }
    // With the pointer null another call finds nothing to close, so closing twice does no harm.
    channel.languageChannels = nullptr;
    channel.sentence.languageChannel = nullptr;
    forgetProcedures(channel);
    return first;
}

// Every switch starts from a channel bound to nothing: the library of the
// voice before may already be unloaded.
SNVResult FonSetVoice(FonChannelType& channel, const SNVVoiceSwitch& voice) {
    FonCloseLanguage(channel, 0);
    FonSentenceType& s = channel.sentence;
    if (channel.session) {
        // FonDataDirectory reads this buffer under the same lock, so a reader cannot meet a
        // half-written path. A path longer than the buffer is cut.
        std::lock_guard<std::mutex> hold(channel.session->lock);
        std::snprintf(channel.session->dataDirectory, sizeof channel.session->dataDirectory, "%s",
                      voice.dataDirectory ? voice.dataDirectory : "");
    }
    s.language = voice.descriptor;
    // channel.phonemes is the table in use, which a second language replaces; voicePhonemes keeps
    // the voice's own for the way back in closeSecond.
    s.voicePhonemes = channel.phonemes = voice.phonemes;
    if (voice.descriptor) {
        fon::ProsodyChannel& p = channel.prosody;
        readRange(channel, voice.descriptor, "Baseline", "Missing baseline label in vde file\n", SNVParseBaselineRange,
                  p.baselineRange);
        readRange(channel, voice.descriptor, "Speed", "Missing speed label in vde file\n", SNVParseSpeedRange,
                  p.speedRange);
    }
    // The voice's own defaults hold from the switch on.
    FonResetProsody(channel);
    // A switch without a descriptor just leaves the channel unbound, and this counts as success.
    if (!voice.descriptor) return SNV_OK;
    // The phoneme table is checked before anything is bound, so a corrupted one leaves the channel
    // without language procedures.
    if (FonCheckTabellaFonemi(channel.log, voice.phonemes)) return FON_ERR_CORRUPTED_TABLE;
    // The voice's own library goes first, then the one the channel points to; with neither, the
    // lookup is given null.
    const SNVLibrary* library = voice.library ? voice.library : (channel.library ? *channel.library : nullptr);
    if (SNVResult r = FonBindProcedures(channel, library)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error setting function pointers for this language\n");
        return r;
    }
    // Held locally until opening succeeds. The channel's own fields are set only after that, so a
    // failed switch leaves FonCloseLanguage nothing to close.
    void* languageChannel = nullptr;
    if (SNVResult r = SNVOpenLanguageChannel(kModuleName, voice.languageChannels, &s, &languageChannel)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error opening language channel for this language\n");
        forgetProcedures(channel);
        return r;
    }
    channel.languageChannels = voice.languageChannels;
    s.languageChannel = languageChannel;
    return SNV_OK;
}

// Replaces the second language and leaves the voice's own procedures bound. A missing descriptor
// or phoneme table means a return to the voice's language, which closeSecond has already brought
// about by then.
SNVResult FonSetSecondaryLanguage(FonChannelType& channel, const SNVVoiceSwitch& language) {
    SNVResult closed = SNV_OK;
    closeSecond(channel, &closed);
    if (!language.descriptor || !language.phonemes) return SNV_OK;
    if (FonCheckTabellaFonemi(channel.log, language.phonemes)) return FON_ERR_CORRUPTED_TABLE;
    const SNVLibrary* library = language.library ? language.library : (channel.library ? *channel.library : nullptr);
    // Built up on the side and copied into the channel only at the end, so an early return leaves
    // the channel in its own language.
    FonSecondLanguage second;
    second.descriptor = language.descriptor;
    SNVResult r = SNV_OK;
    // Only two procedures are looked up for a second language. The answer of bindOne is not
    // needed, since a procedure that is missing leaves its slot as it was and r stays SNV_OK.
    bindOne(library, channel.log, SNV_LANG_TRAS_PAROLA, "Error loading TrasParola procedure from %s\n",
            second.trasParola, &r);
    if (r) return r;
    bindOne(library, channel.log, SNV_LANG_TRAS_CONFINI, "Error loading TrasConfini procedure from %s\n",
            second.trasConfini, &r);
    if (r) return r;
    FonSentenceType& s = channel.sentence;
    const SNVDescriptorType* own = s.language;
    s.language = second.descriptor;
    r = SNVOpenLanguageChannel(kModuleName, language.languageChannels, &s, &second.languageChannel);
    // Put back before r is looked at, so the failing path keeps the voice's descriptor too.
    s.language = own;
    if (r) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error opening language channel for this language\n");
        return r;
    }
    second.languageChannels = language.languageChannels;
    channel.second = second;
    channel.phonemes = language.phonemes;
    return SNV_OK;
}

// Chooses the modality letter from the sentence kind and the marks in its last word. It is 'D'
// unless the current phrase is of the final kind, so earlier phrases of a question also get 'D'.
SNVResult FonDefaultSetStile(FonSentenceType* sentence) {
    FonSentenceType& s = *sentence;
    s.modality = 'D';
    const FonPhraseType* phrase = fon::currentPhrase(s);
    if (!phrase || phrase->kind != fon::kFinalPhraseKind) return SNV_OK;
    // Null when the sentence has no words; holds then answers false, and the kind alone decides.
    const char* last = s.wordCount && s.lesWords ? s.lesWords[s.wordCount - 1].text : nullptr;
    auto holds = [&](const char* what) { return last && std::strstr(last, what); };
    // Kinds 7 to 13 give 'I', or 'X' when the last word also has a "!". Kind 14 gives 'E', 'F' for
    // "!!" and 'X' for a "?". The question mark is tested first, so "no!!?" gives 'X' and "no!!"
    // gives 'F'.
    if (s.kind >= 7 && s.kind <= 13) s.modality = holds("!") ? 'X' : 'I';
    else if (s.kind == 14) s.modality = holds("?") ? 'X' : holds("!!") ? 'F' : 'E';
    return SNV_OK;
}

SNVResult FonGetSamples(FonChannelType& channel, const FonSamplesType** samples) {
    *samples = nullptr;
    // Without a bound procedure the answer is still SNV_OK and *samples stays null, so a caller
    // has to look at the pointer as well as the result.
    return channel.procedures.getSamples ? channel.procedures.getSamples(samples) : SNV_OK;
}

// Hands out a copy made under the lock, because a voice switch may rewrite the session's path at
// any moment. The copy is cut to size bytes, the zero included.
void FonDataDirectory(FonSessionRecord& session, char* out, size_t size) {
    std::lock_guard<std::mutex> hold(session.lock);
    std::snprintf(out, size, "%s", session.dataDirectory);
}
