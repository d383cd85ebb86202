#include "input.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "output_file.h"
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

// The length of the UTF-8 character that starts at `at`, 0 when the bytes
// there are no UTF-8 character (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a code past U+10FFFF).
size_t utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // a surrogate
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
    return length;
}

}  // namespace

Markup markupOf(std::string_view head) {
    const Width width = unitWidth(head);
    const std::string ascii = asciiStart(head, width, kHeadBytes);
    std::string_view markup = ascii;
    const auto skipBlanks = [&] {
        const size_t start = markup.find_first_not_of(" \t\r\n");
        markup.remove_prefix(start == std::string_view::npos ? markup.size() : start);
    };
    skipBlanks();
    if (markup.starts_with("<prompt")) return Markup::kPrompt;
    if (markup.starts_with("<speak")) return Markup::kSsml;
    if (!markup.starts_with("<?xml")) return Markup::kDetect;
    // A document with a declaration is SSML unless its root is a prompt.
    const size_t declared = markup.find("?>");
    if (declared != std::string_view::npos) {
        markup.remove_prefix(declared + 2);
        skipBlanks();
        if (markup.starts_with("<prompt")) return Markup::kPrompt;
    }
    return Markup::kSsml;
}

InvalidUtf8 findInvalidUtf8(std::string_view text) {
    InvalidUtf8 invalid;
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8Length(text, at);
        if (length) {
            at += length;
            continue;
        }
        if (invalid.count++ == 0) invalid.first = at;
        ++at;
    }
    return invalid;
}

TextInput::~TextInput() {
    if (unnamedCopy_ >= 0) {
        close(unnamedCopy_);
        return;
    }
    plat::forgetAtExit(exitTicket_);
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

int TextInput::open(const Request& request) {
    if (request.action == Action::kText) {
        text_ = request.text;
        size_ = std::strlen(request.text);
        name_ = "the text";
        reportInvalidUtf8(request.text);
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
        // A file that says it is empty may still hold a text (the kernel's
        // files under /proc say 0 bytes): it is copied as a stream is.
        if (!isAddress(request.text) && (!regular || about.st_size == 0)) {
            if (int status = copyStream(request.text)) return status;
        } else if (regular) {
            size_ = static_cast<uint64_t>(about.st_size);
        }
        text_ = path_.c_str();
        // The engine refuses to open a file of no bytes: an empty file or
        // stream is read as the empty text is, giving no speech (a stage
        // after TOP reads its file itself, and says what it finds there).
        if (size_ == 0 && !isAddress(request.text) && request.pipeline.startsAtTop()) {
            inputType_ = TTS_INPUT_BUFFER;
            coding_ = TTS_CODING_UTF8;
            text_ = "";
            path_.clear();
        }
    }
    // An address is fetched by the engine: it tells markup from plain text
    // once the copy is there.
    const Markup markup = request.markup != Markup::kDetect                          ? request.markup
                          : inputType_ == TTS_INPUT_FILE && isAddress(path_.c_str()) ? Markup::kDetect
                                                                                     : markupOf(head());
    switch (markup) {
        case Markup::kSsml: readingMode_ = TTS_READING_SSML; break;
        case Markup::kPrompt: readingMode_ = TTS_READING_XML; break;
        case Markup::kDetect: readingMode_ = isAddress(path_.c_str()) ? TTS_READING_DETECT : TTS_READING_DEFAULT; break;
    }
    return 0;
}

// The engine leaves out what is not UTF-8 in a UTF-8 text: the user hears
// of it here.
void TextInput::reportInvalidUtf8(std::string_view text) const {
    const InvalidUtf8 invalid = findInvalidUtf8(text);
    if (invalid.count == 0) return;
    std::fprintf(stderr,
                 "sttsread: %s is not all UTF-8: %zu byte%s that %s no UTF-8 character (the first at byte %zu) "
                 "%s left out\n",
                 name_.c_str(), invalid.count, invalid.count == 1 ? "" : "s", invalid.count == 1 ? "is" : "are",
                 invalid.first, invalid.count == 1 ? "is" : "are");
}

// Standard input, a pipe or a device, copied into a temporary file up to the
// engine's bound for a text (a device such as /dev/zero never ends). The
// copy has no name where the file system allows it (the engine reads it
// through /proc/self/fd), so that even SIGKILL leaves nothing behind;
// otherwise it goes when this input goes, or at a forced exit.
int TextInput::copyStream(const char* name) {
    const bool standardInput = std::strcmp(name, "-") == 0;
    FILE* from = standardInput ? stdin : std::fopen(name, "rb");
    const char* folder = std::getenv("TMPDIR");
    const TemporaryFile copy =
        from ? createUnnamedTemporary(folder && *folder ? folder : "/tmp", "sttsread-", 0600) : TemporaryFile{};
    const bool unnamed = copy.unnamed;
    // An unnamed copy's own descriptor stays open: closing it removes the copy.
    FILE* to = copy.descriptor >= 0 ? fdopen(unnamed ? dup(copy.descriptor) : copy.descriptor, "wb") : nullptr;
    if (copy.descriptor >= 0) {
        temporary_ = copy.name;
        exitTicket_ = copy.ticket;
        if (unnamed) unnamedCopy_ = copy.descriptor;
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
