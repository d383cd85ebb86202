// Reading digit strings, telephone numbers, signed tokens and amounts as
// words: the mechanics every language shares; the words come from the
// caller's number-reading record.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "numbers_internal.h"
#include "snv/numbers.h"

namespace {

// Turns digit strings into words by appending to a zero-terminated text in the caller's buffer.
// The exported readers wrap buffer and record in a Reader for one call; signed tokens, grouped
// numbers, telephone parts and amounts are cut into pieces, which go to readNumber or straight to
// a slot of the record. The text is the state they share: its end is looked up anew for each
// append, so a slot may write between two words. A telephone number takes two calls, the prefix
// first, since that call leaves the count of remaining digits for the second.
constexpr size_t kPrefixMax = 7;  // characters of a telephone prefix
constexpr std::string_view kPartSeparators = ",.:/-+";

struct LeadingZeroFlags {
    bool hasLeadingZero;
    bool isLong;
};

// A number is long when more than three digits follow the zeros, or when the zeros plus one for
// any rest exceed three: "0012" gives 2 + 1 and is short, "0001" gives 3 + 1 and is long.
LeadingZeroFlags leadingZeroFlags(std::string_view digits) {
    // A string of zeros only finds no other digit; the minimum turns that "not found" into the
    // full length, so the rest is 0.
    const size_t zeros = std::min(digits.find_first_not_of('0'), digits.size());
    // The rest counts in 16 bits, as the modules' own leading-zero readers
    // count it.
    const auto rest = static_cast<uint16_t>(digits.size() - zeros);
    return {zeros >= 1, rest > 3 || zeros + (rest >= 1 ? 1 : 0) > 3};
}

// An empty word counts as present at the end of any text, so joining one changes nothing.
bool endsWith(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && text.substr(text.size() - word.size()) == word;
}

// The text one reading writes and the record it asks for words. The kit's
// own words never take the text past the reading buffer, counted from where
// the outermost reader was handed it; what the slots write is theirs to bound.
class Reader {
public:
    // The buffer must already hold a terminated string, because words are added after what is
    // there.
    Reader(char* out, const LesNumberOpsType* ops) : out_(out), ops_(ops) {}

    char* end() const { return out_ + std::strlen(out_); }
    void clear() { out_[0] = '\0'; }

    void append(const char* word) {
        const size_t used = std::strlen(out_);
        const size_t length = std::strlen(word);
        // The strict comparison leaves room for the terminator, which is copied along with the
        // word. A word that does not fit is dropped whole, never cut.
        if (used + length < SNV_NUMBER_READING_SIZE) std::memcpy(out_ + used, word, length + 1);
    }
    // For separators: one that already ends the text, perhaps as the tail of the word before, is
    // not written twice.
    void join(const char* word) {
        if (!endsWith(out_, word)) append(word);
    }

    // A missing record, slot or word becomes an empty string, so callers can append or join the
    // result without a test.
    const char* word(int32_t code) const {
        const char* w = ops_ && ops_->numberWord ? ops_->numberWord(code) : nullptr;
        return w ? w : "";
    }
    const char* digitWord(char digit) const {
        const char* w = ops_ && ops_->digitWord ? ops_->digitWord(digit) : nullptr;
        return w ? w : "";
    }
    // Without the slot the answer is false, which sends readNumber to the cardinal reader.
    bool spellDigits(bool force, int count, bool hasLeadingZero) const {
        return ops_ && ops_->spellDigits && ops_->spellDigits(force, static_cast<uint32_t>(count), hasLeadingZero);
    }
    // The slot is handed the end of the text and so writes behind the words already there;
    // currencyName and leadingZeros get the start of the text instead.
    void cardinal(const std::string& digits) const {
        if (ops_ && ops_->cardinal) ops_->cardinal(end(), digits.c_str());
    }
    void telephone(const std::string& digits, bool pairsOnly) const {
        if (ops_ && ops_->telephone) ops_->telephone(ops_, end(), digits.c_str(), pairsOnly);
    }
    void currencyName(std::string_view amount, const char* symbol, bool cents) const {
        if (ops_ && ops_->currencyName) ops_->currencyName(out_, std::string(amount).c_str(), symbol, cents);
    }
    void leadingZeros(std::string_view digits, bool force) const {
        if (ops_ && ops_->leadingZeros) ops_->leadingZeros(out_, std::string(digits).c_str(), force);
    }

private:
    char* out_;
    const LesNumberOpsType* ops_;
};

// Cuts at the first 'm', or at the first 'f' if there is no 'm'; without a mark the whole string
// is kept.
std::string_view gendered(std::string_view digits) {
    size_t mark = digits.find('m');
    if (mark == std::string_view::npos) mark = digits.find('f');
    return digits.substr(0, mark);
}

// Leading zeros one by one, then the rest digit by digit or as a cardinal.
bool readNumber(Reader& r, std::string_view digits, bool force) {
    const std::string_view work = gendered(digits);
    // The gender mark is no digit: "21m" has three characters but counts 2.
    int count = static_cast<int>(digits.size()) - (work.size() < digits.size() ? 1 : 0);
    const LeadingZeroFlags flags = leadingZeroFlags(work);
    const char* sep = r.word(flags.isLong ? SNV_NUMBER_WORD_BOUNDARY : SNV_NUMBER_WORD_BLANK);

    size_t i = 0;
    for (; i < work.size() && work[i] == '0'; ++i) {
        r.append(r.digitWord('0'));
        --count;
        // Separates zeros from each other only. For "007" it runs once, between the two zeros; the
        // separator before the 7 is joined after the loop.
        if (i + 1 < work.size() && work[i + 1] == '0') r.join(sep);
    }
    // Nothing but zeros, or no digits at all: returning here keeps a separator from trailing and
    // the cardinal reader from being asked.
    if (count < 1) return flags.isLong;
    if (flags.hasLeadingZero) r.join(sep);

    if (r.spellDigits(force, count, flags.hasLeadingZero)) {
        for (; i < work.size(); ++i) {
            r.append(r.digitWord(work[i]));
            if (i + 1 < work.size()) r.join(sep);
        }
    } else {
        // The module's cardinal reader wants the string as it came: it skips
        // zero groups and reads the gender mark itself.
        r.cardinal(std::string(digits));
    }
    return flags.isLong;
}

// count comes in as the length of the prefix and goes out as the number of digits after it:
// "0161496" with 4 reads "0161" and leaves 3. The text is cleared even when there is no prefix to
// read.
void readPhonePrefix(Reader& r, std::string_view digits, uint32_t& count) {
    r.clear();
    if (count == 0) {
        count = static_cast<uint32_t>(digits.size());
        return;
    }
    const std::string_view prefix = digits.substr(0, std::min<size_t>(count, kPrefixMax));
    if (prefix.empty()) {
        count = 0;
        return;
    }
    // "06", "010", "0161": a trunk zero and an area number; other prefixes
    // ("0331", "800") are codes read one digit at a time.
    const bool areaNumber = prefix[0] == '0' && (prefix.size() != 4 || prefix[1] == '1');
    readNumber(r, prefix, !areaNumber);
    r.join(r.word(SNV_NUMBER_WORD_BOUNDARY));
    // Uses the length really read, which may be below the count asked for: 9 of 12 digits are held
    // to 7 and leave 5.
    count = static_cast<uint32_t>(digits.size() - prefix.size());
}

// Takes count digits from the start of the string, so after a prefix the caller must pass a
// pointer moved past it.
void readPhoneRest(Reader& r, std::string_view digits, bool pairsOnly, uint32_t count) {
    const std::string_view rest = digits.substr(0, std::min<size_t>(count, digits.size()));
    const size_t n = rest.size();
    if (n == 0) return;
    // A round ending such as "500" is read as one number unless pairs are demanded.
    if (n == 1 || (!pairsOnly && rest.ends_with("00"))) {
        readNumber(r, rest, false);
        return;
    }
    const char* boundary = r.word(SNV_NUMBER_WORD_BOUNDARY);
    size_t i = 0;
    // An odd length takes three digits first so that the others pair up: "1234567" becomes "123",
    // "45", "67". The single digit is handled above, so three are there.
    if (n % 2 == 1) {
        readNumber(r, rest.substr(0, 3), true);
        r.join(boundary);
        i = 3;
    }
    for (; i < n; i += 2) {
        readNumber(r, rest.substr(i, 2), false);
        if (i + 2 < n) r.join(boundary);
    }
}

// "1.234.567" is read as "1234567"; a gender mark stays in for readNumber.
bool readGroupedNumber(Reader& r, std::string_view text) {
    std::string joined;
    for (char c : text) {
        if (c != ',' && c != '.') joined += c;
    }
    return readNumber(r, joined, false);
}

// The parts are views into s and must not outlive it. Runs of separators give no empty parts, and
// a text of separators alone gives none.
std::vector<std::string_view> numberParts(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = s.find_first_not_of(kPartSeparators);
    while (start != std::string_view::npos) {
        const size_t stop = std::min(s.find_first_of(kPartSeparators, start), s.size());
        parts.push_back(s.substr(start, stop - start));
        start = s.find_first_not_of(kPartSeparators, stop);
    }
    return parts;
}

void readSignedNumber(Reader& r, std::string_view s, int32_t readingKind) {
    if (s.starts_with('-') || s.starts_with('+')) {
        // Only a signed token starts the text afresh; an unsigned one is added to what the text
        // holds.
        r.clear();
        r.join(r.word(s[0] == '-' ? SNV_NUMBER_WORD_MINUS : SNV_NUMBER_WORD_PLUS));
        s.remove_prefix(1);
    }
    const bool spell = readingKind == NUMBER_READ_CODE;
    const std::vector<std::string_view> parts = numberParts(s);
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::string part(parts[k]);
        const bool last = k + 1 == parts.size();
        if (readingKind == NUMBER_READ_TELEPHONE) {
            // Short parts go this way too, as the kind is tested before the length.
            r.telephone(part, true);
        } else if ((k == 0 && !last) || part.size() <= 4) {
            // The first of several parts is read as a number whatever its length, later or single
            // ones up to four characters: in "12345-678" both come here, while "12345" alone goes
            // to the telephone slot.
            readNumber(r, part, spell);
        } else {
            r.telephone(part, false);
        }
        if (!last) r.join(r.word(SNV_NUMBER_WORD_BOUNDARY));
    }
}

void readInteger(Reader& r, std::string_view integer) {
    // readAmount cuts at the first comma or point, so no separator arrives here and the test turns
    // on length: "123" passes and has its leading zeros read, "1234" fails and goes to the
    // cardinal reader.
    if (SNVIsGroupedNumber(std::string(integer).c_str())) {
        readGroupedNumber(r, integer);
    } else {
        r.cardinal(std::string(integer));
    }
}

// Needs exactly two characters, which readAmount checks. "05" is read as the digit 5 and the
// currency slot gets "5"; "50" goes through as a cardinal.
void readCents(Reader& r, std::string_view cents, const char* symbol) {
    if (cents[0] == '0') {
        r.append(r.digitWord(cents[1]));
        r.currencyName(cents.substr(1), symbol, true);
    } else {
        r.cardinal(std::string(cents));
        r.currencyName(cents, symbol, true);
    }
}

// With two decimals the amount is units and cents: "3.50" reads both, "3.00" only the units,
// "0.50" only the cents. Any other number of decimals, as in "2.5", is read with the word for the
// point.
void readAmount(Reader& r, std::string_view text, const char* symbol) {
    const size_t point = text.find_first_of(",.");
    if (point == std::string_view::npos) {
        readInteger(r, text);
        r.currencyName(text, symbol, false);
        return;
    }
    const std::string_view integer = text.substr(0, point);
    const std::string_view decimals = text.substr(point + 1);
    // ".50" has no whole units either.
    const bool noUnits = integer.empty() || integer == "0";
    const char* blank = r.word(SNV_NUMBER_WORD_BLANK);
    if (decimals.size() == 2) {
        if (!noUnits) {
            readInteger(r, integer);
            r.currencyName(integer, symbol, false);
            if (decimals == "00") return;
            r.join(blank);
            r.append(r.word(SNV_NUMBER_WORD_AND));
            r.join(blank);
        }
        readCents(r, decimals, symbol);
        return;
    }
    if (noUnits) {
        r.append(r.word(SNV_NUMBER_WORD_ZERO));
    } else {
        readInteger(r, integer);
    }
    r.join(blank);
    r.append(r.word(SNV_NUMBER_WORD_POINT));
    r.join(blank);
    r.leadingZeros(decimals, false);
    // The slot gets the decimals as its amount here, "5" for "2.5", not the units.
    r.currencyName(decimals, symbol, false);
}

}  // namespace

extern "C" {

// Nothing here knows the buffer's size: the caller must leave room for the word and its
// terminator.
SNV_API void SNVAppendWord(char* text, const char* word) {
    if (text && word && !endsWith(text, word)) std::strcat(text, word);
}

// A null string counts as empty and clears both flags; either output may be null.
SNV_API void SNVLeadingZeros(const char* digits, uint8_t* hasLeadingZero, uint8_t* isLong) {
    const LeadingZeroFlags flags = leadingZeroFlags(digits ? digits : "");
    if (hasLeadingZero) *hasLeadingZero = flags.hasLeadingZero;
    if (isLong) *isLong = flags.isLong;
}

SNV_API uint8_t SNVReadNumber(char* out, const char* digits, uint8_t force, const LesNumberOpsType* ops) {
    if (!out) return 0;
    Reader r(out, ops);
    return readNumber(r, snv::numberText(digits), force);
}

// count is updated in the prefix mode and left alone in the rest mode; any other mode writes
// nothing.
SNV_API void SNVReadNumberEx(const LesNumberOpsType* ops, char* out, const char* digits, uint8_t pairsOnly,
                             uint32_t* count, int32_t mode) {
    if (!out || !count) return;
    Reader r(out, ops);
    if (mode == SNV_PHONE_PREFIX) {
        readPhonePrefix(r, snv::numberText(digits), *count);
    } else if (mode == SNV_PHONE_REST) {
        readPhoneRest(r, snv::numberText(digits), pairsOnly, *count);
    }
}

// Counted from the end, every fourth character must be a point and the others digits: "1.234"
// passes, "1234" and "1,234" do not. Up to three plain digits pass, and so does an empty text.
SNV_API uint8_t SNVIsGroupedNumber(const char* text) {
    if (!text) return 0;
    const std::string_view s = text;
    for (size_t fromEnd = 1; fromEnd <= s.size(); ++fromEnd) {
        const char c = s[s.size() - fromEnd];
        const bool ok = fromEnd % 4 == 0 ? c == '.' : c >= '0' && c <= '9';
        if (!ok) return 0;
    }
    return 1;
}

SNV_API uint8_t SNVReadGroupedNumber(char* out, const char* text, const LesNumberOpsType* ops) {
    if (!out) return 0;
    Reader r(out, ops);
    return readGroupedNumber(r, snv::numberText(text));
}

SNV_API void SNVReadSignedNumber(char* out, NumberTokenType token, const LesNumberOpsType* ops) {
    if (!out) return;
    Reader r(out, ops);
    readSignedNumber(r, snv::numberText(token.text), token.readingKind);
}

// Adds to the text already in out and returns that same pointer, null included.
SNV_API char* SNVReadNumberToken(const LesNumberOpsType* ops, char* out, const char* text, const char* symbol) {
    if (!out) return out;
    Reader r(out, ops);
    readAmount(r, snv::numberText(text), symbol ? symbol : "");
    return out;
}

}  // extern "C"
