/*
 * Finds out which numbered files a run has written by comparing the folder before and after. The
 * constructor must therefore run before the speech is made, and written() after it; both spell a
 * path as the given name does, so that they can be compared as strings.
 */
#include "numbered_files.h"
#include <dirent.h>
#include <sys/stat.h>
#include "common/file_name.h"

namespace sttsread {

namespace {

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
}

// A name given without a folder yields entries without "./", so that they match the names the
// pattern makes.
std::string joined(const std::string& folder, const char* entry) {
    return folder == "." ? std::string(entry) : folder + entry;
}

bool exists(const std::string& path) {
    struct stat about;
    return stat(path.c_str(), &about) == 0;
}

}  // namespace

NumberedFiles::NumberedFiles(const std::string& name) {
    const plugins::FileNamePattern pattern = plugins::makeFileNamePattern(name);
    if (!pattern.numbered || pattern.width == 0) return;
    name_ = name;
    const std::string folder = folderOf(name);
    DIR* entries = opendir(folder.c_str());
    if (!entries) return;
    while (const dirent* entry = readdir(entries)) before_.insert(joined(folder, entry->d_name));
    closedir(entries);
}

std::vector<std::string> NumberedFiles::written() const {
    std::vector<std::string> names;
    if (name_.empty()) return names;
    const plugins::FileNamePattern pattern = plugins::makeFileNamePattern(name_);
    // The destination takes the free numbers in order: the first free one
    // that is still free ends what it wrote.
    for (uint32_t n = 1; n <= pattern.largestNumber(); ++n) {
        const std::string file = pattern.name(n);
        // A file that was there before is stepped over; it does not end the search.
        if (before_.count(file)) continue;
        if (!exists(file)) break;
        names.push_back(file);
    }
    return names;
}

}  // namespace sttsread
