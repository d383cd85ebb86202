// Values of configuration keywords, and the keywords sessions and instances
// share.
#include "core/config/keyword_table.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "snv/log_mask.h"
#include "snv/portable.h"
#include "snv/sync.h"

namespace snv::keywords {

namespace {

// Only A to Z are folded, as everywhere in the engine's text.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The check for an empty value matters because strchr also finds the terminating zero of letters,
// so without it an empty value would count as a match.
bool firstLetterIn(const char* value, const char* letters) { return value && *value && std::strchr(letters, *value); }

// Each code is a whole mask, not a bit to add, and levelWordOf looks for an exact match. Switching
// the trace bit on over "reserved" therefore reads back as "tracereserved".
constexpr Word kLevelWords[] = {
    {"no", 0},
    {"trace", SNV_LOG_ERROR | SNV_LOG_TRACE},
    {"external", SNV_LOG_ERROR | SNV_LOG_TRACE | SNV_LOG_EXTERNAL},
    {"reserved", SNV_LOG_ERROR | SNV_LOG_EXTERNAL | SNV_LOG_RESERVED},
    {"tracereserved", SNV_LOG_ERROR | SNV_LOG_TRACE | SNV_LOG_EXTERNAL | SNV_LOG_RESERVED},
};

// The level bits a LogLevel word sets; the engine always serialises output.
// The mask changes under the log's lock: other threads report through it.
void setLevel(SNVLogContext& log, uint32_t level) {
    snv::Hold hold(log.lock);
    // The new mask takes no bits from the old one, so a trace bit set by TraceFile is lost when
    // LogLevel comes later without it.
    snv::setLogMask(log, SNV_LOG_SERIALISE | level);
}

// The targets change under the log's lock too, where reports read them.
constexpr Keyword<SNVLogContext> kLogKeywords[] = {
    {"LogFile",
     [](SNVLogContext& log, const char* v) {
         snv::Hold hold(log.lock);
         text(log.target, sizeof log.target, v);
         return true;
     },
     [](const SNVLogContext& log) {
         snv::Hold hold(log.lock);
         // The text is copied out while the lock is held, so a setter on another thread cannot
         // change the field halfway through the copy.
         return fieldText(log.target, sizeof log.target);
     }},
    // Naming a trace file switches trace lines on: the trace level, value 2
    // (bit number 2 would be the external level, 4).
    {"TraceFile",
     [](SNVLogContext& log, const char* v) {
         snv::Hold hold(log.lock);
         text(log.traceTarget, sizeof log.traceTarget, v);
         // Or-ing into the current mask keeps the error and serialise bits that an earlier
         // LogLevel set.
         snv::setLogMask(log, snv::logMask(log) | SNV_LOG_TRACE);
         return true;
     },
     [](const SNVLogContext& log) {
         snv::Hold hold(log.lock);
         return fieldText(log.traceTarget, sizeof log.traceTarget);
     }},
    {"LogLevel",
     [](SNVLogContext& log, const char* v) {
         setLevel(log, levelMaskOf(v));
         return true;
     },
     [](const SNVLogContext& log) { return std::string(levelWordOf(snv::logMask(log))); }},
};

// These setters accept whatever they are given: "UrlPort" with a value of "abc" stores 0 and still
// counts as a keyword that was set.
constexpr Keyword<SNVUrlSettings> kUrlKeywords[] = {
    {"UrlPort",
     [](SNVUrlSettings& u, const char* v) {
         u.proxyPort = number(v);
         return true;
     },
     [](const SNVUrlSettings& u) { return decimal(u.proxyPort); }},
    {"UrlTimeOut",
     [](SNVUrlSettings& u, const char* v) {
         u.timeout = number(v);
         return true;
     },
     [](const SNVUrlSettings& u) { return decimal(u.timeout); }},
    {"UrlProxy",
     [](SNVUrlSettings& u, const char* v) {
         text(u.proxy, sizeof u.proxy, v);
         return true;
     },
     [](const SNVUrlSettings& u) { return fieldText(u.proxy, sizeof u.proxy); }},
    {"UrlUsername",
     [](SNVUrlSettings& u, const char* v) {
         text(u.user, sizeof u.user, v);
         return true;
     },
     [](const SNVUrlSettings& u) { return fieldText(u.user, sizeof u.user); }},
    {"UrlPassword",
     [](SNVUrlSettings& u, const char* v) {
         text(u.password, sizeof u.password, v);
         return true;
     },
     [](const SNVUrlSettings& u) { return fieldText(u.password, sizeof u.password); }},
};

}  // namespace

// "on" and "1" both read as no, since neither begins with a listed letter; so do null and empty
// values.
bool yes(const char* value) { return firstLetterIn(value, "ytsYTS"); }

// Null and empty values read as yes here, and so does "off", whose first letter is not in the set.
bool yesUnlessNo(const char* value) { return !firstLetterIn(value, "FfNn"); }

int32_t number(const char* value) {
    if (!value) return 0;
    // strtol skips leading blanks and stops at the first character that is no digit, so "80abc"
    // gives 80. It saturates at the limits of long; the clamp then covers platforms where long is
    // wider than 32 bits, and "3000000000" gives 2147483647 on both.
    long n = std::strtol(value, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(n, INT32_MIN, INT32_MAX));
}

void text(char* field, size_t size, const char* value) {
    if (size == 0) return;
    // One byte is kept back for the terminator: a field of 8 bytes takes "abcdefghij" as
    // "abcdefg". A null value stores an empty text.
    size_t n = value ? strnlen(value, size - 1) : 0;
    if (n) std::memcpy(field, value, n);
    field[n] = 0;
}

int32_t codeOf(std::span<const Word> words, const char* value, int32_t otherwise) {
    for (const Word& w : words) {
        if (value && SNVStrCmpNoCase(value, w.word) == 0) return w.code;
    }
    return otherwise;
}

// The first entry with the code wins, so where two words share a code, the order of the table
// decides which one is answered.
const char* wordOf(std::span<const Word> words, int32_t code, const char* otherwise) {
    for (const Word& w : words) {
        if (w.code == code) return w.word;
    }
    return otherwise;
}

char letterOf(std::span<const Letter> letters, const char* value, char otherwise) {
    // A null or empty value gives 0, which the loop refuses to match, so it ends in the otherwise
    // letter.
    char first = value ? upper(*value) : 0;
    for (const Letter& l : letters) {
        if (first && first == upper(l.letter)) return l.letter;
    }
    return otherwise;
}

const char* wordOfLetter(std::span<const Letter> letters, char letter) {
    for (const Letter& l : letters) {
        // The comparison is exact because letterOf stores the table's own spelling of the letter,
        // never the user's.
        if (l.letter == letter) return l.word;
    }
    return "";
}

std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string yesNo(bool on) { return on ? "yes" : "no"; }

std::string decimal(int32_t n) { return std::to_string(n); }

std::span<const Keyword<SNVLogContext>> logKeywords() { return kLogKeywords; }

std::span<const Keyword<SNVUrlSettings>> urlKeywords() { return kUrlKeywords; }

// "normal" is not in the table: like any unknown word it falls through to the error bit alone.
uint32_t levelMaskOf(const char* word) { return static_cast<uint32_t>(codeOf(kLevelWords, word, SNV_LOG_ERROR)); }

const char* levelWordOf(uint32_t mask) {
    // The serialise bit is removed first because setLevel adds it to every level and no table
    // entry has it. A mask that matches no entry is answered as "normal".
    return wordOf(kLevelWords, static_cast<int32_t>(mask & ~SNV_LOG_SERIALISE), "normal");
}

bool deliver(const std::string& answer, const char* keyword, const char* kind, SNVLogContext* log, char* out,
             size_t size) {
    // This runs before the answer is tested, so an empty answer still terminates out. With size 0
    // out is not touched, and a cut answer still counts as success.
    if (size > 0) text(out, size, answer.c_str());
    if (!answer.empty()) return true;
    SNVReport(SNV_LOG_ERROR, log, "Key \"%s\" is not %s parameter.\n", keyword ? keyword : "", kind);
    return false;
}

}  // namespace snv::keywords
