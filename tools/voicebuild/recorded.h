// The listening voice Elena, built from human speech: a transcript of
// "name: text" lines and a folder of recordings, one WAVE file per name
// ("name.wav"), of one speaker of Mexican Spanish at 8000 Hz. What is read
// from them and which items are kept; the program recordedvoice does the
// rest through the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "voicebuild.h"

namespace voicebuild {

// Elena's units are rebuilt period by period to the durations and pitch
// that the engine asks for: the prompts were read at a careful pace, half as
// slow again as the engine's, and their pitch steps where units of different
// prompts meet. Cut where periods start, a unit's periods are found whole.
inline constexpr VoiceProfile kElena = {
    "Elena",    8000, "mexican", "female", "2058", "Spanish (Mexico) female voice", "human speech recorded at 8000 Hz",
    {120, 450}, true, "SEQUENS",
};

// A line of the transcript: the recording's name (a path below the sounds'
// folder, without ".wav") and its text (UTF-8).
struct TranscriptLine {
    int number;  // in the transcript, from 1
    std::string name;
    std::string text;
};

// The "name: text" lines of a transcript, blanks around either trimmed.
// Empty lines and ";" comments are skipped; any other line without ':' is
// named in *unread.
std::vector<TranscriptLine> readTranscript(const std::string& transcript, std::vector<int>* unread = nullptr);

// Why a line is left out of the corpus, "" when it is kept: a line without
// text, a note in brackets or parentheses ("[tones]", "(beep)", or a word in
// brackets whose being spoken the transcript leaves open), or a name that an earlier line gave
// already (the two cannot both be the recording).
std::string leaveOutReason(const TranscriptLine& line, const std::vector<TranscriptLine>& earlier);

// Spellings that a transcript written without accents and without "ñ" lacks:
// by each word's plain form (lower case, accents dropped, "ñ" as "n"), its
// written form, for the words of a word list (UTF-8, a word a line) whose
// plain form is no word of the list itself and belongs to no other word.
using Spellings = std::map<std::string, std::string>;
Spellings spellingsOf(const std::string& wordList);
// The text with each word that Spellings holds by its plain form written as
// the word list writes it (a capital first letter kept); words that are
// words as they stand ("esta", "numero") keep their spelling.
std::string withAccents(const std::string& text, const Spellings& spellings);

// A phoneme of the FON stage's text output: its name, duration in ms and
// whether a word ends with it.
struct FonPhone {
    std::string name;
    uint32_t duration;
    bool wordEnd;
};

// The phonemes of FON's text output, its other lines skipped.
std::vector<FonPhone> parseFon(const std::string& text);

// The guide's units as the CAT stage writes them, each one set to be copied
// as recorded ("ALGO = COPIA"): read so, the guide speaks its recordings at
// their own length and spectrum, whatever its voice's algorithm, and each
// demiphone lasts exactly its database stretch.
std::string asRecorded(const std::string& catText);

// The sample where each of the phonemes starts when the CAT stage's units
// are copied as recorded at the rate: a phoneme's units are its two halves,
// each lasting its stretch ("CONFINI = START END", in s). A phoneme for
// which the voice has no unit (one of another dialect's) lasts nothing.
// Empty when a unit is left that no phoneme names, or a unit is malformed.
std::vector<size_t> recordedPhoneStarts(const std::string& catText, const std::vector<std::string>& phonemes,
                                        uint32_t rate);

// The recording of a name: "name.wav" below sounds, or where there is no
// such file, the one whose path differs from it only in the case of its
// letters (a transcript may write "digits/1f" for "digits/1F.wav").
std::filesystem::path recordingOf(const std::filesystem::path& sounds, const std::string& name);

// The samples of a 16-bit mono PCM WAVE file and its rate; false with the
// cause in *error for any other file.
bool readWave(const std::filesystem::path& file, std::vector<int16_t>* samples, uint32_t* rate, std::string* error);

// The gain that brings the loudest sample of the signals to peak (of full
// scale 32767), never above 1.
double gainToPeak(const std::vector<std::vector<int16_t>>& signals, int peak);

}  // namespace voicebuild
