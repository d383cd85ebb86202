// stream_calls_bench: how long calls of the API wait while an instance
// speaks into a paced stream. It reads a Spanish text with the test voice
// fixvox through SonAudioAsf serving an HTTP stream on 127.0.0.1 (no player
// needs to connect: the stream is paced as it is spoken, so the destination
// answers "no room" whenever the engine runs ahead of it), and meanwhile asks
// ttsGetSpeed every 10 ms from the program's thread. It prints the number of
// calls, how many were refused, and the median, 95th percentile and longest
// wait of a call, and how long the reading took.
//
//   stream_calls_bench [SESSION_FILE [PORT]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include "stts.h"
#include "voice_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProgram = "stream_calls_bench";
constexpr auto kCallGap = std::chrono::milliseconds(10);

const char* const kText =
    "El tren de las ocho y media sali\xC3\xB3 de la estaci\xC3\xB3n con veinte minutos de retraso. Los viajeros "
    "subieron en silencio y buscaron un asiento junto a la ventana. Afuera llov\xC3\xAD"
    "a sobre los campos de trigo, y el cielo gris anunciaba una tarde larga. Nadie hablaba; solo se "
    "o\xC3\xAD"
    "a el ruido de las ruedas sobre los ra\xC3\xAD"
    "les y, de vez en cuando, el silbato de la locomotora.";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const char* session = argc > 1 ? argv[1] : BENCH_SESSION;
    const std::string port = argc > 2 ? argv[2] : "8931";
    bench::VoiceReader reader(kProgram, "fixvox");
    if (int status = reader.open(session)) return status;
    const ttsHandleType instance = reader.instance();
    const std::string parameter = "port=" + port + " address=127.0.0.1";
    if (SNVResult r = ttsSetAudio(instance, "SonAudioAsf", parameter.c_str(), "l", 0)) {
        return bench::fail(kProgram, "binding SonAudioAsf", instance, r);
    }
    const Clock::time_point start = Clock::now();
    if (SNVResult r = ttsRead(instance, kText, TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_MULTILINE, 0)) {
        return bench::fail(kProgram, "ttsRead", instance, r);
    }
    std::vector<double> waits;
    int refused = 0;
    while (!ttsDone(instance)) {
        int32_t speed = 0;
        const Clock::time_point before = Clock::now();
        refused += ttsGetSpeed(instance, &speed) != TTS_OK;
        waits.push_back(msSince(before));
        std::this_thread::sleep_for(kCallGap);
    }
    std::printf("reading: %.0f ms\n", msSince(start));
    std::printf("calls: %zu, refused: %d\n", waits.size(), refused);
    std::printf("wait of a call: median %.2f ms, 95th percentile %.2f ms, longest %.2f ms\n", percentile(waits, 0.5),
                percentile(waits, 0.95), waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end()));
    return 0;
}
