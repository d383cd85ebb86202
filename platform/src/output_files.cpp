// A program's outputs: regular files, devices and FIFOs, opened and written
// so that no reader that never comes or never reads can hold the writer for
// ever once a stop is requested.
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include "plat/files.h"
#include "plat/process_stop.h"

namespace plat {

namespace {

void pause(int milliseconds) {
    timespec wait{0, static_cast<long>(milliseconds) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {}
}

// A FIFO without a reader refuses a non-blocking open with ENXIO.
int openWaitingForReader(const char* path, int flags) {
    for (;;) {
        const int fd = open(path, flags, 0666);
        if (fd >= 0 || errno != ENXIO) return fd;
        if (stopRequested()) {
            errno = EINTR;
            return -1;
        }
        pause(kStopPollMs);
    }
}

}  // namespace

int openOutput(const char* path, bool truncate) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    const int fd = openWaitingForReader(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    int refusal = fstat(fd, &st) != 0 ? errno : 0;
    if (!refusal && S_ISDIR(st.st_mode)) refusal = EISDIR;
    const bool regular = !refusal && S_ISREG(st.st_mode);
    if (regular && truncate && ftruncate(fd, 0) != 0) refusal = errno;
    // Writes to a regular file never wait; only pipes and devices keep the flag.
    if (regular && !refusal && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
    if (refusal) {
        close(fd);
        errno = refusal;
        return -1;
    }
    return fd;
}

size_t writeOutput(int fd, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t written = 0;
    while (written < bytes) {
        const ssize_t n = ::write(fd, p + written, bytes - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n == 0 || errno != EAGAIN) return written;
        if (stopRequested()) {
            errno = EINTR;
            return written;
        }
        pollfd about{fd, POLLOUT, 0};
        poll(&about, 1, kStopPollMs);
    }
    return written;
}

}  // namespace plat
