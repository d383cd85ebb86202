// sttsread run as a user runs it, on the test voices: audio a text names is
// judged by what is opened, and the sound file --out names is kept whole at
// every kind of stop (a signal while an address is fetched, a pipe that
// closes, SIGKILL, a full disk), through links, into a FIFO.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "testsupport/http_server.h"
#include "testsupport/pitch.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"
#include "testsupport/wave.h"

namespace {

using testsupport::HttpServer;
using testsupport::TempDir;
using testsupport::waitUntil;
using namespace std::chrono_literals;

constexpr uint32_t kRate = 16000;  // fixvox's rate, at which sttsread reads by default
constexpr double kToneHz = 300;
constexpr size_t kToneSamples = kRate / 2;
const std::string kMarkerLine = "secretmarkerline:0123456789abcdefghijklmnopqrstuvwxyz\n";

std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), by);
    return text;
}

std::string fileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
        std::fclose(f);
    }
    return bytes;
}

uint32_t le32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// The samples of a WAV file of one data chunk after an 18-byte format
// chunk (as the destination writes it), or nothing when it is not whole.
std::optional<testsupport::Samples> wavSamples(const std::string& bytes) {
    constexpr size_t kHeader = 46;
    if (bytes.size() < kHeader || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(38, 4, "data") != 0)
        return std::nullopt;
    const uint32_t data = le32At(bytes, 42);
    if (data == 0xFFFFFFFFu) {
        testsupport::Samples s((bytes.size() - kHeader) / 2);
        std::memcpy(s.data(), bytes.data() + kHeader, s.size() * 2);
        return s;
    }
    if (le32At(bytes, 4) + 8 != bytes.size() - (data % 2) || kHeader + data > bytes.size()) return std::nullopt;
    testsupport::Samples s(data / 2);
    std::memcpy(s.data(), bytes.data() + kHeader, s.size() * 2);
    return s;
}

double rms(const testsupport::Samples& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Whether a tenth of a second somewhere in the samples is the test tone.
bool holdsTone(const testsupport::Samples& s) {
    constexpr size_t kWindow = kRate / 10;
    for (size_t at = 0; at + kWindow <= s.size(); at += kWindow / 2) {
        const testsupport::PitchEstimate p = testsupport::estimatePitch(s.data() + at, kWindow, kRate);
        if (std::abs(p.hz - kToneHz) < kToneHz * 0.03 && p.strength > 0.95) return true;
    }
    return false;
}

// Every entry of a folder, hidden ones too.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One run of sttsread in the work folder, its standard output and error
// into files there; TMP and TMPDIR name work/tmp, where the copies go.
class Reading {
public:
    struct Options {
        std::vector<std::string> args;
        std::string input = "/dev/null";  // standard input
        int outputDescriptor = -1;        // standard output, when not the file
    };
    Reading(const TempDir& work, const Options& options) : work_(work) {
        std::filesystem::create_directories(work.file("tmp"));
        std::vector<std::string> argv = {STTSREAD, "--session", VOICES_SESSION, "--voice", "fixvox"};
        argv.insert(argv.end(), options.args.begin(), options.args.end());
        std::vector<std::string> environment = {"TMP=" + work.file("tmp"), "TMPDIR=" + work.file("tmp")};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const auto replaced = [&](const char* name) { return entry.rfind(name, 0) == 0; };
            if (!replaced("TMP=") && !replaced("TMPDIR=") && !replaced("STTS_DEFAULTSESSION="))
                environment.push_back(entry);
        }
        std::vector<char*> argPointers, environmentPointers;
        for (std::string& a : argv) argPointers.push_back(a.data());
        for (std::string& e : environment) environmentPointers.push_back(e.data());
        argPointers.push_back(nullptr);
        environmentPointers.push_back(nullptr);
        const std::string out = work.file("run.out"), err = work.file("run.err");
        // Only async-signal-safe calls in the child of a program with threads.
        pid_ = fork();
        if (pid_ != 0) return;
        const int in = open(options.input.c_str(), O_RDONLY);
        const int to = options.outputDescriptor >= 0 ? options.outputDescriptor
                                                     : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errors = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(work.path().c_str()) != 0 || in < 0 || to < 0 || errors < 0 || dup2(in, 0) < 0 || dup2(to, 1) < 0 ||
            dup2(errors, 2) < 0)
            _exit(126);
        execve(argPointers[0], argPointers.data(), environmentPointers.data());
        _exit(127);
    }
    ~Reading() {
        if (!done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    void signal(int number) const { kill(pid_, number); }
    // The exit status, 128 plus the signal's number for a killed program;
    // -1 when it did not end within the limit.
    int wait(std::chrono::seconds limit = 60s) {
        int status = 0;
        const bool ended = waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
        if (!ended) return -1;
        done_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string out() const { return fileBytes(work_.file("run.out")); }
    std::string err() const { return fileBytes(work_.file("run.err")); }

private:
    const TempDir& work_;
    pid_t pid_ = -1;
    bool done_ = false;
};

// A reading to its end: status and standard error.
struct Finished {
    int status;
    std::string out;
    std::string err;
};
Finished readToEnd(const TempDir& work, const std::vector<std::string>& args, std::chrono::seconds limit = 60s) {
    Reading run(work, {args});
    const int status = run.wait(limit);
    return {status, run.out(), run.err()};
}

// ---- audio a text names ----------------------------------------------------

// Each source a text names is played only when what is opened is audio: a
// marker text file named in every way stays out of the speech and the
// messages, and a WAVE file named in a way that opens it is heard.
TEST(UntrustedAudioTest, ASourceIsJudgedByWhatIsOpened) {
    enum class Body { kNone, kMarker, kWave };
    struct Case {
        const char* what;
        const char* text;  // %MARKER%: the marker's path, %WORK%: the work folder, %SERVER%: the server
        Body body;
        const char* sessionLine;
        int status;
        const char* error;  // part of standard error
        bool tone;          // the tone is heard
        int requests;       // the server's requests, -1: no server
    } cases[] = {
        {"a file address with a query", "Uno \\audio(play=file://%MARKER%?a.pcm) dos.", Body::kNone, "", 1,
         "file type not supported", false, -1},
        {"a file address with a fragment", "Uno \\audio(play=file://%MARKER%#b.raw) dos.", Body::kNone, "", 1,
         "file type not supported", false, -1},
        {"a file address as the source folder", "Uno \\audio(path=file://%WORK%;play=marker.txt?c.raw) dos.",
         Body::kNone, "", 1, "Error opening file", false, -1},
        {"a file address named raw by escapes", "Uno \\audio(mix=file://%MARKER%%3Fd.raw) dos.", Body::kNone, "", 1,
         "Error opening file", false, -1},
        {"SSML audio with a query",
         "<speak version='1.0' xml:lang='es'>Uno <audio src='file://%MARKER%?a.pcm'/> "
         "dos.</speak>",
         Body::kNone, "", -1, "", false, -1},
        {"a network address with a raw query", "Uno \\audio(play=%SERVER%/anything?y.raw) dos.", Body::kMarker, "", 1,
         "file type not supported", false, 0},
        {"a network address named raw", "Uno \\audio(play=%SERVER%/take.raw) dos.", Body::kMarker, "", 1,
         "file type not supported", false, 1},
        {"a network WAVE file named raw", "Uno \\audio(play=%SERVER%/tone.raw) dos.", Body::kWave, "", 0, "", true, 1},
        {"a WAVE file by a file address with a query", "Uno \\audio(play=file://%WORK%/tone.wav?take=1) dos.",
         Body::kNone, "", 0, "", true, -1},
        {"a file address where text addresses are off", "Uno \\audio(play=file://%WORK%/tone.wav) dos.", Body::kNone,
         "DisableTextUrls = yes", 1, "is not fetched", false, -1},
        {"a path where text addresses are off", "Uno \\audio(play=%WORK%/tone.wav) dos.", Body::kNone,
         "DisableTextUrls = yes", 0, "", true, -1},
    };
    const std::string toneWave = testsupport::waveBytes(kRate, 1, testsupport::tone(kToneHz, kRate, kToneSamples));
    std::string markerText;
    for (int i = 0; i < 200; ++i) markerText += kMarkerLine;
    const std::string session = fileBytes(VOICES_SESSION);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        work.write("marker.txt", markerText);
        work.write("tone.wav", toneWave);
        const std::string sessionFile = work.write("session.ses", session + "\n" + c.sessionLine + "\n");
        std::optional<HttpServer> server;
        if (c.body != Body::kNone)
            server.emplace(HttpServer::Answer::kOk, c.body == Body::kWave ? toneWave : markerText);
        std::string text = replaced(c.text, "%MARKER%", work.file("marker.txt"));
        text = replaced(text, "%WORK%", work.path());
        if (server) text = replaced(text, "%SERVER%", "http://127.0.0.1:" + std::to_string(server->port()));

        Reading run(work, {{"--session", sessionFile, "--text", text, "--out", work.file("out.wav")}});
        const int status = run.wait();
        if (c.status >= 0) {
            EXPECT_EQ(status, c.status) << run.err();
        }
        EXPECT_NE(run.err().find(c.error), std::string::npos) << run.err();
        for (const std::string& where : {run.out(), run.err(), fileBytes(work.file("out.wav"))})
            EXPECT_EQ(where.find("secretmarker"), std::string::npos) << "the marker was read";
        if (c.tone) {
            const std::optional<testsupport::Samples> samples = wavSamples(fileBytes(work.file("out.wav")));
            ASSERT_TRUE(samples) << "no whole WAV file";
            EXPECT_TRUE(holdsTone(*samples)) << "the tone is not heard";
        } else if (auto samples = wavSamples(fileBytes(work.file("out.wav")))) {
            EXPECT_FALSE(holdsTone(*samples));
        }
        if (c.requests >= 0) {
            EXPECT_EQ(int(server->requests().size()), c.requests);
        }
        EXPECT_TRUE(entriesOf(work.file("tmp")).empty()) << "a copy was left";
    }
}

// ---- stops -----------------------------------------------------------------

// A stop while the text's address is still being fetched comes before any
// speech: the file that was there stays as it was, and nothing is left.
TEST(StopTest, AStopBeforeAnySpeechKeepsTheOldFile) {
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(stop));
        TempDir work;
        const std::string old = work.write("keep.wav", std::string("RIFF") + std::string(52000, 'k'));
        HttpServer server(HttpServer::Answer::kTrickle, "Hola mundo desde una red lenta.");
        Reading run(work, {{"--file", server.url("slow.txt"), "--out", old}});
        ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }, 30s));
        // The copy being made has no name: nothing in the temporary folder.
        EXPECT_TRUE(entriesOf(work.file("tmp")).empty());
        run.signal(stop);
        EXPECT_EQ(run.wait(), 128 + stop) << run.err();
        EXPECT_EQ(fileBytes(old), std::string("RIFF") + std::string(52000, 'k'));
        EXPECT_EQ(entriesOf(work.path()), (std::vector<std::string>{"keep.wav", "run.err", "run.out", "tmp"}));
        EXPECT_TRUE(entriesOf(work.file("tmp")).empty());
    }
}

// SIGKILL cannot be answered: the copies of standard input and of the
// text's address, and the sound file being written, have no name, so that
// none is left behind and the old sound file stays as it was.
TEST(StopTest, SigkillLeavesNoCopy) {
    TempDir work;
    HttpServer server(HttpServer::Answer::kTrickle, "Hola mundo desde una red lenta.");
    const std::string input = work.fifo("input");
    const std::string old = work.write("old.wav", "old speech");
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "Hola mundo, esta es una prueba larga. ";
    // What is waited for before the kill.
    enum class Until { kRequest, kInputWritten, kSpeech };
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        Until until;
    } cases[] = {
        {"an address", {"--file", server.url("slow.txt")}, "/dev/null", Until::kRequest},
        {"standard input", {"--file", "-"}, input, Until::kInputWritten},
        {"the sound file", {"--events", "--text", longText, "--out", old}, "/dev/null", Until::kSpeech},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(work.file("tmp"));
        // The FIFO's writer holds standard input open until sttsread is
        // killed, so that its copy is still being made.
        std::atomic<bool> written{false}, killed{false};
        std::thread writer;
        if (c.until == Until::kInputWritten) {
            writer = std::thread([&] {
                const int to = open(input.c_str(), O_WRONLY);
                if (to < 0) return;
                const std::string text(1 << 20, 'a');
                if (write(to, text.data(), text.size()) == static_cast<ssize_t>(text.size())) written = true;
                waitUntil([&] { return killed.load(); }, 60s);
                close(to);
            });
        }
        Reading run(work, {c.args, c.input});
        if (c.until == Until::kInputWritten) {
            ASSERT_TRUE(waitUntil([&] { return written.load(); }, 30s));
        } else if (c.until == Until::kRequest) {
            ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }, 30s));
        } else {
            // Words are heard once their samples are written.
            ASSERT_TRUE(waitUntil([&] { return run.out().find("mundo") != std::string::npos; }, 30s)) << run.err();
        }
        run.signal(SIGKILL);
        EXPECT_EQ(run.wait(), 128 + SIGKILL);
        killed = true;
        if (writer.joinable()) writer.join();
        EXPECT_TRUE(entriesOf(work.file("tmp")).empty());
        EXPECT_EQ(entriesOf(work.path()), (std::vector<std::string>{"input", "old.wav", "run.err", "run.out", "tmp"}));
        EXPECT_EQ(fileBytes(old), "old speech");
    }
}

// A pipe that closes under the events (| head -n 1) stops the reading as
// SIGTERM would: the speech so far is a whole file in the target's place.
TEST(StopTest, AClosedPipeIsAStop) {
    TempDir work;
    std::string text;
    for (int i = 0; i < 100; ++i) text += "Hola mundo, esta es una prueba larga. ";
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    Reading run(work, {{"--events", "--text", text, "--out", work.file("out.wav")}, "/dev/null", pipeEnds[1]});
    close(pipeEnds[1]);
    // The pipe closes after the first block of samples was written, so that
    // there is speech to keep.
    std::string events;
    char chunk[256];
    ssize_t got = 0;
    while (events.find("\ndata: ") == std::string::npos && (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0)
        events.append(chunk, static_cast<size_t>(got));
    EXPECT_NE(events.find("\ndata: "), std::string::npos) << events;
    close(pipeEnds[0]);
    EXPECT_EQ(run.wait(), 128 + SIGPIPE) << run.err();
    const std::optional<testsupport::Samples> samples = wavSamples(fileBytes(work.file("out.wav")));
    ASSERT_TRUE(samples) << "the speech is no whole WAV file";
    EXPECT_EQ(entriesOf(work.path()), (std::vector<std::string>{"out.wav", "run.err", "tmp"}));
}

// ---- where the speech goes -------------------------------------------------

// A symbolic link stays a link: the file it points to gets the speech, with
// its mode and group. A hard link's other names keep the old file.
TEST(OutputTest, LinksModesAndGroups) {
    struct Case {
        const char* what;
        const char* link;    // made to point at "speech/real.wav", relative; empty: none
        bool existing;       // real.wav is there before
        const char* hard;    // a second name of real.wav; empty: none
        const char* target;  // what --out names
    } cases[] = {
        {"a link to a file", "link.wav", true, "", "link.wav"},
        {"a link to a file not made yet", "link.wav", false, "", "link.wav"},
        {"a hard link", "", true, "other.wav", "speech/real.wav"},
        {"the file itself", "", true, "", "speech/real.wav"},
    };
    const gid_t otherGroup = getegid() == 0 ? 1 : getegid();  // a group other than the folder's where allowed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        const std::string real = work.file("speech/real.wav");
        std::filesystem::create_directories(work.file("speech"));
        const std::string old = "old speech";
        struct stat before {};
        if (c.existing) {
            work.write("speech/real.wav", old);
            ASSERT_EQ(chmod(real.c_str(), 0640), 0);
            if (chown(real.c_str(), static_cast<uid_t>(-1), otherGroup) != 0) {
                // Not allowed: the group stays the user's.
            }
            ASSERT_EQ(stat(real.c_str(), &before), 0);
        }
        if (*c.link) {
            ASSERT_EQ(symlink("speech/real.wav", work.file(c.link).c_str()), 0);
        }
        if (*c.hard) {
            ASSERT_EQ(link(real.c_str(), work.file(c.hard).c_str()), 0);
        }

        const Finished run = readToEnd(work, {"--text", "Hola mundo.", "--out", work.file(c.target)});
        EXPECT_EQ(run.status, 0) << run.err;
        if (*c.link) {
            struct stat about {};
            ASSERT_EQ(lstat(work.file(c.link).c_str(), &about), 0);
            EXPECT_TRUE(S_ISLNK(about.st_mode)) << "the link was replaced";
        }
        const std::optional<testsupport::Samples> samples = wavSamples(fileBytes(real));
        ASSERT_TRUE(samples) << "the file the link names holds no speech";
        EXPECT_GT(samples->size(), kRate / 4);
        EXPECT_GT(rms(*samples), 100);
        if (c.existing) {
            struct stat after {};
            ASSERT_EQ(stat(real.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode & 07777, 0640u);
            EXPECT_EQ(after.st_gid, before.st_gid);
        }
        if (*c.hard) {
            EXPECT_EQ(fileBytes(work.file(c.hard)), old) << "the other name keeps the old file";
        }
        EXPECT_EQ(entriesOf(work.file("speech")), std::vector<std::string>{"real.wav"});
    }
}

// A folder on a full device: the old file stays, and the message names the
// device as full.
TEST(OutputTest, AFullDeviceIsNamed) {
    TempDir work;
    const std::string small = work.file("small");
    std::filesystem::create_directories(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    const std::string old = work.write("small/speech.wav", "old speech");
    work.write("small/filler", std::string(200 * 1024, 'f'));
    std::string text;
    for (int i = 0; i < 20; ++i) text += "Hola mundo, esta es una prueba larga. ";
    const Finished run = readToEnd(work, {"--text", text, "--out", old});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no space left on the device that holds " + small), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(old), "old speech");
    EXPECT_EQ(entriesOf(small), (std::vector<std::string>{"filler", "speech.wav"}));
}

// A FIFO named as a WAV file gets a WAV stream, as standard output does:
// sizes 0xFFFFFFFF, then the samples as they are made.
TEST(OutputTest, AFifoGetsAWavStream) {
    TempDir work;
    const std::string fifo = work.fifo("speech.wav");
    std::string got;
    std::thread reader([&] { got = fileBytes(fifo); });
    const Finished run = readToEnd(work, {"--text", "Hola mundo.", "--out", fifo});
    // A reader still waiting for a writer (sttsread never opened the FIFO)
    // gets one that writes nothing.
    const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_GT(got.size(), 46u);
    EXPECT_EQ(le32At(got, 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32At(got, 42), 0xFFFFFFFFu);
    const std::optional<testsupport::Samples> samples = wavSamples(got);
    ASSERT_TRUE(samples);
    EXPECT_GT(samples->size(), kRate / 4);
    EXPECT_GT(rms(*samples), 100);
}

// A name of a compressed sound format gets raw samples, and says so.
TEST(OutputTest, CompressedNamesAreToldTheyGetRawSamples) {
    for (const char* name : {"speech.mp3", "speech.OGG", "speech.flac", "speech.m4a"}) {
        SCOPED_TRACE(name);
        TempDir work;
        const Finished run = readToEnd(work, {"--text", "Hola.", "--out", work.file(name)});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("gets raw samples"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("a name ending in \".wav\" gives a WAV file"), std::string::npos) << run.err;
        const std::string bytes = fileBytes(work.file(name));
        EXPECT_GT(bytes.size(), kRate / 4);
        EXPECT_NE(bytes.compare(0, 4, "RIFF"), 0);
    }
    TempDir work;
    const Finished plain = readToEnd(work, {"--text", "Hola.", "--out", work.file("speech.raw")});
    EXPECT_EQ(plain.err.find("raw samples"), std::string::npos) << plain.err;
}

// ---- long words ------------------------------------------------------------

// The words of a reading's word events, in order, without their phonemes
// and with the stress mark a word's stressed 'a' gets taken off.
std::string wordsRead(const std::string& events) {
    std::string words;
    size_t at = 0;
    for (size_t end; (end = events.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = events.substr(at, end - at);
        if (line.rfind("word: ", 0) != 0) continue;
        words += line.substr(6, line.find(" = ") == std::string::npos ? std::string::npos : line.find(" = ") - 6);
    }
    for (size_t stressed; (stressed = words.find("\xC3\xA1")) != std::string::npos;) words.replace(stressed, 2, "a");
    return words;
}

// A word longer than a word or a chunk may hold is read in pieces: every
// letter reaches a word event, and the speech grows with the word.
TEST(LongWordTest, EveryLetterIsRead) {
    struct Case {
        const char* what;
        size_t letters;
    } cases[] = {
        {"a word a little longer than a word holds", 100},
        {"a word longer than a chunk holds", 2000},
        {"a word of 100,000 letters", 100000},
    };
    size_t samplesBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        std::string word;
        for (size_t i = 0; i < c.letters; ++i) word += "pa"[i % 2];
        // Two and a half hours of speech for the longest: minutes under a
        // sanitizer on a busy machine.
        const Finished run = readToEnd(work, {"--events", "--text", word, "--out", work.file("word.wav")}, 8min);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(wordsRead(run.out), word) << "letters were left out";
        const std::optional<testsupport::Samples> samples = wavSamples(fileBytes(work.file("word.wav")));
        ASSERT_TRUE(samples);
        EXPECT_GT(samples->size(), samplesBefore) << "the speech does not grow with the word";
        samplesBefore = samples->size();
    }
}

}  // namespace
