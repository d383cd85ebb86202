// Loading a tagged key file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "addin/exception.h"
#include "addin/tagged_key_file.h"
#include "plat/files.h"

namespace addin {

namespace {

// Why the file cannot be opened, as the end of "File:<name> ...".
std::string openFailure(const std::string& fileName, int error) {
    if (error == ENOENT || error == ENOTDIR) return "Not Found";
    if (const char* kind = plat::irregularFileKind(fileName.c_str())) return std::string("is ") + kind + ", not a file";
    if (error == EFBIG) return "is larger than " + std::to_string(GrabBaseClass::kMaxFileBytes) + " bytes";
    return std::string("could not be read: ") + std::strerror(error);
}

// Line breaks (LF, CR or both) carry no meaning: every line is trimmed and
// the lines are joined with nothing between them.
std::string joinTrimmedLines(const std::string& content) {
    std::string joined;
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) end = content.size();
        joined += Trim(std::string_view(content).substr(start, end - start));
        start = end + 1;
    }
    return joined;
}

}  // namespace

void GrabBaseClass::clear() {
    Text.clear();
    Root.Parse("", "", 0, nullptr, "", "");
}

void GrabBaseClass::LoadFromFile(const std::string& fileName, std::string& error) {
    clear();
    FileName = fileName;
    error.clear();
    std::FILE* file = plat::openRegularFile(fileName.c_str(), "rb", kMaxFileBytes);
    if (!file) {
        error = "File:" + fileName + " " + openFailure(fileName, errno) + ".";
        return;
    }
    std::string content;
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "File:" + fileName + " could not be read.";
        return;
    }
    Text = joinTrimmedLines(content);
    try {
        Root.Parse(Text, "", 0, nullptr, "", "");
    } catch (const Exception& e) {
        clear();
        error = "File:" + fileName + " " + e.Message + ".";
    }
}

std::string GrabBaseClass::GetValue(const std::string& path, const std::string& name) {
    GBItemClass* node = Root.Find(path);
    return node ? node->Values.GetValue(name) : std::string();
}

}  // namespace addin
