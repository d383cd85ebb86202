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

// The folder that holds a file and the file's name in it.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hidden name beside the target, kept at the next free mark.
std::string hiddenName(const std::string& target, const std::string& mark) {
    const std::string base = baseOf(target);
    return folderOf(target) + "/." + base + "." + mark + endingOf(base);
}

std::string randomMark() {
    std::random_device random;
    char mark[16];
    std::snprintf(mark, sizeof mark, "%06x", static_cast<unsigned>(random() & 0xFFFFFF));
    return mark;
}

// An existing target's group and permissions given to the file that will
// replace it. The group first, as changing it clears the set-id bits. A
// group the user is no member of stays the folder's, without a set-id bit.
void takeOwnershipOf(const std::string& target, int descriptor) {
    struct stat about;
    if (stat(target.c_str(), &about) != 0) return;
    const bool sameGroup = fchown(descriptor, static_cast<uid_t>(-1), about.st_gid) == 0;
    fchmod(descriptor, about.st_mode & (sameGroup ? 07777 : 00777));
}

// A new file without a name in folder, open for reading and writing; -1
// where the folder's file system has none.
int openUnnamed(const std::string& folder, unsigned mode) {
    return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

// The name through which the process reaches the file of a descriptor.
std::string descriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// A new empty file beside the target, like it, held for removal at a forced
// exit; empty when the folder takes none.
TemporaryFile temporaryBeside(const std::string& target) {
    const std::string base = baseOf(target);
    TemporaryFile file = createTemporary(folderOf(target), "." + base + ".", endingOf(base), 0666);
    if (file.descriptor < 0) return file;
    takeOwnershipOf(target, file.descriptor);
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
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        TemporaryFile file;
        file.name = folder + "/" + prefix + randomMark() + ending;
        file.descriptor = createRemovedAtExit(file.name, mode, &file.ticket);
        if (file.descriptor >= 0) return file;
        if (errno != EEXIST) break;
    }
    return {};
}

TemporaryFile createUnnamedTemporary(const std::string& folder, const std::string& prefix, unsigned mode) {
    TemporaryFile file;
    file.descriptor = openUnnamed(folder, mode);
    if (file.descriptor < 0) return createTemporary(folder, prefix, "", mode);
    file.name = descriptorPath(file.descriptor);
    file.unnamed = true;
    return file;
}

OutputFile::OutputFile(std::string target) : target_(std::move(target)), written_(target_) {
    if (target_.empty() || isNumberedName(target_.c_str())) return;
    target_ = followLinks(target_);
    written_ = target_;
    struct stat about;
    if (stat(target_.c_str(), &about) == 0 && !S_ISREG(about.st_mode)) return;
    unnamed_ = openUnnamed(folder(), 0666);
    if (unnamed_ >= 0) {
        takeOwnershipOf(target_, unnamed_);
        written_ = hiddenName(target_, randomMark());
        return;
    }
    // A folder that takes no new file leaves the target to be written in place.
    const TemporaryFile temporary = temporaryBeside(target_);
    if (temporary.name.empty()) return;
    written_ = temporary.name;
    exitTicket_ = temporary.ticket;
}

std::string OutputFile::unnamedPath() const { return descriptorPath(unnamed_); }

// The destination judges the kind of file by the name it opens: an unnamed
// file is shown to it under the hidden name, a link to the file that is
// removed once the destination holds it open.
bool OutputFile::showForOpening() {
    if (unnamed_ < 0) return true;
    exitTicket_ = plat::removeAtExit(written_.c_str());
    if (symlink(unnamedPath().c_str(), written_.c_str()) == 0) return true;
    const int error = errno;
    plat::forgetAtExit(exitTicket_);
    exitTicket_ = -1;
    errno = error;
    return false;
}

void OutputFile::hideAfterOpening() {
    if (unnamed_ < 0) return;
    unlink(written_.c_str());
    plat::forgetAtExit(exitTicket_);
    exitTicket_ = -1;
}

// The move is held before the removal is forgotten, so that a forced exit in
// between finds the one or the other.
void OutputFile::opened() {
    if (written_ == target_) return;
    const int removal = exitTicket_;
    exitTicket_ = unnamed_ >= 0 ? plat::linkAtExit(unnamedPath().c_str(), written_.c_str(), target_.c_str())
                                : plat::renameAtExit(written_.c_str(), target_.c_str());
    plat::forgetAtExit(removal);
}

OutputFile::~OutputFile() { drop(); }

std::string OutputFile::folder() const { return folderOf(target_); }

// An unnamed file gets the hidden name first (a free one), then moves: from
// then on a forced exit moves the named file.
bool OutputFile::nameUnnamed() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (linkat(AT_FDCWD, unnamedPath().c_str(), AT_FDCWD, written_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const int linking = exitTicket_;
            exitTicket_ = plat::renameAtExit(written_.c_str(), target_.c_str());
            plat::releaseAtExit(linking);
            return true;
        }
        if (errno != EEXIST) return false;
        written_ = hiddenName(target_, randomMark());
    }
    return false;
}

// Moved before the forced exit's wish is forgotten, so that a signal in
// between finds the move done (and its own move of a missing file fails).
bool OutputFile::keep() {
    if (written_ == target_) return true;
    // An unnamed file is linked and moved here or by a forced exit, never by
    // both: the exit waits while this claim holds, and a claim it took first
    // leaves the move to it.
    const int claimed = unnamed_ >= 0 ? exitTicket_ : -1;
    if (unnamed_ >= 0 && !plat::claimAtExit(claimed)) return true;
    const bool named = unnamed_ < 0 || nameUnnamed();
    plat::releaseAtExit(claimed);
    const bool moved = named && std::rename(written_.c_str(), target_.c_str()) == 0;
    const int error = errno;
    plat::forgetAtExit(exitTicket_);
    exitTicket_ = -1;
    if (!named) {
        std::fprintf(stderr, "sttsread: cannot put the speech in %s: %s\n", target_.c_str(), std::strerror(error));
    } else if (!moved) {
        std::fprintf(stderr, "sttsread: cannot put the speech in %s: %s; it stays in %s\n", target_.c_str(),
                     std::strerror(error), written_.c_str());
    }
    closeUnnamed();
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
    if (unnamed_ < 0) std::remove(written_.c_str());
    closeUnnamed();
    written_ = target_;
}

void OutputFile::closeUnnamed() {
    if (unnamed_ >= 0) close(unnamed_);
    unnamed_ = -1;
}

}  // namespace sttsread
