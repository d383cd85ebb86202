/*
 * Turns the channel's current unit record into a text block, handing it piece by piece to the
 * caller's trace procedure together with the stream. Short lines are formatted in a fixed buffer,
 * while tag text goes out as a string of its own length. Positions and gains are converted to
 * seconds and to factors, with a decimal point in any locale.
 */
#include "cat/unit_writer.h"
#include <charconv>
#include <string>
#include "core/text/decimal_parse.h"
#include "snv/textconv.h"

namespace {

constexpr double kHundredthsPerSecond = 100000.0;

// Any code not listed, RIAGGIUSTA included, is written as CONCATENAZIONE.
const char* algorithmName(uint8_t algorithm) {
    switch (algorithm) {
        case CAT_COPIA: return "COPIA";
        case CAT_SEQUENS: return "SEQUENS";
        case CAT_SCALING: return "SCALING";
        default: return "CONCATENAZIONE";
    }
}

// Cuts the text at 1023 characters, so a value of unbounded length must not come through here.
template <typename... Args>
void line(FILE* stream, SNVTraceProcedure trace, const char* format, Args... args) {
    char text[1024];
    std::snprintf(text, sizeof text, format, args...);
    trace(text, stream);
}

// Two numbers as "%f %f" writes them in the C locale: SIG reads them back
// with a decimal point whatever locale the application chose.
std::string fixedPair(double first, double second) {
    char text[128];
    char* at = std::to_chars(text, text + sizeof text, first, std::chars_format::fixed, 6).ptr;
    *at++ = ' ';
    // to_chars writes no terminator, so the string is built from the range. 0.5 and 1 give
    // "0.500000 1.000000".
    at = std::to_chars(at, text + sizeof text, second, std::chars_format::fixed, 6).ptr;
    return std::string(text, at);
}

}  // namespace

SNVResult SNVWriteCatUnit(FILE* stream, CatChannelType& ch, SNVTraceProcedure trace) {
    const CatUnitType& u = ch.unit;
    // Tested before BEGIN, so a skipped record leaves no partial block.
    if (!stream || !trace || u.kind == 0 || !u.name) return SNV_OK;
    trace("BEGIN\n", stream);
    line(stream, trace, u.kind == 1 ? "PRELOADED = %s\n" : "FILE = %s\n", u.name);
    line(stream, trace, "ALGO = %s\n", algorithmName(u.algorithm));
    if (u.phoneme != FON_CODE_UNKNOWN) {
        line(stream, trace, "FONEMA = %s\n", SNVPhonemeName(ch.phonemes, u.phoneme));
        line(stream, trace, "IPACODE = %ld\n", static_cast<long>(static_cast<int32_t>(u.ipa)));
    }
    // The tag text can be longer than a line buffer.
    if (u.tags) trace(("ESCAPE = " + std::string(u.tags) + "\n").c_str(), stream);
    // A start of 150000 hundredths of a millisecond is written as 1.500000 seconds.
    line(stream, trace, "CONFINI = %s\n",
         fixedPair(u.start / kHundredthsPerSecond, u.end / kHundredthsPerSecond).c_str());
    line(stream, trace, "DURATA = %lu\n", static_cast<unsigned long>(u.duration));
    line(stream, trace, "F0 = %d %d\n", static_cast<int>(u.startPitch), static_cast<int>(u.endPitch));
    // The divisor is made a double so that fractions survive; a gain equal to FON_UNIT_GAIN is
    // written as 1.000000.
    line(stream, trace, "GUADAGNO = %s\n",
         fixedPair(u.startGain / double{FON_UNIT_GAIN}, u.endGain / double{FON_UNIT_GAIN}).c_str());
    if (u.voicing) line(stream, trace, "TIPOVOC = %c\n", u.voicing);
    line(stream, trace, "NMARKERS = %u\n", static_cast<unsigned>(u.pitchMarks));
    trace("END\n\n", stream);
    if (stream == SNVStdout()) std::fflush(stream);
    return SNV_OK;
}
