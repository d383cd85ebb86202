/*
 * Writes the current sentence's words to a trace stream, either one line per word with its
 * classes, accent and boundary, or as running text when plainLesOut is set. SNVWriteLesWords stops
 * at the first entry without text or at the end of the array, shortens overlong words, and passes
 * each finished string to the trace procedure.
 */
#include "les/les_words.h"
#include <cstring>
#include <string>
#include "core/text/labels.h"
#include "core/text/oem_code_page.h"

namespace {

bool endsInApostrophe(const char* text) {
    const size_t n = std::strlen(text);
    return n && text[n - 1] == '\'';
}

std::string wordLine(const LesWordType& word, const char* text) {
    char line[les::kWrittenWordChars + 64];
    std::snprintf(line, sizeof line, "%-14s %-9s %s %s %s", text, SNVPosName(word.class1),
                  SNVWordClassName(word.class2), SNVAccentName(word.accent), SNVBoundaryName(word.boundary));
    std::string out = line;
    // Appended outside the fixed buffer, so long tags are not cut.
    if (word.tags && word.tags[0]) out.append("\t").append(word.tags);
    return out + "\n";
}

std::string plainWord(const LesWordType* words, int i, const char* text) {
    const bool last = i + 1 >= LES_SENTENCE_WORDS || !words[i + 1].text;
    // The last word takes no space before it: "l'", "amico" and "." come out as "l'amico." and a
    // line end.
    const bool joined = i == 0 || last || endsInApostrophe(words[i - 1].text);
    return std::string(joined ? "" : " ") + text + (last ? "\n" : "");
}

}  // namespace

SNVResult SNVWriteLesWords(FILE* stream, LesChannelType& channel, SNVTraceProcedure trace) {
    if (!stream || !trace) return SNV_OK;
    const LesWordType* words = channel.sentence.words;
    const bool plain = channel.params->plainLesOut;
    const bool console = stream == SNVStdout();
    for (int i = 0; i < LES_SENTENCE_WORDS && words[i].text; ++i) {
        std::string text = words[i].text;
        if (text.size() > les::kWrittenWordChars) {
            SNVReport(SNV_LOG_ERROR, channel.log, "Word too long\n");
            text.resize(les::kWrittenWordChars);
        }
        std::string out = plain ? plainWord(words, i, text.c_str()) : wordLine(words[i], text.c_str());
        if (console) SNVAnsiToOem(out.data());
        trace(out.c_str(), stream);
    }
    if (stream == SNVStdout()) std::fflush(stream);
    return SNV_OK;
}
