// A test sde library: hands out the main test voice's first database whole,
// the same units, phonemes and demiphones that its unit index "fixone.sde"
// describes, with phoneme codes of the castilian table of the Spanish module
// it was built with. Built four times from this source (names and answers
// by definitions): "sdegood" answers procedures 1, 777 "6.5", 888 "6.2.0" and
// 666; "sdebad777" and "sdebad888" give a wrong version text to 777 and 888;
// "sdeno666" lacks 666. The table function is named like the library
// (SDE_TABLE).
#include <cstring>
#include <vector>
#include "core/stage/unit_database.h"
#include "dialects.h"
#include "inventory.h"
#include "snv/library.h"
#include "snv/textconv.h"
#include "tables.h"

namespace {

SNVResult copyVersion(char* text, const char* version) {
    if (!text) return SNV_ERR_ARGUMENT;
    std::strcpy(text, version);
    return SNV_OK;
}

SNVResult version(char* text) { return copyVersion(text, CAT_SDE_VERSION_TEXT); }
SNVResult libraryVersion(char* text) { return copyVersion(text, SDE_LIBRARY_VERSION); }
SNVResult languageVersion(char* text) { return copyVersion(text, SDE_LANGUAGE_VERSION); }

// The record and the arrays it points into, made once and kept until the
// library is unloaded.
class Database {
public:
    explicit Database(const TabellaFonemi& table) : db_(mkvoice::mainDatabase(table)) {
        for (const mkvoice::Unit& unit : db_.units) {
            units_.push_back({static_cast<uint32_t>(phonemes_.size()), static_cast<uint16_t>(unit.phones.size()),
                              static_cast<uint8_t>(unit.classLetter)});
            for (const mkvoice::Phone& phone : unit.phones)
                phonemes_.push_back({SNVPhonemeCode(&table, phone.name.c_str()), phone.label});
        }
        for (const mkvoice::Half& half : db_.halves())
            demiphones_.push_back({half.start, CatPackDemiphone(half.duration, half.pitch)});
        demiphones_.push_back({0, 0});
        buildCandidates(table.count);
        record_.path = path_.data();
        std::strcpy(record_.name, ("*" + db_.name).c_str());
        record_.units = units_.data();
        record_.unitCount = static_cast<uint32_t>(units_.size());
        record_.phonemes = phonemes_.data();
        record_.phonemeTotal = static_cast<uint32_t>(phonemes_.size());
        record_.demiphones = demiphones_.data();
        record_.candidates = lists_.data();
        record_.codeCount = table.count;
    }
    dbunita* record() { return &record_; }

private:
    // Every phoneme under its code, in unit order.
    void buildCandidates(uint32_t codes) {
        entries_.resize(codes);
        for (uint32_t u = 0; u < units_.size(); ++u) {
            for (uint16_t p = 0; p < units_[u].phonemeCount; ++p)
                entries_[phonemes_[units_[u].firstPhoneme + p].code].push_back({static_cast<uint16_t>(u), p});
        }
        for (std::vector<IndiceUnita>& entries : entries_)
            lists_.push_back({static_cast<uint32_t>(entries.size()), entries.data()});
    }

    mkvoice::Database db_;
    std::string path_ = SDE_NAME;
    std::vector<CatUnitRecord> units_;
    std::vector<CatUnitPhoneme> phonemes_;
    std::vector<CatDemiphone> demiphones_;
    std::vector<std::vector<IndiceUnita>> entries_;
    std::vector<CatCandidateList> lists_;
    dbunita record_{};
};

SNVResult getSdeData(dbunita** database) {
    static Database kept(*SpanishDialectPhonemes(SPANISH_CASTILIAN));
    if (!database) return SNV_ERR_ARGUMENT;
    *database = kept.record();
    return SNV_OK;
}

template <typename Type>
SNVProcedure asProcedure(Type procedure) {
    return reinterpret_cast<SNVProcedure>(procedure);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) SNVProcedure SDE_TABLE(uint32_t number, void*) {
    switch (number) {
        case SNV_VERSION_PROCEDURE: return asProcedure<SNVVersionProcedure>(version);
        case CAT_SDE_LIBRARY_VERSION: return asProcedure<SNVVersionProcedure>(libraryVersion);
        case CAT_SDE_LANGUAGE_VERSION: return asProcedure<SNVVersionProcedure>(languageVersion);
        case CAT_SDE_GET_DATA: return SDE_HAS_DATA ? asProcedure<CatGetSdeDataProcedure>(getSdeData) : nullptr;
        default: return nullptr;
    }
}
