// The URL plug-in: copies an http, https, ftp or file address into a local
// file with libcurl's easy interface, through the proxy, credentials and
// time-out of the caller's URL settings, up to their bound of bytes and
// until the process is asked to stop. Every message goes to the caller's log
// context; a copy that fails once the local file is open leaves no file.
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <string>
#include <strings.h>
#include "common/operation_table.h"
#include "plat/process_stop.h"
#include "snv/log.h"
#include "snv/portable.h"
#include "snv/url.h"

namespace sonurl {

namespace {

constexpr long kDefaultProxyPort = 8080;
constexpr size_t kErrorTextSize = 512;  // above CURL_ERROR_SIZE
constexpr long kHttpRedirectFirst = 300;
constexpr long kHttpErrorFirst = 400;

// libcurl's global state lives exactly as long as the plug-in is loaded.
struct GlobalCurl {
    GlobalCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~GlobalCurl() { curl_global_cleanup(); }
    GlobalCurl(const GlobalCurl&) = delete;
    GlobalCurl& operator=(const GlobalCurl&) = delete;
} globalCurl;

// A settings field as text; one without a terminating zero ends with the field.
std::string fieldText(const char (&field)[SNV_URL_TEXT_SIZE]) {
    return std::string(field, strnlen(field, sizeof field));
}

SNVResult SonUrlVersion(char* buffer) {
    if (!buffer) return SNV_ERR_ARGUMENT;
    std::memcpy(buffer, "6", 2);
    return SNV_OK;
}

SNVResult SonUrlInit(void** transfer, SNVUrlSettings*, SNVLogContext* log) {
    if (!transfer) return SNV_ERR_ARGUMENT;
    *transfer = curl_easy_init();
    if (*transfer) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, log, "Unable to initialize URL library\n");
    return SNV_ERR_URL_LIBRARY;
}

// The plug-in's close of its transfer handle (not the runtime's close of a
// URL handle, which bears the same name at global scope).
SNVResult SonUrlClose(void* transfer, SNVUrlSettings*, SNVLogContext*) {
    if (transfer) curl_easy_cleanup(static_cast<CURL*>(transfer));
    return SNV_OK;
}

// The time-out and the proxy of the settings; false after reporting which
// option was refused.
bool setNetworkOptions(CURL* curl, const SNVUrlSettings& settings, SNVLogContext* log) {
    if (settings.timeout != 0 && curl_easy_setopt(curl, CURLOPT_TIMEOUT, long{settings.timeout}) != CURLE_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to set network timeout %d\n", settings.timeout);
        return false;
    }
    const std::string proxy = fieldText(settings.proxy);
    if (proxy.empty()) return true;  // user name and password go to a proxy only
    if (curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str()) != CURLE_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to set proxy \"%s\"\n", proxy.c_str());
        return false;
    }
    const long port = settings.proxyPort != 0 ? long{settings.proxyPort} : kDefaultProxyPort;
    if (curl_easy_setopt(curl, CURLOPT_PROXYPORT, port) != CURLE_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to set proxy port %d\n", static_cast<int>(port));
        return false;
    }
    const std::string user = fieldText(settings.user);
    if (user.empty()) return true;
    const std::string credentials = user + ":" + fieldText(settings.password);
    if (curl_easy_setopt(curl, CURLOPT_PROXYUSERPWD, credentials.c_str()) != CURLE_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to set proxy username \"%s\"\n", user.c_str());
        return false;
    }
    return true;
}

// Where the content goes, and why a transfer was cut short.
struct Landing {
    FILE* file;
    uint64_t maxBytes;  // 0: no bound
    uint64_t written = 0;
    bool tooLarge = false;
    bool stopped = false;
};

// The content as it arrives, written as it is with the C library's fwrite
// (through the callback type libcurl calls); a short count stops the
// transfer, as does content past the bound.
size_t writeBlock(char* bytes, size_t size, size_t count, void* landing) {
    auto& to = *static_cast<Landing*>(landing);
    const size_t n = size * count;
    if (to.maxBytes && to.written + n > to.maxBytes) {
        to.tooLarge = true;
        return 0;
    }
    to.written += n;
    return std::fwrite(bytes, 1, n, to.file);
}

// Called by libcurl about once a second, and more often while data comes: a
// nonzero answer ends the transfer.
int progress(void* landing, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& to = *static_cast<Landing*>(landing);
    to.stopped = plat::stopRequested();
    return to.stopped ? 1 : 0;
}

bool setTransferOptions(CURL* curl, Landing& landing) {
    return curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock) == CURLE_OK &&
           curl_easy_setopt(curl, CURLOPT_WRITEDATA, &landing) == CURLE_OK &&
           curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK &&
           curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &landing) == CURLE_OK &&
           curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
           curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
}

// Why a transfer that libcurl reports failed did not end whole.
void reportFailedCopy(const Landing& landing, const char* url, const char* errorText, SNVLogContext* log) {
    if (landing.tooLarge) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to copy from URL \"%s\" - reason: larger than %u bytes\n", url,
                  static_cast<unsigned>(landing.maxBytes));
    } else if (landing.stopped) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to copy from URL \"%s\" - reason: the program is stopping\n", url);
    } else {
        SNVReport(SNV_LOG_ERROR, log, "Unable to copy from URL \"%s\" - reason: %s\n", url, errorText);
    }
}

// Everything of a copy once the local file is open; false after reporting
// why the content is not whole.
bool isHttp(const char* url) { return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0; }

// Redirects are not followed (an address names what is read, not where it
// might lead): the answer's body is no text of the address.
void reportRedirect(CURL* curl, const char* url, long code, SNVLogContext* log) {
    char* target = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target) target = nullptr;
    SNVReport(SNV_LOG_ERROR, log,
              "Address \"%s\" answers with a redirect (HTTP %d) to \"%s\": redirects are not followed; give the "
              "address it redirects to\n",
              url, static_cast<int>(code), target ? target : "(no address given)");
}

bool transferInto(CURL* curl, FILE* out, const char* url, const SNVUrlSettings& settings, SNVLogContext* log) {
    Landing landing{out, settings.maxBytes};
    if (!setTransferOptions(curl, landing)) {
        SNVReport(SNV_LOG_ERROR, log, "Internal error in URL management\n");
        return false;
    }
    if (!setNetworkOptions(curl, settings, log)) return false;
    char errorText[kErrorTextSize] = {};
    if (curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText) != CURLE_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to set ErrMess buffer\n");
        return false;
    }
    const CURLcode performed = curl_easy_perform(curl);
    // The buffer lives on this stack only: libcurl must not keep it.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    if (performed != CURLE_OK) {
        reportFailedCopy(landing, url, errorText[0] ? errorText : curl_easy_strerror(performed), log);
        return false;
    }
    long code = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to get info from HTTP code %d\n", static_cast<int>(code));
        return false;
    }
    if (code >= kHttpErrorFirst) {
        SNVReport(SNV_LOG_ERROR, log, "Http error no. %d\n", static_cast<int>(code));
        return false;
    }
    if (isHttp(url) && code >= kHttpRedirectFirst && code < kHttpErrorFirst) {
        reportRedirect(curl, url, code, log);
        return false;
    }
    return true;
}

SNVResult SonUrlCopy(void* transfer, const char* url, const char* localPath, SNVUrlSettings* settings,
                     SNVLogContext* log) {
    CURL* curl = static_cast<CURL*>(transfer);
    if (!curl) {
        SNVReport(SNV_LOG_ERROR, log, "Unitialized URL library\n");
        return SNV_ERR_URL_LIBRARY;
    }
    // The handle keeps the options of earlier copies: only this copy's
    // settings may apply (an emptied proxy must not be used any more).
    curl_easy_reset(curl);
    if (!url || curl_easy_setopt(curl, CURLOPT_URL, url) != CURLE_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to open URL \"%s\"\n", url ? url : "");
        return SNV_ERR_OPEN_SOURCE;
    }
    FILE* out = localPath ? std::fopen(localPath, "wb") : nullptr;
    if (!out) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to write URL content to file \"%s\"\n", localPath ? localPath : "");
        return SNV_ERR_URL_LOCAL_FILE;
    }
    static const SNVUrlSettings kNoSettings = {};
    bool copied = transferInto(curl, out, url, settings ? *settings : kNoSettings, log);
    if (std::fclose(out) != 0 && copied) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to write URL content to file \"%s\"\n", localPath);
        copied = false;
    }
    if (copied) return SNV_OK;
    SNVRemoveFile(localPath);
    return SNV_ERR_URL_COPY;
}

const plugins::Operation kOperations[] = {
    {1, plugins::asProcedure<SNVVersionProcedure>(SonUrlVersion)},
    {SNV_URL_PROC_INIT, plugins::asProcedure<SNVUrlInitProcedure>(SonUrlInit)},
    {SNV_URL_PROC_CLOSE, plugins::asProcedure<SNVUrlCloseProcedure>(SonUrlClose)},
    {SNV_URL_PROC_COPY, plugins::asProcedure<SNVUrlCopyProcedure>(SonUrlCopy)},
};

}  // namespace

}  // namespace sonurl

extern "C" __attribute__((visibility("default"))) SNVProcedure SonUrl(uint32_t id, void* reserved) {
    return plugins::findOperation(sonurl::kOperations, id, reserved);
}
