#include "phone_recognizer.h"
#include <cstdio>
#include <cstdlib>
#include <pocketsphinx.h>
#include <sphinxbase/jsgf.h>
#include <sstream>
#include "voicebuild.h"

namespace bench {

namespace {

// The blank-separated hypothesis of one utterance.
std::vector<std::string> decode(ps_decoder_t* decoder, std::span<const int16_t> samples) {
    std::vector<std::string> heard;
    if (!decoder || ps_start_utt(decoder) < 0) return heard;
    const bool processed = ps_process_raw(decoder, samples.data(), samples.size(), FALSE, TRUE) >= 0;
    if (ps_end_utt(decoder) < 0 || !processed) return heard;
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(decoder, &score);
    std::istringstream tokens(hypothesis ? hypothesis : "");
    for (std::string token; tokens >> token;) heard.push_back(token);
    return heard;
}

// The JSGF grammar's public rule as the decoder's search of that name. This
// version of ps_set_jsgf_string does not free the grammar it parses, so it
// is parsed and freed here.
bool setGrammar(ps_decoder_t* decoder, cmd_ln_t* config, const std::string& name, const std::string& grammar) {
    jsgf_t* parsed = jsgf_parse_string(grammar.c_str(), nullptr);
    if (!parsed) return false;
    jsgf_rule_t* rule = jsgf_get_public_rule(parsed);
    fsg_model_t* fsg =
        rule ? jsgf_build_fsg(parsed, rule, ps_get_logmath(decoder), cmd_ln_float32_r(config, "-lw")) : nullptr;
    const bool set = fsg && ps_set_fsg(decoder, name.c_str(), fsg) >= 0;
    if (fsg) fsg_model_free(fsg);
    jsgf_grammar_free(parsed);
    return set;
}

}  // namespace

std::vector<int16_t> telephoneBand(std::span<const int16_t> samples, uint32_t rate) {
    if (rate <= kTelephoneRate) return voicebuild::resample(samples, rate, kRecognizerRate);
    return voicebuild::resample(voicebuild::resample(samples, rate, kTelephoneRate), kTelephoneRate, kRecognizerRate);
}

Recognizer::Recognizer(const std::string& modelFolder) {
    const std::string model = modelFolder + "/en-us", phones = modelFolder + "/en-us-phone.lm.bin",
                      dictionary = modelFolder + "/cmudict-en-us.dict";
    // The weights of the recognizer's makers for phone recognition: beams
    // of 1e-20 and the phone sequences weighted 2 (not the 6.5 of words),
    // else it hears whole stretches of synthetic speech as silence.
    // Context-independent phones: the context-dependent search takes ten
    // times as long and hears no better on speech of another language.
    phoneConfig_ =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.c_str(), "-allphone", phones.c_str(), "-allphone_ci", "yes",
                    "-beam", "1e-20", "-pbeam", "1e-20", "-lw", "2.0", "-logfn", "/dev/null", nullptr);
    if (phoneConfig_) phones_ = ps_init(phoneConfig_);
    // No silence or noise words between a phrase's words: with them it
    // hears no phrase at all in the synthetic voices' readings.
    wordConfig_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.c_str(), "-dict", dictionary.c_str(),
                              "-fsgusefiller", "no", "-logfn", "/dev/null", nullptr);
    if (wordConfig_) words_ = ps_init(wordConfig_);
    if (!ok())
        std::fprintf(stderr, "listening_bench: the recognizer cannot load its model from %s\n", modelFolder.c_str());
}

Recognizer::~Recognizer() {
    if (words_) ps_free(words_);
    if (phones_) ps_free(phones_);
    if (wordConfig_) cmd_ln_free_r(wordConfig_);
    if (phoneConfig_) cmd_ln_free_r(phoneConfig_);
}

std::vector<std::string> Recognizer::phones(std::span<const int16_t> samples) { return decode(phones_, samples); }

bool Recognizer::setPhrases(const std::vector<Pronunciation>& words,
                            const std::vector<std::vector<std::string>>& phrases) {
    if (!words_ || words.empty() || phrases.empty()) return false;
    for (const Pronunciation& word : words) {
        // A word already known keeps the pronunciation it was given first.
        char* pronunciation = ps_lookup_word(words_, word.first.c_str());
        const bool known = pronunciation != nullptr;
        std::free(pronunciation);
        if (!known && ps_add_word(words_, word.first.c_str(), word.second.c_str(), FALSE) < 0) {
            std::fprintf(stderr, "listening_bench: the recognizer refuses the word %s (%s)\n", word.first.c_str(),
                         word.second.c_str());
            return false;
        }
    }
    std::string grammar = "#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = ";
    for (size_t i = 0; i < phrases.size(); ++i) {
        grammar += i ? " | (" : "(";
        for (const std::string& word : phrases[i]) grammar += " " + word;
        grammar += " )";
    }
    grammar += ";\n";
    const std::string name = "phrases" + std::to_string(++grammars_);
    if (!setGrammar(words_, wordConfig_, name, grammar) || ps_set_search(words_, name.c_str()) < 0) {
        std::fprintf(stderr, "listening_bench: the recognizer refuses the grammar of %zu phrases\n", phrases.size());
        return false;
    }
    return true;
}

std::vector<std::string> Recognizer::words(std::span<const int16_t> samples) { return decode(words_, samples); }

}  // namespace bench
