// Doubles of the speech API's objects for the tests of an engine module: a
// voice token over a registry key, and a lexicon of words mapped to their
// pronunciations that a test registers as the process's container lexicon.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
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

namespace plat::testing {

// An output site that a test scripts and reads back: the actions it answers
// (each one becomes pending once so many writes have been taken, and is
// answered by one GetActions call), with the rate, volume or skip count that
// goes with it; and what the engine gave it: the bytes, the events, the
// completed skips. Write may be told to refuse with a chosen result from a
// given write on. Safe to use from several threads.
class RecordingSite final : public com::Object<sapi::ISpTTSEngineSite> {
public:
    struct Action {
        uint32_t afterWrites = 0;  // pending once this many writes were taken
        uint32_t actions = 0;      // SPVESACTIONS bits
        int32_t rate = 0;          // GetRate's answer from then on
        uint16_t volume = 100;     // GetVolume's answer from then on
        int32_t skip = 0;          // GetSkipInfo's answer from then on
    };

    void script(Action action);
    // Write answers result (taking nothing) from its writeNumber-th call on (1 the first).
    void failWrites(com::HRESULT result, uint32_t writeNumber = 1);
    void setEventInterest(uint64_t interest);

    std::vector<uint8_t> bytes() const;
    std::vector<sapi::SPEVENT> events() const;
    std::vector<int32_t> completedSkips() const;
    uint32_t writes() const;
    uint32_t actionQueries() const;

    com::HRESULT GetEventInterest(uint64_t* interest) override;
    com::HRESULT AddEvents(const sapi::SPEVENT* events, uint32_t count) override;
    uint32_t GetActions() override;
    com::HRESULT Write(const void* data, uint32_t bytes, uint32_t* written) override;
    com::HRESULT GetRate(int32_t* rate) override;
    com::HRESULT GetVolume(uint16_t* volume) override;
    com::HRESULT GetSkipInfo(int32_t* count) override;
    com::HRESULT CompleteSkip(int32_t skipped) override;

private:
    mutable std::mutex lock_;
    std::vector<Action> script_;  // in the order given
    Action current_;              // the last action answered
    com::HRESULT failure_ = com::S_OK;
    uint32_t failFrom_ = 0;
    uint64_t interest_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<sapi::SPEVENT> events_;
    std::vector<int32_t> skips_;
    uint32_t writes_ = 0;
    uint32_t queries_ = 0;
};

}  // namespace plat::testing
