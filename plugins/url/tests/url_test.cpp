// The URL plug-in loaded as the runtime loads it, copying from servers of the
// test's own on 127.0.0.1 and from file addresses: what lands in the local
// file, what the log says, what a proxy is sent, and that each copy uses only
// the settings it is given.
#include "snv/url.h"
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "plat/process_stop.h"
#include "testsupport/http_server.h"
#include "testsupport/log_capture.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"
#include "testsupport/watchdog.h"

namespace {

// ThreadSanitizer lets no forked child of a threaded process start a thread.
#if defined(__SANITIZE_THREAD__)
constexpr bool kChildMayStartThreads = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through the macro tested first. The test
// stands in an #if of its own because a preprocessor without __has_feature could not parse the
// call, even after a defined() check on the same line.
constexpr bool kChildMayStartThreads = false;
#else
constexpr bool kChildMayStartThreads = true;
#endif
#else
constexpr bool kChildMayStartThreads = true;
#endif

using testsupport::HttpServer;

constexpr const char* kText = "Hola, ni\xF1o.\n";

// A body with every byte value, zeros included.
std::string everyByte(size_t size) {
    // Since 7 and 256 have no common factor, i * 7 % 256 runs through all 256 values before it
    // repeats: i = 36 gives 252, i = 37 gives 3. A size below 256 would miss some values.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

// Packs three bytes into a 24-bit group and writes it as four 6-bit digits, highest first; an
// empty input gives an empty text.
std::string base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t keeps a byte above 0x7F from being sign-extended over the rest of
        // the group.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
        // A group with n bytes left gives n + 1 digits, then padding. With one byte left, i is
        // size - 1, so k = 0 and 1 pass the test and k = 2 and 3 write "==". The nine bytes of
        // "user:pass" fill three groups and need no padding.
        for (size_t k = 0; k < 4; ++k) out += i + k <= bytes.size() ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Whether the request holds the header line, whole.
bool hasHeader(const std::string& request, const std::string& line) {
    return request.find("\r\n" + line + "\r\n") != std::string::npos;
}
// The line break in front ties the name to the start of a line, so "Authorization" is not found
// inside "Proxy-Authorization". The comparison is case-sensitive.
bool hasHeaderNamed(const std::string& request, const std::string& name) {
    return request.find("\r\n" + name + ":") != std::string::npos;
}

// Taking the field by reference keeps its array size for sizeof. A text of up to SNV_URL_TEXT_SIZE
// - 1 characters fits whole; a longer one is cut, and the field ends with a zero either way.
void setText(char (&field)[SNV_URL_TEXT_SIZE], const std::string& text) {
    std::snprintf(field, sizeof field, "%s", text.c_str());
}

// The plug-in bound from the library folder with its transfer handle made.
class UrlPluginTest : public testing::Test {
protected:
    // The order matters: the procedures come out of the loaded library, and init makes the
    // transfer handle that the tests pass to copy. A failed assertion ends the set-up and skips
    // the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(SNVLoadLibrary(&library, log.log(), "SonUrl", testsupport::libDir().c_str(), "SonUrl", nullptr),
                  SNV_OK)
            << log.all();
        ASSERT_EQ(SNVGetProcedure(&library, SNV_URL_PROC_INIT, reinterpret_cast<SNVProcedure*>(&init)), SNV_OK);
        ASSERT_EQ(SNVGetProcedure(&library, SNV_URL_PROC_CLOSE, reinterpret_cast<SNVProcedure*>(&close)), SNV_OK);
        ASSERT_EQ(SNVGetProcedure(&library, SNV_URL_PROC_COPY, reinterpret_cast<SNVProcedure*>(&copy)), SNV_OK);
        ASSERT_EQ(init(&transfer, &settings, log.log()), SNV_OK);
        ASSERT_NE(transfer, nullptr);
    }
    void TearDown() override {
        // close is still null when the set-up failed before binding it. When only init failed,
        // transfer is null, which the plug-in's close accepts.
        if (close) {
            EXPECT_EQ(close(transfer, &settings, log.log()), SNV_OK);
        }
        // Unloading comes last, because close is code inside the library and libcurl's global
        // state is cleaned up when the library goes.
        SNVUnloadLibrary(&library);
    }

    SNVResult fetch(const std::string& url, void* handle) {
        // Messages of earlier copies go first, so that what a test finds in the log belongs to
        // this copy.
        log.messages.clear();
        return copy(handle, url.c_str(), local.c_str(), &settings, log.log());
    }
    SNVResult fetch(const std::string& url) { return fetch(url, transfer); }

    testsupport::LogCapture log;
    testsupport::TempDir dir;
    // Initialized from dir, so it must stay declared after it: members are initialized in the
    // order of their declaration.
    const std::string local = dir.file("copy.txt");
    SNVLibrary library{};
    SNVUrlSettings settings{};
    SNVUrlInitProcedure init = nullptr;
    SNVUrlCloseProcedure close = nullptr;
    SNVUrlCopyProcedure copy = nullptr;
    void* transfer = nullptr;
};

// A copy stops at the settings' bound of bytes, and when the process is
// asked to stop (in a child: a stop cannot be taken back), leaving no file.
TEST_F(UrlPluginTest, ACopyEndsAtItsBoundOrAtAStop) {
    HttpServer endless(HttpServer::Answer::kEndless, "RIFF"), silent(HttpServer::Answer::kSilent);
    ASSERT_TRUE(endless.listening() && silent.listening());
    testsupport::Watchdog watchdog("bounded copies");
    const std::string source = dir.write("source.bin", everyByte(70000));
    // The bound is inclusive: the plug-in refuses a block only when the bytes written plus the
    // block exceed it. The 70000-byte source therefore passes at 70000 and fails at 69999, while
    // the first two sources fail at 100000.
    struct Case {
        std::string url;
        uint64_t maxBytes;
        SNVResult result;
    } cases[] = {
        {endless.url("x.wav"), 100000, SNV_ERR_URL_COPY},
        {"file:///dev/zero", 100000, SNV_ERR_URL_COPY},
        {"file://" + source, 70000, SNV_OK},
        {"file://" + source, 69999, SNV_ERR_URL_COPY},
    };
    for (const Case& c : cases) {
        settings.maxBytes = c.maxBytes;
        EXPECT_EQ(fetch(c.url), c.result) << c.url << ": " << log.all();
        EXPECT_EQ(std::filesystem::exists(local), c.result == SNV_OK) << c.url;
        if (c.result != SNV_OK) {
            EXPECT_TRUE(log.saw("Unable to copy from URL \"" + c.url + "\" - reason: larger than " +
                                std::to_string(c.maxBytes) + " bytes\n"))
                << log.all();
        }
        // Clears the way for the next case, whose check for a file must not meet this one's copy.
        std::remove(local.c_str());
    }
    // With no bound and a time-out of 0, which the plug-in does not pass to libcurl, only the stop
    // request is left to end the copy from the silent server.
    settings.maxBytes = 0;
    if (!kChildMayStartThreads) return;
    EXPECT_EQ(testsupport::inChild([&] {
                  // The fetch below blocks its own thread, so the stop has to come from another
                  // one. After 300 ms it sets the request, which the plug-in's progress callback
                  // sees at its next call, about a second later at most, and answers with a
                  // nonzero value that ends the transfer.
                  std::thread([] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(300));
                      plat::requestStop();
                  }).detach();
                  // The fetch must stand first: && evaluates from left to right, and the other two
                  // conditions look at what the copy left behind.
                  return fetch(silent.url("x.wav")) == SNV_ERR_URL_COPY && !std::filesystem::exists(local) &&
                         log.sawPart("reason: the program is stopping");
              }),
              0);
}

// Checks the ids on both sides of the table's range, and that a reserved argument other than null
// hides even an id that is in the table.
TEST_F(UrlPluginTest, TheTableOffersVersionInitCloseAndCopyOnly) {
    const SNVTableFunction table = library.table;
    for (uint32_t id = 1; id <= 4; ++id) EXPECT_NE(table(id, nullptr), nullptr) << id;
    int reserved = 0;
    for (uint32_t id : {0u, 5u, 9u}) EXPECT_EQ(table(id, nullptr), nullptr) << id;
    EXPECT_EQ(table(SNV_URL_PROC_COPY, &reserved), nullptr);
    EXPECT_EQ(SNVCheckLibraryVersion(&library, log.log()), SNV_OK) << log.all();
    char version[256] = "";
    reinterpret_cast<SNVVersionProcedure>(table(1, nullptr))(version);
    EXPECT_STREQ(version, "6");
}

TEST_F(UrlPluginTest, ACopyGivesTheContentOrNoFileAndSaysWhy) {
    const std::string binary = everyByte(70000);
    const std::string source = dir.write("source.bin", binary);
    // ok is declared before moved, whose redirect target is an address on ok.
    HttpServer ok(HttpServer::Answer::kOk, kText), missing(HttpServer::Answer::kNotFound),
        silent(HttpServer::Answer::kSilent), moved(HttpServer::Answer::kRedirect, ok.url("hola.txt"));
    ASSERT_TRUE(ok.listening() && missing.listening() && silent.listening() && moved.listening());
    // The expected message is only a beginning, because what follows "reason: " is text from
    // libcurl.
    struct Case {
        std::string url;
        int32_t timeout;
        SNVResult result;
        std::string content;  // of the local file, when the copy succeeds
        std::string message;  // the start of the one message logged, when it fails
    } cases[] = {
        {"file://" + source, 0, SNV_OK, binary, ""},
        {ok.url("hola.txt"), 0, SNV_OK, kText, ""},
        {missing.url("hola.txt"), 0, SNV_ERR_URL_COPY, "", "Http error no. 404\n"},
        // A redirect's body is no text of the address; where it leads is named.
        {moved.url("hola.txt"), 0, SNV_ERR_URL_COPY, "",
         "Address \"" + moved.url("hola.txt") + "\" answers with a redirect (HTTP 302) to \"" + ok.url("hola.txt") +
             "\": redirects are not followed"},
        {silent.url("hola.txt"), 1, SNV_ERR_URL_COPY, "",
         "Unable to copy from URL \"" + silent.url("hola.txt") + "\" - reason: "},
        {"file://" + dir.file("none.txt"), 0, SNV_ERR_URL_COPY, "",
         "Unable to copy from URL \"file://" + dir.file("none.txt") + "\" - reason: "},
    };
    testsupport::Watchdog watchdog("copies from the test servers");
    for (const Case& c : cases) {
        // A copy left by the case before would otherwise pass for one that a failing case left
        // behind.
        std::remove(local.c_str());
        // Only the silent server gets a time-out, one second; the other cases carry 0, which sets
        // none.
        settings.timeout = c.timeout;
        EXPECT_EQ(fetch(c.url), c.result) << c.url << ": " << log.all();
        if (c.result == SNV_OK) {
            EXPECT_EQ(dir.read("copy.txt"), c.content) << c.url;
            EXPECT_TRUE(log.messages.empty()) << c.url << ": " << log.all();
        } else {
            // This matters most for the 404 and the redirect: libcurl counts those transfers as
            // successful, so a body they carry is already in the file when the plug-in looks at
            // the code and removes it.
            EXPECT_FALSE(std::filesystem::exists(local)) << c.url;
            // An assertion rather than an expectation, since the next line reads the first
            // message.
            ASSERT_EQ(log.messages.size(), 1u) << c.url << ": " << log.all();
            EXPECT_EQ(log.messages[0].substr(0, c.message.size()), c.message) << c.url;
        }
    }
}

// The three refusals come from successive stages of a copy: the handle, the local file, and the
// network options, which are set once the file is open.
TEST_F(UrlPluginTest, WhatCannotStartIsRefusedBeforeAnyTransfer) {
    EXPECT_EQ(fetch("file:///etc/hostname", nullptr), SNV_ERR_URL_LIBRARY);
    EXPECT_TRUE(log.saw("Unitialized URL library\n")) << log.all();

    // The next copy is called directly, because fetch always writes to local, so the log has to be
    // cleared by hand.
    log.messages.clear();
    const std::string nowhere = dir.file("no/such/folder/copy.txt");
    EXPECT_EQ(copy(transfer, "file:///etc/hostname", nowhere.c_str(), &settings, log.log()), SNV_ERR_URL_LOCAL_FILE);
    EXPECT_TRUE(log.saw("Unable to write URL content to file \"" + nowhere + "\"\n")) << log.all();

    // Port numbers end at 65535, so libcurl refuses the option itself. The proxy name is needed
    // too: with an empty one the plug-in returns before it looks at the port.
    settings.proxyPort = 70000;
    setText(settings.proxy, "127.0.0.1");
    EXPECT_EQ(fetch("http://127.0.0.1:1/hola.txt"), SNV_ERR_URL_COPY);
    EXPECT_TRUE(log.saw("Unable to set proxy port 70000\n")) << log.all();
    // The file had been opened before the port was refused, so its absence shows that the plug-in
    // removed it.
    EXPECT_FALSE(std::filesystem::exists(local));
}

TEST_F(UrlPluginTest, TheProxyGetsTheAddressAndTheCredentialsOfTheCurrentSettingsOnly) {
    HttpServer proxy(HttpServer::Answer::kOk, kText), server(HttpServer::Answer::kOk, kText);
    ASSERT_TRUE(proxy.listening() && server.listening());
    // Names as long as the settings hold: no part of them may be lost.
    const std::string user(SNV_URL_TEXT_SIZE - 1, 'u'), password(SNV_URL_TEXT_SIZE - 1, 'p');
    const std::string target = "http://127.0.0.1:1/hola.txt";  // nothing listens there: only the proxy answers
    // A proxy is asked for the full address, a server for the path alone, so the request line
    // tells which way the copy went. reached is the server that must see the request.
    struct Step {
        const char* why;
        std::string proxy, user, password;
        const HttpServer& reached;
        std::string requestLine;
        std::string authorization;  // the Proxy-Authorization line, or empty when none is sent
    } steps[] = {
        {"through the proxy with credentials", "127.0.0.1", "user", "pass", proxy, "GET " + target + " HTTP/1.1",
         "Proxy-Authorization: Basic " + base64("user:pass")},
        {"long credentials", "127.0.0.1", user, password, proxy, "GET " + target + " HTTP/1.1",
         "Proxy-Authorization: Basic " + base64(user + ":" + password)},
        {"through the proxy without a user", "127.0.0.1", "", "pass", proxy, "GET " + target + " HTTP/1.1", ""},
        {"a user without a proxy", "", "user", "pass", server, "GET /hola.txt HTTP/1.1", ""},
    };
    testsupport::Watchdog watchdog("copies through the test proxy");
    // All steps share one transfer handle, on which libcurl keeps options from copy to copy. The
    // last step goes direct only because the plug-in resets the handle before applying the
    // settings.
    for (const Step& s : steps) {
        setText(settings.proxy, s.proxy);
        setText(settings.user, s.user);
        setText(settings.password, s.password);
        // Set in the last step as well, where it has no effect: without a proxy name the port is
        // not used.
        settings.proxyPort = proxy.port();
        // The proxy serves several steps and its list of requests grows, so each step compares
        // with the count before its own copy.
        const size_t before = s.reached.requests().size();
        const std::string url = s.proxy.empty() ? server.url("hola.txt") : target;
        ASSERT_EQ(fetch(url), SNV_OK) << s.why << ": " << log.all();
        EXPECT_EQ(dir.read("copy.txt"), kText) << s.why;
        const std::vector<std::string> seen = s.reached.requests();
        ASSERT_EQ(seen.size(), before + 1) << s.why;
        const std::string& request = seen.back();
        EXPECT_EQ(request.substr(0, request.find("\r\n")), s.requestLine) << s.why;
        // Both headers are checked, so that credentials without a use reach neither the proxy nor
        // the server itself.
        if (s.authorization.empty()) {
            EXPECT_FALSE(hasHeaderNamed(request, "Proxy-Authorization")) << s.why << ":\n" << request;
            EXPECT_FALSE(hasHeaderNamed(request, "Authorization")) << s.why << ":\n" << request;
        } else {
            EXPECT_TRUE(hasHeader(request, s.authorization)) << s.why << ":\n" << request;
        }
    }
    // The last step went direct, although the proxy was set on the handle
    // before: the proxy saw the first three copies only.
    EXPECT_EQ(proxy.requests().size(), 3u);
}

TEST_F(UrlPluginTest, AProxyPortOfZeroIs8080) {
    // The port is fixed here because the plug-in's default is what is tested; if another program
    // holds 8080, the test is skipped, not failed.
    HttpServer proxy(HttpServer::Answer::kOk, kText, 8080);
    if (!proxy.listening()) GTEST_SKIP() << "127.0.0.1:8080 is taken";
    setText(settings.proxy, "127.0.0.1");
    settings.proxyPort = 0;
    testsupport::Watchdog watchdog("a copy through the proxy on 8080");
    ASSERT_EQ(fetch("http://127.0.0.1:1/hola.txt"), SNV_OK) << log.all();
    ASSERT_EQ(proxy.requests().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the request.
    EXPECT_EQ(proxy.requests()[0].rfind("GET http://127.0.0.1:1/hola.txt HTTP/1.1\r\n", 0), 0u);
}

// The runtime's URL-or-file input binds this plug-in by its name and reads
// the copy as a file; the copy goes with the handle.
TEST(UrlInputTest, AnHttpAddressIsReadAsAFile) {
    HttpServer server(HttpServer::Answer::kOk, kText);
    ASSERT_TRUE(server.listening());
    testsupport::LogCapture log;
    SNVUrlSettings settings{};
    settings.pluginName = "SonUrl";
    // A named string, because the settings take the pointer to its characters, which must stay
    // valid for every later call that gets these settings.
    const std::string folder = testsupport::libDir();
    settings.pluginDirectory = folder.c_str();
    testsupport::Watchdog watchdog("reading an address");
    SonUrlHandle* handle = SonUrlOpen(server.url("hola.txt").c_str(), SON_URL_BINARY, &settings, log.log(), nullptr);
    ASSERT_NE(handle, nullptr) << log.all();
    char read[64] = "";
    const size_t n = std::fread(read, 1, sizeof read, static_cast<FILE*>(SonUrlGetHandle(handle)));
    EXPECT_EQ(std::string(read, n), kText);
    // The name is copied out while the handle is open; after the close the handle must not be
    // read.
    const std::string copy = handle->tempName;
    EXPECT_EQ(SonUrlClose(handle), SNV_OK);
    EXPECT_FALSE(std::filesystem::exists(copy));

    // A failed open gives no handle, so there is nothing to close, and the plug-in's message still
    // reaches the caller's log.
    HttpServer missing(HttpServer::Answer::kNotFound);
    EXPECT_EQ(SonUrlOpen(missing.url("hola.txt").c_str(), SON_URL_BINARY, &settings, log.log(), nullptr), nullptr);
    EXPECT_TRUE(log.saw("Http error no. 404\n")) << log.all();
    SonUrlUnload(&settings, log.log());
}

// Two instances, each with its own transfer handle, copy at the same time.
TEST(UrlThreadsTest, TwoTransfersCopyAtOnce) {
    const std::string body = everyByte(200000);
    HttpServer server(HttpServer::Answer::kOk, body);
    ASSERT_TRUE(server.listening());
    testsupport::TempDir dir;
    testsupport::Watchdog watchdog("two transfers at once");
    constexpr int kCopies = 10;
    // The threads only count what went wrong; the expectation on the total follows once both have
    // ended.
    std::atomic<int> wrong{0};
    // Each call has its own log and settings, so the two threads share only the server, the
    // expected body and the counter.
    auto copier = [&](int which) {
        testsupport::LogCapture log;
        SNVUrlSettings settings{};
        settings.pluginName = "SonUrl";
        const std::string folder = testsupport::libDir();
        settings.pluginDirectory = folder.c_str();
        settings.timeout = 30;
        for (int n = 0; n < kCopies; ++n) {
            SonUrlHandle* handle = SonUrlOpen(server.url("page" + std::to_string(which)).c_str(), SON_URL_BINARY,
                                              &settings, log.log(), nullptr);
            if (!handle) {
                ++wrong;
                continue;
            }
            // One byte more than the body, 200001 in all, so that a copy that is too long shows up
            // as a difference instead of being cut to the right size.
            std::string read(body.size() + 1, '\0');
            read.resize(std::fread(read.data(), 1, read.size(), static_cast<FILE*>(SonUrlGetHandle(handle))));
            if (read != body) ++wrong;
            SonUrlClose(handle);
        }
        SonUrlUnload(&settings, log.log());
    };
    // Two first loads of one library are ordered by the dynamic loader's own
    // lock, which ThreadSanitizer does not see: the plug-in is loaded here
    // first, so that the threads share a loaded library, as the instances of
    // a running engine do.
    SNVLibrary loaded{};
    ASSERT_EQ(SNVLoadLibrary(&loaded, nullptr, "SonUrl", testsupport::libDir().c_str(), "SonUrl", nullptr), SNV_OK);
    std::thread first(copier, 1), second(copier, 2);
    // Both threads must have ended before the library is unloaded and before the locals they use
    // by reference go away.
    first.join();
    second.join();
    SNVUnloadLibrary(&loaded);
    EXPECT_EQ(wrong, 0);
    // Ten copies from each thread make 20 requests, so each open asks the server exactly once.
    EXPECT_EQ(server.requests().size(), 2u * kCopies);
}

}  // namespace
