// Reading: texts handed to an instance from a buffer or a file, and the
// markup checks on a text.
#include "api/read.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>
#include "api/frame.h"
#include "core/config/settings.h"
#include "core/handle/instance_handle.h"
#include "core/record/scheduler.h"
#include "core/stage/reading_code.h"
#include "plat/thread.h"

namespace {

// The reading parameters of a call; 0 takes the instance parameter.
struct ReadingArguments {
    int32_t inputType;
    int32_t coding;
    int32_t readingMode;
    int32_t processingMode;
};

ReadingArguments withDefaults(const SNVInstanceParams& params, ReadingArguments given) {
    auto pick = [](int32_t value, int32_t instanceValue) { return value ? value : instanceValue; };
    return {pick(given.inputType, params.inputType), pick(given.coding, params.inputTextCoding),
            pick(given.readingMode, params.readingMode), pick(given.processingMode, params.processingMode)};
}

// The text of a call: the caller's buffer, or a file mapped whole.
struct InputText {
    const uint8_t* data = nullptr;
    size_t size = 0;
    SonUrlHandle* file = nullptr;
};

SNVResult invalid(SNVLogContext* log, const char* message) {
    SNVReport(SNV_LOG_ERROR, log, "%s", message);
    return TTS_E_INVALID_ARGUMENT;
}

bool oneOf(int32_t value, std::initializer_list<int32_t> known) {
    return std::find(known.begin(), known.end(), value) != known.end();
}

// Values outside their enumerations are refused, not read as defaults.
// Coding 10 reads the first bytes of a file; a buffer has none to read.
SNVResult checkArguments(SNVLogContext* log, const ReadingArguments& a) {
    auto unknown = [log](const char* what, int32_t value) {
        SNVReport(SNV_LOG_ERROR, log, "Unknown %s %d\n", what, static_cast<int>(value));
        return TTS_E_INVALID_ARGUMENT;
    };
    if (!oneOf(a.inputType, {SNV_INPUT_BUFFER, SNV_INPUT_FILE})) return unknown("input type", a.inputType);
    if (!oneOf(a.coding, {SNV_CODING_ANSI, SNV_CODING_ISO, SNV_CODING_UTF16, SNV_CODING_UTF8, SNV_CODING_DETECT})) {
        return unknown("text coding", a.coding);
    }
    if (!oneOf(a.readingMode,
               {SNV_READING_MULTILINE, SNV_READING_PARAGRAPH, SNV_READING_SSML, SNV_READING_XML, SNV_READING_DETECT})) {
        return unknown("reading mode", a.readingMode);
    }
    if (a.coding != SNV_CODING_DETECT || a.inputType == SNV_INPUT_FILE) return SNV_OK;
    return invalid(log, "Autodetect text coding requires input from file\n");
}

SNVResult openInput(SNVInstanceRecord* engine, const void* text, int32_t inputType, InputText* input) {
    if (inputType != SNV_INPUT_FILE) {
        input->data = static_cast<const uint8_t*>(text);
        return SNV_OK;
    }
    const char* name = static_cast<const char*>(text);
    input->file = SonUrlOpen(name, SON_URL_MAPPED, engine->url, &engine->log, nullptr);
    if (!input->file) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Error opening file \"%s\"\n", name);
        return SNV_ERR_OPEN_SOURCE;
    }
    input->data = static_cast<const uint8_t*>(SonUrlGetHandle(input->file));
    input->size = SonUrlGetMapped(input->file)->size;
    return SNV_OK;
}

void closeInput(InputText* input) {
    if (input->file) SonUrlClose(input->file);
    input->file = nullptr;
}

// Bytes of a buffer up to its terminating NUL character (16 bits wide for
// UTF-16 texts, which need not be aligned).
size_t bufferLength(const uint8_t* text, bool utf16) {
    if (!utf16) return std::strlen(reinterpret_cast<const char*>(text));
    size_t length = 0;
    while (text[length] || text[length + 1]) length += 2;
    return length;
}

// Sets both log targets of the instance to the null device while it lives,
// as a validation does. The targets change under the log's lock: the
// synthesis thread may be reporting meanwhile.
class SilentLog {
public:
    explicit SilentLog(SNVLogContext& log) : log_(log) {
        snv::Hold hold(log.lock);
        std::memcpy(target_, log.target, sizeof target_);
        std::memcpy(traceTarget_, log.traceTarget, sizeof traceTarget_);
        std::strcpy(log.target, "nul:");
        std::strcpy(log.traceTarget, "nul:");
    }
    ~SilentLog() {
        snv::Hold hold(log_.lock);
        std::memcpy(log_.target, target_, sizeof target_);
        std::memcpy(log_.traceTarget, traceTarget_, sizeof traceTarget_);
    }
    SilentLog(const SilentLog&) = delete;
    SilentLog& operator=(const SilentLog&) = delete;

private:
    SNVLogContext& log_;
    char target_[SNV_LOG_TARGET_SIZE];
    char traceTarget_[SNV_LOG_TARGET_SIZE];
};

// Converts a text as markup on the instance's TOP channel, beside the text
// that channel may be reading; the text need not end in NUL characters.
// Without an output (a validation) the log writes nowhere meanwhile; a quiet
// validation does not report a syntax error either.
SNVResult convertMarkup(SNVInstanceRecord* engine, const uint8_t* text, size_t size, uint32_t code, char** converted,
                        bool quiet = false) {
    const SNVStageOperations* top = engine->stages[SNV_TOP];
    if (!top->convertMarkup) return SNVApiNotImplemented("XMLParser", &engine->log);
    const size_t ending = SNVTextEnding(size, code);
    const std::unique_ptr<char, decltype(&SNVFree)> input(static_cast<char*>(SNVMalloc(size + ending)), SNVFree);
    if (!input) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memcpy(input.get(), text, size);
    std::memset(input.get() + size, 0, ending);
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    void* channel = engine->channels[SNV_TOP];
    if (converted) return top->convertMarkup(channel, input.get(), converted, code, 0);
    const SilentLog silent(engine->log);
    char* out = nullptr;
    const SNVResult r = top->convertMarkup(channel, input.get(), &out, code, quiet);
    SNVFree(out);
    return r;
}

// Whether a text whose reading mode is detected converts as markup; when it
// does not, it is read as plain text of several-line paragraphs. A text that
// is not well-formed markup is no error there, so its syntax is not reported.
bool convertsAsMarkup(SNVInstanceRecord* engine, const uint8_t* text, size_t size, uint32_t code) {
    return convertMarkup(engine, text, size, code, nullptr, true) == SNV_OK;
}

// Markup prosody values start from the instance's current values on the API
// scales in force; TOP reads them in its passes, under the drive lock (an
// instance held too long keeps the values before).
void setMarkupStart(SNVInstanceRecord* engine) {
    const SNVDriveHold hold(engine);
    if (!hold.held()) return;
    const SNVStageProsody& fon = engine->params.fonProsody;
    auto onScale = [](const SNVProsodyControl& c) {
        return static_cast<int32_t>(SNVRangeToScale(&c.range, &c.scale, c.value));
    };
    auto middle = [](const SNVProsodyControl& c) { return static_cast<int32_t>(c.scale.middle); };
    TopMarkupProsody& start = engine->shared.top.markupProsody;
    start.pitch = onScale(fon.pitch);
    start.rate = onScale(fon.speed);
    start.volume = onScale(fon.volume);
    start.pitchDefault = middle(fon.pitch);
    start.rateDefault = middle(fon.speed);
    start.volumeDefault = middle(fon.volume);
}

// A call's text past its byte-order mark, in the host's byte order, and the
// reading code it is read by.
struct DetectedText {
    const uint8_t* text = nullptr;  // the call's text past the mark
    size_t size = 0;
    uint32_t code = 0;
    uint8_t bomLength = 0;
    std::vector<uint8_t> swapped;  // UTF-16 of the other byte order, turned

    const uint8_t* body() const { return swapped.empty() ? text : swapped.data(); }
};

std::vector<uint8_t> swappedUnits(const uint8_t* text, size_t size) {
    std::vector<uint8_t> units(text, text + size);
    for (size_t n = 0; n + 1 < size; n += 2) std::swap(units[n], units[n + 1]);
    return units;
}

// Detects the reading code of an opened text; a buffer's size is measured
// here, up to its terminating NUL character. Fails only when memory runs out
// for turning UTF-16 of the other byte order.
SNVResult detectText(SNVInstanceRecord* engine, InputText* input, const ReadingArguments& a, DetectedText* text) {
    const bool file = a.inputType == SNV_INPUT_FILE;
    const SNVDetectedInput detected = SNVDetectInput(a.readingMode, a.coding, input->data, input->size, file);
    if (!file) input->size = bufferLength(input->data, SNVIsUtf16ReadingCode(detected.code));
    *text = {input->data + detected.bomLength, input->size - detected.bomLength, detected.code, detected.bomLength, {}};
    if (detected.swapBytes) {
        try {
            text->swapped = swappedUnits(text->text, text->size);
        } catch (const std::bad_alloc&) {
            SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory\n");
            return SNV_ERR_NO_MEMORY;
        }
    }
    if (detected.checkMarkup && !convertsAsMarkup(engine, text->body(), text->size, text->code)) --text->code;
    return SNV_OK;
}

// A NUL character inside a file would end its text there: it is read as a
// blank (a 16-bit NUL unit as a 16-bit blank).
void blankNulCharacters(char* text, size_t size, bool utf16) {
    if (!utf16) {
        std::replace(text, text + size, '\0', ' ');
        return;
    }
    for (size_t i = 0; i + 1 < size; i += 2) {
        if (!text[i] && !text[i + 1]) text[i] = ' ';
    }
}

// Null, reported, when memory runs out; the input stays the caller's then.
SNVReadElement* allocElement(SNVInstanceRecord* engine, const DetectedText& text, int32_t processingMode,
                             SonUrlHandle* file, uint32_t sequence) {
    SNVReadElement* element =
        SNVAllocReadElement(text.body(), text.size, text.code, processingMode, file, text.bomLength, sequence);
    if (!element) SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory in SNVAllocReadElement\n");
    else if (file) blankNulCharacters(element->text, text.size, SNVIsUtf16ReadingCode(text.code));
    return element;
}

// Whether a reading was to end in speech: the pipeline ends at ACU and a
// destination takes its audio.
bool speechExpected(SNVInstanceRecord* engine) {
    const SNVDriveHold hold(engine);
    const AcuChannelShared& acu = engine->shared.acu;
    return engine->modules.last == SNV_ACU && (acu.destination[0] || acu.applicationDestination);
}

// One pass in the caller's thread. With no text to read and the pipeline
// idle there is nothing to pass: a pass would only end a text that never
// began, with an end of speech. (A first module other than TOP reads its
// file whenever asked.)
SNVResult slicePass(SNVInstanceHandle* instance) {
    instance->texts.dropTaken();
    SNVInstanceRecord* engine = instance->engine;
    if (engine->modules.first == SNV_TOP && !instance->texts.hasText() && SNVPipelineIdle(engine)) return SNV_OK;
    return SNVSynthesisPass(engine);
}

// Stops the text in hand and waits until the thread has done so.
void stopAndSynchronize(SNVInstanceHandle* instance) {
    SNVStopInstance(instance);
    SNVSynchronize(instance);
}

SNVResult hand(SNVInstanceHandle* instance, SNVReadElement* element, int32_t processingMode) {
    switch (processingMode) {
        case SNV_PROCESSING_BLOCKING: {
            // The text read before ends first, so that its failures are not
            // taken for this one's.
            if (SNVBusy(instance).load()) stopAndSynchronize(instance);
            instance->readFailure.store(0);
            if (SNVResult r = SNVQueueText(instance, element)) return r;
            if (SNVResult r = SNVSynchronize(instance)) return r;
            if (SNVResult r = snv::WaitForIdle(instance, -1)) return r;
            // The end of speech marks idle before it reaches the application;
            // the read returns once that delivery is over too, whichever
            // thread raised it.
            if (SNVResult r = SNVSynchronize(instance)) return r;
            snv::WaitForEndsDelivered(instance);
            // The text ended; a failure of its reading (a destination that
            // could not write what was said, refused markup) is the call's
            // answer, and its text the instance's last error.
            return instance->readFailure.exchange(0);
        }
        case SNV_PROCESSING_SLICE:
            if (SNVBusy(instance).load()) stopAndSynchronize(instance);
            return SNVAppendReadElement(instance, element);
        default: return SNVQueueText(instance, element);
    }
}

// The text of the call as a read element, handed on by the processing mode.
SNVResult readText(SNVInstanceHandle* instance, const void* text, const ReadingArguments& a, uint32_t sequence) {
    SNVInstanceRecord* engine = instance->engine;
    InputText input;
    if (SNVResult r = openInput(engine, text, a.inputType, &input)) return r;
    DetectedText detected;
    if (SNVResult r = detectText(engine, &input, a, &detected)) {
        closeInput(&input);
        return r;
    }
    if (SNVIsMarkupReadingCode(detected.code)) setMarkupStart(engine);
    if (detected.size == 0) {
        closeInput(&input);
        if (a.processingMode == SNV_PROCESSING_SLICE && !SNVPipelineIdle(engine)) stopAndSynchronize(instance);
        return SNV_OK;
    }
    SNVReadElement* element = allocElement(engine, detected, a.processingMode, input.file, sequence);
    if (!element) {
        closeInput(&input);
        return SNV_ERR_NO_MEMORY;
    }
    // A failure may leave the text half handed over; the instance is stopped
    // then. A full input FIFO refuses the text whole and leaves the texts
    // waiting there alone.
    const SNVResult r = hand(instance, element, a.processingMode);
    if (r && r != SNV_ERR_TEXT_OVERFLOW) SNVStopInstance(instance);
    return r;
}

// The reading code of a markup call: the coding's markup code.
uint32_t markupCode(const SNVInstanceRecord* engine, uint32_t coding) {
    const int32_t c = coding ? static_cast<int32_t>(coding) : engine->params.inputTextCoding;
    return SNVReadingCode(SNV_READING_SSML, c);
}

// The text of a markup call converted; *converted receives the converted
// text, a null output makes the call a validation.
SNVResult convertCallText(const SNVApiFrame& frame, const InputText& input, uint32_t coding, char** converted) {
    SNVInstanceRecord* engine = frame.instance->engine;
    const uint32_t code = markupCode(engine, coding);
    const size_t size = input.file ? input.size : bufferLength(input.data, SNVIsUtf16ReadingCode(code));
    if (converted) *converted = nullptr;
    return convertMarkup(engine, input.data, size, code, converted);
}

// The frame of the markup calls: an instance handle and its creator thread.
SNVResult enterMarkupCall(const char* name, ttsHandleType handle, SNVApiFrame* frame) {
    return SNVApiEnter({.name = name,
                        .takes = SNV_TAKES_INSTANCE,
                        .checkThread = true,
                        .nullHandle = TTS_E_INVALID_ARGUMENT,
                        .badHandle = TTS_E_INVALID_ARGUMENT},
                       handle, frame);
}

// The text of a markup call, by the reading parameters given or the
// instance's; a file is opened as for reading.
SNVResult openMarkupText(const char* name, const SNVApiFrame& frame, const void* text, uint32_t inputType,
                         uint32_t coding, InputText* input) {
    SNVInstanceRecord* engine = frame.instance->engine;
    const ReadingArguments a = withDefaults(
        engine->params,
        {static_cast<int32_t>(inputType), static_cast<int32_t>(coding), SNV_READING_SSML, SNV_PROCESSING_NONBLOCKING});
    if (SNVResult r = checkArguments(frame.log, a)) return r;
    if (!text) {
        SNVReport(SNV_LOG_ERROR, frame.log, "Invalid parameter in %s API call\n", name);
        return TTS_E_INVALID_ARGUMENT;
    }
    return openInput(engine, text, a.inputType, input);
}

}  // namespace

SNVResult SNVDecodeCallText(SNVInstanceRecord* engine, const void* text, uint32_t inputType, uint32_t coding,
                            uint32_t readingMode, std::string* decoded) {
    const ReadingArguments a =
        withDefaults(engine->params, {static_cast<int32_t>(inputType), static_cast<int32_t>(coding),
                                      static_cast<int32_t>(readingMode), SNV_PROCESSING_NONBLOCKING});
    if (SNVResult r = checkArguments(&engine->log, a)) return r;
    InputText input;
    if (SNVResult r = openInput(engine, text, a.inputType, &input)) return r;
    DetectedText detected;
    if (SNVResult r = detectText(engine, &input, a, &detected)) {
        closeInput(&input);
        return r;
    }
    const uint8_t* body = detected.body();
    const size_t size = detected.size;
    SNVResult r = SNV_OK;
    if (SNVReadingBlockOf(detected.code) == SNV_BLOCK_ANSI && !SNVIsMarkupReadingCode(detected.code)) {
        decoded->assign(reinterpret_cast<const char*>(body), size);
    } else {
        char* converted = nullptr;
        r = convertMarkup(engine, body, size, detected.code, &converted);
        decoded->assign(converted ? converted : "");
        SNVFree(converted);
    }
    closeInput(&input);
    return r;
}

SNVResult SNVMakeReadElement(SNVInstanceRecord* engine, const void* text, uint32_t coding, uint32_t readingMode,
                             SNVReadElement** element) {
    *element = nullptr;
    const ReadingArguments a = withDefaults(engine->params, {SNV_INPUT_BUFFER, static_cast<int32_t>(coding),
                                                             static_cast<int32_t>(readingMode), SNV_PROCESSING_SLICE});
    if (SNVResult r = checkArguments(&engine->log, a)) return r;
    InputText input;
    if (SNVResult r = openInput(engine, text, a.inputType, &input)) return r;
    DetectedText detected;
    if (SNVResult r = detectText(engine, &input, a, &detected)) return r;
    if (SNVIsMarkupReadingCode(detected.code)) setMarkupStart(engine);
    if (detected.size == 0) return SNV_OK;
    *element = allocElement(engine, detected, a.processingMode, nullptr, 0);
    return *element ? SNV_OK : SNV_ERR_NO_MEMORY;
}

SNVResult SNVRefuseSelfWait(SNVInstanceHandle* instance, const char* call) {
    SNVLogContext* log = &instance->engine->log;
    if (instance->thread && plat::currentThreadId() == instance->thread->id()) {
        SNVReport(SNV_LOG_ERROR, log, "%s: the synthesis thread cannot wait for itself\n", call);
        return SNV_ERR_REFUSED;
    }
    if (SNVDispatchingEvents(instance)) {
        SNVReport(SNV_LOG_ERROR, log, "%s: cannot wait for the instance's reading inside its own event callback\n",
                  call);
        return SNV_ERR_REFUSED;
    }
    return SNV_OK;
}

SNVResult TTSAPI ttsRead(ttsHandleType handle, const void* text, uint32_t inputType, uint32_t coding,
                         uint32_t readingMode, uint32_t processingMode) {
    SNVApiFrame frame;
    if (SNVResult r =
            SNVApiEnter({.name = "ttsRead", .takes = SNV_TAKES_INSTANCE_OR_VOICE, .nullHandle = TTS_E_INVALID_ARGUMENT},
                        handle, &frame)) {
        return r;
    }
    if (frame.voice) {
        if (SNVResult r = ttsActivateVoice(handle)) return r;
    }
    SNVInstanceHandle* instance = frame.instance;
    const uint32_t sequence = std::atomic_ref<uint32_t>(instance->textCounter).fetch_add(1) + 1;
    if (!SNVCheckThread(instance)) return TTS_E_WRONG_THREAD;

    SNVInstanceRecord* engine = instance->engine;
    const bool noVoice = SNVListIsEmpty(engine->voiceDescriptors);
    if (noVoice) SNVReport(SNV_LOG_ERROR, &engine->log, "No voice has been opened yet for this instance\n");
    const ReadingArguments a =
        withDefaults(engine->params, {static_cast<int32_t>(inputType), static_cast<int32_t>(coding),
                                      static_cast<int32_t>(readingMode), static_cast<int32_t>(processingMode)});
    if (SNVResult r = checkArguments(&engine->log, a)) return r;
    if (a.processingMode < SNV_PROCESSING_NONBLOCKING || a.processingMode > SNV_PROCESSING_SLICE) {
        return invalid(&engine->log, "Unknown processing mode\n");
    }
    if (!text) return a.processingMode == SNV_PROCESSING_SLICE ? slicePass(instance) : SNV_OK;
    if (a.processingMode != SNV_PROCESSING_BLOCKING) return readText(instance, text, a, sequence);
    if (SNVResult r = SNVRefuseSelfWait(instance, "ttsRead")) return r;
    if (SNVResult r = readText(instance, text, a, sequence)) return r;
    // The text went through the pipeline, but the destination got no speech
    // (without a destination the reading serves its events alone).
    return noVoice && speechExpected(engine) ? SNV_ERR_SPEAKER_VALUE : SNV_OK;
}

SNVResult TTSAPI ttsValidateXML(ttsHandleType handle, const void* text, uint32_t inputType, uint32_t coding) {
    SNVApiFrame frame;
    if (SNVResult r = enterMarkupCall("ttsValidateXML", handle, &frame)) return r;
    InputText input;
    SNVResult r = openMarkupText("ttsValidateXML", frame, text, inputType, coding, &input);
    if (!r) r = convertCallText(frame, input, coding, nullptr);
    closeInput(&input);
    return r;
}

// A converted text is the caller's until it hands it back with a null text.
SNVResult TTSAPI ttsSSMLConvert(ttsHandleType handle, const void* text, char** converted, uint32_t inputType,
                                uint32_t coding) {
    SNVApiFrame frame;
    if (SNVResult r = enterMarkupCall("ttsSSMLConvert", handle, &frame)) return r;
    if (!text && converted) {
        SNVFree(*converted);
        *converted = nullptr;
        return SNV_OK;
    }
    InputText input;
    SNVResult r = openMarkupText("ttsSSMLConvert", frame, text, inputType, coding, &input);
    if (!r) r = convertCallText(frame, input, coding, converted);
    closeInput(&input);
    return r;
}
