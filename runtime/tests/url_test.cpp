// URL-or-file input: the URL plug-in bound once per settings record, the
// temporary copies (named, created and removed), every open mode on local
// files and copies, and the errors.
#include "snv/url.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include "plat/dynlib.h"
#include "plat/process_stop.h"
#include "plat/thread.h"
#include "testsupport/log_capture.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace url_test {
namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

using testsupport::EnvVar;

// The iterator gives no fixed order, so callers may rely only on how many names there are.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// Reads what a handle gives, by its mode.
std::string content(SonUrlHandle* h) {
    // A null object becomes a text of its own, so a comparison with the expected bytes fails with
    // a readable message instead of crashing.
    void* object = SonUrlGetHandle(h);
    if (!object) return "<null>";
    switch (h->mode) {
        case SON_URL_TEXT:
        // Reading goes on from the stream's current position and leaves it at the end, so a second
        // call on the same handle would give an empty string.
        case SON_URL_BINARY: {
            std::string s;
            char chunk[256];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, static_cast<FILE*>(object))) > 0) s.append(chunk, n);
            return s;
        }
        case SON_URL_MAPPED:
            // Mapped bytes have no terminator to stop at, so the length has to come from the
            // mapping.
            return std::string(static_cast<const char*>(object), SNVMappedFileSize(SonUrlGetMapped(h)));
        // The letter modes 'd', 'm' and 'r' arrive here, and their object is an SNVBin. A mode
        // SonUrlGetHandle does not know has already ended as "<null>".
        default: {
            auto* bin = static_cast<SNVBin*>(object);
            size_t n = SNVBinSize(bin, 1);
            return std::string(static_cast<const char*>(SNVBinGetBuffer(bin, 0, n, 1)), n);
        }
    }
}

// Gives each test a fresh, unbound settings record that names the test plug-in, and two folders:
// data holds the sources and tmp receives the copies. Keeping them apart lets a test take anything
// found in tmp as a copy left behind.
class UrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroing leaves the library unbound, the time-out at 0 and the proxy an empty string,
        // which the plug-in's init compares with "refuse".
        std::memset(&settings, 0, sizeof settings);
        settings.pluginName = "RtUrlTest";
        // The record holds a pointer into libDir, so that string must stay unchanged as long as
        // the settings are in use.
        settings.pluginDirectory = libDir.c_str();
        source = data.write("voice data.bin", "some bytes\nof a voice\n");
        url = "file://" + source;
    }
    // Runs after a failed ASSERT too. A test may already have unloaded the plug-in itself, so
    // unloading twice has to be accepted.
    void TearDown() override { SonUrlUnload(&settings, log.log()); }

    // Asks the loaded plug-in itself, so it is meant for the time between the first copy and the
    // unload. A name the module does not export gives -1, which no real count can be.
    int pluginCounter(const char* name) {
        auto f = reinterpret_cast<int (*)()>(
            plat::librarySymbol(static_cast<plat::LibraryHandle>(settings.library.module), name));
        return f ? f() : -1;
    }
    SonUrlHandle* open(const std::string& name, int32_t mode) {
        return SonUrlOpen(name.c_str(), mode, &settings, log.log(), nullptr);
    }

    std::string libDir = testsupport::libDir();
    TempDir tmp, data;
    // Must stay below tmp: members are initialized in the order of declaration, and this one reads
    // tmp.path().
    EnvVar tmpVar{"TMP", tmp.path()};
    LogCapture log;
    SNVUrlSettings settings;
    std::string source, url;
};

TEST(UrlNames, IsUrl) {
    struct Case {
        const char* name;
        uint8_t url;
    } cases[] = {
        {"http://host/a", 1}, {"ftp://host/a", 1}, {"https://host/a", 1}, {"file:///tmp/a", 1},
        {"HTTP://host/a", 0}, {"file:/tmp/a", 0},  {"/tmp/http://a", 0},  {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SNVIsUrl(c.name), c.url) << (c.name ? c.name : "(null)");
}

// Two copies of one address made at once get two files, owner-only and
// without a name in the temporary folder (so that not even SIGKILL leaves
// them behind), each gone when its handle closes; the plug-in is bound once.
TEST_F(UrlTest, EachCopyHasItsOwnTemporaryFile) {
    SonUrlHandle* first = open(url, 'r');
    SonUrlHandle* second = open(url, 'r');
    ASSERT_NE(first, nullptr) << log.all();
    ASSERT_NE(second, nullptr) << log.all();
    EXPECT_EQ(pluginCounter("rt_url_inits"), 1);

    // Both copies are open while their inode numbers are collected, so a number cannot have been
    // reused, and two different numbers mean two files.
    std::vector<ino_t> copies;
    for (SonUrlHandle* h : {first, second}) {
        EXPECT_EQ(h->local, 0);
        EXPECT_EQ(content(h), data.read("voice data.bin"));
        EXPECT_GE(h->copyDescriptor, 0);
        // The name goes through the process's own descriptor, which is how a file without a folder
        // entry can still be opened by name.
        EXPECT_EQ(std::string(h->tempName), "/proc/self/fd/" + std::to_string(h->copyDescriptor));
        struct stat st;
        ASSERT_EQ(fstat(h->copyDescriptor, &st), 0);
        // The mask drops the file type bits and keeps the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_nlink, 0u) << "the copy has no name";
        copies.push_back(st.st_ino);
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_TRUE(filesIn(tmp.path()).empty());

    // Taken before closing, because the handles must not be read afterwards. Such a path exists
    // just as long as its descriptor is open, so it shows which of the two copies is gone.
    std::string firstCopy = first->tempName, secondCopy = second->tempName;
    EXPECT_EQ(SonUrlClose(first), SNV_OK);
    EXPECT_FALSE(std::filesystem::exists(firstCopy));
    EXPECT_TRUE(std::filesystem::exists(secondCopy));
    EXPECT_EQ(SonUrlClose(second), SNV_OK);
    EXPECT_TRUE(filesIn(tmp.path()).empty());
    EXPECT_TRUE(std::filesystem::exists(source)) << "the address's own file stays";

    // Closing handles ends copies, not the binding: the transfer made by init stays for later
    // copies until the unload below. The counter is read first because it lives in the plug-in.
    EXPECT_EQ(pluginCounter("rt_url_closes"), 0);
    SonUrlUnload(&settings, log.log());
    EXPECT_NE(settings.library.tag, SNV_LIBRARY_BOUND);
    EXPECT_EQ(settings.transfer, nullptr);
}

// Copies through one settings record on several threads at once (an
// instance copies on its caller's thread and on its synthesis thread): the
// plug-in is bound once, and no transfer serves two copies at once.
class UrlCopiesTest : public UrlTest {};

// Four threads make 25 copies each, so 100 copies go through one settings record. Each thread
// reads its copy back, so bytes mixed up between copies would show as a failure.
TEST_F(UrlCopiesTest, CopiesOnSeveralThreadsAtOnceUseATransferEach) {
    const std::string expected = data.read("voice data.bin");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int n = 0; n < 25; ++n) {
                SonUrlHandle* h = open(url, 'r');
                if (!h || content(h) != expected) ++failures;
                if (h) SonUrlClose(h);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(pluginCounter("rt_url_shared_copies"), 0);
    // How many extra transfers are made depends on how the threads happen to overlap, so only the
    // difference is fixed: with three extra ones there would be 4 inits and 3 closes.
    EXPECT_EQ(pluginCounter("rt_url_inits") - pluginCounter("rt_url_closes"), 1)
        << "the binding's own transfer stays until the plug-in is unbound";
}

TEST_F(UrlTest, EveryModeOnLocalFilesAndCopies) {
    // The three named modes give a stream, a stream and a mapping, the letters an SNVBin. With two
    // names for each mode the loop makes twelve opens, all expected to yield the same bytes.
    const int32_t modes[] = {SON_URL_TEXT, SON_URL_BINARY, SON_URL_MAPPED, 'd', 'm', 'r'};
    for (int32_t mode : modes) {
        for (const std::string& name : {source, url}) {
            SonUrlHandle* h = open(name, mode);
            ASSERT_NE(h, nullptr) << mode << " " << name << ": " << log.all();
            EXPECT_EQ(content(h), data.read("voice data.bin")) << mode << " " << name;
            EXPECT_EQ(SonUrlGetMapped(h) != nullptr, mode == SON_URL_MAPPED);
            if (mode == 'm') {
                EXPECT_EQ(static_cast<SNVBin*>(SonUrlGetHandle(h))->access, 'm');
            }
            // A local file is used in place, so it has no temporary name. An address has one, and
            // is not marked local.
            EXPECT_EQ(h->local, name == source);
            EXPECT_EQ(h->tempName[0] == 0, name == source);
            EXPECT_EQ(SonUrlClose(h), SNV_OK);
            EXPECT_TRUE(filesIn(tmp.path()).empty()) << mode;
            EXPECT_TRUE(std::filesystem::exists(source)) << "closing a local file deletes nothing";
        }
    }
}

// Who named an address decides how it is fetched: the plug-in gets this
// copy's bound and time-out, and a session that fetches nothing a text names
// refuses those addresses before anything is copied. A forced exit removes a
// copy that is open (tested in a child, which the exit ends).
TEST_F(UrlTest, ACopysBoundsComeFromWhoNamedIt) {
    // The first bound is a byte limit, where 0 selects SNV_TEXT_FILE_MAX_BYTES. The second tells
    // that a text named the address. Only then is a missing time-out replaced: {0, 1} with the
    // setting at 0 gives SNV_TEXT_URL_TIMEOUT, while a setting of 5 stays 5.
    struct Case {
        const char* what;
        int32_t timeout;  // the settings'
        SonUrlBounds bounds;
        int expectedTimeout;
        uint64_t expectedMaxBytes;
    } cases[] = {
        {"the caller's", 0, {0, 0}, 0, SNV_TEXT_FILE_MAX_BYTES},
        {"a text's, no time-out set", 0, {0, 1}, SNV_TEXT_URL_TIMEOUT, SNV_TEXT_FILE_MAX_BYTES},
        {"a text's, the session's time-out", 5, {1000, 1}, 5, 1000},
    };
    // Returns the bare symbol, because the counters differ in signature. Each use casts it to the
    // exact type the plug-in exports.
    auto last = [&](const char* name) {
        return plat::librarySymbol(static_cast<plat::LibraryHandle>(settings.library.module), name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.timeout = c.timeout;
        SonUrlHandle* h = SonUrlOpenBounded(url.c_str(), 'r', &settings, log.log(), nullptr, &c.bounds);
        ASSERT_NE(h, nullptr) << log.all();
        EXPECT_EQ(reinterpret_cast<int (*)()>(last("rt_url_last_timeout"))(), c.expectedTimeout);
        EXPECT_EQ(reinterpret_cast<uint64_t (*)()>(last("rt_url_last_max_bytes"))(), c.expectedMaxBytes);
        // In the second case the plug-in has just seen SNV_TEXT_URL_TIMEOUT while the record must
        // still say 0. Otherwise one text's bounds would carry over to the caller's next copy.
        EXPECT_EQ(settings.timeout, c.timeout) << "the instance's settings stay as they are";
        SonUrlClose(h);
    }

    settings.textUrlsRefused = 1;
    const SonUrlBounds byText{0, 1};
    // The count belongs to the binding's transfer, which the loop above has used. Finding it
    // unchanged after the refusals shows that no copy was started on it.
    const int copiesBefore = reinterpret_cast<int (*)(void*)>(last("rt_url_copies"))(settings.transfer);
    for (const char* address : {"http://127.0.0.1:9/a.wav", "https://127.0.0.1:9/a", "ftp://127.0.0.1:9/a"}) {
        log.messages.clear();
        EXPECT_EQ(SonUrlOpenBounded(address, 'r', &settings, log.log(), nullptr, &byText), nullptr);
        EXPECT_TRUE(log.saw(std::string("SonUrlOpen: \"") + address +
                            "\" is not fetched: this session fetches no address that a text names\n"))
            << log.all();
    }
    EXPECT_EQ(reinterpret_cast<int (*)(void*)>(last("rt_url_copies"))(settings.transfer), copiesBefore);
    // A file address would let the text read any file of the host.
    log.messages.clear();
    EXPECT_EQ(SonUrlOpenBounded(url.c_str(), 'r', &settings, log.log(), nullptr, &byText), nullptr);
    EXPECT_TRUE(log.sawPart("is not fetched: this session fetches no address that a text names")) << log.all();
    // Opened without bounds, so the address counts as the program's own, and textUrlsRefused,
    // still set, does not apply to it.
    SonUrlHandle* byCaller = SonUrlOpen(url.c_str(), 'r', &settings, log.log(), nullptr);
    EXPECT_NE(byCaller, nullptr) << "the program's own address is fetched: " << log.all();
    SonUrlClose(byCaller);

    // The child leaves with its handle still open, so SonUrlClose has no part in the removal that
    // the parent checks afterwards.
    EXPECT_EQ(testsupport::inChild([&] {
                  SonUrlHandle* h = open(url, 'r');
                  if (!h) return false;
                  plat::exitNow(0);
              }),
              0);
    EXPECT_TRUE(filesIn(tmp.path()).empty()) << "the copy went with the forced exit";
    // SIGKILL cannot be caught, so no clean-up code runs in the child. The copy still goes,
    // because the system frees a file without a name once its last descriptor closes. The -1 tells
    // a child ended by the signal from one that returned.
    EXPECT_EQ(testsupport::inChild([&] {
                  SonUrlHandle* h = open(url, 'r');
                  if (h) raise(SIGKILL);
                  return false;
              }),
              -1);
    EXPECT_TRUE(filesIn(tmp.path()).empty()) << "nothing outlives a process that is killed";
}

TEST_F(UrlTest, FailedCopyLeavesNoFileAndKeepsThePlugin) {
    log.messages.clear();
    // For a missing source the plug-in writes "partial" into the local file before it reports the
    // error, so there is something to clean up here.
    EXPECT_EQ(open("file://" + data.file("missing.bin"), 'r'), nullptr);
    EXPECT_TRUE(filesIn(tmp.path()).empty()) << "the partial copy is removed";
    EXPECT_EQ(settings.library.tag, SNV_LIBRARY_BOUND);
    SonUrlHandle* h = open(url, 'r');
    ASSERT_NE(h, nullptr);
    // Still one init after a failed and a good copy: a transfer error does not unbind the plug-in,
    // and the next open reuses it.
    EXPECT_EQ(pluginCounter("rt_url_inits"), 1);
    SonUrlClose(h);
}

// Binding can fail at three stages, one for each row: the library does not load, it loads but
// answers null for the copy procedure, or its init refuses. The last row checks no message.
TEST_F(UrlTest, PluginBindingFailures) {
    const std::string missing = libDir + "/RtUrlMissing.so";
    struct Case {
        const char* plugin;
        const char* proxy;
        std::string message;
    } cases[] = {
        {"RtUrlMissing", "", "Can't load DLL \"" + missing + "\"\n"},
        {"RtUrlNoCopy", "", "Unable to find SonUrlCopy procedure. Invalid SonUrl library\n"},
        {"RtUrlTest", "refuse", ""},
    };
    for (const Case& c : cases) {
        log.messages.clear();
        // Changing the name between rounds has an effect only because each failure leaves the
        // record unbound, so the next open loads again.
        settings.pluginName = c.plugin;
        std::strcpy(settings.proxy, c.proxy);
        EXPECT_EQ(open(url, 'r'), nullptr) << c.plugin;
        if (!c.message.empty()) {
            EXPECT_TRUE(log.saw(c.message)) << log.all();
        }
        EXPECT_NE(settings.library.tag, SNV_LIBRARY_BOUND) << c.plugin;
        // A pointer left here would lead into a library that is no longer bound.
        EXPECT_EQ(settings.copy, nullptr);
        EXPECT_TRUE(filesIn(tmp.path()).empty());
    }
}

TEST_F(UrlTest, BadInput) {
    struct Case {
        const char* name;
        int32_t mode;
        std::string message;
    } cases[] = {
        {nullptr, 'r', "Invalid filename or URL\n"},
        {"", 'r', "Invalid filename or URL\n"},
        {url.c_str(), 7, "Invalid type in SonUrlOpen\n"},
        {"/no/such/file", 'r', "Unable to open file /no/such/file\n"},
        {"/no/such/file", SON_URL_TEXT, "Unable to open file /no/such/file\n"},
    };
    for (const Case& c : cases) {
        log.messages.clear();
        EXPECT_EQ(SonUrlOpen(c.name, c.mode, &settings, log.log(), nullptr), nullptr) << c.message;
        EXPECT_TRUE(log.saw(c.message)) << log.all();
    }
    EXPECT_NE(settings.library.tag, SNV_LIBRARY_BOUND) << "a bad mode loads no plug-in";

    log.messages.clear();
    // An address needs the settings to find its plug-in, so a null record has to end in a message
    // and not in a read through it.
    EXPECT_EQ(SonUrlOpen(url.c_str(), 'r', nullptr, log.log(), nullptr), nullptr);
    EXPECT_TRUE(log.saw("SonUrlOpen: no URL settings for \"" + url + "\"\n")) << log.all();
    EXPECT_EQ(SonUrlOpen("", 'r', &settings, nullptr, nullptr), nullptr) << "silent without a log";

    EXPECT_EQ(SonUrlClose(nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(SonUrlGetHandle(nullptr), nullptr);
    EXPECT_EQ(SonUrlGetMapped(nullptr), nullptr);

    // A handle whose mode was damaged still frees and deletes its copy.
    SonUrlHandle* h = open(url, 'r');
    ASSERT_NE(h, nullptr);
    // Fetched while the mode is still good. With mode 9 the close cannot tell what kind of object
    // it holds and leaves it alone, so the test closes the SNVBin itself at the end.
    SNVBin* bin = static_cast<SNVBin*>(h->object);
    h->mode = 9;
    EXPECT_EQ(SonUrlGetHandle(h), nullptr);
    EXPECT_TRUE(log.saw("Invalid type in SonUrlGetHandle\n"));
    // The error reports the unknown mode, but the handle is used up all the same and must not be
    // closed again.
    EXPECT_EQ(SonUrlClose(h), SNV_ERR_OPEN_SOURCE);
    EXPECT_TRUE(log.saw("Invalid type in SonUrlClose\n"));
    EXPECT_TRUE(filesIn(tmp.path()).empty());
    SNVBinClose(bin);
}

// What never ends or never opens as a file is refused before anything waits
// or is read, in every mode, with a message that says what it is; writing to
// a device stays possible.
TEST_F(UrlTest, SpecialFilesAreRefusedBeforeAnythingIsRead) {
    // Each path would do harm if simply opened and read: /dev/zero has no end, and opening a FIFO
    // for reading waits for a writer. A late check would therefore hang this test and not just
    // fail it.
    struct Case {
        std::string path;
        const char* kind;
        int error;
    } cases[] = {
        {"/dev/zero", "a device", ENODEV},
        {data.fifo("pipe"), "a FIFO", ENODEV},
        {data.path(), "a directory", EISDIR},
    };
    for (const Case& c : cases) {
        for (const char* mode : {"r", "rb", "r+b"}) {
            // Cleared first, so that a value left by the round before cannot pass for this one's.
            errno = 0;
            EXPECT_EQ(SNVFileOpen(c.path.c_str(), mode), nullptr) << c.path << " " << mode;
            EXPECT_EQ(errno, c.error) << c.path << " " << mode;
        }
        // The letters are converted because a braced list in a range loop needs elements of one
        // single type.
        for (int32_t mode : {SON_URL_TEXT, SON_URL_BINARY, SON_URL_MAPPED, int32_t{'d'}, int32_t{'m'}, int32_t{'r'}}) {
            log.messages.clear();
            EXPECT_EQ(open(c.path, mode), nullptr) << c.path << " mode " << mode;
            EXPECT_TRUE(log.saw("\"" + c.path + "\" is " + c.kind + ", not a regular file: it is not read\n"))
                << log.all();
        }
    }
    FILE* device = SNVFileOpen("/dev/null", "w");
    EXPECT_NE(device, nullptr);
    SNVFileClose(device);
}

// A text file over the bound is refused as text; data files have no bound.
TEST_F(UrlTest, TextFilesOverTheSizeBoundAreRefused) {
    const std::string big = data.write("big.lex", "");
    // One byte over the bound is the smallest size that must be refused.
    std::filesystem::resize_file(big, SNV_TEXT_FILE_MAX_BYTES + 1);  // sparse: nothing is written
    errno = 0;
    EXPECT_EQ(SNVFileOpen(big.c_str(), "r"), nullptr);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(open(big, SON_URL_TEXT), nullptr);
    EXPECT_TRUE(log.saw("\"" + big + "\" is larger than " + std::to_string(SNV_TEXT_FILE_MAX_BYTES) +
                        " bytes: it is not read\n"))
        << log.all();
    // The same file opens with "rb", so it is the mode that decides whether the bound applies, not
    // the file's name or content.
    FILE* binary = SNVFileOpen(big.c_str(), "rb");
    EXPECT_NE(binary, nullptr);
    SNVFileClose(binary);
}

class TempNameTest : public ::testing::Test {
protected:
    std::string made(const char* source, SNVLogContext* ctx) {
        // Filled beforehand so that a failure has to clear it: the expected result is then "error
        // " with nothing behind it, where an untouched buffer would give "error left over".
        char buffer[SNV_TEMP_NAME_SIZE] = "left over";
        SNVResult r = SNVMakeTempName(buffer, source, ctx);
        return r == SNV_OK ? std::string(buffer) : "error " + std::string(buffer);
    }
    // Three separate folders, so the parent folder of a made name tells which variable it came
    // from.
    TempDir tmp, temp, tmpdir;
    LogCapture log;
};

TEST_F(TempNameTest, FolderComesFromTmpThenTempThenTheSystem) {
    struct Case {
        std::optional<std::string> tmpVar, tempVar;
        std::string folder;
    } cases[] = {
        {tmp.path(), temp.path(), tmp.path()},
        {std::nullopt, temp.path(), temp.path()},
        {std::nullopt, std::nullopt, tmpdir.path()},
    };
    // Set during all the cases, so the first two also show that TMP and TEMP go before it.
    EnvVar system("TMPDIR", tmpdir.path());
    for (const Case& c : cases) {
        EnvVar a("TMP", c.tmpVar), b("TEMP", c.tempVar);
        std::string name = made("x", log.log());
        EXPECT_EQ(std::filesystem::path(name).parent_path(), c.folder) << name;
        // Making a name also creates the file, which keeps the name taken until the caller uses
        // it.
        EXPECT_TRUE(std::filesystem::exists(name));
    }
}

TEST_F(TempNameTest, NamesWithoutASource) {
    EnvVar a("TMP", tmp.path());
    char expected[64];
    // The process id is padded to at least five digits: 321 gives the pattern "^00321_[0-9]{5}$".
    // Without a source no further part follows the number.
    std::snprintf(expected, sizeof expected, "^%05u_[0-9]{5}$", plat::processId());
    EXPECT_TRUE(
        std::regex_match(std::filesystem::path(made(nullptr, nullptr)).filename().string(), std::regex(expected)));
    // The log's process id and instance number.
    EXPECT_TRUE(std::regex_match(std::filesystem::path(made(nullptr, log.log())).filename().string(),
                                 std::regex("^01234_001_[0-9]{5}$")));
    // A source's base name follows its last backslash, else its last slash.
    EXPECT_TRUE(std::regex_match(made("http://host/dir\\a.wav", nullptr), std::regex(".*_[0-9]{5}_a\\.wav$")));
}

TEST_F(TempNameTest, ManyNamesInOneSecondAllDiffer) {
    EnvVar a("TMP", tmp.path());
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back(made("http://host/same.wav", nullptr));
    // Each name creates its file, so a repeated name would leave fewer files than names. The
    // source and the process are the same for all 200, so only the number can keep them apart.
    EXPECT_EQ(filesIn(tmp.path()).size(), names.size());
}

TEST_F(TempNameTest, LongNamesAreCutOrRefused) {
    EnvVar a("TMP", tmp.path());
    std::string name = made(("http://host/" + std::string(400, 'n')).c_str(), nullptr);
    // The size includes the terminator, so the longest name is one shorter. The file must exist
    // under the cut name, the only one the caller gets.
    EXPECT_EQ(name.size(), SNV_TEMP_NAME_SIZE - 1u);
    EXPECT_TRUE(std::filesystem::exists(name));

    // A folder that is too long is refused and not cut, since a cut path would point to another
    // place.
    EnvVar b("TMP", "/" + std::string(300, 'd'));
    EXPECT_EQ(made("x", log.log()), "error ");
    EXPECT_TRUE(log.sawPart("SNVMakeTempName: temporary folder name too long")) << log.all();
    // This folder fits the buffer but does not exist, so the failure comes from creating the file,
    // and the message carries the path that was tried.
    EnvVar c("TMP", tmp.path() + "/no/such/folder");
    EXPECT_EQ(made("x", log.log()), "error ");
    EXPECT_TRUE(log.sawPart("SNVMakeTempName: Unable to create temporary file " + tmp.path() + "/no/such/folder/"));
}

}  // namespace
}  // namespace url_test
