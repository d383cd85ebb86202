// The bridge as the speech API meets it: its module loaded from the library
// folder, its objects made by its class factory, voice tokens over registry
// keys naming the test voices. The module the tests build, whose engine
// table is wrapped so that a test sees (or refuses) the bridge's calls while
// the real engine answers; or the shipped sonsapi5.so, as it is.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine_api.h"
#include "plat/dynlib.h"
#include "plat/registry.h"
#include "plat/sapi.h"
#include "plat/sink.h"
#include "plat/testing/sapi_doubles.h"
#include "testsupport/tempdir.h"

namespace sapi::testing {

using namespace plat::com;
using namespace plat::sapi;

// The wrapped calls, in order ("newSession", "deleteInstance", ...), and the
// calls a test makes fail.
struct CallLog {
    std::vector<std::string> calls;
    std::vector<std::string> refused;
    std::vector<std::string> arguments;  // destination of setAudio, file of newLexicon
    // Speaking: each chunk read and the ReadingMode it was read in, the
    // speeds and volumes set, the bytes of the audio blocks the engine raised.
    std::vector<std::u16string> chunks;
    std::vector<std::string> chunkModes;
    std::vector<int32_t> speeds, volumes;
    std::string readingMode;
    uint64_t blockBytes = 0;
    // The engine reads nothing: a chunk is taken and the instance is done.
    bool silent = false;
    bool refuses(const char* name) const;
    long count(const std::string& name) const;
};
CallLog& callLog();

// A module, loaded once for the process.
struct BridgeModule {
    plat::LibraryHandle library = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};
// sonsapi5_testing.so, with its engine table wrapped.
const BridgeModule& bridgeModule();
// sonsapi5.so as it is installed.
const BridgeModule& shippedModule();

// Wraps the entries of an engine table whose calls the tests see (the
// module's table, or the tests' own copy of the bridge's).
void wrapEngineApi(EngineApi& api);

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A token key naming the speaker in the test voices' folder; an empty
    // text leaves that value out.
    Ptr<ISpObjectToken> token(const std::string& voiceName, const std::string& voicePath = SAPI_TEST_VOICES);
    // A new object from the module's factory (null when it failed: *hr says why).
    Ptr<ISpTTSEngine> newEngine(HRESULT* hr = nullptr, const BridgeModule& module = bridgeModule());
    // A new object with the speaker's token set.
    Ptr<ISpTTSEngine> engineFor(const std::string& voiceName, const BridgeModule& module = bridgeModule());
    // A keyword of the bridge's configuration section.
    void setBridgeSetting(const char* keyword, const std::string& value);
    // Loads the voice for the format, as Speak does before reading.
    HRESULT speakNothing(ISpTTSEngine* engine, const WAVEFORMATEX& format);

    testsupport::TempRegistry registry;
    testsupport::TempDir dir;
    Ptr<plat::testing::MapLexicon> lexicon = make<plat::testing::MapLexicon>();
    std::unique_ptr<plat::testing::LexiconRegistration> lexiconClass;
    std::vector<std::string> debugOutput;  // the bridge's messages there
    std::vector<std::string> boxes;
    int tokens = 0;
};

WAVEFORMATEX waveFormat(uint16_t tag, uint32_t rate, uint16_t bits, uint16_t channels = 1);

}  // namespace sapi::testing
