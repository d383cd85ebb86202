// Doubles of the speech API's objects for the tests of an engine module: a
// voice token over a registry key, and a lexicon of words mapped to their
// pronunciations that a test registers as the process's container lexicon.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "plat/registry.h"
#include "plat/sapi.h"

namespace plat::testing {

// A token that reads its string values from one registry key, as the speech
// API's tokens do.
class RegistryToken final : public com::Object<sapi::ISpObjectToken> {
public:
    RegistryToken(reg::Root root, std::string key) : root_(root), key_(std::move(key)) {}
    com::HRESULT GetStringValue(const std::u16string& name, std::u16string* value) override;

private:
    reg::Root root_;
    std::string key_;
};

// A container lexicon of (word, language) pairs. register() makes the
// process's SpLexicon class hand out this object until the registration
// goes; failures (the class not registered) are what a test without it sees.
class MapLexicon final : public com::Object<sapi::ISpContainerLexicon> {
public:
    void add(const std::u16string& word, uint16_t language, std::u16string phoneIds);
    com::HRESULT GetPronunciations(const std::u16string& word, uint16_t language, uint32_t types,
                                   std::vector<sapi::SPWORDPRONUNCIATION>* pronunciations) override;

private:
    std::map<std::pair<std::u16string, uint16_t>, std::vector<std::u16string>> words_;
};

// Registers lexicon as the class object of SpLexicon for as long as it lives:
// every object the class makes is that same lexicon.
class LexiconRegistration {
public:
    explicit LexiconRegistration(com::Ptr<MapLexicon> lexicon);
    ~LexiconRegistration();
    LexiconRegistration(const LexiconRegistration&) = delete;
    LexiconRegistration& operator=(const LexiconRegistration&) = delete;

private:
    uint32_t cookie_ = 0;
};

}  // namespace plat::testing
