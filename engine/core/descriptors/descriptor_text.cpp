// Text and folder helpers of the descriptor code.
#include "core/descriptors/descriptor_text.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include "core/descriptors/voice_file_name.h"
#include "snv/portable.h"

namespace {

constexpr size_t kFolderNameMax = 254;

// Folds only A to Z, whatever the locale. Bytes above 127 stay as they are, so accented letters
// must agree exactly.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

bool SNVIsQueryBlank(char c) { return c == ' ' || (c >= 8 && c <= 13); }

std::string_view SNVTrimQueryBlanks(std::string_view text) {
    while (!text.empty() && SNVIsQueryBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && SNVIsQueryBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string> SNVSplitTrimmed(std::string_view text, const char* separators) {
    std::vector<std::string> pieces;
    // With separators ",;" the text " a ;;b" gives "a" and "b": the empty piece between the two
    // semicolons is dropped, so callers never see an empty token.
    while (!text.empty()) {
        size_t end = text.find_first_of(separators);
        std::string_view piece = SNVTrimQueryBlanks(text.substr(0, end));
        if (!piece.empty()) pieces.emplace_back(piece);
        // Must come before the prefix is removed: npos + 1 wraps to 0, which would remove nothing
        // and repeat the last piece forever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return pieces;
}

bool SNVEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// Whole tokens are compared, so "es" is not found in "castellano". The list's tokens are trimmed
// but text is not: one with outer blanks matches nothing.
bool SNVListHoldsToken(const char* list, std::string_view text) {
    if (!list) return false;
    for (const std::string& token : SNVSplitTrimmed(list, ",;"))
        if (SNVEqualNoCase(token, text)) return true;
    return false;
}

std::string SNVDescriptorDirectory(const char* dataPath, const char* subdirectory) {
    if (!subdirectory || !subdirectory[0]) return dataPath ? dataPath : "";
    char path[SNV_PATH_SIZE];
    // A joined path that does not fit in SNV_PATH_SIZE gives an empty string, which SNVListFolder
    // answers with no names.
    return SNVMakePath(path, dataPath ? dataPath : "", subdirectory) ? path : "";
}

std::string SNVDescriptorFilePath(const std::string& directory, const char* name, const char* nameTemplate) {
    char fileName[SNV_PATH_SIZE];
    SNVFormatVoiceFileName(fileName, sizeof fileName, nameTemplate, name, 0, nullptr);
    if (!fileName[0]) return {};
    char path[SNV_PATH_SIZE];
    return SNVMakePath(path, directory.c_str(), fileName) ? path : "";
}

std::vector<std::string> SNVListFolder(const std::string& directory, const char* extension) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const size_t extensionLength = std::strlen(extension);
    if (directory.empty()) return names;
    // The error_code forms keep the walk from throwing. An error while advancing ends it, and the
    // names gathered so far are still returned.
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec so that an entry whose type cannot be read is skipped without ending
        // the walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        // The lower bound also protects the subtraction below, which would wrap for a name shorter
        // than the extension.
        if (name.size() > kFolderNameMax || name.size() < extensionLength) continue;
        if (name.compare(name.size() - extensionLength, extensionLength, extension) != 0) continue;
        names.push_back(std::move(name));
    }
    // Directory iteration has no specified order; sorting by byte value makes the result
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void SNVCopyCut(char* out, size_t size, const char* text) {
    if (!out || !size) return;
    // strncpy adds no terminator when text has size - 1 characters or more, so the last byte is
    // set separately. text must not be null.
    std::strncpy(out, text, size - 1);
    out[size - 1] = 0;
}
