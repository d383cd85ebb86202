// Temporary files for the local copies of addresses. Each name is created
// exclusively and readable by its owner only, so two copies of one address
// made in the same second never share a file and no other user can read or
// plant one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string>
#include <unistd.h>
#include "plat/files.h"
#include "plat/thread.h"
#include "snv/portable.h"
#include "snv/url.h"

namespace {

constexpr int kAttempts = 100;

// A number of at most five digits from a generator seeded once per process.
int randomNumber() {
    static std::mutex lock;
    static std::minstd_rand generator(std::random_device{}() ^ static_cast<unsigned>(plat::wallClock().seconds) ^
                                      (plat::processId() << 16));
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(generator() % 100000);
}

const char* baseName(const char* source) {
    if (const char* p = std::strrchr(source, '\\')) return p + 1;
    if (const char* p = std::strrchr(source, '/')) return p + 1;
    return source;
}

// The file name for one attempt: the numbered prefix and the source's base
// name, which may be cut by the caller.
std::string fileName(const char* source, SNVLogContext* log) {
    char prefix[64];
    if (source) {
        const char* base = baseName(source);
        uint32_t crc = 0x77;
        SNVCrc16(base, std::strlen(base), &crc);
        std::snprintf(prefix, sizeof prefix, "%05u_%05d_%05u_", plat::processId(), randomNumber(), crc & 0xFFFFu);
        return prefix + std::string(base);
    }
    if (log) std::snprintf(prefix, sizeof prefix, "%05u_%03d_%05d", log->processId, log->instance, randomNumber());
    else std::snprintf(prefix, sizeof prefix, "%05u_%05d", plat::processId(), randomNumber());
    return prefix;
}

}  // namespace

extern "C" SNV_API SNVResult SNVMakeTempName(char* buffer, const char* source, SNVLogContext* log) {
    if (!buffer) return SNV_ERR_ARGUMENT;
    buffer[0] = 0;
    std::string dir = plat::tempDir() + "/";
    // Room for the folder and a numbered prefix, whatever the base name.
    if (dir.size() + 24 >= SNV_TEMP_NAME_SIZE) {
        SNVReport(SNV_LOG_ERROR, log, "SNVMakeTempName: temporary folder name too long: %s\n", dir.c_str());
        return SNV_ERR_OPEN_SOURCE;
    }
    std::string path;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        path = (dir + fileName(source, log)).substr(0, SNV_TEMP_NAME_SIZE - 1);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            std::memcpy(buffer, path.c_str(), path.size() + 1);
            return SNV_OK;
        }
        if (errno != EEXIST) break;
    }
    SNVReport(SNV_LOG_ERROR, log, "SNVMakeTempName: Unable to create temporary file %s\n", path.c_str());
    return SNV_ERR_OPEN_SOURCE;
}
