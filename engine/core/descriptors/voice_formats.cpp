// Rates and codings that voices offer.
#include "core/descriptors/voice_formats.h"
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>
#include "core/descriptors/voice_file_name.h"
#include "snv/portable.h"

namespace {

// Turns a descriptor's list of rate and coding tokens into a yes or no answer, or into text for a
// person. Both paths start in tokensOf, which splits the stored value. SNVVoiceOffers compares
// whole tokens, while SNVVoiceOffersText takes each token apart at its dot, groups by rate and
// names the codings. Nothing is kept between calls.
constexpr const char* kFormatsKey = "FrequencyAndCoding";

std::vector<std::string> tokensOf(const SNVDescriptorType* descriptor) {
    std::vector<std::string> tokens;
    const char* value = descriptor ? SNVDescriptorValue(descriptor, kFormatsKey) : nullptr;
    if (!value) return tokens;
    const std::string text = value;
    // Empty pieces are dropped: "16000.l,,8000.a" gives two tokens. When no separator is left, end
    // is the text's size, so at becomes size + 1 and the loop ends.
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find_first_of(",;", at);
        if (end == std::string::npos) end = text.size();
        if (end > at) tokens.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return tokens;
}

std::string codingName(const std::string& coding) {
    if (coding.size() == 1) {
        // Setting bit 0x20 folds an ASCII capital to lower case, so 'L' and 'l' both give
        // "linear". Other codings come back unchanged.
        switch (coding[0] | 0x20) {
            case 'l': return "linear";
            case 'a': return "A-law";
            case 'u': return "mu-law";
            default: break;
        }
    }
    return coding;
}

// Linear, A-law, mu-law, then every coding name.
int codingRank(const std::string& coding) {
    if (coding.size() != 1) return 3;
    switch (coding[0] | 0x20) {
        case 'l': return 0;
        case 'a': return 1;
        case 'u': return 2;
        default: return 3;
    }
}

}  // namespace

bool SNVVoiceOffers(const SNVDescriptorType* descriptor, uint32_t sampleRate, const char* coding) {
    const std::vector<std::string> tokens = tokensOf(descriptor);
    if (tokens.empty()) return true;
    // The wanted pair goes through SNVFreqCodingText, as the scan's tokens do, so both sides are
    // spelled alike. A null or empty coding counts as linear.
    const std::string wanted = SNVFreqCodingText(sampleRate, coding && coding[0] ? coding : "l");
    for (const std::string& token : tokens) {
        if (SNVStrCmpNoCase(token.c_str(), wanted.c_str()) == 0) return true;
    }
    return false;
}

std::string SNVVoiceFormatText(uint32_t sampleRate, const char* coding) {
    return std::to_string(sampleRate) + " Hz " + codingName(coding && coding[0] ? coding : "l");
}

// For "8000.a,16000.u,16000.L,16000.l" the result is "16000 Hz linear, mu-law; 8000 Hz A-law".
// Tokens without a dot are skipped, and an empty list gives an empty text.
std::string SNVVoiceOffersText(const SNVDescriptorType* descriptor) {
    struct Offer {
        uint32_t rate;
        std::vector<std::string> codings;
    };
    std::vector<Offer> offers;
    for (const std::string& token : tokensOf(descriptor)) {
        const size_t dot = token.find('.');
        if (dot == std::string::npos) continue;
        // strtoul stops at the dot, so "16000.l" reads as 16000.
        const auto rate = static_cast<uint32_t>(std::strtoul(token.c_str(), nullptr, 10));
        const std::string coding = token.substr(dot + 1);
        auto found = std::find_if(offers.begin(), offers.end(), [rate](const Offer& o) { return o.rate == rate; });
        // The insertion may move the vector's storage, so found must take the iterator that insert
        // returns.
        if (found == offers.end()) found = offers.insert(offers.end(), Offer{rate, {}});
        found->codings.push_back(coding);
    }
    // The highest rate first; linear, A-law and mu-law before coding names.
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.rate > b.rate; });
    std::string text;
    for (Offer& offer : offers) {
        std::stable_sort(offer.codings.begin(), offer.codings.end(),
                         [](const std::string& a, const std::string& b) { return codingRank(a) < codingRank(b); });
        text += (text.empty() ? "" : "; ") + std::to_string(offer.rate) + " Hz ";
        std::vector<std::string> named;
        for (const std::string& coding : offer.codings) {
            const std::string name = codingName(coding);
            // Duplicates are judged by the printed name, since "l" and "L" are different tokens
            // with one name.
            if (std::find(named.begin(), named.end(), name) != named.end()) continue;
            text += (named.empty() ? "" : ", ") + name;
            named.push_back(name);
        }
    }
    return text;
}
