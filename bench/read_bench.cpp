// read_bench: how fast the engine speaks. It reads a fixed Spanish paragraph
// with the test voice fixvox and no audio destination (the blocks arrive as
// data events), and prints the real-time factor (reading time over audio
// time) and the time from the read call to the first data event. Then it
// counts the readings of the paragraph done in a few seconds, alone and
// while another thread calls the instance again and again: with a call that
// waits for the instance between two passes (ttsAudioFreeSpace) and with
// one that does not (ttsGetError).
//
//   read_bench [SESSION_FILE [RUNS]]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include "core/stage/channel_records.h"  // the block a data event carries: no public header has it yet
#include "stts.h"
#include "voice_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProgram = "read_bench";
constexpr uint32_t kBytesPerSample = 2;  // linear coding
constexpr uint32_t kInputBuffer = 1, kCodingUtf8 = 4, kReadingDefault = 0, kBlocking = 2;

const char* const kParagraph =
    "El tren de las ocho y media sali\xC3\xB3 de la estaci\xC3\xB3n con veinte minutos de retraso. "
    "Los viajeros, cansados de esperar en el and\xC3\xA9n, subieron en silencio y buscaron un asiento "
    "junto a la ventana. Afuera llov\xC3\xAD"
    "a sobre los campos de trigo, y el cielo gris anunciaba "
    "una tarde larga. Nadie sab\xC3\xAD"
    "a a qu\xC3\xA9 hora llegar\xC3\xAD"
    "an a Madrid.";

struct Run {
    Clock::time_point start;
    Clock::time_point firstData;
    bool gotData = false;
    uint64_t bytes = 0;
    uint32_t blocks = 0;
};

int32_t TTSAPI onEvent(uint32_t event, uintptr_t param, intptr_t user) {
    auto* run = reinterpret_cast<Run*>(user);
    if (event != TTSEVT_DATA || !param) return 0;
    const auto* block = reinterpret_cast<const AcuBlockType*>(param);
    if (!run->gotData) {
        run->firstData = Clock::now();
        run->gotData = true;
    }
    run->bytes += block->bytes;
    ++run->blocks;
    return 0;
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int readTimes(ttsHandleType instance, int runs) {
    for (int n = 0; n < runs; ++n) {
        Run run;
        if (SNVResult r = ttsRegisterCallback(instance, reinterpret_cast<void*>(&onEvent),
                                              reinterpret_cast<intptr_t>(&run), TTS_CALLBACK_FUNCTION)) {
            return bench::fail(kProgram, "registering the callback", instance, r);
        }
        run.start = Clock::now();
        if (SNVResult r = ttsRead(instance, kParagraph, kInputBuffer, kCodingUtf8, kReadingDefault, kBlocking)) {
            return bench::fail(kProgram, "reading", instance, r);
        }
        const double elapsed = milliseconds(Clock::now() - run.start);
        if (!run.gotData) {
            std::printf("run %d: %.1f ms, no audio came out (the pipeline makes no samples yet)\n", n + 1, elapsed);
            continue;
        }
        const double audio = 1000.0 * static_cast<double>(run.bytes) / (bench::kRate * kBytesPerSample);
        std::printf(
            "run %d: %.1f ms for %.1f ms of audio in %u blocks: real-time factor %.4f, "
            "first data after %.1f ms\n",
            n + 1, elapsed, audio, run.blocks, elapsed / audio, milliseconds(run.firstData - run.start));
    }
    return 0;
}

constexpr auto kSpinSeconds = std::chrono::seconds(3);

// Blocking readings of the paragraph done in kSpinSeconds while another
// thread calls spin (when given) as fast as it can.
int readingsWhileSpinning(ttsHandleType instance, const char* what, void (*spin)(ttsHandleType)) {
    std::atomic<bool> reading{true};
    std::thread spinner;
    if (spin) {
        spinner = std::thread([&] {
            while (reading.load()) spin(instance);
        });
    }
    int readings = 0;
    for (const Clock::time_point end = Clock::now() + kSpinSeconds; Clock::now() < end; ++readings) {
        if (SNVResult r = ttsRead(instance, kParagraph, kInputBuffer, kCodingUtf8, kReadingDefault, kBlocking)) {
            reading = false;
            if (spinner.joinable()) spinner.join();
            return bench::fail(kProgram, "reading", instance, r);
        }
    }
    reading = false;
    if (spinner.joinable()) spinner.join();
    std::printf("%d readings in %lld s %s\n", readings, static_cast<long long>(kSpinSeconds.count()), what);
    return 0;
}

int spinningCalls(ttsHandleType instance) {
    if (SNVResult r = ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes")) {
        return bench::fail(kProgram, "sharing the instance", instance, r);
    }
    if (SNVResult r = ttsRegisterCallback(instance, nullptr, 0, TTS_CALLBACK_FUNCTION)) {
        return bench::fail(kProgram, "clearing the callback", instance, r);
    }
    if (int status = readingsWhileSpinning(instance, "alone", nullptr)) return status;
    if (int status =
            readingsWhileSpinning(instance, "while another thread calls ttsAudioFreeSpace", [](ttsHandleType i) {
                unsigned char ready = 0;
                ttsAudioFreeSpace(i, &ready);
            })) {
        return status;
    }
    return readingsWhileSpinning(instance, "while another thread calls ttsGetError",
                                 [](ttsHandleType i) { ttsGetError(i); });
}

}  // namespace

int main(int argc, char** argv) {
    const char* source = argc > 1 ? argv[1] : BENCH_SESSION;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    bench::VoiceReader reader(kProgram, "fixvox");
    if (int status = reader.open(source)) return status;
    std::printf("read_bench: fixvox, %u Hz linear, no destination, %d runs\n", bench::kRate, runs);
    if (int status = readTimes(reader.instance(), runs > 0 ? runs : 1)) return status;
    return spinningCalls(reader.instance());
}
