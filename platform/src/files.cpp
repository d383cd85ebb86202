// Mapped files, named shared areas and the temporary folder.
#include "plat/files.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Opens a regular file and gives its size; -1 on failure. O_NONBLOCK keeps a
// FIFO given by mistake from hanging the open until a writer comes.
int openRegular(const std::string& path, bool writable, size_t* size, std::string* error) {
    int fd = open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(error, reason("cannot open " + path));
        return -1;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) fail(error, reason("cannot examine " + path));
    else if (!S_ISREG(st.st_mode)) ok = fail(error, path + " is not a regular file");
    if (!ok) {
        close(fd);
        return -1;
    }
    *size = static_cast<size_t>(st.st_size);
    return fd;
}

}  // namespace

std::FILE* openRegularFile(const char* path, const char* mode, long maxBytes) {
    if (!path || !mode || mode[0] != 'r') {
        errno = EINVAL;
        return nullptr;
    }
    const bool writable = std::strchr(mode, '+') != nullptr;
    int fd = open(path, (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st;
    int refusal = fstat(fd, &st) != 0 ? errno : 0;
    if (!refusal && !S_ISREG(st.st_mode)) refusal = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    if (!refusal && maxBytes > 0 && st.st_size > maxBytes) refusal = EFBIG;
    // Reads of a regular file never wait; the flag only mattered for the open.
    if (!refusal && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
    std::FILE* stream = refusal ? nullptr : fdopen(fd, mode);
    if (!stream) {
        if (!refusal) refusal = errno;
        close(fd);
        errno = refusal;
    }
    return stream;
}

std::FILE* openRegularFileForWriting(const char* path, bool append) {
    if (!path) {
        errno = EINVAL;
        return nullptr;
    }
    // Neither O_TRUNC nor a blocking open: a FIFO or device is refused as it is.
    int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : 0), 0666);
    if (fd < 0) {
        if (errno == ENXIO) errno = ENODEV;  // a FIFO that nothing reads
        return nullptr;
    }
    struct stat st;
    int refusal = fstat(fd, &st) != 0 ? errno : 0;
    if (!refusal && !S_ISREG(st.st_mode)) refusal = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    if (!refusal && !append && ftruncate(fd, 0) != 0) refusal = errno;
    if (!refusal && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
    std::FILE* stream = refusal ? nullptr : fdopen(fd, append ? "ab" : "wb");
    if (!stream) {
        if (!refusal) refusal = errno;
        close(fd);
        errno = refusal;
    }
    return stream;
}

bool fileAttributes(const char* path, uint32_t* attributes) {
    struct stat st;
    if (!path || !attributes || stat(path, &st) != 0) return false;
    *attributes = 0;
    if (S_ISDIR(st.st_mode)) *attributes |= kFileAttributeDirectory;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) *attributes |= kFileAttributeReadOnly;
    return true;
}

const char* irregularFileKind(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a special file";
}

bool mapFile(const std::string& path, bool writable, MappedView* view, std::string* error) {
    if (!view) return fail(error, "no view given for " + path);
    *view = MappedView{};
    size_t size = 0;
    int fd = openRegular(path, writable, &size, error);
    if (fd < 0) return false;
    // An empty file has nothing to map; the view stays empty but valid.
    void* p = size ? mmap(nullptr, size, PROT_READ | (writable ? PROT_WRITE : 0), MAP_SHARED, fd, 0) : nullptr;
    bool ok = p != MAP_FAILED;
    if (!ok) fail(error, reason("cannot map " + path));
    close(fd);
    if (ok) *view = MappedView{p, size};
    return ok;
}

void unmapFile(MappedView* view) {
    if (!view) return;
    if (view->data) munmap(view->data, view->size);
    *view = MappedView{};
}

std::string sharedMappingName(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    char name[80];
    std::snprintf(name, sizeof name, "map-%016llx-%016llx-%016llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size));
    return name;
}

// ---- named shared areas -------------------------------------------------------

struct SharedRec {
    int fd = -1;
    void* data = nullptr;
    size_t size = 0;
    pid_t pid = 0;
    std::string name;  // the system's name of the object
};

namespace {

// Every holder of an area keeps a read lock on kHolderByte of the object while
// it has the area open; open and close take the write lock on kGuardByte
// around their look at the other holders, so that "am I the first" and "am I
// the last" cannot race. These are open-file-description locks: they go away
// with a process that dies, so a crash leaves no phantom holder behind.
constexpr off_t kGuardByte = 0;
constexpr off_t kHolderByte = 1;
constexpr int kOpenAttempts = 100;

int lockByte(int fd, off_t at, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    int rc;
    do {
        rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// In doubt, answers yes: that keeps an area from being reset or removed.
bool otherHolders(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kHolderByte;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

bool validAreaName(const std::string& name) {
    return !name.empty() && name.size() <= 200 && name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// Whether the name still stands for the object open on fd (a last close may
// have removed it between our open and our lock).
bool stillNamed(const std::string& full, int fd) {
    int other = shm_open(full.c_str(), O_RDONLY, 0);
    if (other < 0) return false;
    struct stat mine, named;
    bool same = fstat(fd, &mine) == 0 && fstat(other, &named) == 0 && mine.st_dev == named.st_dev &&
                mine.st_ino == named.st_ino;
    close(other);
    return same;
}

// Opens (or creates) the object and takes its guard; -1 on failure.
int openGuarded(const std::string& full, std::string* error) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        int fd = shm_open(full.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0) {
            fail(error, reason("cannot open shared area " + full));
            return -1;
        }
        if (lockByte(fd, kGuardByte, F_WRLCK, true) != 0) {
            fail(error, reason("cannot lock shared area " + full));
            close(fd);
            return -1;
        }
        if (stillNamed(full, fd)) return fd;
        close(fd);
    }
    fail(error, "shared area " + full + " keeps disappearing");
    return -1;
}

// With the guard held: sizes the area; fresh when nobody else holds it.
bool prepareArea(int fd, const std::string& full, size_t size, bool* fresh, std::string* error) {
    *fresh = !otherHolders(fd);
    if (*fresh) {
        // New, or left behind by a process that died: start again from zeros.
        if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
            return fail(error, reason("cannot size shared area " + full));
        return true;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) return fail(error, reason("cannot examine shared area " + full));
    if (static_cast<size_t>(st.st_size) != size)
        return fail(error, "shared area " + full + " exists with " + std::to_string(st.st_size) + " bytes, not " +
                               std::to_string(size));
    return true;
}

// With the guard held: gives up this holder's place; the last one removes the name.
void releaseArea(int fd, const std::string& full) {
    lockByte(fd, kHolderByte, F_UNLCK, false);
    if (!otherHolders(fd)) shm_unlink(full.c_str());
}

bool mapArea(SharedRec* rec, std::string* error) {
    if (rec->size == 0) return true;
    void* p = mmap(nullptr, rec->size, PROT_READ | PROT_WRITE, MAP_SHARED, rec->fd, 0);
    if (p == MAP_FAILED) return fail(error, reason("cannot map shared area " + rec->name));
    rec->data = p;
    return true;
}

}  // namespace

SharedHandle sharedOpen(const std::string& name, size_t size, bool* created, std::string* error) {
    if (created) *created = false;
    if (!validAreaName(name)) {
        fail(error, "invalid shared area name \"" + name + "\"");
        return nullptr;
    }
    auto rec = new SharedRec;
    rec->name = "/stts-" + std::to_string(getuid()) + "-" + name;
    rec->size = size;
    rec->pid = getpid();
    rec->fd = openGuarded(rec->name, error);
    bool fresh = false;
    bool ok = rec->fd >= 0 && prepareArea(rec->fd, rec->name, size, &fresh, error) &&
              lockByte(rec->fd, kHolderByte, F_RDLCK, false) == 0 && mapArea(rec, error);
    if (rec->fd >= 0) {
        if (!ok) releaseArea(rec->fd, rec->name);
        lockByte(rec->fd, kGuardByte, F_UNLCK, false);
    }
    if (!ok) {
        if (rec->fd >= 0) close(rec->fd);
        delete rec;
        return nullptr;
    }
    if (created) *created = fresh;
    return rec;
}

void* sharedData(SharedHandle h) { return h ? h->data : nullptr; }

size_t sharedSize(SharedHandle h) { return h ? h->size : 0; }

void sharedClose(SharedHandle h) {
    if (!h) return;
    if (h->data) munmap(h->data, h->size);
    // A handle inherited through fork() shares its locks with the parent's:
    // only the process that opened it may give up its place.
    if (h->pid == getpid()) {
        lockByte(h->fd, kGuardByte, F_WRLCK, true);
        releaseArea(h->fd, h->name);
        lockByte(h->fd, kGuardByte, F_UNLCK, false);
    }
    close(h->fd);
    delete h;
}

// ---- temporary folder -----------------------------------------------------------

std::string tempDir() {
    for (const char* var : {"TMP", "TEMP", "TMPDIR"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string dir = v;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    return "/tmp";
}

}  // namespace plat
