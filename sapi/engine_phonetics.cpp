#include "engine_phonetics.h"
#include <algorithm>
#include "ipa_rewriting.h"

namespace sapi {
namespace {

// The engine's phonetic-input control tag.
constexpr std::string_view kPhoneticTag = "\\f";
constexpr char kPhonemeEnd = '-';

// Ids that make one group or one run, at most.
constexpr size_t kMaxGroupIds = 7;

// What a table language reports for a phoneme outside its table, and an IPA
// language for one it cannot name.
constexpr PhoneViseme kTableSilence = {7, 0};
constexpr PhoneViseme kIpaUnknown = {4, 0};

const SapiPhoneRow* rowOf(SapiPhoneTable table, char16_t id) {
    const auto row = std::find_if(table.begin(), table.end(), [&](const SapiPhoneRow& r) { return r.phoneId == id; });
    return row == table.end() ? nullptr : &*row;
}

// Nasality and length belong to the phone before them; every other mark
// (stress, syllable, tone) to the phone after it.
bool joinsPhoneBefore(SapiPhoneTable table, char16_t id) {
    const SapiPhoneRow* row = rowOf(table, id);
    return row && (row->text() == u"\u0303" || row->text() == u"\u02D0");
}

}  // namespace

void EnginePhonetics::setLanguage(LanguageId language) {
    language_ = language;
    table_ = choosePhoneTable(table_, language);
}

std::string EnginePhonetics::IpaToEnginePhonetic(std::u16string_view ipa) const {
    const IpaCode code = utils_.ipaCode(engineIpaFromSapi(ipa));
    if (code == kIpaCodeNone) return {};
    return isTableLanguage(language_) ? utils_.nearestPhonemeName(code) : utils_.phonemeName(code);
}

std::string EnginePhonetics::PhoneGroupToPhonetic(PhoneIds ids) const {
    if (isIpaLanguage(language_)) return IpaToEnginePhonetic(ids);
    if (!isTableLanguage(language_)) return {};
    std::u16string ipa;
    for (char16_t id : ids)
        if (const SapiPhoneRow* row = rowOf(table_, id)) ipa.append(row->text());
    return IpaToEnginePhonetic(ipa);
}

std::string EnginePhonetics::PhoneIdsToPhonetic(PhoneIds ids) const {
    return std::string(kPhoneticTag) + (isTableLanguage(language_) ? phoneIdsOfTable(ids) : phoneIdsOfIpa(ids));
}

// Groups of marks, one phone and the marks that join it, each one name. A
// group longer than kMaxGroupIds loses the marks farthest before the phone,
// then those farthest after it.
std::string EnginePhonetics::phoneIdsOfTable(PhoneIds ids) const {
    const auto isMark = [&](size_t i) { return IsNonPhoneId(language_, ids[i]); };
    std::string text;
    for (size_t start = 0; start < ids.size();) {
        size_t phone = start;
        while (phone < ids.size() && isMark(phone)) ++phone;
        size_t end = std::min(phone + 1, ids.size());
        while (end < ids.size() && isMark(end) && joinsPhoneBefore(table_, ids[end])) ++end;
        size_t next = end;
        while (next < ids.size() && isMark(next)) ++next;
        if (next == ids.size()) end = next;  // marks after the last phone join it
        size_t first = start;
        if (phone - first >= kMaxGroupIds) first = phone - (kMaxGroupIds - 1);
        const std::string name = PhoneGroupToPhonetic(ids.substr(first, std::min(end - first, kMaxGroupIds)));
        if (!name.empty()) text.append(name).push_back(kPhonemeEnd);
        start = end;
    }
    return text;
}

// At each position the longest run of ids that names a phoneme; a position
// where none does is passed over.
std::string EnginePhonetics::phoneIdsOfIpa(PhoneIds ids) const {
    std::string text;
    for (size_t at = 0; at < ids.size();) {
        size_t run = std::min(kMaxGroupIds, ids.size() - at);
        std::string name;
        for (; run > 0; --run) {
            name = PhoneGroupToPhonetic(ids.substr(at, run));
            if (!name.empty()) break;
        }
        if (!name.empty()) text.append(name).push_back(kPhonemeEnd);
        at += std::max<size_t>(run, 1);
    }
    return text;
}

std::optional<PhoneViseme> EnginePhonetics::PhonemeToPhoneViseme(LanguageId language, IpaCode code) const {
    if (isTableLanguage(language)) {
        const std::u16string ipa = EnginePhonemeToIpa(utils_, code);
        for (const SapiPhoneRow& row : table_)
            if (row.text() == ipa) return PhoneViseme{row.phoneId, row.viseme};
        return kTableSilence;
    }
    if (!isIpaLanguage(language)) return std::nullopt;
    const std::u16string ipa = EnginePhonemeToIpa(utils_, code);
    if (ipa.empty()) return kIpaUnknown;
    const std::u16string_view first(ipa.data(), 1);
    for (const IpaVisemeRow& row : IpaVisemeTable)
        if (row.text() == first) return PhoneViseme{first[0], row.viseme};
    return kIpaUnknown;
}

std::string EnginePhonetics::PronunciationToPhonetic(std::span<const PhoneIds> pronunciations) const {
    if (pronunciations.empty()) return {};
    return PhoneIdsToPhonetic(pronunciations.back()) + " ";
}

}  // namespace sapi
