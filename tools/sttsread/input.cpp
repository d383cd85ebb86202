#include "input.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "plat/process_stop.h"
#include "snv/url.h"

namespace sttsread {

namespace {

// Enough of a text's start to see its markup through a mark and blanks.
constexpr size_t kHeadBytes = 1024;

enum class Width { kByte, kLittleEndian, kBigEndian };

// Drops a byte-order mark; says how wide the text's units are.
Width unitWidth(std::string_view& text) {
    auto starts = [&](std::string_view mark) { return text.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
        return Width::kByte;
    }
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        const Width width = text[0] == '\xFF' ? Width::kLittleEndian : Width::kBigEndian;
        text.remove_prefix(2);
        return width;
    }
    // Without a mark, a zero byte beside the first character of an ASCII
    // start shows UTF-16.
    if (text.size() >= 2 && text[0] != 0 && text[1] == 0) return Width::kLittleEndian;
    if (text.size() >= 2 && text[0] == 0 && text[1] != 0) return Width::kBigEndian;
    return Width::kByte;
}

// The ASCII characters the text starts with, up to the first other one.
std::string asciiStart(std::string_view text, Width width, size_t count) {
    std::string ascii;
    const size_t step = width == Width::kByte ? 1 : 2;
    for (size_t at = 0; at + step <= text.size() && ascii.size() < count; at += step) {
        const auto low = static_cast<unsigned char>(text[at + (width == Width::kBigEndian ? 1 : 0)]);
        const auto high = step == 2 ? static_cast<unsigned char>(text[at + (width == Width::kBigEndian ? 0 : 1)]) : 0;
        if (high != 0 || low == 0 || low > 0x7F) break;
        ascii.push_back(static_cast<char>(low));
    }
    return ascii;
}

}  // namespace

bool startsAsSsml(std::string_view head) {
    const Width width = unitWidth(head);
    const std::string ascii = asciiStart(head, width, kHeadBytes);
    const size_t start = ascii.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return false;
    const std::string_view markup = std::string_view(ascii).substr(start);
    return markup.starts_with("<?xml") || markup.starts_with("<speak");
}

TextInput::~TextInput() {
    plat::forgetAtExit(exitTicket_);
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

int TextInput::open(const Request& request) {
    if (request.action == Action::kText) {
        text_ = request.text;
        size_ = std::strlen(request.text);
        name_ = "the text";
    } else {
        name_ = std::strcmp(request.text, "-") == 0 ? "standard input" : request.text;
        inputType_ = TTS_INPUT_FILE;
        coding_ = TTS_CODING_DETECT;
        path_ = request.text;
        // A stage after TOP reads standard input itself, as the console
        // writes it (LES words in its code page).
        if (name_ == "standard input" && !request.pipeline.startsAtTop()) {
            path_ = "stdin";
            return 0;
        }
        struct stat about;
        const bool regular = stat(request.text, &about) == 0 && S_ISREG(about.st_mode);
        if (!isAddress(request.text) && !regular) {
            if (int status = copyStream(request.text)) return status;
        } else if (regular) {
            size_ = static_cast<uint64_t>(about.st_size);
        }
        text_ = path_.c_str();
    }
    switch (request.markup) {
        case Markup::kSsml: readingMode_ = TTS_READING_SSML; break;
        case Markup::kPrompt: readingMode_ = TTS_READING_XML; break;
        case Markup::kDetect: readingMode_ = startsAsSsml(head()) ? TTS_READING_SSML : TTS_READING_DEFAULT; break;
    }
    return 0;
}

// Standard input, a pipe or a device, copied into a temporary file up to the
// engine's bound for a text (a device such as /dev/zero never ends). The
// copy goes when this input goes, or at a forced exit.
int TextInput::copyStream(const char* name) {
    const bool standardInput = std::strcmp(name, "-") == 0;
    FILE* from = standardInput ? stdin : std::fopen(name, "rb");
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/sttsread-XXXXXX";
    const int descriptor = from ? mkstemp(pattern.data()) : -1;
    FILE* to = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (descriptor >= 0) {
        temporary_ = pattern;
        exitTicket_ = plat::removeAtExit(temporary_.c_str());
    }
    const char* cause = !from ? "it cannot be opened" : (!to ? "no temporary file can be made" : nullptr);
    int error = errno;
    char block[64 * 1024];
    for (size_t n; !cause && (n = std::fread(block, 1, sizeof block, from)) > 0; size_ += n) {
        if (size_ + n > static_cast<uint64_t>(SNV_TEXT_FILE_MAX_BYTES)) {
            cause = "it is longer than a text may be";
            error = EFBIG;
        } else if (std::fwrite(block, 1, n, to) != n) {
            cause = "its temporary copy cannot be written";
            error = errno;
        }
    }
    if (!cause && std::ferror(from)) {
        cause = "it cannot be read";
        error = errno;
    }
    if (to && std::fclose(to) != 0 && !cause) {
        cause = "its temporary copy cannot be written";
        error = errno;
    }
    if (from && !standardInput) std::fclose(from);
    if (cause) {
        std::fprintf(stderr,
                     "sttsread: cannot read the text of %s: %s (%s); give a readable file of at most %ld bytes\n",
                     name_.c_str(), cause, std::strerror(error), static_cast<long>(SNV_TEXT_FILE_MAX_BYTES));
        return 1;
    }
    path_ = temporary_;
    return 0;
}

// The first bytes of the text; empty for an address, which the engine
// fetches.
std::string TextInput::head() const {
    if (inputType_ == TTS_INPUT_BUFFER) return std::string(static_cast<const char*>(text_)).substr(0, kHeadBytes);
    if (isAddress(path_.c_str())) return {};
    std::string bytes(kHeadBytes, '\0');
    FILE* file = std::fopen(path_.c_str(), "rb");
    bytes.resize(file ? std::fread(bytes.data(), 1, bytes.size(), file) : 0);
    if (file) std::fclose(file);
    return bytes;
}

}  // namespace sttsread
