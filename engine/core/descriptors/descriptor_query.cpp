// The catalogue's query and an instance's query.
#include "core/descriptors/descriptor_query.h"
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_text.h"

namespace {

// The answer text: values each followed by ";", written whole or not at all.
struct Answer {
    char* out;
    size_t size;
    size_t length = 0;

    // Empties the text at once, so that a query which returns early leaves "" and not the buffer's
    // old contents.
    Answer(char* o, uint32_t s) : out(o), size(s) {
        if (out && size) out[0] = 0;
    }
    // False when there is no out or the value does not fit: the query stops.
    bool addValue(const char* value) {
        size_t n = std::strlen(value);
        // The 2 is for the ";" and the terminator: with size 8 and length 3, a value of three
        // characters just fits.
        if (!out || length + n + 2 > size) return false;
        std::memcpy(out + length, value, n);
        length += n;
        addSeparator();
        return true;
    }
    // Holds the place of a key the record lacks, so values can be matched to keys by position:
    // keys A, B and C without B give "1;;3". Unlike a value, a separator that does not fit is left
    // out without stopping the query.
    void addEmpty() {
        if (out && length + 2 <= size) addSeparator();
    }
    // Writes two bytes without a test; the callers have already made sure of the room.
    void addSeparator() {
        out[length++] = ';';
        out[length] = 0;
    }
    // Drops a single ";", so that an empty last value still shows: "x;;" becomes "x;".
    void finish() {
        if (out && length && out[length - 1] == ';') out[--length] = 0;
    }
};

// What a query asks: its keys and its condition.
struct Request {
    std::vector<std::string> keys;
    SNVCondition condition;

    // False, with a message naming the query, when either cannot be read.
    bool read(SNVLogContext* log, const char* query, const char* keyText, const char* conditionText) {
        // Distinct negative results tell the failures apart; 0 pairs is a valid condition that
        // matches every record.
        int32_t n = snv::GetCondition(&condition, conditionText);
        if (n == SNV_CONDITION_NO_MEMORY) {
            SNVReport(SNV_LOG_ERROR, log, "Out of memory in GetCondition (%s)\n", query);
            return false;
        }
        if (n == SNV_CONDITION_TOO_MANY) {
            SNVReport(SNV_LOG_ERROR, log, "Too many conditions in %s (at most %d)\n", query,
                      static_cast<int>(SNV_CONDITION_MAX_PAIRS));
            return false;
        }
        std::string_view text = keyText ? keyText : "";
        // Key text past the size limit is cut off before splitting, so the last key may be a
        // shortened one.
        keys = SNVSplitTrimmed(text.substr(0, SNV_QUERY_KEYS_SIZE - 1), ",;");
        if (keys.empty()) {
            SNVReport(SNV_LOG_ERROR, log, "Out of memory in %s\n", query);
            return false;
        }
        if (keys.size() > SNV_QUERY_MAX_KEYS) {
            SNVReport(SNV_LOG_ERROR, log, "Too many keys in %s (at most %d)\n", query,
                      static_cast<int>(SNV_QUERY_MAX_KEYS));
            return false;
        }
        return true;
    }
};

// Appends the record's values of the keys; answers how many it held, or -1
// when the query must stop. The instance query answers "Speaker" with the
// record's own name.
int32_t answerRecord(Answer& answer, const SNVDescriptorType* record, const Request& request, bool nameIsSpeaker) {
    int32_t held = 0;
    char value[SNV_CONFIG_VALUE_SIZE];
    for (const std::string& key : request.keys) {
        bool found;
        if (nameIsSpeaker && SNVEqualNoCase(key, "Speaker")) {
            std::strcpy(value, record->name);
            found = true;
        } else {
            found = SNVGetParam(key.c_str(), value, record->pairs, static_cast<int32_t>(record->count)) != 0;
        }
        if (!found) {
            answer.addEmpty();
            continue;
        }
        // Values already written for this record stay in the answer when a later one does not fit.
        if (!answer.addValue(value)) return -1;
        ++held;
    }
    return held;
}

int32_t answerMatches(SNVList* list, const Request& request, Answer& answer, bool anyRecord) {
    int32_t matches = 0;
    bool full = false;
    SNVForEachDescriptor(list, [&](const SNVDescriptorType* record) {
        // True moves on to the next record and false ends the walk.
        if (!anyRecord && !SNVIsVoiceDescriptor(record)) return true;
        if (!SNVMatchCondition(record->pairs, record->count, request.condition)) return true;
        full = answerRecord(answer, record, request, false) < 0;
        // A record counts only when its whole answer was written; the one that filled the buffer
        // does not.
        if (!full) ++matches;
        return !full;
    });
    answer.finish();
    // Still answers 1 when a record matched but not even the first fitted, so that 0 means no
    // match. With a null out the query thus becomes a plain test of whether a match exists.
    return full && !matches ? 1 : matches;
}

const SNVConditionPair* speakerCondition(const SNVCondition& condition) {
    for (const SNVConditionPair& pair : condition)
        if (SNVEqualNoCase(pair.key, "Speaker")) return &pair;
    return nullptr;
}

int32_t globalQuery(SNVSessionCatalogue* catalogue, SNVLogContext* log, const char* dataPath, const char* keys,
                    const char* condition, Answer& answer, bool rescan, bool languages, const char* subdirectory) {
    Request request;
    // The request is read before the lock is taken, so an unreadable one neither waits nor causes
    // a scan.
    if (!request.read(log, "SNVGlobalQuery", keys, condition) || !catalogue->descriptors) return 0;
    SNVList* list = catalogue->descriptors;
    // One query at a time scans, and none answers from a catalogue that
    // another is filling.
    snv::Hold hold(list->lock);
    if (languages) {
        // Runs on every language query, but without rescan the records already in the catalogue
        // are not read again. No names are asked for, as only the loading matters here.
        SNVLoadDescriptors(list, log, dataPath, nullptr, 0, nullptr, nullptr, 0, true, subdirectory, rescan);
    } else {
        if ((SNVListIsEmpty(list) || rescan) && !catalogue->scanned &&
            !SNVScanVoices(list, log, dataPath, subdirectory)) {
            // The mark is not set on this path, so the next query tries the scan again.
            return 0;
        }
        catalogue->scanned = 1;
    }
    // Language records are not voice descriptors, so a language query has to let any record
    // through.
    return answerMatches(list, request, answer, languages);
}

int32_t instanceQuery(SNVList* list, SNVLogContext* log, const char* keys, const char* condition, Answer& answer,
                      bool anyRecord) {
    Request request;
    if (!request.read(log, "SNVInstanceQuery", keys, condition)) return 0;
    // A condition on Speaker goes straight to the record of that name instead of walking the list,
    // and so answers from one record at most.
    const SNVConditionPair* speaker = speakerCondition(request.condition);
    if (!speaker) return answerMatches(list, request, answer, anyRecord);
    const SNVDescriptorType* record = SNVFindDescriptorByName(list, speaker->value.c_str());
    // Finding the name is not enough: the other pairs of the condition must hold too.
    if (!record || (!anyRecord && !SNVIsVoiceDescriptor(record)) ||
        !SNVMatchCondition(record->pairs, record->count, request.condition)) {
        return 0;
    }
    int32_t held = answerRecord(answer, record, request, true);
    answer.finish();
    // Here the result counts the keys that the record held, where the walk counts records. No key
    // held (0) and a value that did not fit (-1) both become 1, which leaves 0 to mean no match.
    return held > 0 ? held : 1;
}

}  // namespace

int32_t SNVGlobalQuery(SNVSessionCatalogue* catalogue, SNVLogContext* log, const char* dataPath, const char* keys,
                       const char* condition, char* out, uint32_t outSize, bool rescan, bool languages,
                       const char* subdirectory) {
    // Built before the catalogue is tested, so that out is emptied even when there is none.
    Answer answer(out, outSize);
    if (!catalogue) return 0;
    try {
        return globalQuery(catalogue, log, dataPath, keys, condition, answer, rescan, languages, subdirectory);
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SNVGlobalQuery\n");
        return 0;
    }
}

// Answers only from the records already in the list; unlike SNVGlobalQuery it neither loads nor
// scans.
int32_t SNVInstanceQuery(SNVList* list, SNVLogContext* log, const char* keys, const char* condition, char* out,
                         uint32_t outSize, bool anyRecord) {
    Answer answer(out, outSize);
    if (!list) return 0;
    try {
        return instanceQuery(list, log, keys, condition, answer, anyRecord);
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SNVInstanceQuery\n");
        return 0;
    }
}
