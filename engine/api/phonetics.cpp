// Phonetic services: transcription without audio and the IPA utilities.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include "api/frame.h"
#include "api/read.h"
#include "core/handle/instance_handle.h"
#include "core/handle/voice_handles.h"
#include "core/record/scheduler.h"
#include "core/stage/reading_code.h"
#include "core/stage/stage_records.h"
#include "phonetics/ipa.h"
#include "phonetics/phoneme_ipa.h"
#include "phonetics/phonemes.h"
#include "snv/textconv.h"

namespace {

// The texts that ask for the phoneme table itself instead of a transcription.
constexpr const char* kPhonemeNamesRequest = "*****";
constexpr const char* kPhonemeSetRequest = "**:-)**";

// The phoneme table of the language transcribing (a second language's while
// one is in force), and the voice's own.
const TabellaFonemi* languagePhonemes(SNVInstanceRecord* engine) { return engine->shared.fon.phonemes; }
const TabellaFonemi* voicePhonemes(SNVInstanceRecord* engine) { return engine->shared.fon.voicePhonemes; }

void writeCut(char* out, const std::string& text) { std::snprintf(out, TTS_PHONETIC_TEXT_SIZE, "%s", text.c_str()); }

// Sub-function 1: the phoneme at *index of a phoneme list.
intptr_t nextPhoneme(const FonSentenceType* list, IpaCode* code, uint32_t* duration, int32_t* index) {
    if (!list || !list->phonemes || !code || !duration || !index || *index < 0 || *index >= FON_SENTENCE_PHONEMES) {
        return 0;
    }
    const FonPhonemeType& phoneme = list->phonemes[*index];
    *code = FonPhonemeIpaCode(list->voicePhonemes, phoneme.code);
    if (phoneme.code == FON_CODE_END) return 0;
    *duration = phoneme.duration;
    ++*index;
    return 1;
}

// The units of the UTF-16 text sub-function 2 writes, its terminating zero
// included.
constexpr size_t kIpaTextUnits = TTS_TEXT_SIZE / sizeof(char16_t);

size_t unitsOf(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Sub-function 2: the IPA texts of phoneme names joined by '-', appended to
// the text out holds (TTS_TEXT_SIZE bytes in all); a blank for a name without
// one. A text that does not fit ends after the last phoneme that fits, and
// the cut is reported. The names are read, never written.
SNVResult appendIpaTexts(SNVInstanceRecord* engine, char16_t* out, const char* names) {
    if (!out || !names) return SNV_ERR_REFUSED;
    size_t used = 0;
    while (used < kIpaTextUnits && out[used]) ++used;
    if (used == kIpaTextUnits) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "ttsPhoneticUtils: the IPA text to append to is not terminated\n");
        return SNV_ERR_ARGUMENT;
    }
    const TabellaFonemi* table = languagePhonemes(engine);
    for (std::string_view rest = names;;) {
        const size_t dash = rest.find('-');
        const std::string name(rest.substr(0, dash));
        char16_t text[IPA_TEXT_UNITS] = {};
        const uint8_t code = SNVPhonemeCode(table, name.c_str());
        if (code != FON_CODE_UNKNOWN) FonPhonemeIpaText(table, code, text);
        if (!text[0]) text[0] = u' ';
        const size_t units = unitsOf(text);
        if (used + units >= kIpaTextUnits) {
            out[used] = u'\0';
            SNVReport(SNV_LOG_ERROR, &engine->log,
                      "ttsPhoneticUtils: the IPA text is longer than %d units and was cut\n",
                      static_cast<int>(kIpaTextUnits - 1));
            return SNV_WARN_TEXT_CUT;
        }
        std::copy(text, text + units, out + used);
        used += units;
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }
    out[used] = u'\0';
    return SNV_OK;
}

// Sub-functions 0, 2, 4 and 6: the instance's record, held by the frame for
// the rest of the call, or null after the frame reported a bad handle.
SNVInstanceRecord* instanceOf(ttsHandleType handle, SNVApiFrame* frame, SNVResult* r) {
    *r = SNVApiEnter({.name = "ttsPhoneticUtils", .takes = SNV_TAKES_INSTANCE}, handle, frame);
    return *r ? nullptr : frame->instance->engine;
}

intptr_t name(const char* text) { return reinterpret_cast<intptr_t>(text); }

// Each phoneme name of a list followed by a blank; the list's duration in ms.
uint32_t appendPhonemeNames(const FonSentenceType& list, std::string& out) {
    uint32_t duration = 0;
    for (uint32_t j = 0; j < FON_SENTENCE_PHONEMES && list.phonemes[j].code != FON_CODE_END; ++j) {
        out.append(SNVPhonemeName(list.voicePhonemes, list.phonemes[j].code)).push_back(' ');
        duration += list.phonemes[j].duration;
    }
    return duration;
}

// Steps the pipeline, ended at FON, until the text in the read list is read;
// *duration is the last phoneme list's. A failing step leaves the channels
// reset.
SNVResult runToPhonemes(SNVInstanceRecord* engine, std::string& written, uint32_t* duration) {
    const uint32_t first = engine->modules.first;
    const uint32_t last = engine->modules.last;
    engine->modules.first = SNV_TOP;
    engine->modules.last = SNV_FON;
    SNVResult r = SNV_OK;
    do {
        uint32_t produced = SNV_NO_MODULE;
        r = SNVSchedulerStep(engine, &produced);
        if (produced == SNV_FON) {
            *duration = appendPhonemeNames(
                *static_cast<FonSentenceType*>(engine->stages[SNV_FON]->output(engine->channels[SNV_FON])), written);
        }
    } while (!SNV_IS_ERROR(r) && engine->state != SNV_STATE_IDLE);
    if (SNV_IS_ERROR(r)) SNVResetChannels(engine);
    engine->modules.first = first;
    engine->modules.last = last;
    return SNV_IS_ERROR(r) ? r : SNV_OK;
}

// An ordinary text: read through the pipeline as far as the phonemes, in the
// caller's thread, once the synthesis thread has dropped what it was reading.
SNVResult transcribe(SNVInstanceHandle* instance, const char* text, uint32_t coding, uint32_t readingMode,
                     std::string& written, uint32_t* duration) {
    SNVInstanceRecord* engine = instance->engine;
    if ((coding ? static_cast<int32_t>(coding) : engine->params.inputTextCoding) == SNV_CODING_DETECT) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Autodetect text coding is not allowed\n");
        return SNV_ERR_ARGUMENT;
    }
    if (SNVResult r = SNVRefuseSelfWait(instance, "ttsPhoneticTranscription")) return r;
    SNVStopInstance(instance);
    if (SNVResult r = SNVSynchronize(instance)) return r;
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    SNVReadElement* element = nullptr;
    if (SNVResult r = SNVMakeReadElement(engine, text, coding, readingMode, &element)) return r;
    if (!element) return SNV_OK;
    SNVResult r = SNVAppendReadElement(instance, element);
    if (!r) r = runToPhonemes(engine, written, duration);
    instance->texts.dropAll();
    constexpr std::string_view kFinalPause = " @ ";
    if (written.ends_with(kFinalPause)) written.resize(written.size() - kFinalPause.size());
    return r;
}

}  // namespace

SNVResult TTSAPI ttsPhoneticTranscription(ttsHandleType handle, const void* text, char* out, uint32_t* duration,
                                          uint32_t coding, uint32_t readingMode) {
    SNVApiFrame frame;
    if (SNVResult r =
            SNVApiEnter({.name = "ttsPhoneticTranscription", .takes = SNV_TAKES_INSTANCE_OR_VOICE, .checkThread = true},
                        handle, &frame)) {
        return r;
    }
    SNVInstanceRecord* engine = frame.instance->engine;
    if (frame.voice) {
        if (SNVResult r = SNVActivateVoiceHandle(frame.voice)) return r;
    }
    if (!voicePhonemes(engine)) {
        SNVReport(SNV_LOG_ERROR, frame.log, "No voice has been opened yet for this instance\n");
        return SNV_ERR_SPEAKER_VALUE;
    }
    if (!text || !out) {
        SNVReport(SNV_LOG_ERROR, frame.log, "Requires a text and an output buffer\n");
        return SNV_ERR_ARGUMENT;
    }
    const char* request = static_cast<const char*>(text);
    std::string written;
    uint32_t listDuration = 0;
    SNVResult r = SNV_OK;
    if (std::strcmp(request, kPhonemeNamesRequest) == 0) FonPrintPhonemeNames(languagePhonemes(engine), written);
    else if (std::strcmp(request, kPhonemeSetRequest) == 0) FonPrintPhonemeSet(languagePhonemes(engine), written);
    else r = transcribe(frame.instance, request, coding, readingMode, written, &listDuration);
    writeCut(out, written);
    if (duration) *duration = listDuration;
    return r;
}

SNVResult TTSAPI ttsCheckPhoneticTranscription(ttsHandleType handle, const char* text) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsCheckPhoneticTranscription", .takes = SNV_TAKES_INSTANCE_OR_VOICE},
                                  handle, &frame)) {
        return r;
    }
    return FonCheckPhoneticString(frame.log, voicePhonemes(frame.instance->engine), text);
}

// The sub-functions that name a phoneme, list IPA texts or count phonemes take
// an instance handle first. Only the list and the count answer result codes;
// the others answer names, buffers or phoneme codes, so when they cannot
// answer they give 0 (-1, no code, for an IPA code) rather than a code a
// caller would take for a pointer.
intptr_t ttsPhoneticUtils(int32_t function, ...) {
    va_list args;
    va_start(args, function);
    intptr_t result = 0;
    SNVResult r = SNV_OK;
    SNVApiFrame frame;
    switch (function) {
        case TTS_PHONETIC_PHONEME_NAME: {
            SNVInstanceRecord* engine = instanceOf(va_arg(args, ttsHandleType), &frame, &r);
            const IpaCode code = va_arg(args, IpaCode);
            if (engine) result = name(FonIpaPhonemeName(voicePhonemes(engine), code));
            break;
        }
        case TTS_PHONETIC_NEXT_CODE: {
            auto* list = va_arg(args, const FonSentenceType*);
            auto* code = va_arg(args, IpaCode*);
            auto* duration = va_arg(args, uint32_t*);
            result = nextPhoneme(list, code, duration, va_arg(args, int32_t*));
            break;
        }
        case TTS_PHONETIC_IPA_TEXT: {
            SNVInstanceRecord* engine = instanceOf(va_arg(args, ttsHandleType), &frame, &r);
            auto* out = va_arg(args, char16_t*);
            const auto* names = va_arg(args, const char*);
            result = engine ? appendIpaTexts(engine, out, names) : r;
            break;
        }
        case TTS_PHONETIC_IPA_CODE: {
            const auto* units = va_arg(args, const char16_t*);
            result = units ? static_cast<int32_t>(IpaTextToCode(units)) : -1;
            break;
        }
        case TTS_PHONETIC_PHONEME_COUNT: {
            SNVInstanceRecord* engine = instanceOf(va_arg(args, ttsHandleType), &frame, &r);
            const TabellaFonemi* table = engine ? languagePhonemes(engine) : nullptr;
            result = engine ? (table ? table->count : 0) : r;
            break;
        }
        case TTS_PHONETIC_BASE_SYMBOLS: {
            const IpaCode code = va_arg(args, IpaCode);
            auto* out = va_arg(args, char16_t*);
            if (out) IpaCodeBaseText(code, out);
            result = reinterpret_cast<intptr_t>(out);
            break;
        }
        case TTS_PHONETIC_NEAREST_PHONEME: {
            SNVInstanceRecord* engine = instanceOf(va_arg(args, ttsHandleType), &frame, &r);
            const IpaCode code = va_arg(args, IpaCode);
            if (engine) result = name(FonIpaNearestPhonemeName(languagePhonemes(engine), code));
            break;
        }
        default: break;
    }
    va_end(args);
    return result;
}
