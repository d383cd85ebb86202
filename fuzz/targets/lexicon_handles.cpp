// Lexicon handles through the C interface, driven by a script the input
// spells: lexicons opened, made, edited, searched, saved, read with and
// closed, with words and transcriptions of any bytes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

namespace {

constexpr size_t kSlots = 4;

// The input read as a script: bytes, and texts ended by a nul or the input's
// end. Past the end every byte is 0 and every text empty.
class Script {
public:
    Script(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    bool more() const { return at_ < end_; }
    uint8_t byte() { return more() ? *at_++ : 0; }
    std::string text() {
        const uint8_t* nul = std::find(at_, end_, 0);
        std::string t(at_, nul);
        at_ = nul < end_ ? nul + 1 : end_;
        return t;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

// The lexicon files of the slots live in the work folder; each input starts
// without them.
std::string slotFile(size_t slot) { return workFile(("lexicon" + std::to_string(slot) + ".lex").c_str()); }

// The voice the lexicons attach to: fixvox in a session on a copy of the
// test voices, so that the names a descriptor key gives, made empty when
// missing, land in the copy.
const Engine& lexiconEngine() {
    static const Engine made = openEngine(voicesCopy(), ReadingEnd::les);
    return made;
}

class LexiconScript {
public:
    explicit LexiconScript(Script script) : script_(script) {}
    ~LexiconScript() {
        for (ttsHandleType& h : handles_) closeSlot(h);
    }

    void run() {
        for (size_t slot = 0; slot < kSlots; ++slot) std::remove(slotFile(slot).c_str());
        while (script_.more()) step();
    }

private:
    void closeSlot(ttsHandleType& h) {
        // A handle detached by a later lexicon of the same file is refused.
        if (h) ttsDeleteLexicon(h);
        h = nullptr;
    }

    void open(ttsHandleType& h, const std::string& name) {
        closeSlot(h);
        ttsNewLexicon(&h, voice_, name.c_str());
    }

    // A slot's file, its name marked to unload it or replaced by a key of
    // the voice's descriptor.
    std::string nameOf(size_t slot) {
        switch (script_.byte() % 3) {
            case 0: return slotFile(slot);
            case 1: return "*" + slotFile(slot);
            default: return "?" + script_.text();
        }
    }

    void step() {
        const uint8_t op = script_.byte();
        const size_t slot = script_.byte() % kSlots;
        ttsHandleType& h = handles_[slot];
        switch (op % 8) {
            case 0: {
                std::ofstream(slotFile(slot), std::ios::binary) << script_.text();
                open(h, slotFile(slot));
                break;
            }
            case 1: open(h, nameOf(slot)); break;
            case 2: {
                const std::string word = script_.text();
                ttsAddLexiconEntry(h, word.c_str(), script_.text().c_str());
                break;
            }
            case 3: ttsRemoveLexiconEntry(h, script_.text().c_str()); break;
            case 4: {
                std::array<char, TTS_LEXICON_ENTRY_SIZE> transcription{};
                ttsGetLexiconEntry(h, script_.text().c_str(), transcription.data());
                break;
            }
            case 5: ttsSaveLexicon(h, slotFile(script_.byte() % kSlots).c_str()); break;
            case 6: closeSlot(h); break;
            default: read(script_.text()); break;
        }
    }

    // A text read with the lexicons; its control tags are blanked, so that
    // it cannot attach lexicons the script does not hold.
    void read(std::string text) {
        std::replace(text.begin(), text.end(), '\\', ' ');
        ttsRead(instance_, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_ISO, TTS_READING_MULTILINE,
                TTS_PROCESSING_BLOCKING);
    }

    Script script_;
    ttsHandleType instance_ = lexiconEngine().instance;
    ttsHandleType voice_ = lexiconEngine().voice;
    std::array<ttsHandleType, kSlots> handles_{};
};

}  // namespace

// A script of steps, each an operation byte, a slot byte (one of four
// lexicon handles and files) and the operation's texts.
int lexiconApi(const uint8_t* data, size_t size) {
    LexiconScript(Script(data, size)).run();
    return 0;
}

}  // namespace fuzz
