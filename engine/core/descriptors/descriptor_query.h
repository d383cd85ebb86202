// Queries over descriptor lists: conditions, the catalogue's query and an
// instance's, and the lookups built on them (a speaker's language, a
// description, the canonical names of languages).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"

struct SNVSessionRecord;

constexpr size_t SNV_CONDITION_MAX_PAIRS = 100;
constexpr size_t SNV_QUERY_MAX_KEYS = 100;
constexpr size_t SNV_QUERY_KEYS_SIZE = 512;  // the keys text is read up to 511 characters
// What GetCondition answers instead of a count.
constexpr int32_t SNV_CONDITION_NO_MEMORY = -1;
constexpr int32_t SNV_CONDITION_TOO_MANY = -2;

struct SNVConditionPair {
    std::string key;
    std::string value;
};
using SNVCondition = std::vector<SNVConditionPair>;

// Parses a condition text such as "Language=Spanish, Gender=female" into
// pairs and answers their number. Items are separated by "," or ";"; key and
// value are trimmed of blanks. A null or empty text, or one beginning with
// "*", has no pairs (everything matches). An item without "=" or without a
// value is left out. "Frequency" and "Coding" become one pair
// FrequencyAndCoding "<rate>.<coding>" with "?" for the one not given.
// SNV_CONDITION_TOO_MANY beyond 100 pairs, SNV_CONDITION_NO_MEMORY when
// memory runs out.
namespace snv {
int32_t GetCondition(SNVCondition* pairs, const char* condition);
}
// True when the record holds every key of the condition with a matching
// value (ignoring case). FrequencyAndCoding matches a token of the record's
// list, "?" standing for any rate or any coding; Language and SubLanguage
// also match a token of the record's SubLanguage.
bool SNVMatchCondition(const SNVParamPair* pairs, uint32_t count, const SNVCondition& condition);

// The catalogue's query: the values of the keys (separated by "," or ";") of
// every record that meets the condition, in catalogue order, each followed by
// ";" (";" alone for a key the record lacks), the last ";" removed. Only
// voice records take part unless languages is set, which first loads the
// language descriptors (again, with rescan). Voices are scanned first when
// the catalogue is empty or rescan is set, unless the scanned flag says
// they have been. Answers the number of matches; when out is null or a value
// does not fit, the query stops there and answers the matches so far, at
// least 1. 0 with a message when the keys or the condition cannot be read.
int32_t SNVGlobalQuery(SNVSessionCatalogue* catalogue, SNVLogContext* log, const char* dataPath, const char* keys,
                       const char* condition, char* out, uint32_t outSize, bool rescan, bool languages,
                       const char* subdirectory);
// The same over an instance's voice descriptors (voice records only unless
// anyRecord is set). With a "Speaker" condition only that record is asked,
// and the answer counts the keys answered (at least 1).
int32_t SNVInstanceQuery(SNVList* list, SNVLogContext* log, const char* keys, const char* condition, char* out,
                         uint32_t outSize, bool anyRecord);

// The language set of an instance as pairs {canonical language name, name as
// written}. With resolve set the pairs are made anew from text (names
// separated by ";", "," or blanks): each name's canonical name is the first
// "Language" of the records it finds (the name itself when none), and out
// receives the canonical names joined by ",". With resolve clear out receives
// the name as written for the canonical name text (empty when unknown).
// Pairs come from SNVMalloc; SNVFreeLanguagePairs frees them.
SNVResult SNVLanguageList(SNVSessionCatalogue* catalogue, SNVParamPair** pairs, int32_t* count, const char* text,
                          char* out, size_t outSize, bool resolve, SNVLogContext* log, const char* dataPath);
void SNVFreeLanguagePairs(SNVParamPair** pairs, int32_t* count);
