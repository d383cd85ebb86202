/*
 * Reads the voice catalogue of a session through text queries, to print a table of voices, pick a
 * voice for a rate and coding, or give the rates of one voice. Answers come back as flat strings:
 * a semicolon parts voices or fields, a comma parts the pairs of rate and coding, and a dot parts
 * the rate from the coding. The table and the pick both ask for the speakers under the condition
 * "*" first and then query speakers one at a time by name. If that first answer is empty, the
 * reason goes to the error stream and the call ends.
 */
#include "voices.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace sttsread {

namespace {

constexpr size_t kAnswerSize = 64 * 1024;

// Empty text gives one empty part, and n separators give n + 1 parts, so callers may use front()
// without a check. "a;;b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The answer of a catalogue query, empty when nothing answers.
std::string query(ttsHandleType session, const char* keys, const std::string& condition) {
    std::vector<char> answer(kAnswerSize, 0);
    // Zero and negative results both become an empty string, so callers cannot tell a failed query
    // from one without an answer.
    if (ttsQuery(session, keys, condition.c_str(), answer.data(), kAnswerSize, 0) <= 0) return {};
    return answer.data();
}

std::string codingName(const std::string& coding) {
    if (coding == TTS_AUDIO_LINEAR) return "linear";
    if (coding == TTS_AUDIO_ALAW) return "A-law";
    if (coding == TTS_AUDIO_MULAW) return "mu-law";
    return coding;
}

// "16000.l,16000.a,8000.u" as "8000 Hz mu-law; 16000 Hz linear, A-law":
// rates rising, codings in the order linear, A-law, mu-law, then others.
std::string ratesAndCodings(const std::string& list) {
    // The numeric key puts 8000 before 16000; as text they would sort the other way round.
    std::map<unsigned long, std::vector<std::string>> byRate;
    for (const std::string& token : split(list, ',')) {
        const size_t dot = token.find('.');
        if (dot == std::string::npos) continue;
        // strtoul stops at the dot, so "16000.l" files "l" under 16000.
        byRate[std::strtoul(token.c_str(), nullptr, 10)].push_back(token.substr(dot + 1));
    }
    std::string text;
    for (auto& [rate, codings] : byRate) {
        std::string named;
        // One pass over the codings for each known one fixes their order, whatever the order in
        // the list. A coding listed twice is named twice.
        for (const char* known : {TTS_AUDIO_LINEAR, TTS_AUDIO_ALAW, TTS_AUDIO_MULAW}) {
            for (const std::string& c : codings) {
                if (c == known) named += (named.empty() ? "" : ", ") + codingName(c);
            }
        }
        for (const std::string& c : codings) {
            if (c != TTS_AUDIO_LINEAR && c != TTS_AUDIO_ALAW && c != TTS_AUDIO_MULAW)
                named += (named.empty() ? "" : ", ") + c;
        }
        text += (text.empty() ? "" : "; ") + std::to_string(rate) + " Hz " + named;
    }
    return text;
}

struct VoiceLine {
    std::vector<std::string> columns;  // speaker, language, gender, rates and codings, description
};

// Fills the five columns that listVoices reads by index. On failure it prints the session's error
// and leaves the line as it was.
bool describe(ttsHandleType session, const std::string& speaker, VoiceLine* line) {
    std::vector<std::string> values =
        split(query(session, "Language,Gender,FrequencyAndCoding", "Speaker=" + speaker), ';');
    // An empty answer splits into one part, so the missing fields are filled with empty strings
    // before they are read by index.
    values.resize(3);
    char description[TTS_TEXT_SIZE] = "";
    if (ttsGetDescription(session, speaker.c_str(), description) != TTS_OK) {
        std::fprintf(stderr, "sttsread: %s", ttsGetError(session));
        return false;
    }
    line->columns = {speaker, values[0], values[1], ratesAndCodings(values[2]), description};
    return true;
}

// Says that the session has no voice, where it looked and what to do.
void reportNoVoices(ttsHandleType session) {
    const char* why = ttsGetError(session);
    // The test of why[0] also guards the index strlen - 1, which would wrap round for an empty
    // text.
    if (why[0]) std::fprintf(stderr, "%s%s", why, why[std::strlen(why) - 1] == '\n' ? "" : "\n");
    char dataPath[TTS_TEXT_SIZE] = "";
    ttsGetSessionParam(session, "DataPath", dataPath);
    std::fprintf(stderr,
                 "sttsread: the session has no voices in its DataPath %s: write the test voices there with mkvoice, "
                 "or name the folder of the voices in the session's DataPath\n",
                 dataPath[0] ? dataPath : "(none)");
}

}  // namespace

std::string firstVoice(ttsHandleType session, unsigned rate, const std::string& coding) {
    const std::string speakers = query(session, "Speaker", "*");
    if (speakers.empty()) {
        reportNoVoices(session);
        return {};
    }
    const std::vector<std::string> names = split(speakers, ';');
    // Built in the catalogue's own form, such as "8000.u", so that whole entries can be compared
    // without parsing them.
    const std::string wanted = std::to_string(rate) + "." + coding;
    for (const std::string& speaker : names) {
        const std::vector<std::string> offered = split(query(session, "FrequencyAndCoding", "Speaker=" + speaker), ',');
        if (std::find(offered.begin(), offered.end(), wanted) != offered.end()) return speaker;
    }
    return names.front();
}

std::vector<unsigned> ratesOffered(ttsHandleType session, const std::string& speaker, const std::string& coding) {
    std::vector<unsigned> rates;
    for (const std::string& token : split(query(session, "FrequencyAndCoding", "Speaker=" + speaker), ',')) {
        const size_t dot = token.find('.');
        if (dot == std::string::npos || token.substr(dot + 1) != coding) continue;
        const auto rate = static_cast<unsigned>(std::strtoul(token.c_str(), nullptr, 10));
        // A rate of 0 means that no number stood before the dot. The search drops repeats and
        // keeps the order of first appearance.
        if (rate && std::find(rates.begin(), rates.end(), rate) == rates.end()) rates.push_back(rate);
    }
    return rates;
}

int listVoices(ttsHandleType session) {
    const std::string speakers = query(session, "Speaker", "*");
    if (speakers.empty()) {
        reportNoVoices(session);
        return 1;
    }
    std::vector<VoiceLine> lines;
    for (const std::string& speaker : split(speakers, ';')) {
        lines.emplace_back();
        // One voice that cannot be described ends the listing with status 1 before any line is
        // printed, as printing waits until all are gathered.
        if (!describe(session, speaker, &lines.back())) return 1;
    }
    // The description comes last and needs no padding, so just the four columns before it are
    // measured. Widths are in bytes, as printf counts them.
    std::vector<size_t> widths(4, 0);
    for (const VoiceLine& line : lines) {
        for (size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], line.columns[c].size());
    }
    for (const VoiceLine& line : lines) {
        for (size_t c = 0; c < widths.size(); ++c) {
            std::printf("%-*s  ", static_cast<int>(widths[c]), line.columns[c].c_str());
        }
        std::printf("%s\n", line.columns[4].c_str());
    }
    return 0;
}

}  // namespace sttsread
