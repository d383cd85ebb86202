// Loading descriptors into the catalogue, listing the installed ones, and
// the test that a voice's data files are there.
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_text.h"
#include "core/descriptors/descriptors.h"
#include "core/descriptors/voice_file_name.h"
#include "snv/portable.h"

namespace {

// Loads descriptors from the data path into the catalogue and tells which voices have their data
// files there. SNVLoadDescriptors gets names from SNVListDescriptorNames and passes each to
// loadOne, which SNVLoadVoiceDescriptor uses for a single name. A new record is filled by
// readDescriptor first and joins the catalogue last, so a failed read leaves nothing behind in it.
// SNVTestVoice reads the descriptor file directly and not the catalogue, so a voice can be tested
// before it is loaded.
constexpr const char* kVoiceTemplate = "%v.vde";

// Names separated by ";", each written whole or not at all.
struct NameList {
    char* out;
    size_t size;
    int32_t count = 0;

    bool add(const std::string& name) {
        // The end is found by strlen, so out must hold a terminated text before the first call;
        // SNVListDescriptorNames sets it to "".
        size_t length = std::strlen(out);
        size_t separator = length ? 1 : 0;
        // The last 1 is for the terminator: adding "cd" to "ab" needs 2 + 1 + 2 + 1 = 6 bytes. A
        // name that does not fit leaves the text as it was, and a shorter one may still be added
        // later.
        if (length + separator + name.size() + 1 > size) return false;
        if (separator) out[length++] = ';';
        std::memcpy(out + length, name.c_str(), name.size() + 1);
        ++count;
        return true;
    }
};

// The speaker's "Speaker" line, then the file's lines.
SNVResult readDescriptor(SNVLogContext* log, SNVDescriptorType* record, const char* dataPath,
                         const std::string& directory) {
    // Languages go through the same ".vde" template; SNVVde2Mem turns to ".lde" when that file
    // does not open.
    std::string path = SNVDescriptorFilePath(directory, record->name, kVoiceTemplate);
    std::vector<std::string> lines;
    SNVResult r = SNVVde2Mem(log, path.c_str(), &lines);
    if (r == SNV_ERR_NO_MEMORY) return r;
    if (r != SNV_OK) {
        SNVReport(SNV_LOG_RESERVED, log, "Error opening \"%s\" voice description file\n", path.c_str());
        return r;
    }
    if (SNVSetDescriptorKey(log, record, "Speaker", record->name) == SNV_ERR_NO_MEMORY ||
        !SNVApplyDescriptorLines(dataPath, log, record, lines, directory.c_str())) {
        return SNV_ERR_NO_MEMORY;
    }
    return SNV_OK;
}

// Compares by position, so the same pairs in another order count as different. A null value equals
// an empty one.
bool samePairs(const SNVDescriptorType& a, const SNVDescriptorType& b) {
    if (a.count != b.count) return false;
    for (uint32_t i = 0; i < a.count; ++i) {
        if (std::strcmp(a.pairs[i].name, b.pairs[i].name) != 0) return false;
        if (std::strcmp(a.pairs[i].value ? a.pairs[i].value : "", b.pairs[i].value ? b.pairs[i].value : "") != 0)
            return false;
    }
    return true;
}

// A record read again is never rewritten where it stands, since instances
// may be reading it: it is read into a new record, which takes its place
// in the catalogue when it differs (the old one is kept until the catalogue
// goes), and is dropped when it does not. The sample codings the scan found
// are kept.
SNVResult reloadOne(SNVList* catalogue, SNVLogContext* log, const char* dataPath, SNVDescriptorType** record,
                    const char* subdirectory) {
    SNVDescriptorType* fresh = SNVNewDescriptor((*record)->name);
    if (!fresh) return SNV_ERR_NO_MEMORY;
    SNVResult r = readDescriptor(log, fresh, dataPath, SNVDescriptorDirectory(dataPath, subdirectory));
    // Carried over before the comparison, since the found codings could otherwise be the only
    // difference and force a needless replacement.
    const char* found = SNVDescriptorValue(*record, "FrequencyAndCoding");
    if (r == SNV_OK && found && SNVSetDescriptorKey(log, fresh, "FrequencyAndCoding", found) == SNV_ERR_NO_MEMORY)
        r = SNV_ERR_NO_MEMORY;
    // For an unchanged record r is SNV_OK, and the caller goes on with the old one.
    if (r != SNV_OK || samePairs(**record, *fresh)) {
        SNVFreeDescriptor(fresh);
        return r;
    }
    // Until this succeeds the new record belongs to this function. Appending comes before
    // retiring, so that a failure leaves the old record in use.
    if (!SNVAppendDescriptor(catalogue, fresh)) {
        SNVFreeDescriptor(fresh);
        return SNV_ERR_NO_MEMORY;
    }
    SNVRetireDescriptor(catalogue, *record);
    *record = fresh;
    return SNV_OK;
}

SNVResult loadOne(SNVList* catalogue, SNVLogContext* log, const char* dataPath, const char* name,
                  const char* subdirectory, bool reload, const char* freqCoding, SNVDescriptorType** loaded) {
    *loaded = nullptr;
    // A name already in the catalogue is answered without touching its file, unless a reload is
    // asked for.
    SNVDescriptorType* record = SNVFindDescriptorByName(catalogue, name);
    const bool isNew = record == nullptr;
    if (isNew && !(record = SNVNewDescriptor(name))) return SNV_ERR_NO_MEMORY;
    SNVResult r = SNV_OK;
    if (isNew) r = readDescriptor(log, record, dataPath, SNVDescriptorDirectory(dataPath, subdirectory));
    // May point record at the replacement, so the coding below is set on the record now in use.
    if (!isNew && reload) r = reloadOne(catalogue, log, dataPath, &record, subdirectory);
    if (r == SNV_OK && freqCoding && freqCoding[0])
        r = SNVSetDescriptorKey(log, record, "FrequencyAndCoding", freqCoding) == SNV_ERR_NO_MEMORY ? SNV_ERR_NO_MEMORY
                                                                                                    : SNV_OK;
    // Appended only when everything else has succeeded, so the catalogue never receives a
    // half-read new record.
    if (r == SNV_OK && isNew && !SNVAppendDescriptor(catalogue, record)) r = SNV_ERR_NO_MEMORY;
    if (r != SNV_OK) {
        // A record that was found belongs to the catalogue and must outlive a failure here; only
        // one made by this call is freed.
        if (isNew) SNVFreeDescriptor(record);
        if (r == SNV_ERR_NO_MEMORY) SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
        return r;
    }
    *loaded = record;
    return SNV_OK;
}

// Whether the data file that a template names (after a leading "*" is
// dropped) lies in DataPath and can be read.
bool dataFileOpens(const char* dataPath, const std::string& nameTemplate, const char* speaker, uint32_t rate,
                   const char* coding) {
    // On an empty template [0] reads the terminator, so no character is skipped.
    const char* name = nameTemplate.c_str() + (nameTemplate[0] == '*' ? 1 : 0);
    char fileName[SNV_PATH_SIZE];
    char path[SNV_PATH_SIZE];
    SNVFormatVoiceFileName(fileName, sizeof fileName, name, speaker, rate, coding);
    if (!fileName[0] || !SNVMakePath(path, dataPath, fileName)) return false;
    // Opening is the test itself: a file that exists but cannot be read counts as missing.
    FILE* file = SNVFileOpen(path, "rb");
    SNVFileClose(file);
    return file != nullptr;
}

// indexed("SDEFileName", 2) gives "SDEFileName[2]".
std::string indexed(const char* key, int n) { return std::string(key) + "[" + std::to_string(n) + "]"; }

// The key's value from a descriptor file, or the fallback when it is missing.
std::string descriptorKey(const std::string& path, const std::string& key, const std::string& fallback) {
    char value[SNV_CONFIG_VALUE_SIZE];
    SNVSessionGet(value, key.c_str(), path.c_str());
    // A key that is present but empty also takes the fallback.
    return value[0] ? value : fallback;
}

bool testVoice(const char* dataPath, const char* speaker, uint32_t rate, const char* coding) {
    std::string path = SNVDescriptorFilePath(dataPath, speaker, kVoiceTemplate);
    char value[SNV_CONFIG_VALUE_SIZE];
    if (path.empty() || SNVSessionGet(value, "SignalDescriptor[0]", path.c_str()) != SNV_OK) return false;
    // Entries are numbered from 0 and end at the first gap: with [0], [1] and [3] only two are
    // tested. The voice passes when all entries before the gap have their files.
    for (int n = 0;; ++n) {
        std::string signal = descriptorKey(path, indexed("SignalDescriptor", n), "");
        if (signal.empty()) return n > 0;
        // Dropped before the default file names are built from the signal's name.
        if (signal[0] == '*') signal.erase(0, 1);
        // Signal "abc" without an SDEFileName entry is looked for as "abc.sde". No coding is
        // passed for this file, so one index serves every coding of the voice.
        std::string index = descriptorKey(path, indexed("SDEFileName", n), signal + ".sde");
        if (!dataFileOpens(dataPath, index, speaker, rate, nullptr)) return false;
        std::string samples = descriptorKey(path, indexed("BINFileName", n), signal + "%f%c%b.bin");
        // Sample files may be named in either of two ways, and one that opens is enough. The
        // second form is tried even when the descriptor names the file itself.
        if (!dataFileOpens(dataPath, samples, speaker, rate, coding) &&
            !dataFileOpens(dataPath, signal + ".%h.%C.bin", speaker, rate, coding)) {
            return false;
        }
    }
}

}  // namespace

// The record answered belongs to the catalogue, and the caller must not free it. Null stands for
// any failure, which is why the result of loadOne is not looked at.
SNVDescriptorType* SNVLoadVoiceDescriptor(SNVList* catalogue, SNVLogContext* log, const char* dataPath,
                                          const char* name, const char* subdirectory, bool reload,
                                          const char* freqCoding) {
    if (!catalogue || !name || !name[0]) return nullptr;
    SNVDescriptorType* record = nullptr;
    try {
        loadOne(catalogue, log, dataPath, name, subdirectory, reload, freqCoding, &record);
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
    }
    return record;
}

int32_t SNVLoadDescriptors(SNVList* catalogue, SNVLogContext* log, const char* dataPath, const char* speaker,
                           uint32_t rate, const char* coding, char* names, size_t namesSize, bool languages,
                           const char* subdirectory, bool reload) {
    char own[SNV_DESCRIPTOR_NAME_SIZE];
    // The names text is also the work list of the loop below, so a buffer is needed even when the
    // caller wants no names, and a name that does not fit is not loaded.
    if (!names || !namesSize) {
        names = own;
        namesSize = sizeof own;
    }
    // A voice is opened at a coding; without one a speaker's name would list
    // its rates instead of itself.
    if (!languages && speaker && speaker[0] && (!coding || !coding[0])) coding = "l";
    try {
        // Empty for languages, which makes loadOne leave the record's codings alone.
        std::string freqCoding = languages ? "" : SNVFreqCodingText(rate, coding);
        int32_t count =
            languages ? SNVListDescriptorNames(dataPath, nullptr, 0, nullptr, names, namesSize, subdirectory, ".lde")
                      : SNVListDescriptorNames(dataPath, speaker, rate, coding, names, namesSize, subdirectory, ".vde");
        for (const std::string& name : SNVSplitTrimmed(names, ";")) {
            SNVDescriptorType* record;
            SNVResult r =
                loadOne(catalogue, log, dataPath, name.c_str(), subdirectory, reload, freqCoding.c_str(), &record);
            // Only the count goes down; a name that failed to load stays in the names text.
            if (r != SNV_OK) --count;
            if (r == SNV_ERR_NO_MEMORY) break;
        }
        return count;
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
        return 0;
    }
}

// Works in three ways. With a speaker and a coding it answers the speaker's name if that voice
// passes; with a speaker alone, the forms that pass, such as "16" or "8a"; without a speaker, the
// base names of the files found in the folder.
int32_t SNVListDescriptorNames(const char* dataPath, const char* speaker, uint32_t rate, const char* coding, char* out,
                               size_t outSize, const char* subdirectory, const char* extension) {
    struct Form {
        const char* name;
        uint32_t rate;
        const char* coding;
    };
    static constexpr Form kForms[] = {
        {"16", 16000, "l"}, {"11", 11025, "l"}, {"8l", 8000, "l"}, {"8a", 8000, "a"}, {"8u", 8000, "u"}};
    if (!out || !outSize) return 0;
    out[0] = 0;
    NameList names{out, outSize};
    // Names from a subdirectory are taken without a test, because SNVTestVoice looks only in the
    // data path itself.
    const bool untested = subdirectory && subdirectory[0];
    try {
        if (speaker && speaker[0]) {
            if (coding && coding[0]) {
                if (untested || SNVTestVoice(dataPath, speaker, rate, coding)) names.add(speaker);
                return names.count;
            }
            // Rate 0 tries all the forms, 8000 tries "8l", "8a" and "8u", and a rate outside the
            // table gives an empty list.
            for (const Form& f : kForms)
                if ((rate == 0 || rate == f.rate) && (untested || SNVTestVoice(dataPath, speaker, f.rate, f.coding)))
                    names.add(f.name);
            return names.count;
        }
        const bool languages = extension && std::strcmp(extension, ".lde") == 0;
        for (const std::string& file :
             SNVListFolder(SNVDescriptorDirectory(dataPath, subdirectory), extension ? extension : "")) {
            // Cut at the last dot, so "a.b.vde" is listed as "a.b".
            std::string base = file.substr(0, file.rfind('.'));
            if (untested || languages || SNVTestVoice(dataPath, base.c_str(), rate, coding)) names.add(base);
        }
    } catch (const std::bad_alloc&) {}
    // After running out of memory the names added so far stand, and the count agrees with them.
    return names.count;
}

bool SNVTestVoice(const char* dataPath, const char* speaker, uint32_t rate, const char* coding) {
    if (!dataPath || !dataPath[0] || !speaker) return false;
    try {
        return testVoice(dataPath, speaker, rate, coding);
    } catch (const std::bad_alloc&) {
        // Running out of memory reads as a voice that is not there.
        return false;
    }
}
