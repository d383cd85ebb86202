// A voice becoming current in CAT: its prosody ranges, its unit databases
// (unit indexes through the session cache, or sde libraries) and the
// similarity matrix of its phoneme table.
#include <cstdio>
#include <cstring>
#include "cat/channel.h"
#include "cat/unit_index.h"
#include "core/config/prosody.h"
#include "core/descriptors/descriptors.h"
#include "core/descriptors/voice_file_name.h"
#include "phonetics/prosodic_labels.h"
#include "snv/portable.h"

namespace {

constexpr size_t kExpandedPathSize = 256;  // unit index paths of at most 255 characters

// A voice without a descriptor reads as one that has none of the keys.
const char* valueOf(const SNVVoiceSwitch& voice, const char* key) {
    return voice.descriptor ? SNVDescriptorValue(voice.descriptor, key) : nullptr;
}

// Keys are numbered in brackets: "SDEFileName" with n = 2 looks up "SDEFileName[2]".
const char* keyedValue(const SNVVoiceSwitch& voice, const char* key, uint32_t n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s[%u]", key, n);
    return valueOf(voice, name);
}

// A null or empty name and "*" all mean that no speaker is chosen.
bool speaks(const char* speaker) { return speaker && speaker[0] && std::strcmp(speaker, "*") != 0; }

// Parses into a copy, so a text that fails to parse leaves the range as it was. A missing key is
// reported but does not stop the voice change.
void readRange(CatChannelType& ch, const SNVVoiceSwitch& voice, const char* key, SNVProsodyRange* range,
               SNVResult (*parse)(SNVProsodyRange*, const char*)) {
    const char* text = valueOf(voice, key);
    if (!text) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Missing %s label in vde file\n", key[0] == 'B' ? "baseline" : "speed");
        return;
    }
    SNVProsodyRange read = *range;
    if (parse(&read, text) == SNV_OK) *range = read;
}

// Where the voice's descriptor lies, for the message of a voice without
// databases.
void noteDescriptorPath(CatChannelType& ch, const SNVVoiceSwitch& voice) {
    char name[SNV_PATH_SIZE];
    SNVFormatVoiceFileName(name, sizeof name, voice.descriptorTemplate ? voice.descriptorTemplate : "%v.vde",
                           voice.speaker, voice.sampleRate, voice.coding);
    // The voice's own directory wins when it is set. If the joined path cannot be made, the bare
    // file name is kept for the message.
    const char* directory =
        voice.voiceDirectory && voice.voiceDirectory[0] ? voice.voiceDirectory : voice.dataDirectory;
    if (!SNVMakePath(ch.descriptorPath, directory, name)) std::snprintf(ch.descriptorPath, SNV_PATH_SIZE, "%s", name);
}

// Gets the database through the session cache. CatReadUnitIndex works with the same channel: it
// takes the descriptor name from indexDescriptor and leaves its error in indexFailure, so both are
// set before the cache is asked.
SNVResult loadIndex(CatChannelType& ch, const SNVVoiceSwitch& voice, uint32_t n, const char* directory,
                    const char* file, const char* descriptorName) {
    char joined[SNV_PATH_SIZE];
    char path[kExpandedPathSize];
    SNVMakePath(joined, directory, file);
    SNVFormatVoiceFileName(path, sizeof path, joined, ch.speaker, voice.sampleRate, voice.coding);
    void* database = nullptr;
    // Cleared so that a failure left from an earlier index is not taken for this one's.
    ch.indexFailure = SNV_OK;
    ch.indexDescriptor = descriptorName;
    const SNVResult r = SNVCacheAcquire(&ch.session->databases, &database, path, &ch);
    ch.indexDescriptor = nullptr;
    if (r) {
        // The reader has said what was wrong; only the cache fails silently.
        if (ch.indexFailure) return ch.indexFailure;
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        return SNV_ERR_NO_MEMORY;
    }
    // The slot is filled only after success; fromCache records that this database came from the
    // cache and not from an sde library.
    CatDatabaseSlot& slot = ch.slots[n];
    slot.database = static_cast<dbunita*>(database);
    slot.fromCache = 1;
    return SNV_OK;
}

// Binds databases 0, 1, 2 and so on until a SignalDescriptor is missing, empty or "*", so a gap in
// the numbering hides whatever follows it. Each database is entered in the channel only once it is
// bound; on an error the count covers those before it.
SNVResult loadDatabases(CatChannelType& ch, const SNVVoiceSwitch& voice) {
    const char* algorithm = valueOf(voice, "Algorithm");
    ch.voiceAlgorithm = algorithm ? CatAlgorithm(algorithm) : uint8_t{CAT_RIAGGIUSTA};
    for (uint32_t n = 0;; ++n) {
        const char* descriptor = keyedValue(voice, "SignalDescriptor", n);
        if (!descriptor || !descriptor[0] || std::strcmp(descriptor, "*") == 0) return SNV_OK;
        // A leading '*' sends the file to the data directory even if the voice has its own: "*abc"
        // means "abc" there.
        const bool inDataPath = descriptor[0] == '*';
        const char* name = inDataPath ? descriptor + 1 : descriptor;
        const bool ownDirectory = !inDataPath && voice.voiceDirectory && voice.voiceDirectory[0];
        const char* directory = ownDirectory ? voice.voiceDirectory : voice.dataDirectory;
        const char* marks = keyedValue(voice, "PMKFileName", n);
        ch.pitchMarking = !(marks && SNVStrCmpNoCase(marks, "null") == 0);
        // Tested only once a further descriptor is found, so exactly CAT_MAX_DATABASES are
        // accepted and the next one is refused before it can index past the slots.
        if (n == CAT_MAX_DATABASES) {
            SNVReport(SNV_LOG_ERROR, ch.log, "Too many speech unit databases (max %d)\n", CAT_MAX_DATABASES);
            return SNV_ERR_CAT_FORMAT;
        }
        const char* index = keyedValue(voice, "SDEFileName", n);
        const char* library = keyedValue(voice, "SDELibraryName", n);
        SNVResult r;
        // A named index file takes precedence over a library. With neither key the index is the
        // descriptor's name plus ".sde".
        if (!index && library) {
            r = CatBindSdeLibrary(ch, n, library);
        } else {
            const std::string file = index ? std::string(index) : std::string(name) + ".sde";
            r = loadIndex(ch, voice, n, directory, file.c_str(), name);
        }
        if (r) return r;
        ch.databases[n] = ch.slots[n].database;
        ch.databaseCount = n + 1;
    }
}

// The key holds the address of the phoneme table, so voices that use the same table in a session
// ask for the same matrix. On failure the key is emptied, as no matrix was acquired under it.
SNVResult acquireSimilarity(CatChannelType& ch) {
    std::snprintf(ch.similarityKey, sizeof ch.similarityKey, "SomiglianzaFonetica_%p",
                  static_cast<const void*>(ch.phonemes));
    void* matrix = nullptr;
    const SNVResult r =
        SNVCacheAcquire(&ch.session->similarities, &matrix, ch.similarityKey, const_cast<TabellaFonemi*>(ch.phonemes));
    if (r) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        ch.similarityKey[0] = 0;
        return r;
    }
    ch.similarity = static_cast<CatSimilarityMatrix*>(matrix);
    return SNV_OK;
}

}  // namespace

// Compares prefixes, with case, so SEQUENSSOLOTONO must stand before SEQUENS, which would match it
// too. Null or unknown text gives COPIA, unlike a missing "Algorithm" key, for which loadDatabases
// chooses RIAGGIUSTA.
uint8_t CatAlgorithm(const char* text) {
    constexpr struct {
        const char* prefix;
        uint8_t algorithm;
    } kNames[] = {{"SEQUENSSOLOTONO", CAT_SEQUENSSOLOTONO},
                  {"SEQUENS", CAT_SEQUENS},
                  {"COPIA", CAT_COPIA},
                  {"CONCATENAZIONE", CAT_CONCATENAZIONE},
                  {"RIAGGIUSTA", CAT_RIAGGIUSTA}};
    for (const auto& n : kNames) {
        if (text && std::strncmp(text, n.prefix, std::strlen(n.prefix)) == 0) return n.algorithm;
    }
    return CAT_COPIA;
}

// Releases the old voice before anything of the new one is stored. Defaults are set at once, so
// that a voice without a speaker can return early, and again when the ranges and the voice's
// algorithm have been read.
SNVResult CatSetVoice(CatChannelType& ch, const SNVVoiceSwitch& voice) {
    CatReleaseVoice(ch);
    std::snprintf(ch.speaker, sizeof ch.speaker, "%s", speaks(voice.speaker) ? voice.speaker : "*");
    ch.phonemes = voice.phonemes;
    CatSetDefaults(ch);
    if (!speaks(voice.speaker)) return SNV_OK;
    noteDescriptorPath(ch, voice);
    readRange(ch, voice, "Baseline", &ch.params->catProsody.pitch.range, SNVParseBaselineRange);
    readRange(ch, voice, "Speed", &ch.params->catProsody.speed.range, SNVParseSpeedRange);
    // Lent to the channel only while the databases load, where CatReadUnitIndex uses the language.
    // Both are taken back before the result is tested, so a failure does not leave them set.
    ch.language = voice.library;
    ch.libraryDirectory = voice.libraryDirectory;
    const SNVResult r = loadDatabases(ch, voice);
    ch.language = nullptr;
    ch.libraryDirectory = nullptr;
    if (r) return r;
    CatSetDefaults(ch);
    return acquireSimilarity(ch);
}

// Reads one index for the cache. The language library's labelling procedure replaces the default
// one; a library without it is accepted, but any other lookup error ends the read. Errors are also
// stored in indexFailure, where loadIndex finds them.
SNVResult CatReadUnitIndex(void** database, const char* path, void* channel) {
    auto& ch = *static_cast<CatChannelType*>(channel);
    SNVCalcProsLabProcedure labeller = FonDefaultCalcProsLab;
    if (ch.language) {
        SNVProcedure procedure = nullptr;
        const SNVResult r = SNVGetProcedure(ch.language, SNV_LANG_CALC_PROS_LAB, &procedure);
        if (r == SNV_OK) {
            labeller = reinterpret_cast<SNVCalcProsLabProcedure>(procedure);
        } else if (r != SNV_ERR_NO_PROCEDURE) {
            SNVReport(SNV_LOG_ERROR, ch.log, "Error loading CalcProsLab procedure from %s\n", ch.language->name);
            return ch.indexFailure = r;
        }
    }
    // Owns the record until it is released to the caller at the end, so an early return frees
    // whatever was read.
    cat::UnitDatabasePtr read;
    if (SNVResult r = cat::readUnitIndex(&read, path, {ch.phonemes, labeller, ch.log})) return ch.indexFailure = r;
    // Named once, here: the cache shares the database with every instance
    // of the session, whose synthesis threads read the name.
    if (!read->unitNames && ch.indexDescriptor) std::snprintf(read->name, sizeof read->name, "*%s", ch.indexDescriptor);
    *database = read.release();
    return SNV_OK;
}
