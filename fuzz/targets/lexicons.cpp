// Lexicon files as LES and TOP read them, and single lexicon lines.
#include <cstdio>
#include <string>
#include "core/stage/channel_records.h"
#include "core/text/lexicon_line.h"
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "les/lexicon.h"
#include "top/regex_lexicon.h"

namespace fuzz {

namespace {

// Whatever loads is written back, so that every entry is walked once more.
template <typename Lexicon, typename Save>
void saveToNowhere(const Lexicon* lexicon, Save save) {
    if (FILE* nowhere = std::fopen("/dev/null", "w")) {
        save(lexicon, nowhere);
        std::fclose(nowhere);
    }
}

}  // namespace

int lexiconFile(const uint8_t* data, size_t size) {
    const SpanishModule& module = spanish();
    LesChannelType channel;
    channel.log = quietLog();
    channel.graphemes = module.graphemes;
    channel.procedures.normalizzaAccento = module.normalizzaAccento;
    channel.voicePhonemes = module.phonemes;
    void* loaded = nullptr;
    if (LesLoadLexicon(&loaded, writeInput(data, size, ".lex").c_str(), &channel) == SNV_OK) {
        saveToNowhere(static_cast<LesLexiconType*>(loaded), LesSaveLexicon);
    }
    LesFreeLexicon(loaded, &channel);
    return 0;
}

// First byte: expression mode and case folding.
int lexiconLine(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string line = textOf(data + 1, size - 1);
    std::string left, right, message;
    const SNVGraphemeRow* fold = data[0] & 2 ? spanish().graphemes : nullptr;
    SNVParseLexiconLine(line.c_str(), &left, &right, &message, data[0] & 1, fold);
    SNVParseLexiconLine(line.c_str(), &left, &right, nullptr, data[0] & 1, fold);
    return 0;
}

// The input up to its first nul is the lexicon file; what follows it is a
// paragraph the entries rewrite.
int regexLexicon(const uint8_t* data, size_t size) {
    const std::string file = textOf(data, size);
    const std::string paragraph = file.size() < size ? textOf(data + file.size() + 1, size - file.size() - 1)
                                                     : std::string("Hola, 12 de mayo \\{X=1 del 2024.");
    top::RegexLexiconSetting setting{spanish().graphemes, quietLog(), nullptr};
    TopRegexLexiconType* lexicon = nullptr;
    if (TopOpenRegexLexicon(&lexicon, writeInput(data, file.size(), ".lex").c_str(), setting) == SNV_OK) {
        TopCommonInstanceType common{};
        common.log = quietLog();
        if (char* rewritten = TopApplyRegexLexicon(&common, 0, paragraph.c_str(), lexicon)) SNVFree(rewritten);
        saveToNowhere(lexicon, TopSaveRegexLexicon);
    }
    TopFreeRegexLexicon(lexicon);
    return 0;
}

}  // namespace fuzz
