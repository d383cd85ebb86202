// The recognizer hears each reading after a telephone band, so that neither
// the 16000 Hz voices' upper band nor its absence in Elena's decides. Two
// measures, both against the phonemes FON gave the reading (its words
// marked): the phones heard without words, brought with the phonemes to
// broad phone classes and aligned with the fewest edits; and which of the
// row's texts it chooses for the reading (a closed set, each text's words
// pronounced in the English phones of their phonemes' classes). The recognizer
// knows no Spanish: its figures compare rows with each other, the speaker's
// recordings (with the phonemes the voice build gave them) being what a
// human reading of such texts scores.
#include "listening_recognition.h"
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include "capture.h"
#include "phone_classes.h"
#include "phone_recognizer.h"
#include "recorded.h"
#include "text_file.h"

namespace bench {

namespace {

// How many of the recordings are heard, and the fewest words of each.
constexpr size_t kRecordings = 20;
constexpr size_t kLeastWords = 5;
constexpr const char* kPhonemeVoice = "Jorge";  // the Mexican voice that transcribed the recordings

using Words = std::vector<std::string>;

// A word as the recognizer knows it: named by its phonemes' classes
// ("x_K_A_S_A"), so that two spellings of one sound are one word.
struct ClassWord {
    std::string name, pronunciation;
};

// The words of a text's phonemes, as FON marks their ends; pauses are none.
std::vector<ClassWord> wordsOf(const std::vector<voicebuild::FonPhone>& phonemes) {
    std::vector<ClassWord> words;
    ClassWord word{"x", ""};
    for (const voicebuild::FonPhone& p : phonemes) {
        if (const std::string c = spanishPhoneClass(p.name); !c.empty()) {
            word.name += "_" + c;
            word.pronunciation += (word.pronunciation.empty() ? "" : " ") + englishPhoneOf(c);
        }
        if (p.wordEnd && !word.pronunciation.empty()) words.push_back(std::exchange(word, ClassWord{"x", ""}));
    }
    if (!word.pronunciation.empty()) words.push_back(word);
    return words;
}

// One reading: its phonemes and samples (through the telephone band), the
// classes of the phonemes read and of the phones heard, and the words.
struct Reading {
    std::vector<voicebuild::FonPhone> phonemes;
    std::vector<int16_t> samples;
    std::vector<std::string> read, heard;
    Words spoken, recognized;
};

struct RecognitionRow {
    std::string name;
    std::vector<Reading> readings;
};

Reading reading(std::vector<voicebuild::FonPhone> phonemes, std::span<const int16_t> samples, uint32_t rate) {
    Reading r{std::move(phonemes), telephoneBand(samples, rate), {}, {}, {}, {}};
    for (const voicebuild::FonPhone& p : r.phonemes)
        if (std::string c = spanishPhoneClass(p.name); !c.empty()) r.read.push_back(std::move(c));
    for (const ClassWord& w : wordsOf(r.phonemes)) r.spoken.push_back(w.name);
    return r;
}

// What the recognizer hears in each reading of the row: phones, then which
// of the row's texts was read.
bool hearRow(Recognizer& recognizer, RecognitionRow& row) {
    std::vector<Pronunciation> vocabulary;
    std::vector<Words> phrases;
    std::set<std::string> names;
    for (const Reading& r : row.readings) {
        for (const ClassWord& w : wordsOf(r.phonemes))
            if (names.insert(w.name).second) vocabulary.emplace_back(w.name, w.pronunciation);
        if (!r.spoken.empty()) phrases.push_back(r.spoken);
    }
    if (!recognizer.setPhrases(vocabulary, phrases)) return false;
    for (Reading& r : row.readings) {
        r.heard = englishClasses(recognizer.phones(r.samples));
        r.recognized = recognizer.words(r.samples);
    }
    return true;
}

// The voice's readings of the sentences, FON's phonemes of each taken on the
// way; none where the session has no such voice.
std::optional<RecognitionRow> voiceRow(const char* session, const ListeningVoice& voice) {
    VoiceReader reader(kListeningProgram, voice.name, voice.rate);
    if (reader.open(session)) return std::nullopt;
    if (SNVResult r = ttsSetOutput(reader.instance(), "FON", voicebuild::captureStageText, "fon")) {
        fail(kListeningProgram, "taking the phonemes", reader.instance(), r);
        return std::nullopt;
    }
    RecognitionRow row{voice.name, {}};
    std::vector<int16_t> samples;
    for (const char* text : listeningSentences()) {
        if (!readWith(reader, text, &samples)) return std::nullopt;
        row.readings.push_back(reading(voicebuild::parseFon(voicebuild::capturedStageText()), samples, voice.rate));
    }
    return row;
}

// espeak-ng's readings, against the castilian phonemes that Pablo read.
std::optional<RecognitionRow> espeakRow(EspeakSpeaker& speaker, const RecognitionRow& castilian) {
    RecognitionRow row{"espeak-ng", {}};
    const auto sentences = listeningSentences();
    std::vector<int16_t> samples;
    for (size_t i = 0; i < sentences.size() && i < castilian.readings.size(); ++i) {
        if (!speaker.speak(sentences[i], kRecognizerRate, &samples)) return std::nullopt;
        row.readings.push_back(reading(castilian.readings[i].phonemes, samples, kRecognizerRate));
    }
    return row;
}

size_t wordCount(const std::string& text) {
    std::istringstream in(text);
    size_t words = 0;
    for (std::string word; in >> word;) ++words;
    return words;
}

// kRecordings of the transcript's kept lines of kLeastWords words or more,
// spread evenly over it, their texts with the accents the build gave them.
std::vector<voicebuild::TranscriptLine> chosenRecordings() {
    std::string transcript, wordList;
    if (!voicebuild::readText(BENCH_RECORDED_TRANSCRIPT, &transcript)) return {};
    voicebuild::readText(BENCH_RECORDED_WORD_LIST, &wordList);  // without it, the texts as written
    const auto lines = voicebuild::readTranscript(transcript);
    std::vector<voicebuild::TranscriptLine> long_;
    for (size_t i = 0; i < lines.size(); ++i)
        if (voicebuild::leaveOutReason(lines[i], {lines.begin(), lines.begin() + long(i)}).empty() &&
            wordCount(lines[i].text) >= kLeastWords)
            long_.push_back(lines[i]);
    const voicebuild::Spellings spellings = voicebuild::spellingsOf(wordList);
    std::vector<voicebuild::TranscriptLine> chosen;
    for (size_t k = 0; k < kRecordings && k < long_.size(); ++k) {
        voicebuild::TranscriptLine line = long_[k * long_.size() / kRecordings];
        line.text = voicebuild::withAccents(line.text, spellings);
        chosen.push_back(std::move(line));
    }
    return chosen;
}

// The speaker's recordings, against the Mexican phonemes the build
// transcribed them into.
std::optional<RecognitionRow> recordingsRow() {
    const std::vector<voicebuild::TranscriptLine> lines = chosenRecordings();
    if (lines.empty()) return std::nullopt;
    VoiceReader mexican(kListeningProgram, kPhonemeVoice);
    if (mexican.open(BENCH_PHONEME_SESSION)) return std::nullopt;
    ttsHandleType instance = mexican.instance();
    if (SNVResult r = ttsSetModularStructure(instance, "TOP", "FON", nullptr)) {
        fail(kListeningProgram, "transcribing", instance, r);
        return std::nullopt;
    }
    if (SNVResult r = ttsSetOutput(instance, "FON", voicebuild::captureStageText, "fon")) {
        fail(kListeningProgram, "transcribing", instance, r);
        return std::nullopt;
    }
    RecognitionRow row{"recordings", {}};
    for (const voicebuild::TranscriptLine& line : lines) {
        std::vector<int16_t> samples, none;
        uint32_t rate = 0;
        std::string error;
        if (!voicebuild::readWave(voicebuild::recordingOf(BENCH_RECORDED_SOUNDS, line.name), &samples, &rate, &error)) {
            std::fprintf(stderr, "%s: the recording %s %s\n", kListeningProgram, line.name.c_str(), error.c_str());
            return std::nullopt;
        }
        if (!readWith(mexican, line.text.c_str(), &none)) return std::nullopt;
        row.readings.push_back(reading(voicebuild::parseFon(voicebuild::capturedStageText()), samples, rate));
    }
    return row;
}

double percent(size_t part, size_t whole) { return whole ? 100.0 * double(part) / double(whole) : 0.0; }

// The phonemes (or words) read that were heard as read, in % of them.
double correct(const Edits& e, size_t read) { return percent(read - e.substitutions - e.deletions, read); }

void printRow(const RecognitionRow& row) {
    size_t read = 0, heard = 0, identified = 0, spoken = 0;
    Edits phones, words;
    for (const Reading& r : row.readings) {
        read += r.read.size(), heard += r.heard.size(), spoken += r.spoken.size();
        phones += countEdits(r.read, r.heard);
        words += countEdits(r.spoken, r.recognized);
        identified += r.recognized == r.spoken ? 1 : 0;
    }
    std::printf("%-11s %8zu %6zu %5zu %5zu %5zu %8.1f %9.1f %7zu/%-3zu %8.1f\n", row.name.c_str(), read, heard,
                phones.substitutions, phones.deletions, phones.insertions, correct(phones, read),
                100.0 - percent(phones.total(), read), identified, row.readings.size(), correct(words, spoken));
}

// Per sentence, the phonemes heard as read of each row that read the
// sentences, and whether the text was identified.
void printSentences(const std::vector<RecognitionRow>& rows) {
    std::printf("phonemes correct %% per sentence (* the text identified)\n%-5s", "#");
    for (const RecognitionRow& row : rows) std::printf(" %10s", row.name.c_str());
    std::printf("\n");
    for (size_t i = 0; i < listeningSentences().size(); ++i) {
        std::printf("%-5zu", i + 1);
        for (const RecognitionRow& row : rows) {
            const Reading* r = i < row.readings.size() ? &row.readings[i] : nullptr;
            std::printf(" %9.1f%c", r ? correct(countEdits(r->read, r->heard), r->read.size()) : 0.0,
                        r && r->recognized == r->spoken ? '*' : ' ');
        }
        std::printf("\n");
    }
}

}  // namespace

int printRecognition(const char* session, EspeakSpeaker& speaker) {
    Recognizer recognizer(BENCH_RECOGNIZER_MODEL);
    if (!recognizer.ok()) return 1;
    std::vector<RecognitionRow> rows;
    if (auto pablo = voiceRow(session, kListeningVoices[0])) {
        if (auto espeak = espeakRow(speaker, *pablo)) rows.push_back(std::move(*espeak));
        rows.push_back(std::move(*pablo));
    }
    if (auto elena = voiceRow(session, kListeningVoices[1])) rows.push_back(std::move(*elena));
    for (RecognitionRow& row : rows)
        if (!hearRow(recognizer, row)) return 1;
    std::optional<RecognitionRow> recordings = recordingsRow();
    if (recordings && !hearRow(recognizer, *recordings)) return 1;
    std::printf(
        "recognition: what pocketsphinx (US English acoustic model) hears in each reading through a telephone\n"
        "band (8000 Hz, then 16000 Hz). Phones (all-phone search) against the phonemes read, both as broad\n"
        "classes, aligned with the fewest edits: substitutions, deletions, insertions; correct: phonemes heard\n"
        "as read, in %% of those read; accuracy: correct less insertions. Texts: which of the row's texts\n"
        "(words pronounced in English phones of their classes) the recognizer chose for each reading:\n"
        "identified, and the words of the chosen text that are the read text's, in %% of those\n");
    std::printf("%-11s %8s %6s %5s %5s %5s %8s %9s %11s %8s\n", "row", "phonemes", "heard", "subst", "del", "ins",
                "correct", "accuracy", "identified", "words");
    for (const RecognitionRow& row : rows) printRow(row);
    if (recordings) printRow(*recordings);
    else std::printf("%-11s not heard: the recordings or the test voice %s are missing\n", "recordings", kPhonemeVoice);
    printSentences(rows);
    return 0;
}

}  // namespace bench
