// Doubles of the speech API's objects.
#include "plat/testing/sapi_doubles.h"

namespace plat::testing {

// Reads the registry at each call, so a value changed after the token was made is seen. When the
// query fails the caller's string keeps its old content.
com::HRESULT RegistryToken::GetStringValue(const std::u16string& name, std::u16string* value) {
    if (!value) return com::E_POINTER;
    reg::Value v;
    if (reg::queryValue(root_, key_, sapi::narrow(name), &v) != reg::Status::Ok) return sapi::SPERR_NOT_FOUND;
    *value = sapi::widen(v.text());
    return com::S_OK;
}

// Adding the same word and language again keeps the earlier pronunciation and puts the new one
// after it.
void MapLexicon::add(const std::u16string& word, uint16_t language, std::u16string phoneIds) {
    words_[{word, language}].push_back(std::move(phoneIds));
}

com::HRESULT MapLexicon::GetPronunciations(const std::u16string& word, uint16_t language, uint32_t types,
                                           std::vector<sapi::SPWORDPRONUNCIATION>* pronunciations) {
    if (!pronunciations) return com::E_POINTER;
    // Cleared before the lookup, so a word that is not found leaves an empty list and not the
    // results of the previous call.
    pronunciations->clear();
    auto found = words_.find({word, language});
    // Word and language must both match exactly, and the caller's type mask must include the user
    // lexicon, because the entries are reported as that type.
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
    // Each call returns another reference to the same lexicon, so words a test adds later are seen
    // by code that created the class earlier. Aggregation is checked before the null out pointer,
    // so a call with both faults gets CLASS_E_NOAGGREGATION.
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

// The local pointer is gone when the constructor ends. From then on the class table's reference
// keeps the factory, and through it the lexicon, until the destructor revokes the cookie.
LexiconRegistration::LexiconRegistration(com::Ptr<MapLexicon> lexicon) {
    com::Ptr<LexiconFactory> factory = com::make<LexiconFactory>(std::move(lexicon));
    com::registerClassObject(sapi::CLSID_SpLexicon, factory->unknown(), &cookie_);
}

LexiconRegistration::~LexiconRegistration() { com::revokeClassObject(cookie_); }

}  // namespace plat::testing

namespace plat::testing {

// Actions are handed out strictly in the order added: one that waits for a later write holds back
// those behind it, even if they are already due.
void RecordingSite::script(Action action) {
    std::lock_guard<std::mutex> guard(lock_);
    script_.push_back(action);
}

// Writes count from 1 and the failure lasts: with writeNumber 3 the first two succeed and the
// third and all after it return the result. Zero means that no write fails this way.
void RecordingSite::failWrites(com::HRESULT result, uint32_t writeNumber) {
    std::lock_guard<std::mutex> guard(lock_);
    failure_ = result;
    failFrom_ = writeNumber;
}

void RecordingSite::setEventInterest(uint64_t interest) {
    std::lock_guard<std::mutex> guard(lock_);
    interest_ = interest;
}

// Like the other readers of the record, this returns a copy made under the lock, so a test can
// look while another thread is still writing.
std::vector<uint8_t> RecordingSite::bytes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return bytes_;
}

std::vector<sapi::SPEVENT> RecordingSite::events() const {
    std::lock_guard<std::mutex> guard(lock_);
    return events_;
}

std::vector<int32_t> RecordingSite::completedSkips() const {
    std::lock_guard<std::mutex> guard(lock_);
    return skips_;
}

uint32_t RecordingSite::writes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return writes_;
}

uint32_t RecordingSite::actionQueries() const {
    std::lock_guard<std::mutex> guard(lock_);
    return queries_;
}

com::HRESULT RecordingSite::GetEventInterest(uint64_t* interest) {
    if (!interest) return com::E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    *interest = interest_;
    return com::S_OK;
}

com::HRESULT RecordingSite::AddEvents(const sapi::SPEVENT* events, uint32_t count) {
    // A null array is accepted when the count is zero.
    if (!events && count) return com::E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    events_.insert(events_.end(), events, events + count);
    return com::S_OK;
}

// Gives out at most one action per query, once enough writes were made: afterWrites 2 is due at
// the first query after the second write. The action then stays in current_, where GetRate,
// GetVolume and GetSkipInfo read its values until the next one replaces it.
uint32_t RecordingSite::GetActions() {
    std::lock_guard<std::mutex> guard(lock_);
    ++queries_;
    if (script_.empty() || script_.front().afterWrites > writes_) return sapi::SPVES_CONTINUE;
    current_ = script_.front();
    script_.erase(script_.begin());
    return current_.actions;
}

com::HRESULT RecordingSite::Write(const void* data, uint32_t bytes, uint32_t* written) {
    std::lock_guard<std::mutex> guard(lock_);
    // Counted before anything can fail, so refused writes also move the script and the failure
    // number forward.
    ++writes_;
    // Set first, so a failing write reports that nothing was taken.
    if (written) *written = 0;
    if (failFrom_ && writes_ >= failFrom_) return failure_;
    if (!data && bytes) return com::E_POINTER;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + bytes);
    if (written) *written = bytes;
    return com::S_OK;
}

com::HRESULT RecordingSite::GetRate(int32_t* rate) {
    if (!rate) return com::E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    *rate = current_.rate;
    return com::S_OK;
}

com::HRESULT RecordingSite::GetVolume(uint16_t* volume) {
    if (!volume) return com::E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    *volume = current_.volume;
    return com::S_OK;
}

com::HRESULT RecordingSite::GetSkipInfo(int32_t* count) {
    if (!count) return com::E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    *count = current_.skip;
    return com::S_OK;
}

// Only recorded: the skip in current_ is not reduced, and GetSkipInfo goes on reporting it until
// another action is handed out.
com::HRESULT RecordingSite::CompleteSkip(int32_t skipped) {
    std::lock_guard<std::mutex> guard(lock_);
    skips_.push_back(skipped);
    return com::S_OK;
}

}  // namespace plat::testing
