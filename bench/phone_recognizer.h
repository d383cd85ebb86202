// A speaker-independent recognizer: Debian's pocketsphinx with its US
// English acoustic model. In all-phone mode it hears phones one after the
// other, weighted only by a model of English phone sequences: what a
// listener who knows no Spanish words would make of a reading. Given
// phrases of words pronounced in English phones, it chooses the phrase
// that was read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct ps_decoder_s;
struct cmd_ln_s;

namespace bench {

// The rate the acoustic model was trained at.
inline constexpr uint32_t kRecognizerRate = 16000;
inline constexpr uint32_t kTelephoneRate = 8000;

// Samples at rate through a telephone's band: down to 8000 Hz (where rate
// is above it) and up to the recognizer's 16000 Hz, so that every voice
// reaches the recognizer with the same bandwidth.
std::vector<int16_t> telephoneBand(std::span<const int16_t> samples, uint32_t rate);

// A word and its pronunciation, English phones separated by blanks.
using Pronunciation = std::pair<std::string, std::string>;

class Recognizer {
public:
    // The model's folder: "en-us" (acoustic model), "en-us-phone.lm.bin"
    // (its phone sequences) and "cmudict-en-us.dict" in it.
    explicit Recognizer(const std::string& modelFolder);
    ~Recognizer();
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    // False, after saying why on stderr, where the model could not be loaded.
    bool ok() const { return phones_ != nullptr && words_ != nullptr; }

    // The phones heard in one utterance at kRecognizerRate, silences and
    // fillers included as the recognizer names them ("SIL", "+NSN+");
    // empty when nothing was heard.
    std::vector<std::string> phones(std::span<const int16_t> samples);

    // The phrases (sequences of the words) that words() chooses from from now
    // on; false, after saying why, where the recognizer refuses a word or
    // the grammar. Names are letters, digits and "_".
    bool setPhrases(const std::vector<Pronunciation>& words, const std::vector<std::vector<std::string>>& phrases);
    // The words of the phrase heard in one utterance at kRecognizerRate.
    std::vector<std::string> words(std::span<const int16_t> samples);

private:
    cmd_ln_s* phoneConfig_ = nullptr;
    cmd_ln_s* wordConfig_ = nullptr;
    ps_decoder_s* phones_ = nullptr;
    ps_decoder_s* words_ = nullptr;
    int grammars_ = 0;
};

}  // namespace bench
