// The bridge's log: errors and three classes of traces, each written where
// the "[SonSapi5]" configuration says. The message texts are printf-like
// formats that the log expands itself from typed arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace sapi {

// The kinds of message, one bit each of the log's mask.
enum LogKind : uint32_t { kLogError = 1, kLogTrace = 2, kLogExternal = 4, kLogReserved = 8 };

// One argument of a message: numbers travel as 64 bits, texts as UTF-8.
using LogArg = std::variant<int64_t, uint64_t, std::string>;

template <typename T>
LogArg toLogArg(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) return std::string(std::string_view(value));
    else if constexpr (std::is_signed_v<T>) return static_cast<int64_t>(value);
    else return static_cast<uint64_t>(value);
}

// Expands the conversions of format: the letters X c d i l o s u x take the
// next argument (l as a 64-bit decimal), with the flags and width written
// before them; any other letter stands for itself ("%%" is "%"). A missing
// argument expands to nothing, a text given to a number conversion to 0.
std::string expandLogFormat(std::string_view format, const std::vector<LogArg>& args);

// Where the messages go: the mask says which kinds are written, LogFile
// takes errors and TraceFile the traces. A target is "stderr", "stdout",
// "MessageBox" or a file that each message is appended to after its local
// time; "stderr" and "stdout" without a console become "MessageBox".
struct LogSettings {
    uint32_t mask = kLogError;
    std::string logFile;
    std::string traceFile;
};

// The settings of the "[SonSapi5]" section: LogFile, TraceFile (which adds
// traces to the mask) and LogLevel, whose words select the mask exactly.
LogSettings readLogSettings();

class BridgeLog {
public:
    explicit BridgeLog(LogSettings settings) : settings_(std::move(settings)) {}
    const LogSettings& settings() const { return settings_; }

    template <typename... Args>
    void operator()(LogKind kind, std::string_view format, const Args&... args) const {
        if (settings_.mask & kind) write(kind, expandLogFormat(format, {toLogArg(args)...}));
    }

private:
    void write(LogKind kind, const std::string& text) const;

    LogSettings settings_;
};

}  // namespace sapi
