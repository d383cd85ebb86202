// Digit strings as Spanish words: cardinals built group by group, in the
// gender of the noun they count, leading zeros spoken one by one, and the
// rule that chooses between a cardinal and the digits one by one.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include "number_reading.h"
#include "snv/engine_text.h"

namespace {

using namespace spanish;

constexpr size_t kGroupPlaces = 12;  // what CardinalReader reads: up to hundreds of thousand-millions
constexpr size_t kPeriodPlaces = 6;  // a billón is a million millions, a trillón a million billones

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void append(char* text, const char* word) { std::strcat(text, word); }
void join(char* text, int32_t code) { SNVAppendWord(text, GetNumberWord(code)); }
char* end(char* text) { return text + std::strlen(text); }

// A text ends with one boundary word at most, and a reading without one.
void cutFinalBoundary(char* text) {
    const char* boundary = GetNumberWord(SNV_NUMBER_WORD_BOUNDARY);
    const size_t length = std::strlen(text);
    const size_t cut = std::strlen(boundary);
    if (length >= cut && std::strcmp(text + length - cut, boundary) == 0) text[length - cut] = '\0';
}

// The digits before a gender mark, and the gender it names: the mark is cut
// at the first 'm', else at the first 'f', as the kit cuts it.
struct MarkedDigits {
    std::string_view digits;
    NumberGender gender;
};
MarkedDigits splitGenderMark(std::string_view digits) {
    for (const auto& [mark, gender] : {std::pair{kGenderMarkMasculine, NumberGender::kMasculine},
                                       std::pair{kGenderMarkFeminine, NumberGender::kFeminine}}) {
        const size_t at = digits.find(mark);
        if (at != std::string_view::npos) return {digits.substr(0, at), gender};
    }
    return {digits, NumberGender::kNone};
}

// The digits a reader looks at: at most a token's characters.
std::string_view tokenDigits(const char* digits) {
    return digits ? std::string_view(digits, strnlen(digits, SNV_NUMBER_TEXT_SIZE - 1)) : std::string_view();
}

int32_t tensJoiner(char tens, char unit) {
    const bool twenty = tens == '2';
    if (unit == '0') return twenty ? kWordTwentyAlone : kWordTensAlone;
    if (unit == '1' || unit == '8') return twenty ? kWordTwentyAndOne : kWordTensAndOne;
    return twenty ? kWordTwentyAnd : kWordTensAnd;
}

// The last parts of fused number words whose stress Spanish writes, and
// the place of the vowel that carries it: "veintidós", "cientoveintitrés",
// "dieciséis", "mildós", "milcién".
struct StressedLastPart {
    std::string_view part;
    size_t vowel;
    size_t shortestWord;  // a shorter word is the part alone, stressed by the rules
};
constexpr StressedLastPart kStressedLastParts[] = {
    {"dos", 1, 4}, {"tres", 2, 5}, {"seis", 1, 5}, {"cien", 2, 5}, {"veintiun", 6, 8},
};

constexpr char acuteOf(char vowel) {
    switch (vowel) {
        case 'a': return snv::engineChar(u'á');
        case 'e': return snv::engineChar(u'é');
        case 'i': return snv::engineChar(u'í');
        case 'o': return snv::engineChar(u'ó');
        case 'u': return snv::engineChar(u'ú');
        default: return vowel;
    }
}

// A number word fused of several parts keeps the stress of its last part,
// which the stress rules would move to the part before: the vowel is
// written with its accent.
void stressFusedWords(char* text) {
    for (char* word = text; *word != '\0';) {
        const size_t length = std::strcspn(word, " ");
        const std::string_view w(word, length);
        for (const StressedLastPart& last : kStressedLastParts) {
            if (w.size() >= last.shortestWord && w.ends_with(last.part)) {
                char& vowel = word[length - last.part.size() + last.vowel];
                vowel = acuteOf(vowel);
            }
        }
        word += length;
        while (*word == ' ') ++word;
    }
}

// Reads a digit string of at most kGroupPlaces characters place by place
// from the left; a place is named by its value, 1 the units, 12 the hundreds
// of thousand-millions. Before a noun the final one and the hundreds of the
// units and thousands take the noun's gender ("veintiún días", "doscientas
// mil personas"); the millions and above count "millones", a masculine noun.
class CardinalReader {
public:
    CardinalReader(char* out, std::string_view digits, NumberGender gender)
        : out_(out), digits_(digits), gender_(gender) {}

    void read() {
        out_[0] = '\0';
        for (size_t place = digits_.size(); place >= 1; --place) readPlace(place);
        cutFinalBoundary(out_);
    }

private:
    // The digit at a place; '0' where the string is shorter.
    char at(size_t place) const { return place <= digits_.size() ? digits_[digits_.size() - place] : '0'; }
    const char* from(size_t place) const { return digits_.data() + (digits_.size() - place); }

    void readPlace(size_t place) {
        switch (place) {
            case 12:
            case 9: groupZero_ = !HundredsWord(out_, from(place)); break;
            case 6:
            case 3: groupZero_ = !HundredsWord(out_, from(place), gender_ == NumberGender::kFeminine); break;
            case 11:
                tensRead_ = true;
                TwoDigitWords(out_, from(11));
                break;
            case 10: thousandMillions(); break;
            case 8: groupTens(8, millionOne_); break;
            case 7: millions(); break;
            case 5: groupTens(5, thousandOne_); break;
            case 4: thousands(); break;
            case 2: units(); break;
            default: break;
        }
        if (place == 6) sixDigits_ = true;
    }

    // The rest of a group's number before its scale word, c being the
    // group's units digit: its unit when the tens did not read it, and a
    // blank; nothing for a group that is just "one" (single).
    void groupNumber(char c, bool single) {
        if (!single && c != '1' && !tensRead_) append(out_, NumberStemWord(c - '0'));
        if (!single) join(out_, SNV_NUMBER_WORD_BLANK);
    }

    // The scale word of a group: the single form ("un millón") stands alone,
    // the plural follows the group's number.
    void scale(char c, bool single, int32_t one, int32_t many) {
        groupNumber(c, single);
        append(out_, GetNumberWord(single ? one : many));
        join(out_, SNV_NUMBER_WORD_BOUNDARY);
    }

    bool millionsFollow() const { return at(9) != '0' || at(8) != '0' || at(7) != '0'; }

    // Thousands of millions before more millions are counted in thousands:
    // "tres mil quinientos millones", "mil un millones".
    void thousandMillions() {
        const char c = at(10);
        if (at(12) != '0' || at(11) != '0' || c != '0') {
            const bool single = c == '1' && !tensRead_;
            if (millionsFollow()) {
                groupNumber(c, single);
                append(out_, GetNumberWord(single ? kWordThousand : kWordThousands));
                join(out_, SNV_NUMBER_WORD_BLANK);
                millionsInThousands_ = true;
            } else {
                scale(c, single, kWordThousandMillion, kWordThousandMillions);
            }
        }
        tensRead_ = false;
        groupZero_ = true;
    }

    // The tens of the millions or thousands group; a group that is just
    // "one" leaves its word to the scale ("un millón", "mil").
    void groupTens(size_t place, bool& groupIsOne) {
        tensRead_ = true;
        if (groupZero_ && at(place) == '0' && at(place - 1) == '1') {
            groupIsOne = true;
        } else {
            TwoDigitWords(out_, from(place));
        }
        if (at(place) != '0') groupZero_ = false;
    }

    void millions() {
        const char c = at(7);
        if (c != '0' || !groupZero_) {
            const bool single = millionOne_ || (c == '1' && !tensRead_);
            if (single && millionsInThousands_) append(out_, NumberStemWord(1));
            scale(c, single && !millionsInThousands_, kWordMillion, kWordMillions);
        }
        tensRead_ = false;
        groupZero_ = true;
    }

    void thousands() {
        const char c = at(4);
        if (c == '0' && groupZero_) return;
        if (digits_.size() == 4 && c == '1') {
            append(out_, GetNumberWord(kWordThousand));
            if (blankAfterOneThousand()) join(out_, SNV_NUMBER_WORD_BLANK);
            return;
        }
        if (!tensRead_) append(out_, NumberStemWord(c - '0'));
        append(out_, GetNumberWord(thousandOne_ ? kWordThousand : kWordThousands));
        join(out_, !sixDigits_ || thousandOne_ ? SNV_NUMBER_WORD_BLANK : SNV_NUMBER_WORD_BOUNDARY);
    }

    // "mil" fuses with a lone unit or ten and with "cien", and stands apart
    // from the rest: "miluno", "mildiez", "milcien", "mil once", "mil cientouno".
    bool blankAfterOneThousand() const {
        const char h = at(3), t = at(2), u = at(1);
        if (h != '0') return t != '0' || u != '0' || h != '1';
        return t != '0' && u != '0';
    }

    // A final one reads "uno" ("veintiuno", "cientouno"), but eleven stays.
    // Before a noun it is "un" or "una" ("treinta y un días", "veintiuna
    // semanas"); twenty-one fused into one word is stressed on its last
    // syllable, which Spanish writes: "veintiún".
    void units() {
        TwoDigitWords(out_, from(2));
        if (at(1) != '1' || at(2) == '1') return;
        switch (gender_) {
            case NumberGender::kNone: append(out_, "o"); break;
            case NumberGender::kFeminine: append(out_, "a"); break;
            case NumberGender::kMasculine:
                if (at(2) == '2') out_[std::strlen(out_) - 2] = kStressedU;
                break;
        }
    }

    static constexpr char kStressedU = snv::engineChar(u'ú');

    char* out_;
    std::string_view digits_;
    NumberGender gender_;
    bool millionsInThousands_ = false;
    bool tensRead_ = false;
    bool groupZero_ = true;
    bool millionOne_ = false;
    bool thousandOne_ = false;
    bool sixDigits_ = false;
};

// The feminine hundreds: the stem and "cientas" ("doscientas",
// "setecientas"), and "quinientas", the feminine of the irregular form.
void appendFeminineHundreds(char* out, char digit) {
    switch (digit) {
        case '5':
            append(out, GetNumberWord(kWordFiveHundred));
            end(out)[-2] = 'a';  // "quinientos"
            return;
        case '7': append(out, GetNumberWord(kWordSevenHundreds)); break;
        case '9': append(out, GetNumberWord(kWordNineHundreds)); break;
        default: append(out, NumberStemWord(digit - '0')); break;
    }
    append(out, GetNumberWord(kWordHundredsFeminine));
}

// The periods above the twelve places that CardinalReader reads: six digits
// each, counted in billones and then trillones. A period of one reads the
// single form ("un billón"); another reads its number before a masculine
// noun ("veintiún billones", "mil billones") and the plural.
void readPeriod(char* out, std::string_view digits, const LargeScaleWords& scale) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return;
    if (digits == "1") {
        append(out, scale.one);
    } else {
        if (digits.size() == 1) {
            append(out, NumberStemWord(digits[0] - '0'));
        } else {
            CardinalReader(end(out), digits, NumberGender::kMasculine).read();
        }
        join(out, SNV_NUMBER_WORD_BLANK);
        append(out, scale.many);
    }
    join(out, SNV_NUMBER_WORD_BOUNDARY);
}

void readLargePeriods(char* out, std::string_view above) {
    const size_t billionPlaces = std::min(above.size(), kPeriodPlaces);
    readPeriod(out, above.substr(0, above.size() - billionPlaces), LargeScaleTable[kTrillions]);
    readPeriod(out, above.substr(above.size() - billionPlaces), LargeScaleTable[kBillions]);
}

}  // namespace

char* TwoDigitWords(char* text, const char* digits) {
    if (text == nullptr || digits == nullptr || !isDigit(digits[0])) return text;
    const int32_t value = isDigit(digits[1]) ? 10 * (digits[0] - '0') + (digits[1] - '0') : digits[0] - '0';
    if (value == 0) return text;
    if (digits[0] == '1' || value < 10) {
        append(text, NumberStemWord(value));
        return text;
    }
    append(text, NumberStemWord(10 * (digits[0] - '0')));
    append(text, GetNumberWord(tensJoiner(digits[0], digits[1])));
    if (digits[1] != '0') append(text, NumberStemWord(digits[1] - '0'));
    return text;
}

bool HundredsWord(char* out, const char* digits, bool feminine) {
    if (out == nullptr || digits == nullptr || !isDigit(digits[0]) || digits[0] == '0') return false;
    const std::string_view after(digits + 1, strnlen(digits + 1, 2));
    if (feminine && digits[0] != '1') {
        appendFeminineHundreds(out, digits[0]);
        join(out, SNV_NUMBER_WORD_BLANK);
        return true;
    }
    switch (digits[0]) {
        case '1': append(out, GetNumberWord(after == "00" ? kWordHundred : kWordHundredAnd)); break;
        case '2': append(out, GetNumberWord(kWordTwoHundred)); break;
        case '3': append(out, GetNumberWord(kWordThreeHundred)); break;
        case '5': append(out, GetNumberWord(kWordFiveHundred)); break;
        case '7':
            append(out, GetNumberWord(kWordSevenHundreds));
            append(out, GetNumberWord(kWordHundreds));
            break;
        case '9':
            append(out, GetNumberWord(kWordNineHundreds));
            append(out, GetNumberWord(kWordHundreds));
            break;
        default:
            append(out, NumberStemWord(digits[0] - '0'));
            append(out, GetNumberWord(kWordHundreds));
            break;
    }
    // "cien" and "ciento" fuse with what follows, but "ciento dos", "ciento
    // tres" and "ciento diez" keep apart.
    if (digits[0] != '1' || after == "02" || after == "03" || after == "10") join(out, SNV_NUMBER_WORD_BLANK);
    return true;
}

void ReadCardinal(char* out, const char* digits) {
    if (out == nullptr) return;
    auto [d, gender] = splitGenderMark(digits ? std::string_view(digits) : std::string_view());
    // The kit hands over digit strings with their leading zeros: they must
    // not push the significant digits out of the places read.
    while (d.size() > kCardinalPlaces && d.front() == '0') d.remove_prefix(1);
    d = d.substr(0, kCardinalPlaces);
    out[0] = '\0';
    if (d.size() > kGroupPlaces) {
        readLargePeriods(out, d.substr(0, d.size() - kGroupPlaces));
        d.remove_prefix(d.size() - kGroupPlaces);
    }
    CardinalReader(end(out), d, gender).read();
    cutFinalBoundary(out);
    stressFusedWords(out);
}

uint8_t SpellDigitsTest(uint8_t force, uint32_t count, uint8_t hasLeadingZero) {
    return force || count > kCardinalPlaces || (count > 3 && hasLeadingZero) || count == 1;
}

uint8_t ReadLeadingZeros(char* out, const char* digits, uint8_t force) {
    if (out == nullptr) return 0;
    const std::string_view d = tokenDigits(digits);
    const std::string copy(d);
    uint8_t hasLeadingZero = 0, isLong = 0;
    SNVLeadingZeros(copy.c_str(), &hasLeadingZero, &isLong);
    const int32_t sep = isLong ? SNV_NUMBER_WORD_BOUNDARY : SNV_NUMBER_WORD_BLANK;
    join(out, sep);
    size_t i = 0;
    for (; i < d.size() && d[i] == '0'; ++i) {
        append(out, GetDigitWord('0'));
        if (i + 1 < d.size() && d[i + 1] == '0') join(out, sep);
    }
    const std::string_view rest = d.substr(i);
    if (rest.empty()) return isLong;
    if (hasLeadingZero) join(out, sep);
    if (rest.size() > 3 || (rest.size() > 1 && force)) {
        for (size_t k = 0; k < rest.size(); ++k) {
            append(out, GetDigitWord(rest[k]));
            if (k + 1 < rest.size()) join(out, sep);
        }
    } else if (rest.size() == 1) {
        append(out, GetDigitWord(rest[0]));
    } else {
        ReadCardinal(out + std::strlen(out), std::string(rest).c_str());
    }
    return isLong;
}
