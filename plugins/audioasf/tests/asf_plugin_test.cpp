// The ASF destination loaded from the library folder and called through its
// table, as the engine calls it: real ASF files and HTTP streams, read back
// with libavformat.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#include <arpa/inet.h>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "asf_test_support.h"
#include "audio_asf.h"
#include "snv/library.h"
#include "stts_audio_destination.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

using namespace audioasf;

namespace {

// A plain HTTP client on 127.0.0.1: its request is answered before
// connected() returns; body() reads the rest until the server closes.
class RawClient {
public:
    // A failed connect is not reported here: no request is sent, and the first read() then returns
    // an empty string, which the caller's comparison with the answer catches.
    explicit RawClient(uint16_t port) {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        timeval wait{20, 0};
        // Without this limit a server that never answers or never closes would hang the test; with
        // it recv fails after 20 seconds of silence and read() returns what it has.
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (connect(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const char request[] = "GET / HTTP/1.0\r\nUser-Agent: test\r\n\r\n";
            // The request goes without its terminating null, and MSG_NOSIGNAL turns a connection
            // the server has already closed into an error instead of a SIGPIPE that would end the
            // test program.
            send(socket_, request, sizeof request - 1, MSG_NOSIGNAL);
        }
    }
    ~RawClient() { close(socket_); }
    // Reads until count bytes came or the server closed.
    std::string read(size_t count = SIZE_MAX) {
        std::string got;
        char buffer[4096];
        while (got.size() < count) {
            // It never takes more than is still wanted, so a read of the answer alone leaves the
            // stream's first bytes in the socket for the next read().
            ssize_t n = recv(socket_, buffer, std::min(sizeof buffer, count - got.size()), 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

private:
    int socket_ = -1;
};

constexpr char kAnswer[] = "HTTP/1.0 200 OK\r\nContent-Type: video/x-ms-asf\r\n\r\n";

// A tone, so that the encoder has something to say.
std::vector<int16_t> tone(double seconds, uint32_t rate = 16000) {
    // Mono samples, with a fraction of a sample cut off: half a second at 11025 Hz is 5512
    // samples, not 5512.5.
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    // A step of 0.05 radians a sample is about 127 Hz at 16000 Hz; the peak of 8000 stays well
    // inside 16 bits.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    return s;
}

class AsfPluginTest : public ::testing::Test {
protected:
    // Runs once for each suite, so the tests of a suite share one loaded library and its
    // procedures. AsfStreamTest inherits it and loads the library again for its own tests.
    static void SetUpTestSuite() {
        ASSERT_EQ(
            SNVLoadLibrary(&library_, nullptr, "SonAudioAsf", testsupport::libDir().c_str(), "SonAudioAsf", nullptr),
            SNV_OK);
        ASSERT_EQ(SNVCheckLibraryVersion(&library_, nullptr), SNV_OK);
        open_ = operation<AudioOpenProcedure>(AUDIO_DESTINATION_OPEN);
        close_ = operation<AudioCloseProcedure>(AUDIO_DESTINATION_CLOSE);
        putData_ = operation<AudioPutDataProcedure>(AUDIO_DESTINATION_PUT_DATA);
        errorMessage_ = operation<AudioGetErrorMessageProcedure>(AUDIO_DESTINATION_ERROR_MESSAGE);
    }
    static void TearDownTestSuite() { SNVUnloadLibrary(&library_); }
    template <typename Type>
    static Type operation(uint32_t id) {
        // A missing operation fails the test but does not stop it, and the null pointer is handed
        // back, so a caller must not call the result unchecked.
        SNVProcedure p = nullptr;
        EXPECT_EQ(SNVGetProcedure(&library_, id, &p), SNV_OK) << id;
        return reinterpret_cast<Type>(p);
    }
    void TearDown() override {
        // Closes what a test left open, whether on purpose or because an ASSERT ended it early;
        // close() clears handle_, so nothing is closed twice.
        if (handle_) close_(handle_);
    }
    uint32_t put(const std::vector<int16_t>& samples) {
        // The table counts bytes, not samples, hence the factor of two. The null last argument
        // means that the accepted count is not wanted.
        return putData_(handle_, samples.data(), static_cast<uint32_t>(samples.size() * 2), nullptr);
    }
    uint32_t close() {
        uint32_t r = close_(handle_);
        handle_ = nullptr;
        return r;
    }

    static inline SNVLibrary library_{};
    static inline AudioOpenProcedure open_ = nullptr;
    static inline AudioCloseProcedure close_ = nullptr;
    static inline AudioPutDataProcedure putData_ = nullptr;
    static inline AudioGetErrorMessageProcedure errorMessage_ = nullptr;
    testsupport::TempDir dir_;
    void* handle_ = nullptr;
    // Neither 0 nor 1, so a test that finds one of those knows that open wrote it.
    uint8_t realTime_ = 7;
};

TEST_F(AsfPluginTest, TableOffersOneToNineWhateverTheReservedValue) {
    // The table function is looked up directly, because the reserved second argument has to be
    // varied.
    auto table = reinterpret_cast<SNVProcedure (*)(uint32_t, void*)>(dlsym(library_.module, "SonAudioAsf"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table(0, nullptr), nullptr);
    EXPECT_EQ(table(10, nullptr), nullptr);
    for (uint32_t id = 1; id <= 9; ++id) {
        EXPECT_NE(table(id, nullptr), nullptr) << id;
        EXPECT_EQ(table(id, reinterpret_cast<void*>(1)), table(id, nullptr)) << id;
    }
    char text[8];
    // The size counts the terminating null: 5 leaves room for four letters, and a text cut short
    // is still a success.
    EXPECT_EQ(errorMessage_(kNetworkError, text, 5), 0u);
    EXPECT_STREQ(text, "Gene");
    EXPECT_EQ(errorMessage_(4, text, sizeof text), 0u);
    EXPECT_STREQ(text, "Unknown");
}

TEST_F(AsfPluginTest, NumberedFilesHoldOneMonoWmaStreamEach) {
    const std::vector<double> seconds = {1.0, 0.37};
    // The two percent signs become a two-digit number counted from 01, so the utterances land in
    // out01.asf and out02.asf.
    ASSERT_EQ(open_(&handle_, dir_.file("out%%.asf").c_str(), 16000, "l", &realTime_), 0u);
    EXPECT_EQ(realTime_, 0);
    for (double s : seconds) {
        ASSERT_EQ(put(tone(s)), 0u);
        // No samples and zero bytes are the end mark, which finishes the current numbered file;
        // the next samples go into a new one.
        ASSERT_EQ(putData_(handle_, nullptr, 0, nullptr), 0u);
    }
    ASSERT_EQ(close(), 0u);
    for (size_t i = 0; i < seconds.size(); ++i) {
        Decoded d = decode(dir_.file("out0" + std::to_string(i + 1) + ".asf"));
        EXPECT_EQ(d.streams, 1);
        EXPECT_EQ(d.codec, "wmav2");
        EXPECT_EQ(d.rate, 16000);
        EXPECT_EQ(d.channels, 1);
        // Nothing may be lost, so the lower bound has no tolerance; the upper one allows 1024
        // samples and a millisecond, 0.065 seconds in all.
        EXPECT_GE(d.seconds, seconds[i]) << i;
        EXPECT_LE(d.seconds, seconds[i] + kSlackSeconds) << i;
    }
    // Closing after the last end mark must not start another, empty file.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out03.asf")));
}

TEST_F(AsfPluginTest, PlainFileKeepsTwoUtterances) {
    // An empty coding is accepted just as "l" is in the other tests.
    ASSERT_EQ(open_(&handle_, dir_.file("speech.asf").c_str(), 16000, "", &realTime_), 0u);
    for (double s : {0.5, 0.75}) {
        ASSERT_EQ(put(tone(s)), 0u);
        ASSERT_EQ(putData_(handle_, nullptr, 0, nullptr), 0u);
    }
    ASSERT_EQ(close(), 0u);
    Decoded d = decode(dir_.file("speech.asf"));
    EXPECT_EQ(d.codec, "wmav2");
    // Without a number in the name the end mark does not split the file, so the lengths add up:
    // 0.5 + 0.75 = 1.25.
    EXPECT_GE(d.seconds, 1.25);
    EXPECT_LE(d.seconds, 1.25 + kSlackSeconds);
}

TEST_F(AsfPluginTest, RatesTheEncoderTakes) {
    for (uint32_t rate : {8000u, 11025u, 16000u, 22050u, 48000u}) {
        const std::string name = dir_.file("r" + std::to_string(rate) + ".asf");
        ASSERT_EQ(open_(&handle_, name.c_str(), rate, "l", &realTime_), 0u) << rate;
        ASSERT_EQ(put(tone(0.5, rate)), 0u);
        // No end mark was given: closing alone has to leave a finished, readable file.
        ASSERT_EQ(close(), 0u);
        EXPECT_EQ(decode(name).rate, static_cast<int>(rate));
    }
}

TEST_F(AsfPluginTest, RefusedOpensLeaveNothing) {
    struct Case {
        std::string parameter;
        uint32_t rate;
        const char* coding;
        uint32_t result;
    } cases[] = {
        {dir_.file("a.asf"), 16000, "a", kInvalidCoding},
        {dir_.file("u.asf"), 16000, "u", kInvalidCoding},
        {"", 16000, "l", kMissingFileName},
        {dir_.file("fast.asf"), 96000, "l", kUnsupportedFormat},
        {dir_.file("missing/x.asf"), 16000, "l", kCannotOpenOutput},
        {dir_.file("missing/x%%.asf"), 16000, "l", kCannotOpenOutput},
    };
    for (const Case& c : cases) {
        // The handle must stay null after a refusal; otherwise TearDown would also close something
        // that was never opened.
        EXPECT_EQ(open_(&handle_, c.parameter.c_str(), c.rate, c.coding, &realTime_), c.result) << c.parameter;
        EXPECT_EQ(handle_, nullptr);
    }
    // Covers partly written files as well as the folder "missing", which a refused open must not
    // create.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(AsfPluginTest, AcceptedCountIsWrittenOnlyWhereThereIsOne) {
    ASSERT_EQ(open_(&handle_, dir_.file("speech.asf").c_str(), 16000, "l", &realTime_), 0u);
    std::vector<int16_t> samples = tone(0.1);
    // A value open to no confusion with the 3200 bytes expected below, which are the 1600 samples
    // of a tenth of a second.
    uint32_t accepted = 7;
    EXPECT_EQ(putData_(handle_, samples.data(), 3200, &accepted), 0u);
    EXPECT_EQ(accepted, 3200u);
    EXPECT_EQ(putData_(handle_, samples.data(), 3200, nullptr), 0u);
}

class AsfStreamTest : public AsfPluginTest {
protected:
    // Puts the samples in blocks of a tenth of a second, as the engine does,
    // trying again while the destination has no room.
    void speak(const std::vector<int16_t>& samples) {
        for (size_t at = 0; at < samples.size(); at += 1600) {
            const uint32_t bytes = static_cast<uint32_t>(std::min<size_t>(1600, samples.size() - at) * 2);
            uint32_t r = 0;
            // Only a full queue is worth waiting for: any other result, an error included, ends
            // the wait at once and is judged by the assertion after it.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return (r = putData_(handle_, samples.data() + at, bytes, nullptr)) != AUDIO_DESTINATION_NO_ROOM;
            }));
            ASSERT_EQ(r, 0u);
        }
        ASSERT_EQ(putData_(handle_, nullptr, 0, nullptr), 0u);
    }
    Decoded decodeBody(const std::string& body) {
        // The counter gives each body its own file, so a test can decode several without
        // overwriting one.
        const std::string name = dir_.file("body" + std::to_string(++bodies_) + ".asf");
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
        return decode(name);
    }
    uint16_t port_ = freePort();
    std::string parameter_ = "port=" + std::to_string(port_);
    int bodies_ = 0;
};

TEST_F(AsfStreamTest, ClientsConnectedBeforeTheTextGetTheUtterance) {
    ASSERT_EQ(open_(&handle_, parameter_.c_str(), 16000, "l", &realTime_), 0u);
    EXPECT_EQ(realTime_, 1);
    RawClient raw(port_);
    // The answer shows that the server has taken this client before any speech is given, and
    // reading exactly its length leaves only ASF data for the later raw.read().
    ASSERT_EQ(raw.read(sizeof kAnswer - 1), kAnswer);
    AVIOContext* http = nullptr;
    const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/";
    ASSERT_GE(avio_open(&http, url.c_str(), AVIO_FLAG_READ), 0);
    // Decoding blocks until stream data arrives, and that data comes from speak() on this thread,
    // so the player needs a thread of its own.
    auto player = std::async(std::launch::async, [&] { return decode(url, http); });
    speak(tone(1.5));
    // This returns only when the stream ends. The handle is still open here, so the end mark sent
    // by speak() has to end it for the clients.
    Decoded heard = player.get();
    EXPECT_EQ(heard.codec, "wmav2");
    EXPECT_GE(heard.seconds, 1.5);
    EXPECT_LE(heard.seconds, 1.5 + kSlackSeconds);
    Decoded body = decodeBody(raw.read());
    EXPECT_GE(body.seconds, 1.5);
    EXPECT_LE(body.seconds, 1.5 + kSlackSeconds);
}

// One arriving between utterances waits for the next; one arriving during an
// utterance gets the header and the packets from then on.
TEST_F(AsfStreamTest, LateJoinersGetADecodableStream) {
    ASSERT_EQ(open_(&handle_, parameter_.c_str(), 16000, "l", &realTime_), 0u);
    speak(tone(0.3));
    RawClient between(port_);
    // The server thread must have read its request before the next utterance
    // starts, or it joins that utterance late; on a busy machine it may take
    // a while to run. The plug-in shows no state that tells it.
    usleep(500000);
    // Three seconds are given without speak(), because its end mark would finish the utterance
    // before the late client connects.
    std::vector<int16_t> samples = tone(3);
    for (size_t at = 0; at < samples.size(); at += 1600) {
        uint32_t r = 0;
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return (r = putData_(handle_, samples.data() + at, 3200, nullptr)) != AUDIO_DESTINATION_NO_ROOM; }));
        ASSERT_EQ(r, 0u);
    }
    RawClient late(port_);
    ASSERT_EQ(late.read(sizeof kAnswer - 1), kAnswer);
    // Continues the same utterance and ends it, making 3 + 1 = 4 seconds for a client that was
    // there from its start.
    speak(tone(1));
    // The answer was not read when this client connected, so it is cut off here before the body is
    // decoded.
    Decoded first = decodeBody(between.read().substr(sizeof kAnswer - 1));
    EXPECT_GE(first.seconds, 4.0);
    Decoded joined = decodeBody(late.read());
    EXPECT_EQ(joined.codec, "wmav2");
    // The late client must hear a good part of the last second but not the whole utterance, which
    // would mean it was sent data from before it joined.
    EXPECT_GT(joined.seconds, 0.5);
    EXPECT_LT(joined.seconds, 4.0);
}

TEST_F(AsfStreamTest, PacedToTheClock) {
    ASSERT_EQ(open_(&handle_, parameter_.c_str(), 16000, "l", &realTime_), 0u);
    std::vector<int16_t> samples = tone(2);
    // Two seconds, 32000 samples of two bytes, are taken in one call; the tenth of a second right
    // after it finds no room, as almost no time has passed.
    EXPECT_EQ(putData_(handle_, samples.data(), 64000, nullptr), 0u);
    EXPECT_EQ(putData_(handle_, samples.data(), 3200, nullptr), AUDIO_DESTINATION_NO_ROOM);
}

TEST_F(AsfStreamTest, AtMostFiftyClients) {
    ASSERT_EQ(open_(&handle_, parameter_.c_str(), 16000, "l", &realTime_), 0u);
    // The clients are kept until the end of the test, since destroying one closes its connection
    // and would free its place.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 50; ++i) {
        clients.push_back(std::make_unique<RawClient>(port_));
        // Waiting for each answer makes sure that all fifty places are taken before the next
        // client tries.
        ASSERT_EQ(clients.back()->read(sizeof kAnswer - 1), kAnswer) << i;
    }
    RawClient oneTooMany(port_);
    EXPECT_EQ(oneTooMany.read(), "HTTP/1.0 503 Service Unavailable\r\n\r\n");
}

// Stop, pause and resume change nothing: the file holds all that was given.
TEST_F(AsfPluginTest, StopPauseAndResumeChangeNothing) {
    const std::string name = dir_.file("speech.asf");
    ASSERT_EQ(open_(&handle_, name.c_str(), 16000, "l", &realTime_), 0u);
    ASSERT_EQ(put(tone(0.5)), 0u);
    for (uint32_t id : {AUDIO_DESTINATION_STOP, AUDIO_DESTINATION_PAUSE, AUDIO_DESTINATION_RESUME})
        EXPECT_EQ(operation<AudioControlProcedure>(id)(handle_), 0u) << id;
    ASSERT_EQ(put(tone(0.5)), 0u);
    ASSERT_EQ(close(), 0u);
    Decoded d = decode(name);
    EXPECT_GE(d.seconds, 1.0);
    EXPECT_LE(d.seconds, 1.0 + kSlackSeconds);
}

// "address=" binds the stream to one address: the loopback answers there, an
// address of no interface of the host or no address at all cannot be opened.
TEST_F(AsfStreamTest, AStreamListensOnTheAddressItIsGiven) {
    struct Case {
        const char* address;
        uint32_t result;
    } cases[] = {{"127.0.0.1", 0}, {"192.0.2.1", kNetworkError}, {"localhost", kNetworkError}};
    for (const Case& c : cases) {
        // Each case has its own port and a local handle, so an earlier listener cannot cause a
        // later refusal.
        const uint16_t port = freePort();
        const std::string parameter = "port=" + std::to_string(port) + " address=" + c.address;
        void* handle = nullptr;
        EXPECT_EQ(open_(&handle, parameter.c_str(), 16000, "l", &realTime_), c.result) << c.address;
        if (!handle) continue;
        RawClient raw(port);
        EXPECT_EQ(raw.read(sizeof kAnswer - 1), kAnswer) << c.address;
        EXPECT_EQ(close_(handle), 0u);
    }
}

TEST_F(AsfStreamTest, TakenPortIsANetworkError) {
    // The first stream stays open in handle_ and holds the port while the second open tries it;
    // TearDown closes it.
    ASSERT_EQ(open_(&handle_, parameter_.c_str(), 16000, "l", &realTime_), 0u);
    void* second = nullptr;
    EXPECT_EQ(open_(&second, parameter_.c_str(), 16000, "l", &realTime_), kNetworkError);
    EXPECT_EQ(second, nullptr);
}

}  // namespace
