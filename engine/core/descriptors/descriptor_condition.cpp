// Query conditions: parsing a condition text and testing a record against it.
#include <cstdlib>
#include <new>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptor_text.h"
#include "core/descriptors/voice_file_name.h"

namespace {

// Turns a text such as "Language=x;Frequency=8000" into key and value pairs and tests a record's
// pairs against them. GetCondition parses the text, folding Frequency and Coding into one
// FrequencyAndCoding pair, and SNVMatchCondition then asks that every pair hold, fetching the
// record's value with valueOf and comparing it in pairMatches. A condition without pairs therefore
// matches any record.
const char* valueOf(const SNVParamPair* pairs, uint32_t count, const std::string& key) {
    for (uint32_t i = 0; i < count; ++i)
        if (pairs[i].name && SNVEqualNoCase(pairs[i].name, key)) return pairs[i].value ? pairs[i].value : "";
    // Null means that the record lacks the key, which fails the condition; a key held with a null
    // value answers "" and goes on to be compared.
    return nullptr;
}

bool beginsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && SNVEqualNoCase(text.substr(0, start.size()), start);
}

// A wanted "<rate>.<coding>" against the record's list of such tokens. "?"
// stands for any rate (then the coding must equal the token's) or any coding
// (then the token must begin with the rate and its dot), so that 8000.? does
// not take 48000.l, nor ?.a a coding that merely holds an "a".
bool freqCodingMatches(const char* list, std::string_view wanted) {
    const bool anyRate = !wanted.empty() && wanted[0] == '?';
    // "?.a" loses its first two characters and leaves "a"; a lone "?" leaves nothing.
    std::string_view rest = anyRate ? wanted.substr(wanted.size() < 2 ? wanted.size() : 2) : wanted;
    const size_t mark = rest.find('?');
    const bool wildcard = anyRate || mark != std::string_view::npos;
    // "8000.?" is cut to "8000.", keeping the dot for the prefix test. Without a "?" mark is npos
    // and the text stays whole.
    rest = rest.substr(0, mark);
    // "?" and "?.?" both end up empty here and match even an empty list.
    if (wildcard && rest.empty()) return true;
    for (const std::string& token : SNVSplitTrimmed(list, ",;")) {
        std::string_view t = token;
        if (!wildcard) {
            if (SNVEqualNoCase(t, wanted)) return true;
        } else if (anyRate) {
            size_t dot = t.find('.');
            if (dot != std::string_view::npos && SNVEqualNoCase(t.substr(dot + 1), rest)) return true;
        } else if (beginsWithNoCase(t, rest)) {
            return true;
        }
    }
    return false;
}

bool pairMatches(const SNVParamPair* pairs, uint32_t count, const char* value, const SNVConditionPair& wanted) {
    if (SNVEqualNoCase(wanted.key, "FrequencyAndCoding")) return freqCodingMatches(value, wanted.value);
    if (SNVEqualNoCase(value, wanted.value)) return true;
    // A language may also be met by a token of the record's SubLanguage list. The record must
    // still hold the wanted key itself, since SNVMatchCondition rejects a missing value before
    // calling this.
    return (SNVEqualNoCase(wanted.key, "Language") || SNVEqualNoCase(wanted.key, "SubLanguage")) &&
           SNVListHoldsToken(valueOf(pairs, count, "SubLanguage"), wanted.value);
}

}  // namespace

int32_t snv::GetCondition(SNVCondition* pairs, const char* condition) {
    try {
        pairs->clear();
        // A leading "*" makes the whole text match everything; what follows it is not read.
        if (!condition || !condition[0] || condition[0] == '*') return 0;
        uint32_t rate = 0;
        std::string coding;
        bool rateOrCoding = false;
        for (const std::string& item : SNVSplitTrimmed(condition, ",;")) {
            size_t equals = item.find('=');
            if (equals == std::string::npos) continue;
            std::string_view key = SNVTrimQueryBlanks(std::string_view(item).substr(0, equals));
            std::string_view value = SNVTrimQueryBlanks(std::string_view(item).substr(equals + 1));
            if (key.empty() || value.empty()) continue;
            if (SNVEqualNoCase(key, "Frequency")) {
                // Text without leading digits gives rate 0. When Frequency is repeated, the last
                // one counts.
                rate = static_cast<uint32_t>(std::strtoul(std::string(value).c_str(), nullptr, 10));
                rateOrCoding = true;
            } else if (SNVEqualNoCase(key, "Coding")) {
                coding = value;
                rateOrCoding = true;
            } else {
                pairs->push_back({std::string(key), std::string(value)});
            }
        }
        if (rateOrCoding) pairs->push_back({"FrequencyAndCoding", SNVFreqCodingText(rate, coding.c_str())});
        // Tested after the folding, so Frequency and Coding together count as one pair towards the
        // limit.
        if (pairs->size() > SNV_CONDITION_MAX_PAIRS) {
            pairs->clear();
            return SNV_CONDITION_TOO_MANY;
        }
        return static_cast<int32_t>(pairs->size());
    } catch (const std::bad_alloc&) {
        pairs->clear();
        return SNV_CONDITION_NO_MEMORY;
    }
}

bool SNVMatchCondition(const SNVParamPair* pairs, uint32_t count, const SNVCondition& condition) {
    for (const SNVConditionPair& wanted : condition) {
        const char* value = valueOf(pairs, count, wanted.key);
        if (!value || !pairMatches(pairs, count, value, wanted)) return false;
    }
    return true;
}
