// speed_bench: the figures of the speed table, one kind per run, each as one
// line of the table (scripts/bench.sh runs them all). Nothing is asserted.
// The blocks arrive as data events: no audio destination is opened.
//
//   speed_bench SESSION VOICE rtf REPEAT     CPU seconds per audio second and
//                                            peak memory, the paragraph REPEAT times
//   speed_bench SESSION VOICE first          time from ttsRead to the first data
//                                            event: short sentence, the paragraph,
//                                            and 5 and 20 times it as one paragraph
//   speed_bench SESSION VOICE threads N      1, 2, 4 ... N instances at once, each
//                                            on its own thread: audio seconds per
//                                            second, ratio to one, CPU per audio
//                                            second, memory per instance, load
//   speed_bench SESSION VOICE stages         CPU time of each stage on the paragraph
//   speed_bench compare LISTENING VOICES [REPEAT]
//                                            in one run, on the paragraph REPEAT
//                                            times (default 20): CPU seconds per
//                                            audio second and the time to the first
//                                            block of Pablo and Elena (session
//                                            LISTENING), fixvox (session VOICES) and
//                                            the espeak-ng program
//   speed_bench text                         the paragraph itself, in Latin-1, for a
//                                            reference reader
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "core/stage/channel_records.h"  // the block a data event carries: no public header has it yet
#include "stts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kRate = 16000;        // the rate every voice but Elena reads at
constexpr uint32_t kBytesPerSample = 2;  // linear coding
constexpr int kFirstDataRuns = 7;
constexpr double kPointSeconds = 5;  // reading time of each count of instances: long enough to be stable

const char* const kSentence = "El tren sali\xF3 tarde.";

// About 160 words, in Latin-1.
const char* const kParagraph =
    "El tren de las ocho y media sali\xF3 de la estaci\xF3n con veinte minutos de retraso. "
    "Los viajeros, cansados de esperar en el and\xE9n, subieron en silencio y buscaron un asiento "
    "junto a la ventana. Afuera llov\xED"
    "a sobre los campos de trigo, y el cielo gris anunciaba una "
    "tarde larga. Nadie sab\xED"
    "a a qu\xE9 hora llegar\xED"
    "an a Madrid. En el vag\xF3n del fondo, una "
    "mujer mayor le\xED"
    "a un peri\xF3"
    "dico doblado por la mitad, mientras un ni\xF1o miraba pasar los "
    "postes de la luz y contaba en voz baja. El revisor pas\xF3 dos veces sin pedir los billetes. "
    "Cerca de Guadalajara el tren se detuvo en medio del campo, y durante un buen rato solo se "
    "oy\xF3 la lluvia sobre el techo. Luego, sin aviso, volvi\xF3 a moverse despacio. Un hombre "
    "joven se levant\xF3 para estirar las piernas y coment\xF3 que el viaje parec\xED"
    "a no tener fin. "
    "La mujer sonri\xF3 y le contest\xF3 que, a su edad, ya no ten\xED"
    "a prisa por llegar a ninguna "
    "parte. Cuando por fin apareci\xF3 la ciudad entre la niebla, todos guardaron silencio otra vez.";

const char* const kStages[] = {"TOP", "LES", "FON", "CAT", "SIG", "ACU"};

// Written on the synthesis thread; a reading that does not wait for its end
// polls gotData from the calling thread.
struct Reading {
    Clock::time_point firstData;
    std::atomic<bool> gotData{false};
    uint64_t bytes = 0;

    void reset() {
        gotData = false;
        bytes = 0;
    }
};

int32_t TTSAPI onEvent(uint32_t event, uintptr_t param, intptr_t user) {
    if (event != TTSEVT_DATA || !param) return 0;
    auto* reading = reinterpret_cast<Reading*>(user);
    if (!reading->gotData.load(std::memory_order_relaxed)) {
        reading->firstData = Clock::now();
        reading->gotData.store(true, std::memory_order_release);
    }
    reading->bytes += reinterpret_cast<const AcuBlockType*>(param)->bytes;
    return 0;
}

double cpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

double peakMegabytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024.0;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// An instance of the session speaking the voice, its data events counted.
class Reader {
public:
    Reader(ttsHandleType session, const char* voiceName, uint32_t rate = kRate) {
        if (ttsNewInstance(&instance_, session, nullptr) != TTS_OK) return;
        if (ttsNewVoice(&voice_, instance_, voiceName, rate, "l") != TTS_OK || ttsActivateVoice(voice_) != TTS_OK) {
            std::fprintf(stderr, "speed_bench: voice %s: %s", voiceName, ttsGetError(instance_));
            return;
        }
        ttsGetActiveVoice(instance_, nullptr, &rate_, nullptr);
        ok_ = ttsRegisterCallback(instance_, reinterpret_cast<void*>(&onEvent), reinterpret_cast<intptr_t>(&reading_),
                                  TTS_CALLBACK_FUNCTION) == TTS_OK;
    }
    ~Reader() {
        if (voice_) ttsDeleteVoice(voice_);
        if (instance_) ttsDeleteInstance(instance_);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool ok() const { return ok_ && rate_ > 0; }
    ttsHandleType instance() const { return instance_; }
    const Reading& last() const { return reading_; }
    double audioSeconds() const { return static_cast<double>(reading_.bytes) / (rate_ * kBytesPerSample); }

    // Reads the text to its end; the time from the call to the first block.
    double read(const std::string& text) {
        reading_.reset();
        const Clock::time_point start = Clock::now();
        if (ttsRead(instance_, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                    TTS_PROCESSING_BLOCKING) != TTS_OK) {
            std::fprintf(stderr, "speed_bench: reading: %s", ttsGetError(instance_));
            return -1;
        }
        return reading_.gotData ? seconds(reading_.firstData - start) : -1;
    }

    // The time from the call to the first block; the reading is stopped
    // there, so that a long text costs no more than its first block.
    double firstBlock(const std::string& text) {
        reading_.reset();
        const Clock::time_point start = Clock::now();
        if (ttsRead(instance_, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                    TTS_PROCESSING_NONBLOCKING) != TTS_OK) {
            std::fprintf(stderr, "speed_bench: reading: %s", ttsGetError(instance_));
            return -1;
        }
        while (!reading_.gotData.load(std::memory_order_acquire) && !ttsDone(instance_))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const bool got = reading_.gotData.load(std::memory_order_acquire);
        ttsStop(instance_);
        while (!ttsDone(instance_)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return got ? seconds(reading_.firstData - start) : -1;
    }

private:
    ttsHandleType instance_ = nullptr;
    ttsHandleType voice_ = nullptr;
    uint32_t rate_ = 0;
    bool ok_ = false;
    Reading reading_;
};

std::string paragraphTimes(int repeat) {
    std::string text;
    for (int i = 0; i < repeat; ++i) text += std::string(kParagraph) + " ";
    return text;
}

int realTimeFactor(ttsHandleType session, const char* voice, int repeat) {
    Reader reader(session, voice);
    if (!reader.ok()) return 1;
    reader.read(kSentence);  // the voice's data is touched once before timing
    const std::string text = paragraphTimes(repeat);
    const double before = peakMegabytes();
    const double cpu = cpuSeconds();
    const Clock::time_point start = Clock::now();
    reader.read(text);
    const double used = cpuSeconds() - cpu, wall = seconds(Clock::now() - start);
    const double audio = reader.audioSeconds();
    std::printf("%-8s paragraph x%-3d %7.1f s audio  %.5f CPU s/s (%.5f wall)  peak %.1f MB (%.1f MB before reading)\n",
                voice, repeat, audio, used / audio, wall / audio, peakMegabytes(), before);
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The sentence, the paragraph, and the paragraph 5 and 20 times over as one
// paragraph (about 160, 810 and 3,240 words): the first block should come as
// soon whatever the length.
int firstData(ttsHandleType session, const char* voice, uint32_t rate = kRate) {
    Reader reader(session, voice, rate);
    if (!reader.ok()) return 1;
    reader.read(kSentence);
    const std::string texts[] = {kSentence, kParagraph, paragraphTimes(5), paragraphTimes(20)};
    std::vector<double> times[std::size(texts)];
    for (int i = 0; i < kFirstDataRuns; ++i) {
        for (size_t t = 0; t < std::size(texts); ++t) times[t].push_back(reader.firstBlock(texts[t]) * 1000);
    }
    std::printf("%-8s first data: sentence %.2f ms, paragraph %.2f ms, x5 %.2f ms, x20 %.2f ms (median of %d)\n", voice,
                median(times[0]), median(times[1]), median(times[2]), median(times[3]), kFirstDataRuns);
    return 0;
}

// The figures of n instances reading the paragraph at once, each on its own
// thread, for kPointSeconds: audio seconds per wall second, CPU seconds
// (every thread of the process) per audio second, and resident memory with
// the instances made and warm.
struct Throughput {
    double audioPerSecond = -1;
    double cpuPerAudio = 0;
    double residentMegabytes = 0;
};

// The machine's load over the last minute, as the kernel reports it.
double loadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

// The resident set now (peak memory never goes down, so it cannot show what
// one more instance costs).
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Each thread makes its own instance (an instance answers the thread that
// made it), reads the paragraph once to warm it, and all start together; a
// thread ends with the reading it is in when the time is up, and keeps its
// instance until the memory is taken.
Throughput throughput(ttsHandleType session, const char* voice, int n) {
    std::vector<double> audio(n);
    std::atomic<int> ready{0}, failed{0}, finished{0};
    std::atomic<bool> go{false}, stop{false}, release{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) {
        threads.emplace_back([&, i] {
            Reader reader(session, voice);
            failed += !reader.ok() || reader.read(kParagraph) < 0;
            ++ready;
            while (!go.load()) std::this_thread::yield();
            while (!stop.load() && !failed.load()) {
                reader.read(kParagraph);
                audio[i] += reader.audioSeconds();
            }
            ++finished;
            while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    while (ready.load() < n) std::this_thread::yield();
    const double cpu = cpuSeconds();
    const Clock::time_point start = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(kPointSeconds));
    stop = true;
    while (finished.load() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall = seconds(Clock::now() - start), used = cpuSeconds() - cpu;
    Throughput figures;
    figures.residentMegabytes = residentMegabytes();
    release = true;
    for (std::thread& t : threads) t.join();
    if (failed.load()) return figures;
    double total = 0;
    for (double a : audio) total += a;
    figures.audioPerSecond = total / wall;
    figures.cpuPerAudio = used / total;
    return figures;
}

// One row per count of instances, 1, 2, 4, ... up to most: the ratio of its
// throughput to one instance's, the CPU each audio second costs (flat when
// the instances share nothing they write), the resident memory each
// instance beyond the first adds, and the load of the machine as the point
// started (the ratios mean little when it is near the core count).
int threads(ttsHandleType session, const char* voice, int most) {
    std::printf("%-8s instances at once, %.0f s each, %ld cores:\n", voice, kPointSeconds,
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-8s %9s %11s %7s %13s %14s %6s\n", "", "instances", "audio s/s", "ratio", "CPU s/audio s",
                "MB/instance", "load");
    Throughput one;
    for (int n = 1; n <= most; n *= 2) {
        const double load = loadAverage();
        const Throughput t = throughput(session, voice, n);
        if (t.audioPerSecond <= 0) return 1;
        if (n == 1) one = t;
        std::printf("%-8s %9d %11.0f %6.2fx %13.6f", voice, n, t.audioPerSecond, t.audioPerSecond / one.audioPerSecond,
                    t.cpuPerAudio);
        if (n > 1) std::printf(" %14.2f", (t.residentMegabytes - one.residentMegabytes) / (n - 1));
        else std::printf(" %14s", "-");
        std::printf(" %6.2f\n", load);
    }
    return 0;
}

// Each stage's CPU time as the difference of readings that stop after it
// and after the one before.
int stages(ttsHandleType session, const char* voice) {
    Reader reader(session, voice);
    if (!reader.ok()) return 1;
    reader.read(kSentence);
    std::printf("%-8s CPU ms per stage on the paragraph:", voice);
    double before = 0;
    for (const char* last : kStages) {
        if (ttsSetModularStructure(reader.instance(), "TOP", last, nullptr) != TTS_OK) return 1;
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const double cpu = cpuSeconds();
            reader.read(kParagraph);
            best = std::min(best, cpuSeconds() - cpu);
        }
        std::printf(" %s %.1f", last, std::max(0.0, best - before) * 1000);
        before = best;
    }
    std::printf("\n");
    return 0;
}

// The paragraph REPEAT times in UTF-8, for the espeak-ng program.
std::string utf8(const std::string& latin1) {
    std::string text;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// The espeak-ng program reading text (Spanish, into a WAV file at its
// 22050 Hz): the CPU seconds of the child per audio second, -1 when it
// cannot run.
double espeakCpuPerAudioSecond(const std::string& text, double& audio) {
    char dir[] = "/tmp/speed_bench.XXXXXX";
    if (!mkdtemp(dir)) return -1;
    const std::string textFile = std::string(dir) + "/text.txt", wavFile = std::string(dir) + "/out.wav";
    double result = -1;
    if (FILE* f = std::fopen(textFile.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
            execlp("espeak-ng", "espeak-ng", "-v", "es", "-f", textFile.c_str(), "-w", wavFile.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage use{};
        if (child > 0 && wait4(child, &status, 0, &use) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            long bytes = 0;
            if (FILE* w = std::fopen(wavFile.c_str(), "rb")) {
                std::fseek(w, 0, SEEK_END);
                bytes = std::ftell(w);
                std::fclose(w);
            }
            audio = static_cast<double>(bytes - 44) / (22050 * 2);
            const double cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                               static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
            if (audio > 0) result = cpu / audio;
        }
    }
    std::remove(textFile.c_str());
    std::remove(wavFile.c_str());
    rmdir(dir);
    return result;
}

// CPU seconds per audio second of the voice reading text, after a sentence
// that touches its data; -1 when it cannot read. The instance is gone when
// this returns, before its session.
double cpuPerAudioSecond(ttsHandleType session, const char* voice, uint32_t rate, const std::string& text,
                         double& audio) {
    Reader reader(session, voice, rate);
    if (!reader.ok() || reader.read(kSentence) < 0) return -1;
    const double cpu = cpuSeconds();
    reader.read(text);
    audio = reader.audioSeconds();
    return audio > 0 ? (cpuSeconds() - cpu) / audio : -1;
}

// Every voice and espeak-ng on the same text in one run, so that the
// machine's load weighs on all alike; then each voice's time to its first
// block at each length of text.
int compare(const char* listening, const char* voices, int repeat) {
    struct Voice {
        const char* session;
        const char* name;
        uint32_t rate;
    } const all[] = {{listening, "Pablo", 16000}, {listening, "Elena", 8000}, {voices, "fixvox", 16000}};
    const std::string text = paragraphTimes(repeat);
    std::printf("CPU per audio second, the paragraph x%d (%zu bytes), one after the other:\n", repeat, text.size());
    std::vector<double> own;
    for (const Voice& v : all) {
        ttsHandleType session = nullptr;
        double cpuPerAudio = -1, audio = 0;
        if (ttsNewSession(&session, v.session) == TTS_OK) {
            cpuPerAudio = cpuPerAudioSecond(session, v.name, v.rate, text, audio);
            ttsDeleteSession(session);
        }
        own.push_back(cpuPerAudio);
        if (cpuPerAudio < 0) std::printf("  %-9s not read\n", v.name);
        else std::printf("  %-9s %5u Hz %8.1f s audio  %.5f CPU s/s\n", v.name, v.rate, audio, cpuPerAudio);
    }
    double audio = 0;
    const double espeak = espeakCpuPerAudioSecond(utf8(text), audio);
    if (espeak < 0) std::printf("  espeak-ng did not run\n");
    else std::printf("  espeak-ng %5u Hz %8.1f s audio  %.5f CPU s/s\n", 22050u, audio, espeak);
    if (espeak > 0) {
        std::printf("  against espeak-ng:");
        for (size_t i = 0; i < own.size(); ++i)
            if (own[i] > 0) std::printf(" %s %.2f", all[i].name, own[i] / espeak);
        std::printf("\n");
    }
    std::printf("time from ttsRead to the first block:\n");
    for (const Voice& v : all) {
        ttsHandleType session = nullptr;
        if (ttsNewSession(&session, v.session) != TTS_OK) continue;
        const int status = firstData(session, v.name, v.rate);
        ttsDeleteSession(session);
        if (status) std::printf("  %-9s not read\n", v.name);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "text") == 0) {
        std::printf("%s\n", kParagraph);
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "compare") == 0)
        return compare(argv[2], argv[3], argc > 4 ? std::max(1, std::atoi(argv[4])) : 20);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: speed_bench SESSION VOICE rtf REPEAT | first | threads N | stages; speed_bench compare "
                     "LISTENING VOICES [REPEAT]; speed_bench text\n");
        return 2;
    }
    const char* voice = argv[2];
    const std::string kind = argv[3];
    const int number = argc > 4 ? std::atoi(argv[4]) : 1;
    ttsHandleType session = nullptr;
    if (SNVResult r = ttsNewSession(&session, argv[1])) {
        std::fprintf(stderr, "speed_bench: no session from %s (error %u)\n", argv[1], static_cast<unsigned>(r));
        return 1;
    }
    int status = 2;
    if (kind == "rtf") status = realTimeFactor(session, voice, std::max(1, number));
    if (kind == "first") status = firstData(session, voice);
    if (kind == "threads") status = threads(session, voice, std::max(1, number));
    if (kind == "stages") status = stages(session, voice);
    ttsDeleteSession(session);
    return status;
}
