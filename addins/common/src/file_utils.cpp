#include "addin/file_utils.h"
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include "addin/exception.h"

namespace addin {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// dest as a full path; a folder gets the source's file name appended.
std::string destinationOf(const std::string& source, const std::string& dest) {
    std::error_code ec;
    std::string full = std::filesystem::absolute(dest, ec).string();
    if (ec) full = dest;
    if (FileHasAttributes(full, plat::kFileAttributeDirectory)) {
        if (full.back() != '/') full += '/';
        full += source.substr(source.find_last_of('/') + 1);
    }
    return full;
}

}  // namespace

void CopyFileBuffered(const std::string& source, const std::string& dest) {
    const std::string target = destinationOf(source, dest);
    std::vector<char> buffer(kCopyBlockBytes);
    File in(plat::openRegularFile(source.c_str(), "rb"));
    if (!in) throw EFOpenError("Cannot open file " + source);
    // Creating the source over itself would empty it before it is read.
    std::error_code ec;
    if (std::filesystem::equivalent(source, target, ec)) throw EFCreateError("Cannot create file " + target);
    File out(plat::openRegularFileForWriting(target.c_str(), false));
    if (!out) throw EFCreateError("Cannot create file " + target);
    size_t got;
    do {
        got = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (std::ferror(in.get())) throw Exception("Cannot read file " + source);
        if (std::fwrite(buffer.data(), 1, got, out.get()) != got) throw Exception("Cannot write file " + target);
    } while (got == buffer.size());
    if (std::fclose(out.release()) != 0) throw Exception("Cannot write file " + target);
}

bool FileHasAttributes(const std::string& file, uint32_t attributes) {
    uint32_t present = 0;
    return plat::fileAttributes(file.c_str(), &present) && (present & attributes) == attributes;
}

}  // namespace addin
