// Voice and language switches of an engine record.
#include "core/record/voice_switch.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptors.h"
#include "core/record/instance_settings.h"
#include "core/record/language_binding.h"
#include "core/record/lexicon_swap.h"
#include "core/session/session.h"

namespace {

using SwitchOperation = SNVResult (*SNVStageOperations::*)(void*, const SNVVoiceSwitch*);

// A stage without the operation counts as success. The operation is passed as a pointer to member,
// which lets tellStages hold its steps in a table.
SNVResult tell(SNVInstanceRecord* record, uint32_t module, SwitchOperation operation, const SNVVoiceSwitch& to) {
    const auto procedure = record->stages[module]->*operation;
    return procedure ? procedure(record->channels[module], &to) : SNV_OK;
}

// The descriptor of a voice or language: from the session's catalogue, else
// read from DataPath into it.
const SNVDescriptorType* descriptorOf(SNVInstanceRecord* record, const char* name) {
    SNVList* catalogue = record->session->catalogue.descriptors;
    if (const SNVDescriptorType* found = SNVFindDescriptorByName(catalogue, name)) return found;
    return SNVLoadVoiceDescriptor(catalogue, &record->log, record->dataPath, name, nullptr, false, nullptr);
}

// The catalogue's answer to a query of one key; empty when nothing meets
// the condition.
std::string queryCatalogue(SNVInstanceRecord* record, const char* key, const std::string& condition) {
    char answer[4096] = "";
    const int32_t found = SNVGlobalQuery(&record->session->catalogue, &record->log, record->dataPath, key,
                                         condition.c_str(), answer, sizeof answer, false, false, nullptr);
    // A negative result is treated like no match, so callers need only test for an empty string.
    return found > 0 ? answer : "";
}

// The speaker that speaks a foreign language: among the language's voices
// marked DefaultVariant (else all its voices) the one whose Library is the
// latest version; the first of equal ones. Empty when no voice's Library
// holds a version.
std::string languageSpeaker(SNVInstanceRecord* record, const char* language) {
    const std::string ofLanguage = std::string("Language=") + language;
    std::string speakers = queryCatalogue(record, "Speaker", ofLanguage + ",DefaultVariant=yes");
    // Tried only when no voice is marked. If marked voices exist but none has a version, the
    // result stays empty and the caller falls back to the language's own descriptor.
    if (speakers.empty()) speakers = queryCatalogue(record, "Speaker", ofLanguage);
    std::string best, bestLibrary;
    for (size_t at = 0; at < speakers.size();) {
        // The last name has no separator after it; without the min, end would be npos and end + 1
        // would wrap to 0, starting the list again. For "a1;b2" the ends are 2 and 5, and at = 6
        // stops the loop.
        const size_t end = std::min(speakers.find_first_of(",;", at), speakers.size());
        const std::string speaker = speakers.substr(at, end - at);
        at = end + 1;
        if (speaker.empty()) continue;
        const std::string library = queryCatalogue(record, "Library", "Speaker=" + speaker);
        // Needed because the first candidate is accepted without a comparison, so a Library
        // without a digit could otherwise become the best.
        if (library.find_first_of("0123456789") == std::string::npos) continue;
        // Only 1, strictly later, replaces the best; on 0 the earlier speaker stays.
        if (best.empty() || SNVCompareVersions(library.c_str(), bestLibrary.c_str()) == 1) {
            best = speaker;
            bestLibrary = library;
        }
    }
    return best;
}

// The descriptor a foreign language is bound from: its chosen speaker's,
// else the language's own (its ".lde", else the first voice that speaks it).
const SNVDescriptorType* languageDescriptorOf(SNVInstanceRecord* record, const char* language) {
    const std::string speaker = languageSpeaker(record, language);
    if (!speaker.empty()) {
        if (const SNVDescriptorType* found = descriptorOf(record, speaker.c_str())) return found;
    }
    void* match = nullptr;
    // Looks among the descriptors already in the catalogue before descriptorOf may read one from
    // DataPath.
    if (SNVListFind(record->session->catalogue.descriptors, &match, const_cast<char*>(language))) {
        return static_cast<const SNVDescriptorType*>(match);
    }
    return descriptorOf(record, language);
}

// An empty name and "*" open no voice: the switch then has no descriptor and binds no language,
// but the stages are still told.
bool opensVoice(const char* name) { return name[0] && std::strcmp(name, "*") != 0; }

// Remembers the voice as SIG speaks it; SIG may refine it (its decoder).
void noteVoice(SNVInstanceRecord* record, const SNVVoiceSwitch& to) {
    // Must run before the stages are told, since SIG's setVoice may fill decoderCoding, which is
    // cleared here so that the previous voice's cannot survive.
    SigChannelShared& sig = record->shared.sig;
    std::snprintf(sig.voice, sizeof sig.voice, "%s", to.speaker);
    sig.sampleRate = static_cast<uint16_t>(to.sampleRate);
    sig.coding = to.coding[0] ? to.coding[0] : 'l';
    sig.decoderCoding[0] = 0;
    std::snprintf(sig.descriptorTemplate, sizeof sig.descriptorTemplate, "%s", to.descriptorTemplate);
    std::snprintf(record->shared.cat.descriptorTemplate, sizeof record->shared.cat.descriptorTemplate, "%s",
                  to.descriptorTemplate);
    // voicePhonemes keeps the voice's own table while a language switch replaces only phonemes;
    // comparing the two later tells whether a foreign language is in force.
    record->shared.fon.phonemes = record->shared.fon.voicePhonemes = to.phonemes;
    record->shared.top.foreignLanguage = record->shared.les.foreignLanguage = 0;
}

SNVResult tellStages(SNVInstanceRecord* record, const SNVVoiceSwitch& to) {
    // FON takes the voice while TOP and LES take the language. The first failure ends the loop, so
    // the stages after it are not told.
    const struct {
        uint32_t module;
        SwitchOperation operation;
    } order[] = {
        {SNV_FON, &SNVStageOperations::setVoice},    {SNV_CAT, &SNVStageOperations::setVoice},
        {SNV_SIG, &SNVStageOperations::setVoice},    {SNV_TOP, &SNVStageOperations::setLanguage},
        {SNV_LES, &SNVStageOperations::setLanguage}, {SNV_ACU, &SNVStageOperations::setVoice},
    };
    for (const auto& step : order) {
        if (SNVResult r = tell(record, step.module, step.operation, to)) return r;
    }
    return SNV_OK;
}

}  // namespace

SNVResult SNVSwitchVoice(SNVInstanceRecord* record, const SNVVoicePayload& voice) {
    const char* descriptorTemplate =
        voice.descriptorTemplate[0] ? voice.descriptorTemplate : record->shared.cat.descriptorTemplate;
    // A copy, because the template may be the one in shared.cat, which noteVoice writes from
    // to.descriptorTemplate; without it snprintf would read and write the same buffer. It also
    // lives until the stages have been told.
    char keptTemplate[SNV_TEMPLATE_SIZE];
    std::snprintf(keptTemplate, sizeof keptTemplate, "%s", descriptorTemplate);
    // Channels close before the libraries are unloaded, since their close procedures are code of
    // those libraries. A failure is reported but does not stop the switch.
    if (CloseLanguageChannels(record, 0)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Unexpected error in CloseLanguageChannels\n");
    }
    SNVUnloadLibrary(&record->language);
    SNVUnloadLibrary(&record->secondary);
    record->languageInForce = &record->language;
    record->voiceLanguage[0] = 0;
    SNVVoiceSwitch to = {voice.voice,     "",          voice.sampleRate, voice.coding, record->dataPath,
                         voice.directory, keptTemplate};
    to.libraryDirectory = SNVSessionLibraryPath(record->session);
    if (opensVoice(voice.voice)) {
        to.descriptor = descriptorOf(record, voice.voice);
        // Returns before noteVoice, so shared.sig still describes the previous voice although its
        // language libraries are already unloaded.
        if (!to.descriptor) {
            SNVReport(SNV_LOG_ERROR, &record->log, "Error opening \"%s\" voice\n", voice.voice);
            return SNV_ERR_NOT_FOUND;
        }
        const char* language = SNVDescriptorValue(to.descriptor, "Language");
        // Kept in the record, so that to.language points at storage that outlasts this call; a
        // descriptor without the key gives an empty name.
        std::snprintf(record->voiceLanguage, sizeof record->voiceLanguage, "%s", language ? language : "");
        to.language = record->voiceLanguage;
        // Comes before noteVoice, which copies to.phonemes into the record.
        if (SNVResult r = SNVBindLanguage(record, &record->language, false, &to)) return r;
        to.library = &record->language;
    }
    noteVoice(record, to);
    if (SNVResult r = tellStages(record, to)) return r;
    // With no voice opened the descriptor is null, and this only releases the lexicons held.
    return SNVLoadVoiceLexicons(record, to.descriptor);
}

SNVResult SNVSwitchLanguage(SNVInstanceRecord* record, const SNVLanguagePayload& language) {
    CloseLanguageChannels(record, 1);
    SNVUnloadLibrary(&record->secondary);
    // The foreign table belongs to the library just unloaded, so FON goes back to the voice's
    // table before any step that can fail.
    record->shared.fon.phonemes = record->shared.fon.voicePhonemes;
    SNVVoiceSwitch to = {record->shared.sig.voice,
                         "",
                         language.voice.sampleRate,
                         language.voice.coding,
                         record->dataPath,
                         language.voice.directory,
                         language.voice.descriptorTemplate};
    to.descriptor = languageDescriptorOf(record, language.language);
    if (!to.descriptor) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Error opening \"%s\" language\n", language.language);
        return SNV_ERR_NOT_FOUND;
    }
    // The name comes from the descriptor, not from the request, since the descriptor may be that
    // of a chosen speaker.
    const char* name = SNVDescriptorValue(to.descriptor, "Language");
    to.language = name ? name : "";
    if (SNVResult r = SNVBindLanguage(record, &record->secondary, true, &to)) return r;
    record->languageInForce = &record->secondary;
    record->shared.fon.phonemes = to.phonemes;
    // CAT, SIG and ACU are not told: the voice stays the same and only the text and phoneme side
    // changes language.
    for (uint32_t m : {SNV_FON, SNV_TOP, SNV_LES}) {
        if (SNVResult r = tell(record, m, &SNVStageOperations::setLanguage, to)) return r;
    }
    const SNVResult result = SNVLoadVoiceLexicons(record, to.descriptor);
    // Compares the addresses of the tables, not their contents. The flags are set even when a
    // lexicon failed to load, and that error is returned afterwards.
    const uint8_t foreign = record->shared.fon.phonemes != record->shared.fon.voicePhonemes;
    record->shared.top.foreignLanguage = record->shared.les.foreignLanguage = foreign;
    return result;
}

// Both slots are released before anything is loaded, so a descriptor with fewer lexicons leaves
// none of the previous ones behind.
SNVResult SNVLoadVoiceLexicons(SNVInstanceRecord* record, const SNVDescriptorType* descriptor) {
    for (uint32_t slot = 0; slot < 2; ++slot) {
        const char* held = record->shared.les.lexicon[slot];
        if (held[0]) SNVSwapLexicon(record, slot, held, SNV_LEXICON_RELEASE);
    }
    if (!descriptor) return SNV_OK;
    SNVResult result = SNV_OK;
    char key[32];
    // Counts up to the first missing key. Only slots 0 and 1 exist: with Lexicon[0] to Lexicon[2]
    // present, the first two are loaded, the third is passed over and the loop ends at 3.
    for (uint32_t n = 0;; ++n) {
        std::snprintf(key, sizeof key, "Lexicon[%u]", n);
        const char* name = SNVDescriptorValue(descriptor, key);
        if (!name) break;
        if (n > 1) continue;
        // A leading '*' is not part of the name: "*base" loads "base".
        if (*name == '*') ++name;
        const SNVResult r = SNVSwapLexicon(record, n, name, SNV_LEXICON_LOAD);
        // Slot 1 is optional: its failure only empties the slot's name. A failure in slot 0 is
        // returned, but slot 1 is still tried first.
        if (r && n == 1) record->shared.les.lexicon[1][0] = 0;
        else if (r) result = r;
    }
    return result;
}

// Each output may be null. Those given must hold SNV_VOICE_NAME_SIZE and SNV_CODING_SIZE
// characters. A coding set for the decoder takes precedence over the one requested.
SNVResult SNVGetVoiceInfo(SNVInstanceRecord* record, char* voice, uint16_t* sampleRate, char* coding) {
    if (!record) return SNV_ERR_NULL_HANDLE;
    const SigChannelShared& sig = record->shared.sig;
    if (voice) std::snprintf(voice, SNV_VOICE_NAME_SIZE, "%s", sig.voice);
    if (sampleRate) *sampleRate = sig.sampleRate;
    if (coding) {
        if (sig.decoderCoding[0]) std::snprintf(coding, SNV_CODING_SIZE, "%s", sig.decoderCoding);
        else std::snprintf(coding, SNV_CODING_SIZE, "%c", sig.coding);
    }
    return SNV_OK;
}

// Returns 1 when a is later, 2 when b is, 0 when they are equal and -1 when either is null. Text
// before the first digit is skipped and the rest compared character by character: "lib6.3" against
// "6.2" gives 1.
int SNVCompareVersions(const char* a, const char* b) {
    if (!a || !b) return -1;
    a += std::strcspn(a, "0123456789");
    b += std::strcspn(b, "0123456789");
    for (; *a && *b; ++a, ++b) {
        if (*a != *b) return static_cast<unsigned char>(*a) > static_cast<unsigned char>(*b) ? 1 : 2;
    }
    // One text is the start of the other, and the longer counts as later: "6.3" against "6.3.1"
    // gives 2.
    if (*a) return 1;
    return *b ? 2 : 0;
}
