// Mixer command lines: the input is a line for the tag-command parser, read
// against the console's commands (as a mixer registers them) and against a
// parser of every argument kind with a small arena and another separator.
#include <string>
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "snv/mixer.h"

namespace fuzz {

namespace {

void parseWithSmallArena(const std::string& line) {
    SNVGenParser* parser = nullptr;
    if (SNVIniGenParser(&parser, 4, ",", 96, quietLog()) != SNV_OK) return;
    SNVRegGenParser(parser, "", "%d:%f:%s", 1, 0);
    SNVRegGenParser(parser, "t", "=%s%d", 2, SNV_PARSER_TOLERANT);
    SNVRegGenParser(parser, "r", "(%f)", 3, SNV_PARSER_REQUIRED);
    SNVRunGenParser(parser, line.c_str());
    SNVFreeGenParser(parser);
}

}  // namespace

int mixerCommands(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    SNVMixer* mixer = nullptr;
    if (SNVMixerInit(&mixer, 16000, 1, 2, "l", quietLog(), nullptr) == SNV_OK) {
        SNVRunGenParser(mixer->parser, line.c_str());
        SNVMixerDestroy(mixer);
    }
    parseWithSmallArena(line);
    return 0;
}

}  // namespace fuzz
