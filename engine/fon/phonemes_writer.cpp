// FON's output as text: one line per phoneme, or the phrase's phoneme names
// on one line.
#include <cstdio>
#include <string>
#include "core/text/labels.h"
#include "fon/channel.h"
#include "snv/portable.h"
#include "snv/textconv.h"

namespace {

// Writes the sentence's phonemes through the caller's trace procedure, either as one tabbed line
// each or, with plainFonOut, as names gathered in a string and sent in one call, with '-' after a
// word's last phoneme and a space after the others.
bool endsWord(uint8_t label) {
    return label == FON_LABEL_Y || label == FON_LABEL_A || label == FON_LABEL_B || label == FON_LABEL_E;
}

std::string phonemeLine(const FonSentenceType& s, const FonPhonemeType& p) {
    char line[128];
    std::snprintf(line, sizeof line, "%s\t%4u\t%3u\t%3u\t%c %c", SNVPhonemeName(s.voicePhonemes, p.code),
                  static_cast<unsigned>(p.duration), static_cast<unsigned>(p.pitch), static_cast<unsigned>(p.volume),
                  s.modality, static_cast<char>(SNVLabelLetter(p.label)));
    std::string out = line;
    // Tags are added to the string, not to the 128-byte buffer, so their length is not cut.
    if (p.tags && p.tags[0]) out.append("\t").append(p.tags);
    return out + "\n";
}

}  // namespace

SNVResult SNVWriteFonPhonemes(FILE* stream, FonChannelType& channel, SNVTraceProcedure trace) {
    const FonSentenceType& s = channel.sentence;
    if (!stream || !trace || !s.phonemes) return SNV_OK;
    std::string plain;
    uint8_t lastCode = FON_CODE_END;
    for (uint32_t j = 0; j < FON_SENTENCE_PHONEMES && s.phonemes[j].code != FON_CODE_END; ++j) {
        const FonPhonemeType& p = s.phonemes[j];
        lastCode = p.code;
        if (!channel.params->plainFonOut) {
            trace(phonemeLine(s, p).c_str(), stream);
            continue;
        }
        plain += SNVPhonemeName(s.voicePhonemes, p.code);
        plain += endsWord(p.label) ? '-' : ' ';
    }
    if (channel.params->plainFonOut) {
        // Without a final pause the line stays open, so output that follows continues on it; an
        // empty sentence sends an empty string.
        if (lastCode == FON_CODE_FINAL_PAUSE) plain += '\n';
        trace(plain.c_str(), stream);
    }
    if (stream == SNVStdout()) std::fflush(stream);
    return SNV_OK;
}
