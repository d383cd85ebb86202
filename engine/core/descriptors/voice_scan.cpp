// The voice scan of DataPath: which voices are installed, and at which rates
// and codings their sample files are.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_text.h"
#include "core/descriptors/descriptors.h"
#include "core/descriptors/voice_file_name.h"
#include "snv/portable.h"

namespace {

// Finds the voices described by .vde files and works out from the names of their sample files
// which rates and codings each one has. SNVScanVoices walks the descriptor files; for each,
// SNVScanVoiceSamples loads the descriptor into the catalogue, lists the files of its unit
// databases and collects distinct tokens. SNVAddFreqCoding then stores each token in the
// catalogue's record. The catalogue is the state these steps share, and a voice whose samples are
// missing is taken out of it before any token is stored.
constexpr size_t kMaxVoiceFiles = 255;
constexpr size_t kMaxSamplePairs = 32;
constexpr size_t kMaxRateText = 6;
constexpr size_t kMaxCodingText = 16;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string indexed(const char* key, int n) { return std::string(key) + "[" + std::to_string(n) + "]"; }

// "<name>.<rate>.<coding>.bin": the rate of at most 6 and the coding of at
// most 16 characters (longer ones are cut, with a message).
std::string dottedToken(SNVLogContext* log, const std::string& file) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t dot = file.find('.', start);
        // At the last part dot is npos, and the huge count that results makes substr take the rest
        // of the name.
        parts.push_back(file.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // A name needs at least four parts; "tom.bin" has two and gives no token. Parts after the
    // third are not looked at.
    if (parts.size() < 4) return {};
    std::string rate = parts[1], coding = parts[2];
    if (rate.size() > kMaxRateText) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory - Frequency <%s> exceed maximum internal buffer\n", rate.c_str());
        // Six characters pass whole, while a longer rate keeps its first five: "1600000" becomes
        // "16000".
        rate.resize(kMaxRateText - 1);
    }
    if (coding.size() > kMaxCodingText) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory - Coding <%s> exceed maximum internal buffer\n", coding.c_str());
        coding.resize(kMaxCodingText - 1);
    }
    // Only the first character of the rate must be a digit; strtoul then reads as far as the
    // digits go.
    if (rate.empty() || !isDigit(rate[0]) || coding.empty()) return {};
    return SNVFreqCodingText(static_cast<uint32_t>(std::strtoul(rate.c_str(), nullptr, 10)), coding.c_str());
}

// "<name><kHz><letter>[i].bin", as the template "%f%c%b.bin" writes it.
std::string compactToken(const std::string& file) {
    std::string first = file.substr(0, file.find('.'));
    // A name ending in 'a' or 'u' already ends in its coding letter. Any other last character is
    // taken as the index and dropped: "tom16l0" becomes "tom16l", from which digits "16" and
    // coding 'l' are read, while "tom16a" stays as it is.
    if (!first.empty() && first.back() != 'a' && first.back() != 'u') first.pop_back();
    // The two digits and the letter need three characters; without this check the substr position
    // below would wrap around.
    if (first.size() < 3) return {};
    char coding = first.back();
    std::string digits = first.substr(first.size() - 3, 2);
    if (!isLetter(coding) || !isDigit(digits[0]) || !isDigit(digits[1])) return {};
    const char codingText[] = {coding, 0};
    return SNVFreqCodingText(SNVKilohertzRate(digits), codingText);
}

// The token a sample file's name carries, empty when it carries none. The
// dotted form is the one whose part before the first "." is as long as the
// voice's name.
std::string sampleToken(SNVLogContext* log, const std::string& file, size_t nameLength) {
    // For a voice name of three characters, "tom.16000.l.bin" has its first dot at 3 and is read
    // as dotted; "tom16l0.bin" has it at 7 and is read as compact.
    return file.find('.') == nameLength ? dottedToken(log, file) : compactToken(file);
}

// The sample files of one unit database: those in its folder whose names
// begin with the database's name and end in ".bin".
std::vector<std::string> sampleFiles(const char* dataPath, const char* signal) {
    char path[SNV_PATH_SIZE];
    // A leading '*' in the signal name is not part of the path. The joined path is then split at
    // its last slash, so a signal name with folders in it is searched for in the right folder.
    if (!SNVMakePath(path, dataPath, signal + (signal[0] == '*' ? 1 : 0))) return {};
    std::string joined = path;
    size_t slash = joined.rfind('/');
    std::string folder = slash == std::string::npos ? "" : joined.substr(0, slash);
    std::string prefix = joined.substr(slash == std::string::npos ? 0 : slash + 1);
    std::vector<std::string> files;
    for (std::string& file : SNVListFolder(folder, ".bin"))
        if (file.size() > 4 && file.compare(0, prefix.size(), prefix) == 0) files.push_back(std::move(file));
    return files;
}

}  // namespace

// Fills pairs with the distinct tokens of one voice and returns their number. Zero means that the
// descriptor did not load, that a database had no sample files, or that no file name carried a
// token.
int32_t SNVScanVoiceSamples(const char* fileName, const char* dataPath, const char* subdirectory, SNVLogContext* log,
                            SNVList* catalogue, std::vector<std::string>* pairs) {
    pairs->clear();
    std::string file = fileName ? fileName : "";
    std::string voice = file.substr(0, file.rfind('.'));
    SNVDescriptorType* record =
        SNVLoadVoiceDescriptor(catalogue, log, dataPath, voice.c_str(), subdirectory, true, nullptr);
    if (!record) return 0;
    const char* sampleName = SNVDescriptorValue(record, "Name");
    // sampleToken uses this length to tell the two name forms apart. The descriptor's own Name
    // counts first, and the descriptor's file name without extension stands in when it is missing
    // or empty.
    const size_t nameLength = std::strlen(sampleName && sampleName[0] ? sampleName : voice.c_str());
    bool retained = false;
    // SignalDescriptor[0], [1] and so on are read until the first missing or empty one, so entries
    // after a gap are not seen.
    for (int n = 0;; ++n) {
        const char* signal = SNVDescriptorValue(record, indexed("SignalDescriptor", n).c_str());
        if (!signal || !signal[0]) break;
        const char* load = SNVDescriptorValue(record, indexed("BINLoad", n).c_str());
        // Once set, this holds for all later databases of the voice as well.
        if (load && SNVEqualNoCase(load, "no")) retained = true;
        std::vector<std::string> files = sampleFiles(dataPath, signal);
        if (files.empty()) {
            // With BINLoad "no" seen so far, missing sample files end the search but leave the
            // record and the pairs found. Otherwise the voice is dropped from the catalogue.
            if (retained) break;
            SNVRetireDescriptor(catalogue, record);
            // The caller stores whatever is left in pairs, and SNVAddFreqCoding loads a voice it
            // cannot find, so leftover pairs could bring the dropped voice back.
            pairs->clear();
            return 0;
        }
        for (const std::string& sample : files) {
            std::string token = sampleToken(log, sample, nameLength);
            auto same = [&token](const std::string& known) { return SNVEqualNoCase(known, token); };
            if (token.empty() || std::any_of(pairs->begin(), pairs->end(), same)) continue;
            pairs->push_back(token);
            // The search stops as soon as the 32nd distinct pair is in; files after it are not
            // read.
            if (pairs->size() == kMaxSamplePairs) {
                SNVReport(SNV_LOG_ERROR, log, "Out of memory in maximum number of voice frequency and coding\n");
                return static_cast<int32_t>(pairs->size());
            }
        }
    }
    return static_cast<int32_t>(pairs->size());
}

SNVResult SNVAddFreqCoding(SNVList* catalogue, SNVLogContext* log, const char* dataPath, const char* voice,
                           const char* freqCoding, const char* subdirectory) {
    SNVDescriptorType* record = SNVFindDescriptorByName(catalogue, voice);
    // The record is normally there from the scan; a voice not yet in the catalogue is loaded
    // first.
    if (!record) record = SNVLoadVoiceDescriptor(catalogue, log, dataPath, voice, subdirectory, false, nullptr);
    if (!record) {
        SNVReport(SNV_LOG_ERROR, log, "Element not found in voice descriptor list\n");
        return SNV_ERR_DATA_FILE;
    }
    return SNVSetDescriptorKey(log, record, "FrequencyAndCoding", freqCoding);
}

bool SNVScanVoices(SNVList* catalogue, SNVLogContext* log, const char* dataPath, const char* subdirectory) {
    try {
        std::vector<std::string> files = SNVListFolder(SNVDescriptorDirectory(dataPath, subdirectory), ".vde");
        std::vector<std::string> pairs;
        size_t taken = 0;
        for (const std::string& file : files) {
            // pairs is reused from voice to voice; the call clears it before anything else.
            SNVScanVoiceSamples(file.c_str(), dataPath, subdirectory, log, catalogue, &pairs);
            std::string voice = file.substr(0, file.rfind('.'));
            for (const std::string& pair : pairs)
                SNVAddFreqCoding(catalogue, log, dataPath, voice.c_str(), pair.c_str(), subdirectory);
            // The check comes after the work: 255 files pass, and the 256th is still scanned and
            // stored before the result turns false. What was added to the catalogue stays there.
            if (++taken > kMaxVoiceFiles) {
                SNVReport(SNV_LOG_ERROR, log,
                          "Out of memory in SNVGlobalQuery; exceeded max number of .vde files stored in internal "
                          "structures\n");
                return false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SNVGlobalQuery\n");
        return false;
    }
}
