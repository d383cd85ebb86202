// Descriptor files and session sources.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/session/session.h"
#include "core/session/session_keywords.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

namespace {

// The session keywords that name a file to write (the log and the trace)
// would let an input overwrite any file the fuzzer may write: such lines
// are left out.
bool namesAFile(const std::string& line) {
    // Lowercased on a copy, so "LogFile" and "LOGFILE" both match; the cast to unsigned char keeps
    // bytes above 0x7F within what tolower accepts.
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Matches anywhere in the line, values included: "DataPath=/profiles" is dropped too.
    return lower.find("file") != std::string::npos;
}

}  // namespace

int descriptorFile(const uint8_t* data, size_t size) {
    const std::string path = writeInput(data, size, ".vde");
    std::vector<std::string> lines;
    // A file that does not read ends the input here, before a record exists that would need
    // freeing.
    if (SNVVde2Mem(quietLog(), path.c_str(), &lines) != SNV_OK) return 0;
    SNVDescriptorType* record = SNVNewDescriptor("fuzz");
    if (record == nullptr) return 0;
    // Cut before the last slash: "/tmp/x.vde" gives "/tmp".
    const std::string folder = path.substr(0, path.rfind('/'));
    SNVApplyDescriptorLines(STTS_FUZZ_VOICES, quietLog(), record, lines, folder.c_str());
    SNVIsVoiceDescriptor(record);
    SNVDescriptorValue(record, "Speaker");
    SNVFreeDescriptor(record);
    return 0;
}

int sessionSource(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string kept, line;
    // Each kept line is ended with a newline, even a last one that had none.
    while (std::getline(in, line))
        if (!namesAFile(line)) kept += line + "\n";
    // The filtered text is written, not data, so the dropped lines never reach the session reader.
    const std::string path = writeInput(reinterpret_cast<const uint8_t*>(kept.data()), kept.size(), ".ses");
    SNVSessionRecord* record = SNVNewSessionRecord();
    if (record == nullptr) return 0;
    record->log.target[0] = 0;
    SNVSessionDefaults(record, path.c_str());
    // Emptied a second time, so that nothing the defaults call left in the target remains for the
    // queries below.
    record->log.target[0] = 0;
    char answer[512];
    for (const char* keyword : {"DataPath", "LibraryPath", "PrerecordedPath", "LoadingMode", "LogLevel"})
        SNVGetParameter(record, keyword, answer, sizeof answer);
    SNVCloseGlob(record);
    return 0;
}

}  // namespace fuzz
