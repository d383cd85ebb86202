// Prints the engine's version and the DataPath of the session file named on
// the command line, through the wrapper classes; a failure throws CttsError.
#include <cstdio>
#include <stts.hpp>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    char version[TTS_VERSION_INFO_SIZE];
    if (ttsGetVersionInfo(version) != TTS_OK) return 1;
    std::printf("%s\n", version);
    SNVFree(nullptr);  // linked through the package
    try {
        CttsSession session(argv[1]);
        char dataPath[TTS_TEXT_SIZE] = "";
        session.GetParam("DataPath", dataPath);
        std::printf("DataPath %s\n", dataPath);
    } catch (const CttsError& error) {
        std::fprintf(stderr, "version: %s (error 0x%08X)\n", error.GetText(), static_cast<unsigned>(error.GetCode()));
        return 1;
    }
    return 0;
}
