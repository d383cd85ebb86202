// URL-or-file input: addresses are copied into a temporary file by the URL
// plug-in, which stays bound in the instance's settings until SonUrlUnload.
#include "snv/url.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <unordered_set>
#include "plat/files.h"
#include "plat/process_stop.h"
#include "snv/log.h"
#include "snv/portable.h"

namespace {

// An instance copies addresses on its caller's thread and on its synthesis
// thread at once, through one settings record. Binding and unbinding its
// plug-in happen under this lock, and the transfer handle the binding made
// serves one copy at a time: a copy that finds it in use gets a transfer of
// its own from the plug-in (a libcurl handle serves one thread at a time).
std::mutex bindingLock;
std::unordered_set<const void*> transfersInUse;  // under bindingLock

class Transfer {
public:
    Transfer(SNVUrlSettings* settings, SNVLogContext* log) : settings_(settings), log_(log) {
        {
            std::lock_guard<std::mutex> hold(bindingLock);
            if (transfersInUse.insert(settings->transfer).second) {
                handle_ = settings->transfer;
                shared_ = true;
                return;
            }
        }
        if (settings->init(&handle_, settings, log) != SNV_OK) handle_ = nullptr;
    }
    ~Transfer() {
        if (!shared_) {
            if (handle_) settings_->close(handle_, settings_, log_);
            return;
        }
        std::lock_guard<std::mutex> hold(bindingLock);
        transfersInUse.erase(handle_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    bool made() const { return shared_ || handle_; }
    void* handle() const { return handle_; }

private:
    SNVUrlSettings* settings_;
    SNVLogContext* log_;
    void* handle_ = nullptr;
    bool shared_ = false;
};

bool knownMode(int32_t mode) {
    return mode == SON_URL_TEXT || mode == SON_URL_BINARY || mode == SON_URL_MAPPED || mode == 'd' || mode == 'm' ||
           mode == 'r';
}

void unbindPlugin(SNVUrlSettings* settings) {
    SNVUnloadLibrary(&settings->library);
    settings->transfer = nullptr;
    settings->init = nullptr;
    settings->close = nullptr;
    settings->copy = nullptr;
}

// Loads the plug-in, takes its procedures and lets it make its transfer
// handle; false (reported) when any step fails.
bool bindPlugin(SNVUrlSettings* settings, SNVLogContext* log) {
    std::lock_guard<std::mutex> hold(bindingLock);
    if (settings->library.tag == SNV_LIBRARY_BOUND) return true;
    unbindPlugin(settings);
    if (SNVLoadLibrary(&settings->library, log, settings->pluginName, settings->pluginDirectory, settings->pluginName,
                       nullptr) != SNV_OK)
        return false;
    struct Wanted {
        uint32_t number;
        const char* message;
        SNVProcedure procedure;
    } wanted[] = {
        {SNV_URL_PROC_INIT, "Unable to find SonUrlInit procedure. Invalid SonUrl library\n", nullptr},
        {SNV_URL_PROC_CLOSE, "Unable to find SonUrlClose procedure. Invalid SonUrl library\n", nullptr},
        {SNV_URL_PROC_COPY, "Unable to find SonUrlCopy procedure. Invalid SonUrl library\n", nullptr},
    };
    for (Wanted& w : wanted) {
        if (SNVGetProcedure(&settings->library, w.number, &w.procedure) != SNV_OK) {
            SNVReport(SNV_LOG_ERROR, log, "%s", w.message);
            unbindPlugin(settings);
            return false;
        }
    }
    auto init = reinterpret_cast<SNVUrlInitProcedure>(wanted[0].procedure);
    if (init(&settings->transfer, settings, log) != SNV_OK) {
        unbindPlugin(settings);
        return false;
    }
    settings->init = init;
    settings->close = reinterpret_cast<SNVUrlCloseProcedure>(wanted[1].procedure);
    settings->copy = reinterpret_cast<SNVUrlCopyProcedure>(wanted[2].procedure);
    return true;
}

void reportUnfetched(SNVLogContext* log, const char* url) {
    SNVReport(SNV_LOG_ERROR, log,
              "SonUrlOpen: \"%s\" is not fetched: this session fetches no address that a text names\n", url);
}

// The settings the plug-in gets for one copy: the instance's, with this
// copy's bound and time-out.
SNVUrlSettings copySettings(const SNVUrlSettings& settings, const SonUrlBounds& bounds) {
    SNVUrlSettings forCopy = settings;
    forCopy.maxBytes = bounds.maxBytes ? bounds.maxBytes : SNV_TEXT_FILE_MAX_BYTES;
    if (bounds.namedByText && forCopy.timeout <= 0) forCopy.timeout = SNV_TEXT_URL_TIMEOUT;
    return forCopy;
}

void removeCopy(SonUrlHandle* handle) {
    if (handle->copyDescriptor >= 0) {
        close(handle->copyDescriptor);
        handle->copyDescriptor = -1;
    } else {
        plat::forgetAtExit(handle->exitTicket);
        handle->exitTicket = -1;
        SNVRemoveFile(handle->tempName);
    }
    handle->tempName[0] = 0;
}

// A new file without a name in the temporary folder, which the plug-in and
// the reader open through its descriptor's name; false where the folder's
// file system has none.
bool makeUnnamedCopy(SonUrlHandle* handle) {
    const int descriptor = open(plat::tempDir().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    handle->copyDescriptor = descriptor;
    std::snprintf(handle->tempName, sizeof handle->tempName, "/proc/self/fd/%d", descriptor);
    return true;
}

// The file the copy goes into: unnamed where it can be, else a named one
// that a forced exit removes.
bool makeCopyFile(SonUrlHandle* handle, const char* url, SNVLogContext* log) {
    if (makeUnnamedCopy(handle)) return true;
    if (SNVMakeTempName(handle->tempName, url, log) != SNV_OK) return false;
    handle->exitTicket = plat::removeAtExit(handle->tempName);
    return true;
}

// Copies the address into a new temporary file named in the handle.
bool fetch(SonUrlHandle* handle, const char* url, SNVUrlSettings* settings, const SonUrlBounds& bounds,
           SNVLogContext* log) {
    if (!settings) {
        SNVReport(SNV_LOG_ERROR, log, "SonUrlOpen: no URL settings for \"%s\"\n", url);
        return false;
    }
    // A file address is refused too: a text would read any file through it.
    if (bounds.namedByText && settings->textUrlsRefused) {
        reportUnfetched(log, url);
        errno = EPERM;
        return false;
    }
    if (!bindPlugin(settings, log) || !makeCopyFile(handle, url, log)) return false;
    handle->local = 0;
    SNVUrlSettings forCopy = copySettings(*settings, bounds);
    const Transfer transfer(settings, log);
    if (!transfer.made() || settings->copy(transfer.handle(), url, handle->tempName, &forCopy, log) != SNV_OK) {
        // The file was made here, so it goes here, whatever the plug-in left in it.
        removeCopy(handle);
        return false;
    }
    return true;
}

bool openObject(SonUrlHandle* handle, const char* path) {
    switch (handle->mode) {
        case SON_URL_TEXT: handle->object = SNVFileOpen(path, "r"); break;
        case SON_URL_BINARY: handle->object = SNVFileOpen(path, "rb"); break;
        case SON_URL_MAPPED: handle->object = SNVMappedFileOpenRead(path, 0, &handle->mapped, handle->log); break;
        default: {
            SNVBin* bin = nullptr;
            SNVBinOpen(&bin, static_cast<char>(handle->mode), handle->log, path, handle->user);
            handle->object = bin;
        }
    }
    return handle->object != nullptr;
}

void deleteCopy(SonUrlHandle* handle) {
    if (!handle->local && handle->tempName[0]) removeCopy(handle);
}

}  // namespace

extern "C" SNV_API uint8_t SNVIsUrl(const char* name) {
    if (!name) return 0;
    static const char* const prefixes[] = {"http://", "ftp://", "https://", "file://"};
    for (const char* prefix : prefixes)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return 1;
    return 0;
}

extern "C" SNV_API SonUrlHandle* SonUrlOpen(const char* name, int32_t mode, SNVUrlSettings* settings,
                                            SNVLogContext* log, void* user) {
    return SonUrlOpenBounded(name, mode, settings, log, user, nullptr);
}

extern "C" SNV_API SonUrlHandle* SonUrlOpenBounded(const char* name, int32_t mode, SNVUrlSettings* settings,
                                                   SNVLogContext* log, void* user, const SonUrlBounds* bounds) {
    if (!name || !*name) {
        SNVReport(SNV_LOG_ERROR, log, "Invalid filename or URL\n");
        return nullptr;
    }
    // Checked before any copy is made, so a bad mode costs no transfer.
    if (!knownMode(mode)) {
        SNVReport(SNV_LOG_ERROR, log, "Invalid type in SonUrlOpen\n");
        return nullptr;
    }
    auto* handle = static_cast<SonUrlHandle*>(SNVMalloc(sizeof(SonUrlHandle)));
    if (!handle) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SonUrlOpen\n");
        return nullptr;
    }
    std::memset(handle, 0, sizeof *handle);
    handle->mode = mode;
    handle->log = log;
    handle->local = 1;
    handle->user = user;
    handle->exitTicket = -1;
    handle->copyDescriptor = -1;
    bool url = SNVIsUrl(name);
    if (url && !fetch(handle, name, settings, bounds ? *bounds : SonUrlBounds{}, log)) {
        SNVFree(handle);
        return nullptr;
    }
    const char* path = url ? handle->tempName : name;
    if (!openObject(handle, path)) {
        snv::reportRefusedFile(log, path, errno);
        SNVReport(SNV_LOG_ERROR, log, "Unable to open file %s\n", path);
        deleteCopy(handle);
        SNVFree(handle);
        return nullptr;
    }
    return handle;
}

extern "C" SNV_API SNVResult SonUrlClose(SonUrlHandle* handle) {
    if (!handle) return SNV_ERR_ARGUMENT;
    SNVResult r = SNV_OK;
    switch (handle->mode) {
        case SON_URL_TEXT:
        case SON_URL_BINARY: SNVFileClose(static_cast<FILE*>(handle->object)); break;
        case SON_URL_MAPPED: SNVMappedFileClose(handle->mapped); break;
        case 'd':
        case 'm':
        case 'r': r = SNVBinClose(static_cast<SNVBin*>(handle->object)); break;
        default: SNVReport(SNV_LOG_ERROR, handle->log, "Invalid type in SonUrlClose\n"); r = SNV_ERR_OPEN_SOURCE;
    }
    deleteCopy(handle);
    SNVFree(handle);
    return r;
}

extern "C" SNV_API void* SonUrlGetHandle(SonUrlHandle* handle) {
    if (!handle) return nullptr;
    if (!knownMode(handle->mode)) {
        SNVReport(SNV_LOG_ERROR, handle->log, "Invalid type in SonUrlGetHandle\n");
        return nullptr;
    }
    return handle->object;
}

extern "C" SNV_API SNVMappedFile* SonUrlGetMapped(SonUrlHandle* handle) { return handle ? handle->mapped : nullptr; }

extern "C" SNV_API void SonUrlUnload(SNVUrlSettings* settings, SNVLogContext* log) {
    if (!settings) return;
    std::lock_guard<std::mutex> hold(bindingLock);
    if (settings->library.tag != SNV_LIBRARY_BOUND) return;
    if (settings->close) settings->close(settings->transfer, settings, log);
    unbindPlugin(settings);
}

SNV_API bool snv::reportRefusedFile(SNVLogContext* log, const char* name, int error) {
    if (error == EPERM && SNVIsUrl(name)) {
        reportUnfetched(log, name);
        return true;
    }
    if (const char* kind = plat::irregularFileKind(name)) {
        SNVReport(SNV_LOG_ERROR, log, "\"%s\" is %s, not a regular file: it is not read\n", name, kind);
        return true;
    }
    if (error == EFBIG) {
        SNVReport(SNV_LOG_ERROR, log, "\"%s\" is larger than %u bytes: it is not read\n", name,
                  static_cast<unsigned>(SNV_TEXT_FILE_MAX_BYTES));
        return true;
    }
    return false;
}
