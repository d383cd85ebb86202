// Language libraries of voices and foreign languages, and their channels.
#include "core/record/language_binding.h"
#include "core/record/instance_settings.h"

namespace {

// Binds a language library and fills a voice switch from it: the descriptor gives the library
// name, the loaded library gives procedures by number, and three of those procedures hand out the
// phoneme, grapheme and channel tables. SNVBindLanguage runs these steps in order for a record and
// stops at the first failure. Voices and foreign languages share the same path and differ in their
// messages and in when the version is checked. CloseLanguageChannels is the counterpart for
// shutting down and has to run while the library is still loaded.
struct TableMessages {
    const char* phonemes;
    const char* graphemes;
    const char* channels;
};

constexpr TableMessages kVoiceTables = {
    "Unable to find phoneme table in dynamic library\n",
    "Unable to find grapheme table in dynamic library\n",
    "Unable to find initialization table in dynamic library\n",
};

constexpr TableMessages kSecondaryTables = {
    "Unable to find phoneme table in dynamic secondary library\n",
    "Unable to find grapheme table in dynamic library\n",
    "Unable to find initialization table in dynamic secondary library\n",
};

struct RequiredProcedure {
    uint32_t number;
    const char* name;
};

constexpr RequiredProcedure kRequired[] = {
    {SNV_LANG_PRONUNCIABILE, "Pronunciabile"},
    {SNV_LANG_INI_NUMERI, "IniNumeri"},
    {SNV_LANG_ANALIZZA, "Analizza"},
    {SNV_LANG_GET_SYMBOL_NAME, "GetSymbolName"},
};

// Looks up the getter by number, then calls it to fill in the table pointer. Table is deduced from
// the switch field passed in, so the cast below is right only if number and field belong together;
// a mismatched pair would still compile.
template <typename Table>
SNVResult tableOf(const SNVLibrary* library, SNVLogContext* log, uint32_t number, const Table** table,
                  const char* missing) {
    SNVProcedure procedure = nullptr;
    if (SNVResult r = SNVGetProcedure(library, number, &procedure)) {
        SNVReport(SNV_LOG_ERROR, log, "%s", missing);
        return r;
    }
    using Getter = SNVResult (*)(const Table**);
    // A failure of the getter itself is returned without a message; "missing" covers only the
    // failed lookup.
    return reinterpret_cast<Getter>(procedure)(table);
}

// Stops at the first failure, and tables already taken stay in the switch. If the grapheme table
// is missing, phonemes has been set and languageChannels has not been touched.
SNVResult bindTables(const SNVLibrary* library, SNVLogContext* log, const TableMessages& messages, SNVVoiceSwitch* to) {
    if (SNVResult r = tableOf(library, log, SNV_LANG_PHONEME_TABLE, &to->phonemes, messages.phonemes)) return r;
    if (SNVResult r = tableOf(library, log, SNV_LANG_GRAPHEME_TABLE, &to->graphemes, messages.graphemes)) return r;
    return tableOf(library, log, SNV_LANG_INITIALIZATION_TABLE, &to->languageChannels, messages.channels);
}

// A channel counts as open from its own open on: the state byte counts the
// channels opened until the record holds a state letter.
bool channelOpen(const SNVInstanceRecord* record, uint32_t module) {
    // With state 2, modules 0 and 1 count as open and module 2 does not. A state above
    // SNV_MODULE_COUNT is a letter, and then every module that has a stage counts.
    return record->stages[module] && (record->state > SNV_MODULE_COUNT || module < record->state);
}

}  // namespace

SNVResult SNVBindLanguageLibrary(SNVLibrary* library, SNVLogContext* log, const char* libraryPath,
                                 const SNVDescriptorType* descriptor) {
    const char* name = SNVDescriptorValue(descriptor, "Library");
    if (!name) {
        // Include only selects the message; both branches lead to the same error code.
        if (const char* include = SNVDescriptorValue(descriptor, "Include")) {
            SNVReport(SNV_LOG_ERROR, log, "Can't find library name because \"%s\" is absent.\n", include);
        } else {
            SNVReport(SNV_LOG_ERROR, log, "Can't find key \"Include\" in .vde/.lde file.\n");
        }
        return SNV_ERR_LIB_LOAD;
    }
    return SNVLoadLibrary(library, log, name, libraryPath, SNVDescriptorValue(descriptor, "Language"),
                          const_cast<SNVDescriptorType*>(descriptor));
}

SNVResult SNVBindLanguageTables(const SNVLibrary* library, SNVLogContext* log, SNVVoiceSwitch* to) {
    return bindTables(library, log, kVoiceTables, to);
}

SNVResult SNVBindSecondaryTables(const SNVLibrary* library, SNVLogContext* log, SNVVoiceSwitch* to) {
    return bindTables(library, log, kSecondaryTables, to);
}

SNVResult SNVCheckLanguageProcedures(const SNVLibrary* library, SNVLogContext* log) {
    // Only the lookup matters here; the pointer found is dropped. The first missing procedure ends
    // the loop, so if IniNumeri and Analizza are both absent, only IniNumeri is reported.
    for (const RequiredProcedure& required : kRequired) {
        SNVProcedure procedure = nullptr;
        if (SNVResult r = SNVGetProcedure(library, required.number, &procedure)) {
            SNVReport(SNV_LOG_ERROR, log, "Error loading \"%s\" procedure from %s\n", required.name, library->name);
            return r;
        }
    }
    return SNV_OK;
}

// The caller must have set to->descriptor, and the record needs a session, since the library path
// is read from it.
SNVResult SNVBindLanguage(SNVInstanceRecord* record, SNVLibrary* library, bool secondary, SNVVoiceSwitch* to) {
    SNVLogContext* log = &record->log;
    if (SNVResult r = SNVBindLanguageLibrary(library, log, SNVSessionLibraryPath(record->session), to->descriptor)) {
        return r;
    }
    // The check is skipped in one case only, a quiet record binding its main language.
    if (!record->quiet || secondary) {
        if (SNVResult r = SNVCheckLibraryVersion(library, log)) return r;
    }
    SNVResult r = secondary ? SNVBindSecondaryTables(library, log, to) : SNVBindLanguageTables(library, log, to);
    return r ? r : SNVCheckLanguageProcedures(library, log);
}

SNVResult CloseLanguageChannels(SNVInstanceRecord* record, uint8_t foreignOnly) {
    SNVResult first = SNV_OK;
    // One stage's failure does not stop the others from closing. If LES fails, TOP is still closed
    // and the LES result is returned.
    for (uint32_t m : {SNV_FON, SNV_LES, SNV_TOP}) {
        if (!channelOpen(record, m)) continue;
        const auto close = record->stages[m]->closeLanguage;
        // A stage without closeLanguage counts as a success.
        const SNVResult r = close ? close(record->channels[m], foreignOnly) : SNV_OK;
        if (!first) first = r;
    }
    return first;
}
