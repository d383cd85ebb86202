// recordedvoice: makes the listening voice Elena in a folder from human
// speech: a transcript of "name: text" lines (gzip or plain) and a folder of
// the recordings ("name.wav", 16-bit mono at 8000 Hz). Each kept text is
// transcribed into Mexican phonemes by the engine (TOP to FON with a Mexican
// voice of the phoneme session), read from those phonemes by the guide voice
// Pablo, whose chosen units are copied as recorded, so that each phoneme's
// time in the reading is its units' length in his recordings; dynamic time
// warping maps the guide's phonemes onto the recording, and a
// small aligner trained on the speaker refines them. Recordings that align
// poorly are left out and listed. The aligned recordings are cut into
// demiphones with their pitch and written as the voice's files at 8000 Hz.
//
// The transcript writes most words without their accents and "ñ"; with a
// word list (Debian's /usr/share/dict/spanish) the words that the list writes
// one way only get them back before they are transcribed, so that their
// stress and phonemes are the ones spoken.
//
// usage: recordedvoice TRANSCRIPT SOUNDS PHONEME_SESSION GUIDE_SESSION FOLDER [WORD_LIST]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "aligner.h"
#include "alignment_file.h"
#include "capture.h"
#include "dialects.h"
#include "recorded.h"
#include "stts.h"
#include "tables.h"
#include "text_file.h"
#include "voice_reader.h"

namespace {

constexpr const char* kProgram = "recordedvoice";
constexpr const char* kPhonemeVoice = "Jorge";  // Mexican, of the test voices
constexpr const char* kGuideVoice = "Pablo";
constexpr uint32_t kGuideRate = 16000;
// Rounds of the speaker-trained aligner.
constexpr int kAlignerRounds = 4;
// A recording whose frames fit its phonemes' models this much worse than
// the corpus's median (in units of the scores' spread about it) is taken
// for one whose transcript does not match the audio.
constexpr double kOutlierSpread = 4.0;
// The loudest sample of the voice: half of full scale, so that the
// engine's joins and rebuilt periods have headroom.
constexpr int kPeak = 16384;

using voicebuild::NamedPhone;

// ---- the engine ---------------------------------------------------------------

int fail(const char* what, ttsHandleType handle, SNVResult r) { return bench::fail(kProgram, what, handle, r); }

using Reader = bench::VoiceReader;

// The text's phonemes as the Mexican voice's FON stage writes them.
int transcribe(const Reader& mexican, const std::string& text, std::vector<voicebuild::FonPhone>* phones) {
    voicebuild::capturedStageText().clear();
    if (SNVResult r = ttsRead(mexican.instance(), text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT,
                              TTS_PROCESSING_BLOCKING)) {
        return fail(("transcribing \"" + text + "\"").c_str(), mexican.instance(), r);
    }
    *phones = voicebuild::parseFon(voicebuild::capturedStageText());
    return 0;
}

bool writeFile(const std::filesystem::path& file, const std::string& text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out) written = std::fclose(out) == 0 && written;
    if (!written) std::fprintf(stderr, "%s: cannot write %s\n", kProgram, file.c_str());
    return written;
}

// Reads the stage text in file through the guide's stages first to last.
int readStages(const Reader& guide, const char* first, const char* last, const std::filesystem::path& file) {
    ttsHandleType instance = guide.instance();
    if (SNVResult r = ttsSetModularStructure(instance, first, last, file.c_str()))
        return fail("reading phonemes", instance, r);
    if (SNVResult r =
            ttsRead(instance, " ", TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING))
        return fail("reading phonemes", instance, r);
    return 0;
}

// The guide voice's reading of FON's text at kGuideRate, and where each of
// its phonemes starts in it (in samples). The guide chooses its units for
// the phonemes (CAT, through a file that the stage reads) and they are
// copied as recorded (SIG and ACU): the guide's algorithm would rebuild
// them to FON's pitch and durations, and the spectra that the warping
// compares would then be those of rebuilt periods, not of speech.
int readPhonemes(const Reader& guide, const std::string& fon, const std::vector<std::string>& phonemes,
                 const std::filesystem::path& file, std::vector<int16_t>* samples, std::vector<size_t>* starts) {
    if (!writeFile(file, fon)) return 1;
    voicebuild::capturedStageText().clear();
    if (int status = readStages(guide, "CAT", "CAT", file)) return status;
    const std::string units = voicebuild::capturedStageText();
    *starts = voicebuild::recordedPhoneStarts(units, phonemes, kGuideRate);
    if (starts->empty()) {
        std::fprintf(stderr, "%s: the guide's units do not follow its phonemes\n", kProgram);
        return 1;
    }
    if (!writeFile(file, voicebuild::asRecorded(units))) return 1;
    samples->clear();
    if (SNVResult r = ttsRegisterCallback(guide.instance(), reinterpret_cast<void*>(&voicebuild::appendSamples),
                                          reinterpret_cast<intptr_t>(samples), TTS_CALLBACK_FUNCTION))
        return fail("registering the callback", guide.instance(), r);
    return readStages(guide, "SIG", "ACU", file);
}

// A recording of the corpus on its way to the voice.
struct Item {
    voicebuild::TranscriptLine line;
    std::vector<int16_t> samples;  // at the voice's rate
    std::vector<voicebuild::FonPhone> phones;
};

void leaveOut(const voicebuild::TranscriptLine& line, const std::string& reason) {
    std::printf("%s: left out %s (transcript line %d): %s\n", kProgram, line.name.c_str(), line.number, reason.c_str());
}

// The transcript's lines that are kept and whose recording reads as one of
// the voice's rate.
std::vector<Item> keptItems(const std::string& transcript, const std::filesystem::path& sounds) {
    std::vector<int> unread;
    const std::vector<voicebuild::TranscriptLine> lines = voicebuild::readTranscript(transcript, &unread);
    for (int number : unread) std::printf("%s: transcript line %d is no \"name: text\" line\n", kProgram, number);
    std::vector<Item> items;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string reason = voicebuild::leaveOutReason(lines[i], {lines.begin(), lines.begin() + long(i)});
        if (!reason.empty()) {
            leaveOut(lines[i], reason);
            continue;
        }
        Item item{lines[i], {}, {}};
        uint32_t rate = 0;
        std::string error;
        if (!voicebuild::readWave(voicebuild::recordingOf(sounds, lines[i].name), &item.samples, &rate, &error)) {
            leaveOut(lines[i], "its recording " + error);
        } else if (rate != voicebuild::kElena.rate) {
            leaveOut(lines[i], "its recording is at " + std::to_string(rate) + " Hz");
        } else {
            items.push_back(std::move(item));
        }
    }
    return items;
}

// A sentence's end inside a recording is a pause like any other: only the
// unit's last pause is the final one.
std::string pauseAsPause(const std::string& phone) { return phone == "@" ? "#" : phone; }

// The item's phonemes found first by warping the guide's reading onto it.
int warpedItem(const Reader& mexican, const Reader& guide, const std::filesystem::path& fonFile, Item& item,
               voicebuild::AlignmentItem* alignment) {
    if (int status = transcribe(mexican, item.line.text, &item.phones)) return status;
    std::vector<int16_t> guided;
    std::vector<size_t> starts;
    const std::string fon = voicebuild::capturedStageText();
    std::vector<std::string> names;
    for (const voicebuild::FonPhone& p : item.phones) {
        names.push_back(p.name);
        alignment->phones.push_back(pauseAsPause(p.name));
    }
    if (int status = readPhonemes(guide, fon, names, fonFile, &guided, &starts)) return status;
    const uint32_t rate = voicebuild::kElena.rate;
    const std::vector<voicebuild::Feature> reference =
        voicebuild::alignmentFeatures(voicebuild::resample(guided, kGuideRate, rate), rate);
    alignment->frames = voicebuild::alignmentFeatures(item.samples, rate);
    for (size_t& start : starts) start = start * voicebuild::kFramesPerSecond / kGuideRate;
    alignment->setPhoneStarts(voicebuild::warpStarts(reference, alignment->frames, starts));
    return 0;
}

// The level below which a stretch of the recording is quiet: twice its
// tenth-percentile level of 5 ms stretches, and at least kQuietLevel.
constexpr double kQuietLevel = 100;

double rmsOf(std::span<const int16_t> samples) {
    double sum = 0;
    for (int16_t v : samples) sum += double(v) * v;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// The aligner's pause models take the fading end of a sound for a pause: a
// pause starts only where the sound before it has died away, and the sound
// after it starts where it rises.
void settlePauses(const std::vector<int16_t>& signal, std::vector<NamedPhone>& phones, uint32_t rate) {
    const size_t step = rate / 200;  // 5 ms
    std::vector<double> levels;
    for (size_t n = 0; n + step <= signal.size(); n += step)
        levels.push_back(rmsOf(std::span<const int16_t>(signal).subspan(n, step)));
    if (levels.empty()) return;
    std::vector<double> sorted = levels;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 10), sorted.end());
    const double quiet = std::max(kQuietLevel, 2 * sorted[sorted.size() / 10]);
    auto loud = [&](size_t sample) { return sample / step < levels.size() && levels[sample / step] > quiet; };
    for (size_t p = 0; p < phones.size(); ++p) {
        if (phones[p].name != "#") continue;
        const size_t end = p + 1 < phones.size() ? phones[p + 1].start : signal.size();
        if (p > 0)
            while (phones[p].start + step <= end && loud(phones[p].start)) phones[p].start += step;
        if (p + 1 < phones.size())
            while (phones[p + 1].start >= phones[p].start + step && loud(phones[p + 1].start - step))
                phones[p + 1].start -= step;
    }
}

// The room's noise and breaths of a pause become silence, faded over
// kPauseFade at either side: the engine lengthens a pause by repeating
// stretches of its unit, which would repeat them as well.
void quietPauses(std::vector<int16_t>& signal, const std::vector<NamedPhone>& phones, uint32_t rate) {
    const size_t fade = rate / 100;  // 10 ms
    for (size_t p = 0; p < phones.size(); ++p) {
        if (phones[p].name != "#") continue;
        const size_t from = std::min(phones[p].start, signal.size());
        const size_t to = p + 1 < phones.size() ? std::min(phones[p + 1].start, signal.size()) : signal.size();
        for (size_t n = from; n < to; ++n) {
            const size_t edge = std::min(p > 0 ? n - from : fade, p + 1 < phones.size() ? to - n : fade);
            signal[n] = static_cast<int16_t>(signal[n] * (edge >= fade ? 0.0 : 1.0 - double(edge) / fade));
        }
    }
}

// The phonemes [first, last] of a recording that become one unit.
struct Piece {
    size_t first, last;
};

// The engine's index reader takes lines of up to 512 characters, and a unit's
// phonemes are one line: a recording whose phonemes would not fit is cut into
// several units after a pause, or where it has none after a word.
std::vector<Piece> unitPieces(const std::vector<NamedPhone>& phones) {
    constexpr size_t kMostLine = 400;  // with room for the pauses the cutting adds
    std::vector<Piece> pieces;
    size_t first = 0, length = 0, lastPause = 0, lastWord = 0;
    for (size_t p = 0; p < phones.size(); ++p) {
        length += phones[p].name.size() + 2;
        if (length > kMostLine && (lastPause > first || lastWord > first)) {
            const size_t cut = lastPause > first ? lastPause : lastWord;
            pieces.push_back({first, cut});
            first = cut + 1;
            length = 0;
            for (size_t k = first; k <= p; ++k) length += phones[k].name.size() + 2;
        }
        if (phones[p].name == "#" && p > first) lastPause = p;
        if (phones[p].wordEnd) lastWord = p;
    }
    if (first < phones.size()) pieces.push_back({first, phones.size() - 1});
    return pieces;
}

// Each piece of the recording as a unit of its own.
void addPieces(voicebuild::VoiceDatabase& database, const std::vector<int16_t>& signal,
               const std::vector<NamedPhone>& phones, const TabellaFonemi& table) {
    for (const Piece& piece : unitPieces(phones)) {
        const size_t from = std::min(phones[piece.first].start, signal.size());
        const size_t to =
            piece.last + 1 < phones.size() ? std::min(phones[piece.last + 1].start, signal.size()) : signal.size();
        std::vector<NamedPhone> own(phones.begin() + long(piece.first), phones.begin() + long(piece.last) + 1);
        for (NamedPhone& p : own) p.start -= std::min(p.start, from);
        voicebuild::addNamedRecording(database, std::span<const int16_t>(signal).subspan(from, to - from), own, 1.0,
                                      table);
    }
}

// The recording's phonemes as aligned, in ms, for the alignment file.
voicebuild::AlignedRecording alignedRecording(const Item& item, const std::vector<NamedPhone>& phones, size_t samples,
                                              uint32_t rate) {
    voicebuild::AlignedRecording aligned{item.line.name, item.line.text, {}};
    const double msPerSample = 1000.0 / rate;
    for (size_t p = 0; p < phones.size(); ++p) {
        const size_t end = p + 1 < phones.size() ? phones[p + 1].start : samples;
        aligned.phones.push_back({phones[p].name, double(phones[p].start) * msPerSample, double(end) * msPerSample});
    }
    return aligned;
}

// The alignment beside the voice's files, for the tools that measure the
// speaker.
bool writeAlignment(const std::filesystem::path& folder, const std::vector<voicebuild::AlignedRecording>& aligned) {
    const std::filesystem::path file = folder / (std::string(voicebuild::kElena.name) + ".alignment");
    const std::string text = voicebuild::alignmentText(aligned);
    return writeFile(file, text);
}

// The score below which a recording is taken for one whose transcript does
// not match it: far below the median, in units of the median deviation.
double outlierScore(const std::vector<voicebuild::AlignmentItem>& alignments) {
    std::vector<double> scores, deviations;
    for (const auto& a : alignments)
        if (std::isfinite(a.score)) scores.push_back(a.score);
    if (scores.empty()) return 0;
    std::sort(scores.begin(), scores.end());
    const double median = scores[scores.size() / 2];
    for (double s : scores) deviations.push_back(std::abs(s - median));
    std::sort(deviations.begin(), deviations.end());
    return median - kOutlierSpread * 1.4826 * deviations[deviations.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc != 6 && argc != 7) || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s TRANSCRIPT SOUNDS PHONEME_SESSION GUIDE_SESSION FOLDER [WORD_LIST]\n",
                     kProgram);
        return 2;
    }
    std::string transcript;
    if (!voicebuild::readText(argv[1], &transcript)) {
        std::fprintf(stderr, "%s: cannot read the transcript %s\n", kProgram, argv[1]);
        return 1;
    }
    std::vector<Item> items = keptItems(transcript, argv[2]);
    std::string wordList;
    if (argc == 7 && !voicebuild::readText(argv[6], &wordList)) {
        std::fprintf(stderr, "%s: cannot read the word list %s\n", kProgram, argv[6]);
        return 1;
    }
    const voicebuild::Spellings spellings = voicebuild::spellingsOf(wordList);
    for (Item& item : items) item.line.text = voicebuild::withAccents(item.line.text, spellings);
    Reader mexican(kProgram, kPhonemeVoice, kGuideRate), guide(kProgram, kGuideVoice, kGuideRate);
    if (int status = mexican.open(argv[3])) return status;
    if (int status = guide.open(argv[4])) return status;
    if (SNVResult r = ttsSetModularStructure(mexican.instance(), "TOP", "FON", nullptr))
        return fail("transcribing", mexican.instance(), r);
    if (SNVResult r = ttsSetOutput(mexican.instance(), "FON", voicebuild::captureStageText, "fon"))
        return fail("transcribing", mexican.instance(), r);
    if (SNVResult r = ttsSetOutput(guide.instance(), "CAT", voicebuild::captureStageText, "cat"))
        return fail("choosing the guide's units", guide.instance(), r);
    const std::filesystem::path fonFile = std::filesystem::path(argv[5]).concat(".fon");

    // A text the engine cannot read is left out; the engine said why.
    std::vector<voicebuild::AlignmentItem> alignments(items.size());
    std::vector<bool> read(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        read[i] = warpedItem(mexican, guide, fonFile, items[i], &alignments[i]) == 0 && !items[i].phones.empty();
        if (!read[i]) {
            leaveOut(items[i].line, "the engine could not read it");
            alignments[i] = {};
        }
    }
    std::filesystem::remove(fonFile);
    voicebuild::refineAlignment(alignments, kAlignerRounds);
    const double floor = outlierScore(alignments);

    voicebuild::VoiceDatabase database;
    database.profile = voicebuild::kElena;
    std::vector<std::vector<int16_t>> signals;
    for (const Item& item : items) signals.push_back(item.samples);
    const double gain = voicebuild::gainToPeak(signals, kPeak);
    const TabellaFonemi& mexicanTable = *SpanishDialectPhonemes(SPANISH_MEXICAN);
    const uint32_t samplesPerFrame = database.profile.rate / voicebuild::kFramesPerSecond;
    size_t kept = 0;
    std::vector<voicebuild::AlignedRecording> aligned;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!read[i]) continue;
        if (!(alignments[i].score >= floor)) {
            char score[64];
            std::snprintf(score, sizeof score, "it aligns poorly (%.1f against at least %.1f)", alignments[i].score,
                          floor);
            leaveOut(items[i].line, score);
            continue;
        }
        ++kept;
        std::vector<NamedPhone> phones;
        const std::vector<size_t> starts = alignments[i].phoneStarts();
        for (size_t p = 0; p < items[i].phones.size(); ++p)
            phones.push_back(
                {pauseAsPause(items[i].phones[p].name), starts[p] * samplesPerFrame, items[i].phones[p].wordEnd});
        std::vector<int16_t> signal(items[i].samples.size());
        std::transform(items[i].samples.begin(), items[i].samples.end(), signal.begin(),
                       [&](int16_t s) { return static_cast<int16_t>(std::lround(s * gain)); });
        settlePauses(signal, phones, database.profile.rate);
        aligned.push_back(alignedRecording(items[i], phones, signal.size(), database.profile.rate));
        quietPauses(signal, phones, database.profile.rate);
        addPieces(database, signal, phones, mexicanTable);
    }
    if (database.units.empty()) {
        std::fprintf(stderr, "%s: no recording could be aligned\n", kProgram);
        return 1;
    }
    voicebuild::settlePitch(database);
    if (!voicebuild::writeVoice(argv[5], database) || !writeAlignment(argv[5], aligned)) return 1;
    std::printf("%s: %s written into %s: %zu of %zu recordings aligned and kept, %zu units\n", kProgram,
                database.profile.name, argv[5], kept, items.size(), database.units.size());
    return 0;
}
