// The fuzz targets: one per input path, each a function of the input bytes
// that feeds them to the path and drops whatever it made. A target answers 0
// always; a fault shows as a crash or a sanitizer report. The same functions
// run under libFuzzer (fuzz_<name> programs) and in the replay test, which
// reads the inputs kept under testdata/crashes/<name>/.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

using TargetFunction = int (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the folder of its kept inputs and seeds
    TargetFunction run;
};

std::span<const Target> targets();
// Null for a name no target has.
const Target* findTarget(const char* name);

int plainText(const uint8_t* data, size_t size);
int markup(const uint8_t* data, size_t size);
int lexiconFile(const uint8_t* data, size_t size);
int lexiconLine(const uint8_t* data, size_t size);
int regexLexicon(const uint8_t* data, size_t size);
int lexiconApi(const uint8_t* data, size_t size);
int descriptorFile(const uint8_t* data, size_t size);
int sessionSource(const uint8_t* data, size_t size);
int unitIndex(const uint8_t* data, size_t size);
int itemList(const uint8_t* data, size_t size);
int spanishNumbers(const uint8_t* data, size_t size);
int phonemeText(const uint8_t* data, size_t size);
int taggedKeyFile(const uint8_t* data, size_t size);
int audioSource(const uint8_t* data, size_t size);
int automata(const uint8_t* data, size_t size);
int guidText(const uint8_t* data, size_t size);
int sapiPhoneIds(const uint8_t* data, size_t size);
int outlookPattern(const uint8_t* data, size_t size);
int settingText(const uint8_t* data, size_t size);
int mixerCommands(const uint8_t* data, size_t size);
int sampaValue(const uint8_t* data, size_t size);
int stageText(const uint8_t* data, size_t size);
int outlookHtml(const uint8_t* data, size_t size);
int sapiTexts(const uint8_t* data, size_t size);

}  // namespace fuzz
