#include "output_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include "plat/process_stop.h"

namespace sttsread {

namespace {

constexpr int kAttempts = 100;
constexpr size_t kLongestEnding = 5;  // ".wav", ".asf", ".raw", ".pcm", ".alaw"

// The name's ending from its last '.', when it has a short one: kept by the
// temporary name, so that the destination takes it for the same kind of file.
std::string endingOf(const std::string& base) {
    const size_t dot = base.rfind('.');
    if (dot == std::string::npos || dot == 0 || base.size() - dot > kLongestEnding) return {};
    return base.substr(dot);
}

// A new empty file beside the target, with the target's permissions and
// group when it exists, held for removal at a forced exit; empty when the
// folder takes none.
TemporaryFile temporaryBeside(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    struct stat about;
    const bool existing = stat(target.c_str(), &about) == 0;
    TemporaryFile file = createTemporary(folder, "." + base + ".", endingOf(base), 0666);
    if (file.descriptor < 0) return file;
    if (existing) {
        // The group first, as changing it clears the set-id bits. A group the
        // user is no member of stays the folder's, without a set-id bit.
        const bool sameGroup = fchown(file.descriptor, static_cast<uid_t>(-1), about.st_gid) == 0;
        fchmod(file.descriptor, about.st_mode & (sameGroup ? 07777 : 00777));
    }
    close(file.descriptor);
    file.descriptor = -1;
    return file;
}

// The file a name stands for: a symbolic link is followed (also one whose
// file does not exist yet), so that the speech replaces that file and the
// link stays. A name that is no link stands for itself.
std::string followLinks(const std::string& name) {
    constexpr int kMostLinks = 40;  // as the kernel follows them
    std::string path = name;
    for (int followed = 0; followed < kMostLinks; ++followed) {
        struct stat about;
        if (lstat(path.c_str(), &about) != 0 || !S_ISLNK(about.st_mode)) return path;
        std::string link(static_cast<size_t>(about.st_size > 0 ? about.st_size : 4096) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<size_t>(length) >= link.size()) return path;
        link.resize(static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    return path;
}

}  // namespace

bool isNumberedName(const char* name) { return std::strpbrk(name, "%?") != nullptr; }

int createRemovedAtExit(const std::string& name, unsigned mode, int* ticket) {
    *ticket = plat::removeAtExit(name.c_str());
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) {
        const int error = errno;
        plat::forgetAtExit(*ticket);
        *ticket = -1;
        errno = error;
    }
    return descriptor;
}

TemporaryFile createTemporary(const std::string& folder, const std::string& prefix, const std::string& ending,
                              unsigned mode) {
    std::random_device random;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char mark[16];
        std::snprintf(mark, sizeof mark, "%06x", static_cast<unsigned>(random() & 0xFFFFFF));
        TemporaryFile file;
        file.name = folder + "/" + prefix + mark + ending;
        file.descriptor = createRemovedAtExit(file.name, mode, &file.ticket);
        if (file.descriptor >= 0) return file;
        if (errno != EEXIST) break;
    }
    return {};
}

TemporaryFile createUnnamedTemporary(const std::string& folder, const std::string& prefix, unsigned mode) {
    TemporaryFile file;
    file.descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (file.descriptor < 0) return createTemporary(folder, prefix, "", mode);
    file.name = "/proc/self/fd/" + std::to_string(file.descriptor);
    file.unnamed = true;
    return file;
}

OutputFile::OutputFile(std::string target) : target_(std::move(target)), written_(target_) {
    if (target_.empty() || isNumberedName(target_.c_str())) return;
    target_ = followLinks(target_);
    written_ = target_;
    struct stat about;
    if (stat(target_.c_str(), &about) == 0 && !S_ISREG(about.st_mode)) return;
    // A folder that takes no new file leaves the target to be written in place.
    const TemporaryFile temporary = temporaryBeside(target_);
    if (temporary.name.empty()) return;
    written_ = temporary.name;
    exitTicket_ = temporary.ticket;
}

// The move is held before the removal is forgotten, so that a forced exit in
// between finds the one or the other.
void OutputFile::opened() {
    if (written_ == target_) return;
    const int removal = exitTicket_;
    exitTicket_ = plat::renameAtExit(written_.c_str(), target_.c_str());
    plat::forgetAtExit(removal);
}

OutputFile::~OutputFile() { drop(); }

std::string OutputFile::folder() const {
    const size_t slash = target_.rfind('/');
    return slash == std::string::npos ? "." : target_.substr(0, slash == 0 ? 1 : slash);
}

// Moved before the forced exit's wish is forgotten, so that a signal in
// between finds the move done (and its own move of a missing file fails).
bool OutputFile::keep() {
    if (written_ == target_) return true;
    const bool moved = std::rename(written_.c_str(), target_.c_str()) == 0;
    plat::forgetAtExit(exitTicket_);
    exitTicket_ = -1;
    if (!moved) {
        std::fprintf(stderr, "sttsread: cannot put the speech in %s: %s; it stays in %s\n", target_.c_str(),
                     std::strerror(errno), written_.c_str());
    }
    written_ = target_;
    return moved;
}

void OutputFile::drop(bool opened) {
    struct stat about;
    if (written_ == target_) {
        if (opened && stat(target_.c_str(), &about) == 0 && S_ISREG(about.st_mode)) std::remove(target_.c_str());
        return;
    }
    plat::forgetAtExit(exitTicket_);
    exitTicket_ = -1;
    std::remove(written_.c_str());
    written_ = target_;
}

}  // namespace sttsread
