// The bridge's log: the expansion of its formats and its targets.
#include "bridge_log.h"
#include <cstdio>
#include <ctime>
#include "engine_api.h"
#include "plat/sink.h"

namespace sapi {

namespace {

constexpr const char* kBoxCaption = "SonaviraTTS SAPI 5 wrapper";
constexpr std::string_view kConversions = "Xcdilosux";
constexpr std::string_view kFlagsAndWidth = "-+ #0123456789.h";
// Widths and precisions above this are cut to it: "%.999999999d" would
// otherwise pad a billion characters.
constexpr unsigned long kMaxField = 255;

// The spec with each number in it (width, precision) at most kMaxField.
std::string boundedSpec(std::string_view spec) {
    std::string out;
    for (size_t i = 0; i < spec.size();) {
        if (spec[i] < '0' || spec[i] > '9') {
            out += spec[i++];
            continue;
        }
        // Leading zeros are the zero-padding flag (or a precision of 0).
        while (i < spec.size() && spec[i] == '0') out += spec[i++];
        size_t end = i;
        while (end < spec.size() && spec[end] >= '0' && spec[end] <= '9') ++end;
        if (end == i) continue;
        const std::string_view digits = spec.substr(i, end - i);
        out += digits.size() > 3 || std::stoul(std::string(digits)) > kMaxField ? std::to_string(kMaxField)
                                                                                : std::string(digits);
        i = end;
    }
    return out;
}

// One conversion with its flags and width (spec "%08X"), for one argument.
std::string convert(std::string spec, char letter, const LogArg& arg) {
    if (letter == 's') {
        const std::string* text = std::get_if<std::string>(&arg);
        spec += 's';
        const std::string value = text ? *text : std::string();
        const int n = std::snprintf(nullptr, 0, spec.c_str(), value.c_str());
        std::string out(n > 0 ? n : 0, '\0');
        std::snprintf(out.data(), out.size() + 1, spec.c_str(), value.c_str());
        return out;
    }
    long long number = 0;
    if (const int64_t* s = std::get_if<int64_t>(&arg)) number = *s;
    if (const uint64_t* u = std::get_if<uint64_t>(&arg)) number = static_cast<long long>(*u);
    char out[kMaxField + 32];
    if (letter == 'c') {
        std::snprintf(out, sizeof out, (spec + 'c').c_str(), static_cast<int>(static_cast<unsigned char>(number)));
        return out;
    }
    // Narrower conversions see the low 32 bits, as a 32-bit argument would give them.
    if (letter == 'd' || letter == 'i') number = static_cast<int32_t>(number);
    else if (letter != 'l') number = static_cast<uint32_t>(number);
    spec += "ll";
    spec += letter == 'l' || letter == 'i' ? 'd' : letter;
    std::snprintf(out, sizeof out, spec.c_str(), number);
    return out;
}

void writeToFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return;
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::fprintf(f, "%02d/%02d/%04d - %02d:%02d:%02d - %s", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                 t.tm_min, t.tm_sec, text.c_str());
    std::fclose(f);
}

void writeTo(std::string target, const std::string& text) {
    if ((target == "stderr" || target == "stdout") && !plat::consoleAvailable()) target = "MessageBox";
    if (target == "MessageBox") {
        plat::messageBox(kBoxCaption, text);
    } else if (target == "stderr" || target == "stdout") {
        std::fputs(text.c_str(), target == "stderr" ? stderr : stdout);
    } else if (!target.empty()) {
        writeToFile(target, text);
    }
}

struct LevelWord {
    const char* word;
    uint32_t mask;
};
constexpr LevelWord kLevels[] = {
    {"no", 0}, {"trace", 3}, {"external", 7}, {"reserved", 13}, {"tracereserved", 15},
};

}  // namespace

std::string expandLogFormat(std::string_view format, const std::vector<LogArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && kFlagsAndWidth.find(format[end]) != std::string_view::npos) ++end;
        if (end == format.size()) break;
        const char letter = format[end];
        if (kConversions.find(letter) == std::string_view::npos) {
            out += letter;
        } else if (next < args.size()) {
            // Without the 'h's first: they would split a long width into short ones.
            std::string spec(format.substr(i, end - i));
            std::erase(spec, 'h');
            spec = boundedSpec(spec);
            out += convert(spec, letter, args[next++]);
        }
        i = end;
    }
    return out;
}

LogSettings readLogSettings() {
    LogSettings s;
    readBridgeSetting("LogFile", &s.logFile);
    // A key the section lacks may read as empty.
    if (readBridgeSetting("TraceFile", &s.traceFile) && !s.traceFile.empty()) s.mask |= kLogTrace;
    std::string level;
    if (readBridgeSetting("LogLevel", &level)) {
        for (const LevelWord& w : kLevels)
            if (level == w.word) s.mask = w.mask;
    }
    return s;
}

void BridgeLog::write(LogKind kind, const std::string& text) const {
    plat::debugOutput(text);
    if (kind == kLogError) {
        writeTo(settings_.logFile, text);
    } else {
        writeTo(settings_.traceFile, text);
    }
}

}  // namespace sapi
