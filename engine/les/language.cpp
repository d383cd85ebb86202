/*
 * Switches a LES channel from one language to another. LesSetLanguage closes the language in
 * force, binds the new library's procedures, opens the language's own channel, and then fills in
 * the grapheme table, date order and number record. If binding or opening fails, forgetLanguage
 * clears what belongs to a language and the result is still SNV_OK, so the log and the emptied
 * fields are the signs of failure. LesCloseLanguage uses the same clearing and must run while the
 * old library is still loaded.
 */
#include "les/language.h"
#include <cstring>
#include <type_traits>

namespace {

constexpr const char* kModuleName = "LES";

// One row for each procedure. The slots differ in type, so a row carries a function that fills its
// slot and not a pointer to it.
struct Binding {
    SNVLanguageProcedure number;
    const char* name;
    bool required;
    void (*store)(LesProcedures& procedures, SNVProcedure procedure);
};

// Each slot holds its procedure's own type; the library hands out the
// common one.
template <auto Slot>
void store(LesProcedures& procedures, SNVProcedure procedure) {
    // The cast is unchecked: a row that pairs a number with the wrong slot compiles, and the
    // procedure would then be called with the wrong signature.
    procedures.*Slot = reinterpret_cast<std::remove_reference_t<decltype(procedures.*Slot)>>(procedure);
}

const Binding kBindings[] = {
    {SNV_LANG_NORMALIZZA_ACCENTO, "NormalizzaAccento", false, store<&LesProcedures::normalizzaAccento>},
    {SNV_LANG_ACCENTA, "Accenta", false, store<&LesProcedures::accenta>},
    {SNV_LANG_PRONUNCIABILE, "Pronunciabile", true, store<&LesProcedures::pronunciabile>},
    {SNV_LANG_INI_NUMERI, "IniNumeri", true, store<&LesProcedures::iniNumeri>},
    {SNV_LANG_ANALIZZA, "Analizza", true, store<&LesProcedures::analizza>},
    {SNV_LANG_GET_SYMBOL_NAME, "GetSymbolName", true, store<&LesProcedures::getSymbolName>},
    {SNV_LANG_GRADI_ACCENTUALI, "GradiAccentuali", false, store<&LesProcedures::gradiAccentuali>},
    {SNV_LANG_CONFINI_PROSODICI, "ConfiniProsodici", false, store<&LesProcedures::confiniProsodici>},
    {SNV_LANG_SCOMPONI_PAROLA, "ScomponiParola", false, store<&LesProcedures::scomponiParola>},
    {SNV_LANG_ESPANDI_ABBREVIAZIONI, "EspandiAbbreviazioni", false, store<&LesProcedures::espandiAbbreviazioni>},
    {SNV_LANG_DATE_ORDER, "OrdineData", false, store<&LesProcedures::dateOrder>},
    {SNV_LANG_ELABORA_PAROLA, "ElaboraParola", false, store<&LesProcedures::elaboraParola>},
    {SNV_LANG_ELABORA_SPECIALE, "ElaboraSpeciale", false, store<&LesProcedures::elaboraSpeciale>},
};

// Nothing of a language stays behind: its procedures and the number
// record's slots would point into a library that may be unloaded.
void forgetLanguage(LesChannelType& channel) {
    channel.procedures = LesProcedures{};
    channel.numbers = LesNumberOpsType{};
    channel.graphemes = nullptr;
    channel.languageChannels = nullptr;
    channel.sentence.languageChannel = nullptr;
}

}  // namespace

SNVResult LesBindProcedures(LesChannelType& channel, const SNVLibrary* library) {
    // Filled apart and copied at the end, so a failure halfway leaves the channel's procedures as
    // they were.
    LesProcedures bound;
    for (const Binding& b : kBindings) {
        SNVProcedure procedure = nullptr;
        const SNVResult r = SNVGetProcedure(library, b.number, &procedure);
        // Only absence is forgiven, and only for optional procedures; any other error stops the
        // binding even for those.
        if (r == SNV_ERR_NO_PROCEDURE && !b.required) continue;
        if (r) {
            SNVReport(SNV_LOG_ERROR, channel.log, "Error loading \"%s\" procedure from %s\n", b.name,
                      library ? library->name : "");
            return r;
        }
        b.store(bound, procedure);
    }
    channel.procedures = bound;
    return SNV_OK;
}

SNVResult LesSetLanguage(LesChannelType& channel, const SNVVoiceSwitch& language) {
    // Has to come first: closing needs the old languageChannels and languageChannel, which are
    // overwritten below.
    LesCloseLanguage(channel, 0);
    std::strncpy(channel.languageName, language.language ? language.language : "", sizeof channel.languageName - 1);
    channel.sentence.language = language.descriptor;
    channel.voicePhonemes = language.phonemes;
    if (!language.descriptor) return SNV_OK;
    const SNVLibrary* library = channel.library ? *channel.library : nullptr;
    if (LesBindProcedures(channel, library)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error setting function pointers for this language\n");
        forgetLanguage(channel);
        return SNV_OK;
    }
    void* languageChannel = nullptr;
    if (SNVOpenLanguageChannel(kModuleName, language.languageChannels, &channel.sentence, &languageChannel)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error opening language channel for this language\n");
        // Nothing was opened, so there is nothing to close and clearing is enough.
        forgetLanguage(channel);
        return SNV_OK;
    }
    // Opened, also when the language has nothing to open for LES.
    channel.graphemes = language.graphemes;
    // Set only after a successful opening, because LesCloseLanguage takes a non-null value to mean
    // there is a channel to close.
    channel.languageChannels = language.languageChannels;
    channel.sentence.languageChannel = languageChannel;
    (channel.procedures.dateOrder ? channel.procedures.dateOrder : LesDefaultOrdineData)(channel.dateOrder);
    // Called without a null test because LesBindProcedures fails when this procedure is missing.
    channel.procedures.iniNumeri(&channel.numbers);
    return SNV_OK;
}

SNVResult LesCloseLanguage(LesChannelType& channel, uint8_t /*foreignOnly*/) {
    SNVResult r = SNV_OK;
    if (channel.languageChannels)
        r = SNVCloseLanguageChannel(kModuleName, channel.languageChannels, &channel.sentence,
                                    channel.sentence.languageChannel);
    // Clears even when closing failed. A second close then finds languageChannels null and does
    // nothing but clear again.
    forgetLanguage(channel);
    return r;
}

SNVResult LesDefaultOrdineData(char order[LES_DATE_ORDER_SIZE]) {
    std::strcpy(order, "dmy");
    return SNV_OK;
}
