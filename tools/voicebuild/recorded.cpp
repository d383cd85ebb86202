/*
 * Turns the texts and sound files of a recorded voice into data: an accent-restoring word table,
 * transcript lines, 16-bit samples, phones, and the sample at which each phoneme starts. The table
 * that spellingsOf builds is what withAccents looks words up in, and both reduce words with
 * plainForm so that their keys agree. The transcript lines from readTranscript are what
 * leaveOutReason judges. asRecorded and recordedPhoneStarts both work on the text of the CAT
 * stage, the first rewriting its algorithm lines, the second adding up its units. No mutable state
 * is kept between calls, and failures come back as false, an empty result or a reason in words.
 */
#include "recorded.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

namespace voicebuild {

namespace {

// Strips the carriage return too, so lines cut at the newline read the same from files with CRLF
// endings. A text of nothing but blanks gives an empty string.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Does no bounds check: the caller must know that at + size lies within bytes. The result holds at
// most four bytes.
uint32_t littleEndian(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t k = 0; k < size; ++k) value |= uint32_t(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return value;
}

// Lower case; the UTF-8 accented vowels, "ü" and "ñ" as their plain letters.
std::string plainForm(const std::string& word) {
    static const std::map<std::string, char> kPlain = {
        {"\xC3\xA1", 'a'}, {"\xC3\xA9", 'e'}, {"\xC3\xAD", 'i'}, {"\xC3\xB3", 'o'}, {"\xC3\xBA", 'u'},
        {"\xC3\xBC", 'u'}, {"\xC3\xB1", 'n'}, {"\xC3\x81", 'a'}, {"\xC3\x89", 'e'}, {"\xC3\x8D", 'i'},
        {"\xC3\x93", 'o'}, {"\xC3\x9A", 'u'}, {"\xC3\x9C", 'u'}, {"\xC3\x91", 'n'}};
    std::string plain;
    for (size_t i = 0; i < word.size(); ++i) {
        // Each accented letter in the table is two bytes of UTF-8, so pairs are tried first and a
        // match consumes both; the last byte of a word has no pair to look up.
        const auto found = i + 1 < word.size() ? kPlain.find(word.substr(i, 2)) : kPlain.end();
        if (found != kPlain.end()) {
            plain += found->second;
            ++i;
        } else {
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
        }
    }
    return plain;
}

// Bytes with the high bit set count as letters, which keeps a word such as "canción" in one piece
// although its "ó" is two non-ASCII bytes.
bool isWordByte(char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); }

}  // namespace

// Maps a plain form to its accented spelling only where that is the one possible reading. With
// "canción" alone in the list, "cancion" maps to it; with both "sí" and "si" listed, "si" gets no
// entry.
Spellings spellingsOf(const std::string& wordList) {
    std::set<std::string> words, ambiguous;
    Spellings spellings;
    size_t from = 0;
    while (from < wordList.size()) {
        size_t end = wordList.find('\n', from);
        if (end == std::string::npos) end = wordList.size();
        const std::string word = trimmed(wordList.substr(from, end - from));
        from = end + 1;
        if (word.empty()) continue;
        words.insert(word);
        const std::string plain = plainForm(word);
        if (plain == word) continue;
        const auto [at, added] = spellings.emplace(plain, word);
        // emplace keeps the first spelling, so a second, different one marks the form as
        // ambiguous, while a repeated line does not. Erasing waits until the loop ends, since a
        // third spelling could otherwise enter the emptied place.
        if (!added && at->second != word) ambiguous.insert(plain);
    }
    for (const std::string& plain : ambiguous) spellings.erase(plain);
    // Needs the complete word set, because the unaccented word may stand later in the list than
    // the accented one.
    std::erase_if(spellings, [&](const auto& entry) { return words.count(entry.first) > 0; });
    return spellings;
}

std::string withAccents(const std::string& text, const Spellings& spellings) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (!isWordByte(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && isWordByte(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        i = end;
        // A word that holds an accent already is written as the speaker read it.
        const bool ascii = std::none_of(word.begin(), word.end(), [](char c) { return c & 0x80; });
        const auto found = ascii ? spellings.find(plainForm(word)) : spellings.end();
        if (found == spellings.end()) {
            out += word;
            continue;
        }
        std::string written = found->second;
        // The table is keyed in lower case, so the capital is put back here: "Cancion" finds
        // "canción" and is written "Canción".
        if (std::isupper(static_cast<unsigned char>(word[0])))
            written[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(written[0])));
        out += written;
    }
    return out;
}

std::vector<TranscriptLine> readTranscript(const std::string& transcript, std::vector<int>* unread) {
    std::vector<TranscriptLine> lines;
    size_t from = 0;
    // The number counts blank and comment lines too, so it is the line's position in the
    // transcript, starting from 1.
    for (int number = 1; from < transcript.size(); ++number) {
        size_t end = transcript.find('\n', from);
        if (end == std::string::npos) end = transcript.size();
        const std::string line = trimmed(transcript.substr(from, end - from));
        from = end + 1;
        if (line.empty() || line[0] == ';') continue;
        // Only the first colon separates name from text; later ones stay in the text. An empty
        // text is still kept as a line, which leaveOutReason then turns down.
        const size_t colon = line.find(':');
        if (colon == std::string::npos || trimmed(line.substr(0, colon)).empty()) {
            if (unread) unread->push_back(number);
            continue;
        }
        lines.push_back({number, trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))});
    }
    return lines;
}

// An empty result means the line can be used. The first reason that applies is the one given.
std::string leaveOutReason(const TranscriptLine& line, const std::vector<TranscriptLine>& earlier) {
    if (line.text.empty()) return "no text";
    if (line.text.find_first_of("[]()") != std::string::npos) return "a note in brackets, not a text to align";
    const bool named =
        std::any_of(earlier.begin(), earlier.end(), [&](const TranscriptLine& e) { return e.name == line.name; });
    if (named) return "its name has a text on an earlier line";
    return "";
}

// Tries the exact path, then searches the tree for one that differs only in case. Whole paths are
// compared, so a file of the same name in another folder does not match. When nothing is found the
// exact path is returned, and readWave reports it as missing.
std::filesystem::path recordingOf(const std::filesystem::path& sounds, const std::string& name) {
    const std::filesystem::path wanted = sounds / (name + ".wav");
    std::error_code error;
    if (std::filesystem::exists(wanted, error)) return wanted;
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string key = lower(wanted.string());
    for (std::filesystem::recursive_directory_iterator it(sounds, error), end; !error && it != end; it.increment(error))
        if (lower(it->path().string()) == key) return it->path();
    return wanted;
}

bool readWave(const std::filesystem::path& file, std::vector<int16_t>* samples, uint32_t* rate, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return *error = "is missing or cannot be read", false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return *error = "is no WAVE file", false;
    bool format = false;
    // Walks the chunks by their 8-byte headers, passing over kinds it does not use, until the
    // first data chunk ends the search.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = littleEndian(bytes, at + 4, 4);
        const size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap; this
        // check also makes the reads from the chunk's body below stay within the file.
        if (size > bytes.size() - body) return *error = "has a chunk that runs past its end", false;
        if (id == "fmt " && size >= 16) {
            const uint32_t tag = littleEndian(bytes, body, 2), channels = littleEndian(bytes, body + 2, 2);
            const uint32_t bits = littleEndian(bytes, body + 14, 2);
            if (tag != 1 || channels != 1 || bits != 16) return *error = "is not 16-bit mono PCM", false;
            *rate = littleEndian(bytes, body + 4, 4);
            format = true;
        } else if (id == "data") {
            if (!format) return *error = "has its samples before their format", false;
            // Two bytes make a sample; an odd last byte is dropped.
            samples->resize(size / 2);
            for (size_t n = 0; n < samples->size(); ++n)
                (*samples)[n] = static_cast<int16_t>(littleEndian(bytes, body + 2 * n, 2));
            return true;
        }
        // Chunks are padded to an even length, and the padding is not counted in size: a 5-byte
        // chunk with its body at 20 is followed by the next header at 26.
        at = body + size + (size & 1);
    }
    return *error = "holds no samples", false;
}

std::vector<FonPhone> parseFon(const std::string& text) {
    std::vector<FonPhone> phones;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        char name[16], modality, label;
        unsigned duration, pitch, volume;
        // A line that does not yield all six fields is skipped silently. The width 15 leaves room
        // in name for the terminating zero.
        if (std::sscanf(line.c_str(), "%15s %u %u %u %c %c", name, &duration, &pitch, &volume, &modality, &label) == 6)
            phones.push_back({name, duration, std::string("YABE").find(label) != std::string::npos});
    }
    return phones;
}

std::string asRecorded(const std::string& catText) {
    constexpr std::string_view kAlgorithm = "ALGO = ";
    std::string text;
    size_t from = 0;
    while (from < catText.size()) {
        size_t end = catText.find('\n', from);
        end = end == std::string::npos ? catText.size() : end + 1;
        const std::string_view line(catText.data() + from, end - from);
        // The line keeps its newline, so other lines pass through byte for byte; a replaced one
        // always ends in a newline, even at the end of the text.
        if (line.starts_with(kAlgorithm)) text.append(kAlgorithm).append("COPIA\n");
        else text.append(line);
        from = end;
    }
    return text;
}

namespace {

// A unit of the CAT stage's text: its phoneme and how many samples it
// copies at the rate (its stretch rounded to samples at either end).
struct CatUnit {
    std::string phoneme;
    size_t samples;
};

// The units of the text; false when a unit has no phoneme or stretch, or
// its stretch ends before it starts.
bool catUnits(const std::string& catText, uint32_t rate, std::vector<CatUnit>* units) {
    // A unit reaches from one BEGIN to the next, or to the end of the text. A text with no BEGIN
    // succeeds with no units.
    for (size_t at = catText.find("BEGIN\n"); at != std::string::npos;) {
        const size_t next = catText.find("BEGIN\n", at + 1);
        const std::string unit = catText.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        const size_t phoneme = unit.find("\nFONEMA = "), stretch = unit.find("\nCONFINI = ");
        char name[32];
        double start = 0, end = 0;
        if (phoneme == std::string::npos || stretch == std::string::npos ||
            std::sscanf(unit.c_str() + phoneme, "\nFONEMA = %31s", name) != 1 ||
            std::sscanf(unit.c_str() + stretch, "\nCONFINI = %lf %lf", &start, &end) != 2)
            return false;
        // Rounding each end, not the length, makes units that share a boundary meet on the same
        // sample. Ends at 100.4 and 200.6 samples give 100 and 201, so 101 samples, though the
        // length alone would round to 100.
        const long first = std::lround(start * rate), last = std::lround(end * rate);
        if (last < first) return false;
        units->push_back({name, size_t(last - first)});
    }
    return true;
}

}  // namespace

std::vector<size_t> recordedPhoneStarts(const std::string& catText, const std::vector<std::string>& phonemes,
                                        uint32_t rate) {
    std::vector<CatUnit> units;
    if (!catUnits(catText, rate, &units)) return {};
    std::vector<size_t> starts;
    size_t at = 0, unit = 0;
    for (const std::string& phoneme : phonemes) {
        starts.push_back(at);
        // A phoneme takes up to two consecutive units of its own name. Units a 100, a 80, b 50 for
        // phonemes a, b give starts 0 and 180. A phoneme with no unit takes no samples and shares
        // its start with the next.
        for (int half = 0; half < 2 && unit < units.size() && units[unit].phoneme == phoneme; ++half)
            at += units[unit++].samples;
    }
    // Units left over mean that the two sequences do not match, so no starts are given rather than
    // wrong ones.
    if (unit != units.size()) return {};
    return starts;
}

// One gain for all signals keeps their loudness relative to each other. It only ever lowers: a
// loudest sample of 30000 with a peak of 15000 gives 0.5, while quieter or empty input gives 1.
double gainToPeak(const std::vector<std::vector<int16_t>>& signals, int peak) {
    int loudest = 0;
    for (const std::vector<int16_t>& s : signals)
        for (int16_t v : s) loudest = std::max(loudest, std::abs(int{v}));
    return loudest > peak ? double(peak) / loudest : 1.0;
}

}  // namespace voicebuild
