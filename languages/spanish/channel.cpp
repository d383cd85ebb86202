/*
 * Makes, frees and reads the record holding a channel's dialect and idiolect. Opening resolves
 * both from the language descriptor once, and SpanishSentenceChannel later hands out a copy by
 * value, so its callers need no null check and cannot alter the stored record. The table offers
 * the open and close procedures to the engine.
 */
#include "channel.h"
#include "dialects.h"
#include "snv/portable.h"

namespace {

constexpr SNVLanguageChannelTable kChannelTable = {{
    {nullptr, nullptr},                        // TOP
    {nullptr, nullptr},                        // LES
    {FonSpanishIniChan, FonSpanishCloseChan},  // FON
    {nullptr, nullptr},                        // CAT
    {nullptr, nullptr},                        // SIG
    {nullptr, nullptr},                        // ACU
}};
// Rows are matched to modules by position, so the FON pair must stay at index 2.
static_assert(SNV_MODULE_FON == 2);

}  // namespace

SNVResult FonSpanishIniChan(void* record, void** channel) {
    if (channel == nullptr) return SNV_ERR_ARGUMENT;
    const auto* sentence = static_cast<const FonSentenceType*>(record);
    auto* spanish = static_cast<FonSpanishChannelType*>(SNVMalloc(sizeof(FonSpanishChannelType)));
    *channel = spanish;
    if (spanish == nullptr) {
        SNVReport(SNV_LOG_ERROR, sentence ? sentence->log : nullptr, "Out of memory for FonSpanishChannelType\n");
        return FON_ERR_NO_MEMORY;
    }
    const SNVDescriptorType* language = sentence ? sentence->language : nullptr;
    int32_t dialect = SpanishSubLanguage(language);
    // A negative result means no dialect word was recognised. The allocated memory starts
    // uninitialised, so both fields must be set here.
    spanish->dialect = dialect >= 0 ? dialect : SPANISH_CASTILIAN;
    spanish->idiolect = SpanishIdiolect(language);
    return SNV_OK;
}

SNVResult FonSpanishCloseChan(void*, void* channel) {
    SNVFree(channel);
    return SNV_OK;
}

const SNVLanguageChannelTable* SpanishChannelTable() { return &kChannelTable; }

FonSpanishChannelType SpanishSentenceChannel(const FonSentenceType* sentence) {
    FonSpanishChannelType channel = {0, SPANISH_CASTILIAN};
    if (sentence != nullptr && sentence->languageChannel != nullptr) {
        channel = *static_cast<const FonSpanishChannelType*>(sentence->languageChannel);
    }
    channel.dialect = SpanishKnownDialect(channel.dialect);
    return channel;
}
