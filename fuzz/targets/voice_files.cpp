// A voice's unit index, read with the Spanish phoneme table; and its list of
// prerecorded items, read as ACU reads it and by a voice that a prompt
// naming an item is read with.
#include <fstream>
#include <string>
#include "acu/item_list.h"
#include "cat/unit_index.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

int unitIndex(const uint8_t* data, size_t size) {
    const SpanishModule& module = spanish();
    if (module.phonemes == nullptr) return 0;
    cat::UnitDatabasePtr database;
    cat::readUnitIndex(&database, writeInput(data, size, ".sde").c_str(),
                       {module.phonemes, module.calcProsLab, quietLog()});
    return 0;
}

// The bytes are the list of fixvox, whose descriptor names it (PrimedTTS and
// its first signal descriptor), in a copy of the test voices. The prompt
// names the list's first item, or a test item when none reads.
int itemList(const uint8_t* data, size_t size) {
    static const std::string voices = voicesCopy();
    static const Engine speaker = openEngine(voices, ReadingEnd::acu);
    const std::string base = voices + "/fixone";
    std::ofstream(base + ".epd", std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    std::string named = "jingle16";
    void* list = nullptr;
    if (AcuReadItemList(&list, base.c_str(), quietLog()) == SNV_OK) {
        const auto* items = static_cast<const AcuItemList*>(list);
        if (!items->items.empty()) named = items->items.front().name;
        AcuFindItem(items, named.c_str());
    }
    AcuFreeItemList(list, nullptr);

    // Activation reads the list again, as the voice's own.
    ttsActivateVoice(speaker.voice);
    const std::string prompt = "\\_" + named + " hola.";
    ttsRead(speaker.instance, prompt.c_str(), TTS_INPUT_BUFFER, TTS_CODING_ISO, TTS_READING_MULTILINE,
            TTS_PROCESSING_BLOCKING);
    return 0;
}

}  // namespace fuzz
