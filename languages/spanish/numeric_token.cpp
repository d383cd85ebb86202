// Slot 9: what a number chunk is, decided by classifiers tried in a fixed
// order (the one the text's reading kind names first), and its reading, in
// the gender of the noun or unit it counts and with the unit's name.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include "numeric_tokens.h"
#include "snv/engine_text.h"

using spanish::Classifier;
using spanish::NumberGender;
using spanish::TokenContext;

namespace {

constexpr const char* kConsumedChunk = "n";

constexpr Classifier kDefaultOrder[spanish::kClassifiers] = {
    ClassifyDate,     ClassifyTime,      ClassifyOrdinal, ClassifyCurrency, ClassifyGrouped,
    ClassifyFraction, ClassifyTelephone, ClassifyDecimal, ClassifyCode,
};

struct FirstClassifier {
    int32_t readingKind;
    Classifier classifier;
};
const FirstClassifier kFirstClassifiers[] = {
    {NUMBER_READ_TELEPHONE, ClassifyTelephone}, {NUMBER_READ_CODE, ClassifyCode},
    {NUMBER_READ_ORDINAL, ClassifyOrdinal},     {NUMBER_READ_HOUR, ClassifyTime},
    {NUMBER_READ_GROUPED, ClassifyGrouped},     {NUMBER_READ_CARDINAL, ClassifyDecimal},
    {NUMBER_READ_FRACTION, ClassifyFraction},   {NUMBER_READ_CURRENCY, ClassifyCurrency},
};

bool isOrdinal(int32_t readingKind) {
    return readingKind == NUMBER_READ_MASCULINE_ORDINAL || readingKind == NUMBER_READ_FEMININE_ORDINAL;
}

// The reading kind the classifiers see: an ordinal of either gender is one
// kind (the gender goes to the sub-kind); a currency around the number or a
// percent sign after it decides over what the text asked for.
void recordReadingKind(const TokenContext& context, int32_t readingKind, NumberTokenType* token) {
    token->readingKind = isOrdinal(readingKind) ? NUMBER_READ_ORDINAL : readingKind;
    if (isOrdinal(readingKind)) token->subKind = readingKind;
    const char* next = context.neighbourText(1);
    if (spanish::namesCurrency(context)) {
        token->readingKind = NUMBER_READ_CURRENCY;
    } else if (next != nullptr && next[0] == '%') {
        token->readingKind = NUMBER_READ_CARDINAL;
    }
}

bool isWholeNumber(const NumberTokenType& token) {
    return (token.kind == spanish::kTokenDecimal || token.kind == spanish::kTokenGrouped) &&
           token.payload.number.decimals[0] == '\0';
}

// Exactly one: the noun or unit it counts is in the singular.
bool countsOne(const NumberTokenType& token) {
    return isWholeNumber(token) && std::strcmp(token.payload.number.integer, "1") == 0;
}

// Numbers read as quantities take a unit after them; a time takes its "h".
bool takesUnit(const NumberTokenType& token) {
    switch (token.kind) {
        case spanish::kTokenPlain:
        case spanish::kTokenDecimal:
        case spanish::kTokenGrouped:
        case spanish::kTokenTime: return true;
        default: return false;
    }
}

// The gender mark behind the digits of a whole number, which its readers
// hand on to the cardinal reader; the mark and the digits fit the field.
void markGender(NumberTokenType* token, NumberGender gender) {
    if (gender == NumberGender::kNone) return;
    char* integer = token->payload.number.integer;
    const size_t length = std::strlen(integer);
    if (length + 1 >= sizeof token->payload.number.integer) return;
    integer[length] = gender == NumberGender::kFeminine ? spanish::kGenderMarkFeminine : spanish::kGenderMarkMasculine;
    integer[length + 1] = '\0';
}

// The classifiers in the order the reading kind asks for. A number before a
// unit is a quantity: unless the text asks otherwise, no date and no time of
// day ("1,30 m" is no half past one).
bool classify(const TokenContext& context, NumberTokenType* token, bool quantity) {
    Classifier order[spanish::kClassifiers];
    std::copy(std::begin(kDefaultOrder), std::end(kDefaultOrder), order);
    SetClassifierOrder(order, token->readingKind);
    const bool asQuantity = quantity && token->readingKind == NUMBER_READ_NONE;
    return std::any_of(std::begin(order), std::end(order), [&](Classifier classifier) {
        if (asQuantity && (classifier == ClassifyDate || classifier == ClassifyTime)) return false;
        return classifier(context, token) != 0;
    });
}

// A string of more than four digits is read in pairs when it stands alone
// (a telephone number, a code); before the noun or unit it counts it is a
// quantity: "345678 habitantes", "125000 km".
constexpr size_t kMaxDigitsAlone = 4;

bool countsAQuantity(const TokenContext& context, const NumberTokenType& token, bool beforeUnit) {
    const std::string_view text = token.text;
    if (token.readingKind != NUMBER_READ_NONE || text.size() <= kMaxDigitsAlone || text[0] == '0') return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return beforeUnit || spanish::countedNounGender(context, false) != NumberGender::kNone;
}

// "un millón", "tres millones", "mil millones" before the noun they count
// take "de": "tres millones de habitantes".
void addOfAfterMillions(const TokenContext& context, char* out) {
    const std::string_view reading = out;
    const std::string_view last = reading.substr(reading.find_last_of(' ') + 1);
    const bool millions = last.ends_with("llón"_et) || last.ends_with("llones") || last.ends_with("llónes"_et);
    if (millions && spanish::countedNounGender(context, false) != NumberGender::kNone) std::strcat(out, " de");
}

// "4+1": a plus sign between two numbers is read, "cuatro más uno"; the
// sign's chunk is taken with the first number.
void readPlusBetweenNumbers(const TokenContext& context, char* out) {
    const LesChunkType* sign = context.neighbour(1);
    const LesChunkType* after = context.neighbour(2);
    if (sign == nullptr || after == nullptr || std::strcmp(sign->text, "+") != 0) return;
    if (after->kind != LesChunkKind::NUMERO) return;
    std::strcat(out, " más"_et);
    spanish::consumeChunks(context, 1);
}

}  // namespace

namespace spanish {

LesChunkType* TokenContext::neighbour(int32_t offset) const {
    if (chunks == nullptr || chunkIndex < 0) return nullptr;
    if (offset < 0) {
        if (chunkIndex + offset < 0) return nullptr;
        LesChunkType* chunk = &chunks[chunkIndex + offset];
        return chunk->kind == LesChunkKind::FINE ? nullptr : chunk;
    }
    for (int32_t step = 1; step <= offset; ++step) {
        if (chunks[chunkIndex + step].kind == LesChunkKind::FINE) return nullptr;
    }
    return &chunks[chunkIndex + offset];
}

const char* TokenContext::neighbourText(int32_t offset) const {
    const LesChunkType* chunk = neighbour(offset);
    return chunk ? chunk->text : nullptr;
}

TokenSign stripSign(NumberTokenType* token) {
    TokenSign sign{token->text[0] == '-', token->text[0] == '+'};
    if (sign.minus || sign.plus) std::memmove(token->text, token->text + 1, std::strlen(token->text));
    return sign;
}

uint8_t rejectToken(const TokenContext& context, NumberTokenType* token) {
    return SNVNumReaderInit(token, context.chunkText);
}

void consumeChunks(const TokenContext& context, int32_t count) {
    for (int32_t i = 1; i <= count; ++i) {
        if (LesChunkType* chunk = context.neighbour(i)) std::strcpy(chunk->text, kConsumedChunk);
    }
    if (context.sentence != nullptr) context.sentence->skip = count;
}

}  // namespace spanish

void SetClassifierOrder(Classifier classifiers[spanish::kClassifiers], int32_t readingKind) {
    const FirstClassifier* first =
        std::find_if(std::begin(kFirstClassifiers), std::end(kFirstClassifiers),
                     [readingKind](const FirstClassifier& f) { return f.readingKind == readingKind; });
    if (first == std::end(kFirstClassifiers)) return;
    Classifier* end = classifiers + spanish::kClassifiers;
    Classifier* found = std::find(classifiers, end, first->classifier);
    if (found != end) std::rotate(classifiers, found, found + 1);
}

char* ReadNumericToken(LesSentenceType* sentence, int32_t readingKind, int32_t chunkIndex, const char* dateOrder,
                       LesChunkType* chunks, char* out, const char* chunkText) {
    if (chunkText == nullptr || out == nullptr) return out;
    const TokenContext context{sentence, chunkIndex, dateOrder, chunks, chunkText};
    NumberTokenType token{};
    SNVNumReaderInit(&token, chunkText);
    recordReadingKind(context, readingKind, &token);
    const spanish::UnitAfterNumber unit = spanish::findUnitAfter(context);
    if (countsAQuantity(context, token, unit.row != nullptr)) token.readingKind = NUMBER_READ_CARDINAL;
    if (!classify(context, &token, unit.row != nullptr)) SNVNumReaderInit(&token, chunkText);

    // The noun a whole number counts, or its unit, gives it its gender.
    const bool readsUnit = unit.row != nullptr && takesUnit(token);
    const bool one = countsOne(token);
    if (isWholeNumber(token)) {
        markGender(&token, readsUnit ? unit.row->gender : spanish::countedNounGender(context, one));
    }
    ReadClassifiedNumber(sentence, chunkIndex, dateOrder, out, token);
    if (!readsUnit && isWholeNumber(token)) addOfAfterMillions(context, out);
    if (!readsUnit && token.kind != spanish::kTokenCurrency) readPlusBetweenNumbers(context, out);
    if (readsUnit) {
        spanish::takeUnit(context, unit);
        spanish::appendUnitName(out, *unit.row, one);
    }
    return out;
}
