// Doubles of the speech API's objects.
#include "plat/testing/sapi_doubles.h"

namespace plat::testing {

com::HRESULT RegistryToken::GetStringValue(const std::u16string& name, std::u16string* value) {
    if (!value) return com::E_POINTER;
    reg::Value v;
    if (reg::queryValue(root_, key_, sapi::narrow(name), &v) != reg::Status::Ok) return sapi::SPERR_NOT_FOUND;
    *value = sapi::widen(v.text());
    return com::S_OK;
}

void MapLexicon::add(const std::u16string& word, uint16_t language, std::u16string phoneIds) {
    words_[{word, language}].push_back(std::move(phoneIds));
}

com::HRESULT MapLexicon::GetPronunciations(const std::u16string& word, uint16_t language, uint32_t types,
                                           std::vector<sapi::SPWORDPRONUNCIATION>* pronunciations) {
    if (!pronunciations) return com::E_POINTER;
    pronunciations->clear();
    auto found = words_.find({word, language});
    if (found == words_.end() || !(types & sapi::eLEXTYPE_USER)) return sapi::SPERR_NOT_FOUND;
    for (const std::u16string& ids : found->second)
        pronunciations->push_back({.eLexiconType = sapi::eLEXTYPE_USER, .LangID = language, .PhoneIds = ids});
    return com::S_OK;
}

namespace {

// Hands out the one lexicon it was made with.
class LexiconFactory final : public com::Object<com::IClassFactory> {
public:
    explicit LexiconFactory(com::Ptr<MapLexicon> lexicon) : lexicon_(std::move(lexicon)) {}
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::GUID& iid, void** out) override {
        if (out) *out = nullptr;
        if (outer) return com::CLASS_E_NOAGGREGATION;
        if (!out) return com::E_POINTER;
        return lexicon_->QueryInterface(iid, out);
    }
    com::HRESULT LockServer(bool) override { return com::S_OK; }

private:
    com::Ptr<MapLexicon> lexicon_;
};

}  // namespace

LexiconRegistration::LexiconRegistration(com::Ptr<MapLexicon> lexicon) {
    com::Ptr<LexiconFactory> factory = com::make<LexiconFactory>(std::move(lexicon));
    com::registerClassObject(sapi::CLSID_SpLexicon, factory->unknown(), &cookie_);
}

LexiconRegistration::~LexiconRegistration() { com::revokeClassObject(cookie_); }

}  // namespace plat::testing
