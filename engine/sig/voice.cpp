// A voice becoming current in SIG: its coding, the decoder library of a
// coding of its own, and its sample files (one per signal descriptor).
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include "core/descriptors/descriptors.h"
#include "core/descriptors/voice_file_name.h"
#include "sig/channel.h"
#include "snv/portable.h"
#include "snv/textconv.h"

namespace {

constexpr size_t kExpandedPathSize = 256;  // sample-file paths of at most 255 characters

bool speaks(const char* speaker) { return speaker && speaker[0] && std::strcmp(speaker, "*") != 0; }

const char* keyedValue(const SNVVoiceSwitch& voice, const char* key, uint32_t n) {
    if (!voice.descriptor) return nullptr;
    char name[64];
    std::snprintf(name, sizeof name, "%s[%u]", key, n);
    return SNVDescriptorValue(voice.descriptor, name);
}

// The coding letter of a coding text, or 0 when the text names a decoder library.
char codingLetter(const char* coding) {
    if (!coding || !coding[0]) return 'l';
    if (coding[1]) return 0;
    const char c = static_cast<char>(coding[0] | 0x20);
    return c == 'l' || c == 'a' || c == 'u' ? c : 0;
}

bool notLoaded(const char* binLoad) {
    return binLoad && (SNVStrCmpNoCase(binLoad, "no") == 0 || SNVStrCmpNoCase(binLoad, "false") == 0 ||
                       SNVStrCmpNoCase(binLoad, "ignore") == 0);
}

template <typename Procedure>
SNVResult lookUp(const SNVLibrary& library, uint32_t number, Procedure* procedure) {
    SNVProcedure found = nullptr;
    const SNVResult r = SNVGetProcedure(&library, number, &found);
    *procedure = reinterpret_cast<Procedure>(found);
    return r;
}

// Operations 2, 4 and 5 of a loaded decoder library.
SNVResult bindOperations(SigChannelType& ch, uint32_t rate) {
    SigDecoder& d = ch.decoder;
    SigOpenDecoderProcedure open = nullptr;
    SNVResult r = lookUp(d.library, SIG_DECODER_OPEN, &open);
    if (r == SNV_ERR_NO_PROCEDURE) return SNV_ERR_NO_PROCEDURE;
    if (r) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"OpenDecoder\" function\n");
        return r;
    }
    if ((r = open(&d.handle, rate, ch.log))) return r;
    if ((r = lookUp(d.library, SIG_DECODER_DECODE, &d.decode))) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"Decode\" function\n");
        return r;
    }
    if ((r = lookUp(d.library, SIG_DECODER_DECODED_SIZE, &d.decodedSize))) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"GetDecodedFileSize\" function\n");
        return r;
    }
    return SNV_OK;
}

// The sample file of signal descriptor n, by its two keys, into NUCLEO.
SNVResult loadSampleFile(SigChannelType& ch, const SNVVoiceSwitch& voice, uint32_t n, const char* descriptor) {
    SigSampleFile entry;
    if (notLoaded(keyedValue(voice, "BINLoad", n))) {
        ch.nucleo.push_back(std::move(entry));
        return SNV_OK;
    }
    const bool inDataPath = descriptor[0] == '*';
    const std::string name = inDataPath ? descriptor + 1 : descriptor;
    const bool ownDirectory = !inDataPath && voice.voiceDirectory && voice.voiceDirectory[0];
    const char* directory = ownDirectory ? voice.voiceDirectory : voice.dataDirectory;
    const char* given = keyedValue(voice, "BINFileName", n);
    // An empty coding is linear as much for the file names as for the samples.
    const bool letterCoding = codingLetter(voice.coding) != 0;
    const std::string nameTemplate = given ? std::string(given) : name + (letterCoding ? "%f%c%b.bin" : ".%h.%C.bin");
    char joined[SNV_PATH_SIZE];
    char path[kExpandedPathSize];
    if (!SNVMakePath(joined, directory, nameTemplate.c_str()))
        std::snprintf(joined, sizeof joined, "%s", nameTemplate.c_str());
    SNVFormatVoiceFileName(path, sizeof path, joined, ch.speaker, ch.sampleRate, voice.coding);
    const char mode = ch.light && ch.loadingMode == 'm' ? SIG_NOT_LOADED : ch.loadingMode;
    const char letter[2] = {mode, 0};
    entry.key = letter + std::string(path);
    entry.name = name;
    if (!ch.session) {  // a channel opened without the session's data has no cache to share files through
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        return SNV_ERR_SIG_MEMORY;
    }
    void* file = nullptr;
    ch.fileReported = false;
    if (SNVResult r = SNVCacheAcquireEx(&ch.session->bins, &file, entry.key.c_str(), letter, nullptr, nullptr, &ch)) {
        if (r == SNV_ERR_DATA_FILE) SNVReport(SNV_LOG_ERROR, ch.log, "Load resource error\n");
        else if (!ch.fileReported) SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        return r;
    }
    entry.file = static_cast<SNVBin*>(file);
    ch.nucleo.push_back(std::move(entry));
    return SNV_OK;
}

SNVResult loadSampleFiles(SigChannelType& ch, const SNVVoiceSwitch& voice) {
    for (uint32_t n = static_cast<uint32_t>(ch.nucleo.size()); n < SIG_MAX_SAMPLE_FILES; ++n) {
        const char* descriptor = keyedValue(voice, "SignalDescriptor", n);
        if (!descriptor || !descriptor[0] || std::strcmp(descriptor, "*") == 0) break;
        if (SNVResult r = loadSampleFile(ch, voice, n, descriptor)) return r;
    }
    return SNV_OK;
}

// SIG's view of the voice, for the runtime.
void noteVoice(SigChannelType& ch) {
    if (!ch.shared) return;
    SigChannelShared& shared = ch.shared->sig;
    std::snprintf(shared.voice, sizeof shared.voice, "%s", ch.speaker);
    shared.sampleRate = static_cast<uint16_t>(ch.sampleRate);
    shared.coding = ch.coding;
    const bool decoding = ch.decoder.library.tag == SNV_LIBRARY_BOUND;
    std::snprintf(shared.decoderCoding, sizeof shared.decoderCoding, "%s", decoding ? ch.decoder.library.name : "");
}

}  // namespace

SNVResult sig::bindDecoder(SigChannelType& ch, const char* coding, const char* directory) {
    SigDecoder& d = ch.decoder;
    if (SNVResult r = SNVLoadLibrary(&d.library, ch.log, coding, directory, coding, nullptr)) return r;
    SNVResult r = SNVCheckLibraryVersion(&d.library, ch.log);
    if (r == SNV_OK) r = bindOperations(ch, ch.sampleRate);
    // A library that opens no decoder leaves the samples as they are stored.
    if (r == SNV_ERR_NO_PROCEDURE && !d.handle) {
        unbindDecoder(ch);
        return SNV_OK;
    }
    if (r) unbindDecoder(ch);
    return r;
}

void sig::unbindDecoder(SigChannelType& ch) {
    SigDecoder& d = ch.decoder;
    if (d.library.tag == SNV_LIBRARY_BOUND && d.handle) {
        SigCloseDecoderProcedure close = nullptr;
        const SNVResult r = lookUp(d.library, SIG_DECODER_CLOSE, &close);
        if (r == SNV_OK) close(d.handle);
        else if (r != SNV_ERR_NO_PROCEDURE)
            SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"CloseDecoder\" function\n");
    }
    SNVUnloadLibrary(&d.library);
    d = {};
}

void sig::releaseSampleFiles(SigChannelType& ch) {
    // The unit in hand reads one of these files, and its marks were found in
    // it: a file of the same name in the next voice is another file.
    ch.unitFile = nullptr;
    ch.unitBin = nullptr;
    ch.heldName.clear();
    ch.marks = {};
    while (!ch.nucleo.empty()) {
        const SigSampleFile& entry = ch.nucleo.back();
        if (entry.file) {
            const char letter[2] = {entry.key[0], 0};
            SNVCacheReleaseEx(&ch.session->bins, entry.key.c_str(), letter, &ch);
        }
        ch.nucleo.pop_back();
    }
}

SNVResult SigSetVoice(SigChannelType& ch, const SNVVoiceSwitch& voice) {
    std::snprintf(ch.speaker, sizeof ch.speaker, "%s", speaks(voice.speaker) ? voice.speaker : "*");
    ch.sampleRate = voice.sampleRate;
    sig::unbindDecoder(ch);
    sig::releaseSampleFiles(ch);
    const char letter = codingLetter(voice.coding);
    ch.coding = letter ? letter : 'l';
    sig::followOutputCoding(ch);
    SNVResult r = SNV_OK;
    if (!letter) r = sig::bindDecoder(ch, voice.coding, voice.libraryDirectory);
    if (r == SNV_OK && !ch.light) {
        try {
            ch.work.assign(ch.sampleRate / SIG_WORK_BUFFER_DIVISOR, 0);
        } catch (const std::bad_alloc&) {
            SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
            r = SNV_ERR_SIG_MEMORY;
        }
    }
    if (r == SNV_OK && speaks(voice.speaker)) r = loadSampleFiles(ch, voice);
    noteVoice(ch);
    return r;
}
