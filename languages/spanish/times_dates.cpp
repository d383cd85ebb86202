// Times and dates read as Spanish words: "diez # treinta", "diez # treinta
// minutos # quince segundos", "veinticinco de diciembre de dosmil cuatro".
#include <cstring>
#include <string>
#include <string_view>
#include "number_reading.h"
#include "numeric_tokens.h"

using namespace spanish;

namespace {

constexpr std::string_view kTimeSeparators = ".,:";
constexpr char kRangeMark = '-';  // "10:30-45": minutes from thirty to forty-five

// One field of a time. "05" after the hour reads "cinco" when seconds
// follow; "01" takes the singular unit.
struct TimeField {
    std::string digits;
    bool one;
};
TimeField timeField(std::string_view text) {
    if (text.size() == 2 && text[0] == '0' && text[1] >= '1' && text[1] <= '9') {
        return {std::string(text.substr(1)), text[1] == '1'};
    }
    return {std::string(text), false};
}

// The minutes of an hour without seconds, read as they stand ("05" "cero
// cinco"); a whole hour says nothing more.
void readMinutes(const NumberSlots& slots, char* out, std::string_view minutes) {
    if (minutes.empty() || minutes.starts_with("00")) return;
    slots.joinWord(out, SNV_NUMBER_WORD_BOUNDARY);
    if (minutes.size() > 2 && minutes[2] == kRangeMark) {
        slots.appendNumber(out, std::string(minutes.substr(0, 2)).c_str(), false);
        slots.joinWord(out, SNV_NUMBER_WORD_BOUNDARY);
        slots.appendNumber(out, std::string(minutes.substr(3)).c_str(), false);
        return;
    }
    slots.appendNumber(out, std::string(minutes).c_str(), false);
}

// One minute or second is "un minuto", "un segundo", as any masculine noun
// counted; the hour's unit is not spoken and its one stays "uno".
void readUnit(const NumberSlots& slots, char* out, const TimeField& field, int32_t one, int32_t many) {
    if (field.one && one != kWordHour) {
        slots.appendWord(out, kWordOneMasculine);
    } else {
        slots.appendNumber(out, field.digits.c_str(), false);
    }
    slots.joinWord(out, SNV_NUMBER_WORD_BLANK);
    slots.joinWord(out, field.one ? one : many);
}

void readMinutesAndSeconds(const NumberSlots& slots, char* out, std::string_view minuteText,
                           std::string_view secondText) {
    const bool noMinutes = minuteText == "00";
    const bool noSeconds = secondText == "00";
    if (noMinutes && noSeconds) return;
    slots.joinWord(out, SNV_NUMBER_WORD_BOUNDARY);
    if (noMinutes) {
        slots.joinWord(out, SNV_NUMBER_WORD_AND);
        slots.joinWord(out, SNV_NUMBER_WORD_BLANK);
        readUnit(slots, out, timeField(secondText), kWordSecond, kWordSeconds);
        return;
    }
    readUnit(slots, out, timeField(minuteText), kWordMinute, kWordMinutes);
    if (noSeconds) return;
    slots.joinWord(out, SNV_NUMBER_WORD_BOUNDARY);
    readUnit(slots, out, timeField(secondText), kWordSecond, kWordSeconds);
}

}  // namespace

void ReadTime(const LesNumberOpsType* ops, char* out, const char* text) {
    if (out == nullptr || text == nullptr) return;
    const NumberSlots slots(ops);
    const std::string_view time(text, strnlen(text, SNV_NUMBER_TEXT_SIZE - 1));
    const size_t hoursEnd = time.find_first_of(kTimeSeparators);
    if (hoursEnd == std::string_view::npos) return;
    readUnit(slots, out, timeField(time.substr(0, hoursEnd)), kWordHour, kWordHours);

    const std::string_view rest = time.substr(hoursEnd + 1);
    const size_t minutesEnd = rest.find_first_of(kTimeSeparators);
    if (minutesEnd == std::string_view::npos) {
        readMinutes(slots, out, rest);
    } else {
        readMinutesAndSeconds(slots, out, rest.substr(0, minutesEnd), rest.substr(minutesEnd + 1));
    }
}

char* ReadDate(const LesNumberOpsType* ops, char* out, uint32_t day, uint32_t month, uint32_t year) {
    if (out == nullptr) return out;
    const NumberSlots slots(ops);
    if (day > 0) {
        slots.appendNumber(out, std::to_string(day).c_str(), false);
        slots.joinWord(out, SNV_NUMBER_WORD_BLANK);
        if (month > 0 || year > 0) slots.joinWord(out, kWordOf);
    }
    if (month >= 1 && month <= 12) {
        slots.appendWord(out, kWordMonths + static_cast<int32_t>(month));
        slots.joinWord(out, SNV_NUMBER_WORD_BLANK);
    }
    if (year > 0) {
        slots.joinWord(out, kWordOf);
        slots.appendNumber(out, std::to_string(year).c_str(), false);
    }
    return out;
}
