// Slot 9: what a number chunk is, decided by classifiers tried in a fixed
// order (the one the text's reading kind names first), and its reading.
#include <algorithm>
#include <cstring>
#include <iterator>
#include "numeric_tokens.h"

using spanish::Classifier;
using spanish::TokenContext;

namespace {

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

    Classifier order[spanish::kClassifiers];
    std::copy(std::begin(kDefaultOrder), std::end(kDefaultOrder), order);
    SetClassifierOrder(order, token.readingKind);
    const bool taken = std::any_of(std::begin(order), std::end(order),
                                   [&](Classifier classify) { return classify(context, &token) != 0; });
    if (!taken) SNVNumReaderInit(&token, chunkText);
    return ReadClassifiedNumber(sentence, chunkIndex, dateOrder, out, token);
}
