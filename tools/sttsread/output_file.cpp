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

// A new empty file beside the target, with the target's permissions when it
// exists, held for removal at a forced exit; empty when the folder takes none.
TemporaryFile temporaryBeside(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    struct stat about;
    const bool existing = stat(target.c_str(), &about) == 0;
    TemporaryFile file = createTemporary(folder, "." + base + ".", endingOf(base), 0666);
    if (file.descriptor < 0) return file;
    if (existing) fchmod(file.descriptor, about.st_mode & 07777);
    close(file.descriptor);
    file.descriptor = -1;
    return file;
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

OutputFile::OutputFile(std::string target) : target_(std::move(target)), written_(target_) {
    if (target_.empty() || isNumberedName(target_.c_str())) return;
    struct stat about;
    if (stat(target_.c_str(), &about) == 0 && !S_ISREG(about.st_mode)) return;
    // A folder that takes no new file leaves the target to be written in place.
    const TemporaryFile temporary = temporaryBeside(target_);
    if (temporary.name.empty()) return;
    written_ = temporary.name;
    exitTicket_ = temporary.ticket;
}

void OutputFile::opened() {
    if (written_ == target_) return;
    plat::forgetAtExit(exitTicket_);
    exitTicket_ = plat::renameAtExit(written_.c_str(), target_.c_str());
}

OutputFile::~OutputFile() { drop(); }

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
