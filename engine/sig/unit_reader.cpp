/*
 * Turns the text form of a unit back into a CatUnitType. SNVReadCatUnit() resets the unit to
 * defaults, skips to the next BEGIN line and then applies the keys it knows, so a missing key
 * leaves its default and an unknown one is passed over. Call it again on the same open file for
 * the next unit, since it goes on from the file's position. Unsorted borders or a full string
 * space stop it at once with end set; otherwise end depends on whether the block named samples and
 * the channel still holds output.
 */
#include "sig/unit_reader.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/text/decimal_parse.h"
#include "snv/config.h"
#include "snv/portable.h"

namespace {

constexpr int kLineSize = 8192;
// The largest value, so a unit without an end border passes the check that its end is not before
// its start.
constexpr uint32_t kToTheEnd = 0xFFFFFFFFu;
constexpr uint32_t kDefaultPitch = 100;

// Clears name, tags and kind too, so nothing of the unit read before shows through. Kind stays 0
// if the block names no samples.
void setDefaults(CatUnitType* u) {
    const uint32_t meanPitch = u->meanPitch;  // not part of the text form
    *u = {};
    u->algorithm = CAT_CONCATENAZIONE;
    u->phoneme = FON_CODE_UNKNOWN;
    u->ipa = 0;
    u->end = kToTheEnd;
    u->startPitch = u->endPitch = kDefaultPitch;
    u->startGain = u->endGain = FON_UNIT_GAIN;
    u->meanPitch = meanPitch;
}

// Compares a prefix only, so the line break after BEGIN or END does not matter.
bool startsWith(const char* line, const char* word) { return std::strncmp(line, word, std::strlen(word)) == 0; }

// "start [end]" in seconds.
void readBorders(CatUnitType* u, const char* value) {
    const char* at = value + std::strspn(value, " \t");
    u->start = ParseFixedPoint(at);
    at += std::strcspn(at, " \t");
    at += std::strspn(at, " \t");
    if (*at) u->end = ParseFixedPoint(at);
}

// When the second number is missing, second keeps what it held: "F0 = 126" gives a start pitch of
// 126 and leaves the end pitch at 100.
void readPair(const char* value, uint32_t* first, uint32_t* second, uint32_t (*parse)(const char*)) {
    const char* at = value + std::strspn(value, " \t");
    *first = parse(at);
    at += std::strcspn(at, " \t");
    at += std::strspn(at, " \t");
    if (*at) *second = parse(at);
}

uint32_t decimal(const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 10)); }
uint32_t gain(const char* text) { return ParseGainValue(text); }

bool isBlank(const char* line) { return line[std::strspn(line, " \t\r\n")] == 0; }

// A line outside a unit block is no CAT output: the first is reported, so
// that a file of another kind is not read as silence without a word.
void reportNoBlock(SigChannelType& ch, const char* line) {
    SNVReport(SNV_LOG_ERROR, ch.log,
              "Unexpected line \"%.40s\" in the input of SIG: a unit block starts with a line BEGIN and ends with "
              "a line END\n",
              std::string(line, std::strcspn(line, "\r\n")).c_str());
}

SNVResult stringsFull(SigChannelType& ch, uint8_t* end) {
    SNVReport(SNV_LOG_ERROR, ch.log, "Strings buffer overflow\n");
    *end = 1;
    return SNV_ERR_SIG_STRINGS;
}

}  // namespace

SNVResult SNVReadCatUnit(FILE* file, CatUnitType* u, SigChannelType& ch, uint8_t* end) {
    setDefaults(u);
    int32_t lineCounter = 0;  // counts the line just read, so messages name it
    char line[kLineSize];
    char value[SNV_CONFIG_VALUE_SIZE];
    const char* read = nullptr;
    bool reported = false;
    while ((read = SNVReadLine(&lineCounter, line, sizeof line, file, 0)) && !startsWith(line, "BEGIN")) {
        if (!reported && !isBlank(line)) reportNoBlock(ch, line);
        reported = reported || !isBlank(line);
    }
    // read is null if the file ended before any BEGIN; testing it first avoids another read.
    while (read && (read = SNVReadLine(&lineCounter, line, sizeof line, file, 0)) && !startsWith(line, "END")) {
        if (SNVSessionParseLine(line, "PRELOADED", value) || SNVSessionParseLine(line, "FILE", value)) {
            // Both keys fill the same value, so the line itself has to tell which one it was.
            u->kind = startsWith(line + std::strspn(line, " \t"), "PRELOADED") ? 1 : 2;
            if (!(u->name = SNVSpaceAdd(value, ch.strings))) return stringsFull(ch, end);
        }
        if (SNVSessionParseLine(line, "IPACODE", value)) u->ipa = static_cast<IpaCode>(std::strtol(value, nullptr, 10));
        if (SNVSessionParseLine(line, "ESCAPE", value) && !(u->tags = SNVSpaceAdd(value, ch.strings)))
            return stringsFull(ch, end);
        if (SNVSessionParseLine(line, "ALGO", value)) {
            if (std::strcmp(value, "SEQUENS") == 0) u->algorithm = CAT_SEQUENS;
            else if (std::strcmp(value, "COPIA") == 0) u->algorithm = CAT_COPIA;
            else if (std::strcmp(value, "SCALING") == 0) u->algorithm = CAT_SCALING;
        }
        if (SNVSessionParseLine(line, "DURATA", value)) u->duration = decimal(value);
        if (SNVSessionParseLine(line, "F0", value)) readPair(value, &u->startPitch, &u->endPitch, decimal);
        if (SNVSessionParseLine(line, "GUADAGNO", value)) readPair(value, &u->startGain, &u->endGain, gain);
        // Any other value leaves voicing at 0.
        if (SNVSessionParseLine(line, "TIPOVOC", value) && (value[0] == 'u' || value[0] == '0')) u->voicing = value[0];
        if (SNVSessionParseLine(line, "CONFINI", value)) {
            readBorders(u, value);
            if (u->end < u->start) {
                SNVReport(SNV_LOG_ERROR, ch.log, "Unsorted borders (line %d)\n", lineCounter);
                u->algorithm = CAT_CONCATENAZIONE;
                *end = 1;
                return SNV_ERR_SIG_BORDERS;
            }
        }
    }
    // A block without samples (or the file's end) ends the phrase: SIG first
    // hands over what it still holds, as it does at the end of CAT's phrase.
    *end = u->kind == 0 && !sig::holdsUnhandedOutput(ch);
    // SNV_OK also covers the end of the input, so the caller has to look at end; kind 0 with end
    // at 0 is the end of a phrase.
    return SNV_OK;
}
