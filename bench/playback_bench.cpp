// playback_bench: how closely the events of real-time playing follow the
// sound. It reads a marked Spanish text with the test voice fixvox through
// the sound board (on the null wave-out device unless STTS_WAVEOUT names
// another) and prints, per run, the time from ttsRead to the start of audio,
// the time from the start of audio to the end of speech against the summed
// durations of the blocks, and how late each bookmark came after its block
// should have started to play. Then it reads and stops at once, 1, 5, 20
// and 50 times in a row, and prints the time from the last ttsStop until
// ttsDone answers true, and whether every call was taken.
//
//   playback_bench [SESSION_FILE [RUNS]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>
#include "core/stage/channel_records.h"  // the block a data event carries: no public header has it yet
#include "stts.h"
#include "voice_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProgram = "playback_bench";

const char* const kMarkedText =
    "<speak version='1.0' xml:lang='es'>El tren de las ocho y media sali\xC3\xB3 de la estaci\xC3\xB3n "
    "<mark name='m1'/>con veinte minutos de retraso. Los viajeros <mark name='m2'/>subieron en silencio "
    "y buscaron un asiento junto a la ventana. <mark name='m3'/>Afuera llov\xC3\xAD"
    "a sobre los campos de trigo, <mark name='m4'/>y el cielo gris anunciaba una tarde larga.</speak>";

struct Block {
    double written;  // ms after ttsRead
    uint16_t duration;
    std::string tags;
};

struct Mark {
    std::string name;
    double at;
};

struct Run {
    std::mutex lock;
    Clock::time_point start;
    std::vector<Block> blocks;
    std::vector<Mark> marks;
    double audioStart = -1, end = -1;
    int notSent = 0;

    double now() const { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }
};

int32_t TTSAPI onEvent(uint32_t event, uintptr_t param, intptr_t user) {
    auto* run = reinterpret_cast<Run*>(user);
    std::lock_guard<std::mutex> hold(run->lock);
    const double at = run->now();
    switch (event) {
        case TTSEVT_DATA: {
            const auto* block = reinterpret_cast<const AcuBlockType*>(param);
            run->blocks.push_back({at, block->duration, block->tags});
            break;
        }
        case TTSEVT_BOOKMARK: run->marks.push_back({param ? reinterpret_cast<const char*>(param) : "", at}); break;
        case TTSEVT_AUDIOSTART:
            if (run->audioStart < 0) run->audioStart = at;
            break;
        case TTSEVT_ENDOFSPEECH: run->end = at; break;
        case TTSEVT_NOTSENT: ++run->notSent; break;
        default: break;
    }
    return 0;
}

// When the block that holds the mark should start to play: the start of
// audio and the durations of the blocks before it.
double dueOf(const Run& run, const Mark& mark) {
    double due = run.audioStart;
    for (const Block& b : run.blocks) {
        if (b.tags.find(mark.name) != std::string::npos) return due;
        due += b.duration;
    }
    return -1;
}

void report(int n, const Run& run) {
    double audio = 0;
    for (const Block& b : run.blocks) audio += b.duration;
    double latest = 0, sum = 0;
    int found = 0;
    for (const Mark& m : run.marks) {
        const double due = dueOf(run, m);
        if (due < 0) continue;
        latest = std::max(latest, m.at - due);
        sum += m.at - due;
        ++found;
    }
    std::printf(
        "run %d: audio start %.1f ms after ttsRead; start to end of speech %.1f ms for %.0f ms of blocks (%+.1f ms); "
        "%d bookmarks, late by %.1f ms on average, %.1f ms at most; %d blocks not sent\n",
        n, run.audioStart, run.end - run.audioStart, audio, run.end - run.audioStart - audio, found,
        found ? sum / found : 0.0, latest, run.notSent);
}

int playRuns(ttsHandleType instance, int runs) {
    for (int n = 1; n <= runs; ++n) {
        Run run;
        if (SNVResult r = ttsRegisterCallback(instance, reinterpret_cast<void*>(&onEvent),
                                              reinterpret_cast<intptr_t>(&run), TTS_CALLBACK_FUNCTION)) {
            return bench::fail(kProgram, "registering the callback", instance, r);
        }
        run.start = Clock::now();
        if (SNVResult r = ttsRead(instance, kMarkedText, TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_SSML,
                                  TTS_PROCESSING_BLOCKING)) {
            return bench::fail(kProgram, "reading", instance, r);
        }
        std::lock_guard<std::mutex> hold(run.lock);
        report(n, run);
    }
    return 0;
}

// Reads and stops at once, pairs times in a row: each stop meets the end of
// speech of the stop before it on its way from the Notifier.
int stopPairs(ttsHandleType instance, int pairs) {
    if (SNVResult r = ttsRegisterCallback(instance, nullptr, 0, TTS_CALLBACK_FUNCTION)) {
        return bench::fail(kProgram, "clearing the callback", instance, r);
    }
    int refused = 0;
    for (int n = 0; n < pairs; ++n) {
        refused += ttsRead(instance, kMarkedText, TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_SSML,
                           TTS_PROCESSING_NONBLOCKING) != TTS_OK;
        refused += ttsStop(instance) != TTS_OK;
    }
    const Clock::time_point stopped = Clock::now();
    while (!ttsDone(instance)) {}
    std::printf("%d read/stop pairs: done %.1f ms after the last ttsStop; %d calls refused\n", pairs,
                std::chrono::duration<double, std::milli>(Clock::now() - stopped).count(), refused);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* source = argc > 1 ? argv[1] : BENCH_SESSION;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    setenv("STTS_WAVEOUT", "null", 0);
    bench::VoiceReader reader(kProgram, "fixvox");
    if (int status = reader.open(source)) return status;
    if (SNVResult r = ttsSetAudio(reader.instance(), "SonAudioBoard", "", "l", 0)) {
        return bench::fail(kProgram, "binding SonAudioBoard", reader.instance(), r);
    }
    std::printf("playback_bench: fixvox, %u Hz linear, SonAudioBoard on wave-out device \"%s\", %d runs\n",
                bench::kRate, std::getenv("STTS_WAVEOUT"), runs);
    if (int status = playRuns(reader.instance(), runs > 0 ? runs : 1)) return status;
    for (int pairs : {1, 5, 20, 50}) {
        if (int status = stopPairs(reader.instance(), pairs)) return status;
    }
    return 0;
}
