/*
 * Sets up what fuzz targets run against: a working folder, input files, a quiet log, the Spanish
 * library with its tables and procedures, and engines that read to a chosen stage. Folder, log,
 * library and the engines handed out by engine are statics, made at the first call and shared by
 * later ones, so setup is paid once and their state carries over from one input to the next.
 * openEngine sets the registry before it opens a session, and a failed step there aborts the
 * process.
 */
#include "fuzz_support.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include "core/descriptors/descriptors.h"

namespace fuzz {

namespace {

// This process's folder for input files, session file and registry; it goes
// when the process ends normally.
struct WorkFolder {
    std::filesystem::path path;
    // The process number keeps the folders of runs side by side apart.
    WorkFolder() : path(std::filesystem::temp_directory_path() / ("stts-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~WorkFolder() {
        // Given an error code, remove_all reports a failed removal there instead of throwing out
        // of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& workFolder() {
    static const WorkFolder folder;
    return folder.path;
}

void writeFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    // An input of no bytes still leaves an empty file.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

template <typename Procedure>
Procedure procedureOf(SNVLibrary& library, uint32_t number) {
    // Starts as null and the call's result is not read, so callers test the pointer before they
    // use it.
    SNVProcedure p = nullptr;
    SNVGetProcedure(&library, number, &p);
    return reinterpret_cast<Procedure>(p);
}

// The engine reads and writes keys in the registry: the fuzz programs keep
// theirs apart from the user's.
void privateRegistry() {
    // A registry named from outside is kept.
    if (std::getenv("STTS_REGISTRY") == nullptr) setenv("STTS_REGISTRY", (workFolder() / "registry.db").c_str(), 1);
}

void fail(const char* what, ttsHandleType handle) {
    std::fprintf(stderr, "fuzz: %s failed: %s", what, handle ? ttsGetError(handle) : "\n");
    std::abort();
}

}  // namespace

// The path is the same for every call with one extension, so an input lasts until the next is
// written. The extension brings its own dot.
std::string writeInput(const uint8_t* data, size_t size, const char* extension) {
    const std::string path = (workFolder() / "input").string() + extension;
    writeFile(path, data, size);
    return path;
}

std::string workFile(const char* name) { return (workFolder() / name).string(); }

std::string voicesCopy() {
    const std::filesystem::path copy = workFolder() / "voices";
    if (std::filesystem::is_directory(copy)) return copy.string();
    std::filesystem::create_directories(copy);
    for (const auto& file : std::filesystem::directory_iterator(STTS_FUZZ_VOICES)) {
        if (file.path().extension() == ".epd") continue;
        // A relative link target is looked up from the folder of the link, so STTS_FUZZ_VOICES has
        // to be an absolute path.
        std::filesystem::create_symlink(file.path(), copy / file.path().filename());
    }
    return copy.string();
}

std::string textOf(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Cuts at the first zero byte, as a C string ends there: 'a', 'b', 0, 'c' gives "ab".
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

SNVLogContext* quietLog() {
    static SNVLogContext log = [] {
        SNVLogContext l{};
        SNVLogInit(&l);
        // Set after SNVLogInit, so that this value is the one that stays.
        l.target[0] = 0;
        return l;
    }();
    return &log;
}

SpanishModule& spanish() {
    static SpanishModule module = [] {
        SpanishModule m;
        static SNVDescriptorType* descriptor = SNVNewDescriptor("spanish");
        SNVSetDescriptorKey(quietLog(), descriptor, "SubLanguage", "castilian");
        if (SNVLoadLibrary(&m.library, quietLog(), "spanish", STTS_FUZZ_LIB_DIR, "Spanish", descriptor) != SNV_OK) {
            std::fprintf(stderr, "fuzz: spanish.so not found in %s\n", STTS_FUZZ_LIB_DIR);
            // The module comes back before a procedure is looked up, and being static it is not
            // tried again.
            return m;
        }
        if (auto get = procedureOf<SNVPhonemeTableProcedure>(m.library, SNV_LANG_PHONEME_TABLE)) get(&m.phonemes);
        if (auto get = procedureOf<SNVGraphemeTableProcedure>(m.library, SNV_LANG_GRAPHEME_TABLE)) get(&m.graphemes);
        m.normalizzaAccento = procedureOf<SNVNormalizzaAccentoProcedure>(m.library, SNV_LANG_NORMALIZZA_ACCENTO);
        m.calcProsLab = procedureOf<SNVCalcProsLabProcedure>(m.library, SNV_LANG_CALC_PROS_LAB);
        // Static because the module keeps a pointer to it beyond this block; the pointer is set
        // only when the call succeeds.
        static LesNumberOpsType numbers{};
        if (auto ini = procedureOf<SNVIniNumeriProcedure>(m.library, SNV_LANG_INI_NUMERI)) {
            if (ini(&numbers) == SNV_OK) m.numbers = &numbers;
        }
        return m;
    }();
    return module;
}

Engine openEngine(const std::string& dataFolder, ReadingEnd end) {
    privateRegistry();
    static int sessions = 0;
    // The counter gives each session a file of its own: fuzz1.ses, then fuzz2.ses.
    const std::string source = (workFolder() / ("fuzz" + std::to_string(++sessions) + ".ses")).string();
    const std::string keys = "DataPath = " + dataFolder + "\nLibraryPath = " STTS_FUZZ_LIB_DIR "\n";
    writeFile(source, keys.data(), keys.size());
    ttsHandleType session = nullptr;
    Engine made;
    if (ttsNewSession(&session, source.c_str()) != TTS_OK) fail("opening the session", nullptr);
    if (ttsNewInstance(&made.instance, session, nullptr) != TTS_OK) fail("opening an instance", session);
    if (ttsNewVoice(&made.voice, made.instance, "fixvox", 16000, "l") != TTS_OK) fail("opening fixvox", made.instance);
    if (ttsActivateVoice(made.voice) != TTS_OK) fail("activating fixvox", made.instance);
    // This end leaves the modular structure alone; the others end it at LES or FON and send that
    // stage's output to "nul:".
    if (end == ReadingEnd::acu) {
        if (ttsSetAudio(made.instance, "", "", "l", 0) != TTS_OK) fail("dropping the destination", made.instance);
        return made;
    }
    const char* last = end == ReadingEnd::les ? "LES" : "FON";
    if (ttsSetModularStructure(made.instance, "TOP", last, nullptr) != TTS_OK)
        fail("ending the pipeline", made.instance);
    if (ttsSetOutput(made.instance, last, nullptr, "nul:") != TTS_OK) fail("tapping the last stage", made.instance);
    return made;
}

const Engine& engine(ReadingEnd end) {
    // Only the ends a target reads to are opened: each costs a session.
    static std::optional<Engine> engines[3];
    // The enumerator's value is the index, so it has to stay below 3.
    std::optional<Engine>& kept = engines[static_cast<int>(end)];
    if (!kept) kept = openEngine(STTS_FUZZ_VOICES, end);
    return *kept;
}

ttsHandleType engineInstance() { return engine(ReadingEnd::les).instance; }

}  // namespace fuzz
