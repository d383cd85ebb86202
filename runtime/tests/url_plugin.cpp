// A URL plug-in for the URL-input tests: it copies "file://" addresses and
// fails on any other, or when the source is missing (leaving a partial file
// behind, as a real transfer may). Its init refuses when the proxy is
// "refuse". It keeps the time-out and byte bound of the last copy's
// settings. Built without its copy procedure as RtUrlNoCopy.
#include <cstdio>
#include <cstring>
#include "snv/url.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Transfer {
    int copies = 0;
};

int inits = 0;
int closes = 0;
int lastTimeout = -1;
uint64_t lastMaxBytes = 0;

SNVResult version(char* buffer) {
    std::strcpy(buffer, "6");
    return SNV_OK;
}

SNVResult initTransfer(void** transfer, SNVUrlSettings* settings, SNVLogContext*) {
    if (std::strcmp(settings->proxy, "refuse") == 0) return SNV_ERR_NULL_HANDLE;
    ++inits;
    *transfer = new Transfer;
    return SNV_OK;
}

SNVResult closeTransfer(void* transfer, SNVUrlSettings*, SNVLogContext*) {
    ++closes;
    delete static_cast<Transfer*>(transfer);
    return SNV_OK;
}

#ifndef NO_COPY
SNVResult copyUrl(void* transfer, const char* url, const char* local, SNVUrlSettings* settings, SNVLogContext*) {
    if (!transfer) return SNV_ERR_NULL_HANDLE;
    lastTimeout = settings->timeout;
    lastMaxBytes = settings->maxBytes;
    ++static_cast<Transfer*>(transfer)->copies;
    FILE* out = std::fopen(local, "wb");
    if (!out) return SNV_ERR_REWRITE;
    FILE* in = std::strncmp(url, "file://", 7) == 0 ? std::fopen(url + 7, "rb") : nullptr;
    if (!in) {
        std::fputs("partial", out);
        std::fclose(out);
        return SNV_ERR_REFUSED;
    }
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) std::fwrite(chunk, 1, n, out);
    std::fclose(in);
    std::fclose(out);
    return SNV_OK;
}
#endif

SNVProcedure table(uint32_t id, void* reserved) {
    if (reserved) return nullptr;
    switch (id) {
        case 1: return reinterpret_cast<SNVProcedure>(version);
        case SNV_URL_PROC_INIT: return reinterpret_cast<SNVProcedure>(initTransfer);
        case SNV_URL_PROC_CLOSE: return reinterpret_cast<SNVProcedure>(closeTransfer);
#ifndef NO_COPY
        case SNV_URL_PROC_COPY: return reinterpret_cast<SNVProcedure>(copyUrl);
#endif
        default: return nullptr;
    }
}

}  // namespace

TEST_EXPORT int rt_url_inits() { return inits; }
TEST_EXPORT int rt_url_last_timeout() { return lastTimeout; }
TEST_EXPORT uint64_t rt_url_last_max_bytes() { return lastMaxBytes; }
TEST_EXPORT int rt_url_closes() { return closes; }
TEST_EXPORT int rt_url_copies(void* transfer) { return transfer ? static_cast<Transfer*>(transfer)->copies : -1; }

#ifdef NO_COPY
TEST_EXPORT SNVProcedure RtUrlNoCopy(uint32_t id, void* reserved) { return table(id, reserved); }
#else
TEST_EXPORT SNVProcedure RtUrlTest(uint32_t id, void* reserved) { return table(id, reserved); }
#endif
