/*
 * Puts recording functions in front of an engine's function table and loads the modules whose
 * objects the tests drive. wrapEngineApi saves the table in one shared copy and installs the
 * wrappers, which write into the single callLog() and pass calls on to the saved entries unless
 * the log asks for a refusal or for silence. The testing module is loaded and wrapped on first
 * use, before its factory can make an object. BridgeTest then empties the log before each test
 * and, after it, checks that the module holds no living object.
 */
#include "bridge_fixture.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace sapi::testing {

namespace {

// One copy serves every wrapper, so wrapping a second table replaces what the wrappers of the
// first one call as well.
EngineApi original;

// The name is logged before the refusal is looked up, so a refused call still counts. A refusal
// returns without reaching the engine and leaves output handles untouched. Args is deduced twice,
// from the function and from the values, so a wrapper must pass exactly the engine's parameter
// types.
template <typename... Args>
SNVResult recorded(const char* name, SNVResult (*call)(Args...), Args... args) {
    callLog().calls.push_back(name);
    if (callLog().refuses(name)) return TTS_E_INVALID_ARGUMENT;
    return call(args...);
}

SNVResult TTSAPI newSession(ttsHandleType* s, const char* source) {
    return recorded("newSession", original.newSession, s, source);
}
SNVResult TTSAPI deleteSession(ttsHandleType s) { return recorded("deleteSession", original.deleteSession, s); }
SNVResult TTSAPI newInstance(ttsHandleType* i, ttsHandleType s, const char* source) {
    return recorded("newInstance", original.newInstance, i, s, source);
}
SNVResult TTSAPI deleteInstance(ttsHandleType i) { return recorded("deleteInstance", original.deleteInstance, i); }
SNVResult TTSAPI newVoice(ttsHandleType* v, ttsHandleType i, const char* speaker, uint32_t rate, const char* coding) {
    return recorded("newVoice", original.newVoice, v, i, speaker, rate, coding);
}
SNVResult TTSAPI setAudio(ttsHandleType i, const char* destination, const char* parameters, const char* coding,
                          intptr_t user) {
    // A std::string cannot be built from a null pointer, so a null destination is noted as
    // "(none)". The argument is kept even when the call is then refused.
    callLog().arguments.push_back(destination ? destination : "(none)");
    return recorded("setAudio", original.setAudio, i, destination, parameters, coding, user);
}
SNVResult TTSAPI newLexicon(ttsHandleType* l, ttsHandleType v, const char* file) {
    callLog().arguments.push_back(file);
    return recorded("newLexicon", original.newLexicon, l, v, file);
}
SNVResult TTSAPI saveConfigurationParam(const char* source, const char* keyword, const char* value) {
    return recorded("saveConfigurationParam", original.saveConfigurationParam, source, keyword, value);
}

// A null text continues a read already begun and is logged as "readStep"; only a non-null text
// adds a chunk, taken as UTF-16 up to its terminating zero. In silent mode the chunk is kept but
// the function returns before recorded(), so no "read" appears in the calls and a refusal of
// "read" has no effect.
SNVResult TTSAPI read(ttsHandleType i, const void* text, uint32_t inputType, uint32_t coding, uint32_t readingMode,
                      uint32_t processingMode) {
    if (text) {
        callLog().chunks.push_back(static_cast<const char16_t*>(text));
        // Pushed together with the chunk, so chunkModes[i] belongs to chunks[i].
        callLog().chunkModes.push_back(callLog().readingMode);
        if (callLog().silent) return TTS_OK;
    }
    return recorded(text ? "read" : "readStep", original.read, i, text, inputType, coding, readingMode, processingMode);
}
// Not entered in the calls. In silent mode it answers 1, which matches read() having started
// nothing in the engine.
int32_t TTSAPI done(ttsHandleType i) { return callLog().silent ? 1 : original.done(i); }
SNVResult TTSAPI stop(ttsHandleType i) { return recorded("stop", original.stop, i); }
// Speeds and volumes go to their own lists and bypass recorded(), so count("setSpeed") stays 0 and
// naming it in refused does not stop it.
SNVResult TTSAPI setSpeed(ttsHandleType i, int32_t value) {
    callLog().speeds.push_back(value);
    return original.setSpeed(i, value);
}
SNVResult TTSAPI setVolume(ttsHandleType i, int32_t value) {
    callLog().volumes.push_back(value);
    return original.setVolume(i, value);
}
SNVResult TTSAPI setInstanceParam(ttsHandleType i, const char* keyword, const char* value) {
    // Remembered before the call is passed on, so a refused change of mode still shows in
    // chunkModes.
    if (std::string_view(keyword) == "ReadingMode") callLog().readingMode = value;
    return recorded("setInstanceParam", original.setInstanceParam, i, keyword, value);
}

// The bridge's event function of each object (the module's or the tests'
// copy), and one that counts the audio blocks' bytes before it hands each
// event on.
struct BridgeCallbacks {
    std::mutex lock;
    // Keyed by the user value given at registration, which the engine hands back as the callback's
    // last argument. Registering the same value again replaces the function.
    std::map<intptr_t, ttsEventCallbackType> byObject;
};
BridgeCallbacks& bridgeCallbacks() {
    static BridgeCallbacks callbacks;
    return callbacks;
}
int32_t TTSAPI countingCallback(uint32_t event, uintptr_t param, intptr_t user) {
    if (event == TTSEVT_DATA && param) callLog().blockBytes += reinterpret_cast<const ttsAudioBlock*>(param)->bytes;
    ttsEventCallbackType bridge = nullptr;
    {
        // The lock covers the look-up only. The bridge's function runs after it is released, so it
        // may register a callback itself without deadlocking on this non-recursive mutex.
        std::lock_guard guard(bridgeCallbacks().lock);
        bridge = bridgeCallbacks().byObject[user];
    }
    return bridge ? bridge(event, param, user) : 0;
}
// Does the work of recorded() by hand because the target has to be exchanged between the refusal
// check and the engine call. Only a non-null function target is exchanged; other kinds and a null
// target pass through unchanged.
SNVResult TTSAPI registerCallback(ttsHandleType i, void* target, intptr_t user, int32_t kind) {
    callLog().calls.push_back("registerCallback");
    if (callLog().refuses("registerCallback")) return TTS_E_INVALID_ARGUMENT;
    if (kind == TTS_CALLBACK_FUNCTION && target) {
        std::lock_guard guard(bridgeCallbacks().lock);
        // Stored before the engine learns of countingCallback, so an event raised at once already
        // finds its function.
        bridgeCallbacks().byObject[user] = reinterpret_cast<ttsEventCallbackType>(target);
        target = reinterpret_cast<void*>(&countingCallback);
    }
    return original.registerCallback(i, target, user, kind);
}

BridgeModule loadModule(const char* file) {
    BridgeModule m;
    std::string error;
    m.library = plat::libraryLoad(testsupport::libDir() + "/" + file, &error);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. A failed load gives a module with null members, which callers have to check.
    EXPECT_NE(m.library, nullptr) << error;
    if (!m.library) return m;
    m.getClassObject = reinterpret_cast<DllGetClassObjectFn>(plat::librarySymbol(m.library, kDllGetClassObject));
    m.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(plat::librarySymbol(m.library, kDllCanUnloadNow));
    EXPECT_TRUE(m.getClassObject && m.canUnloadNow) << file;
    return m;
}

// The tests' build of the module, whose engine table is wrapped.
BridgeModule loadTestingModule() {
    BridgeModule m = loadModule("sonsapi5_testing.so");
    if (!m.library) return m;
    auto table = reinterpret_cast<EngineApi* (*)()>(plat::librarySymbol(m.library, "SonSapi5EngineApi"));
    EXPECT_NE(table, nullptr);
    if (table) wrapEngineApi(*table());
    return m;
}

}  // namespace

void wrapEngineApi(EngineApi& api) {
    // A table already wrapped is left alone. Copying it again would put the wrappers into
    // original, and each would then call itself without end. One entry is enough to tell, as all
    // are replaced together.
    if (api.newSession == newSession) return;
    original = api;
    api.newSession = newSession;
    api.deleteSession = deleteSession;
    api.newInstance = newInstance;
    api.deleteInstance = deleteInstance;
    api.registerCallback = registerCallback;
    api.newVoice = newVoice;
    api.setAudio = setAudio;
    api.newLexicon = newLexicon;
    api.saveConfigurationParam = saveConfigurationParam;
    api.read = read;
    api.done = done;
    api.stop = stop;
    api.setSpeed = setSpeed;
    api.setVolume = setVolume;
    api.setInstanceParam = setInstanceParam;
}

// Names must match whole: refusing "read" does not refuse "readStep".
bool CallLog::refuses(const char* name) const { return std::ranges::find(refused, name) != refused.end(); }
long CallLog::count(const std::string& name) const { return std::ranges::count(calls, name); }

CallLog& callLog() {
    static CallLog log;
    return log;
}

const BridgeModule& bridgeModule() {
    // Initialised once, so a failed load is not tried again and the ASSERT in SetUp then stops
    // each test.
    static BridgeModule module = loadTestingModule();
    return module;
}

const BridgeModule& shippedModule() {
    static BridgeModule module = loadModule("sonsapi5.so");
    return module;
}

void BridgeTest::SetUp() {
    ASSERT_NE(bridgeModule().getClassObject, nullptr);
    // Also empties the refusals and ends silent mode, so neither carries over from the test
    // before.
    callLog() = {};
    lexiconClass = std::make_unique<plat::testing::LexiconRegistration>(lexicon);
    // The bridge's own messages; the engine's go to the same output.
    plat::setDebugOutputSink([this](const std::string&, const std::string& text) {
        if (text.starts_with("SonaviraTTS")) debugOutput.push_back(text);
    });
    plat::setMessageBoxSink(
        [this](const std::string& caption, const std::string& text) { boxes.push_back(caption + ": " + text); });
}

void BridgeTest::TearDown() {
    // The sinks capture this fixture, so they are taken out before it is destroyed.
    plat::setDebugOutputSink({});
    plat::setMessageBoxSink({});
    plat::forceConsoleAvailable(-1);
    lexiconClass.reset();
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_OK) << "an object outlived its test";
}

Ptr<ISpObjectToken> BridgeTest::token(const std::string& voiceName, const std::string& voicePath) {
    // The counter gives each token of a test its own key: SVtest1, then SVtest2.
    const std::string key = "Software\\Microsoft\\Speech\\Voices\\Tokens\\SVtest" + std::to_string(++tokens);
    const auto root = plat::reg::Root::LocalMachine;
    EXPECT_EQ(plat::reg::createKey(root, key), plat::reg::Status::Ok);
    if (!voiceName.empty()) plat::reg::setString(root, key, "VoiceName", voiceName);
    if (!voicePath.empty()) plat::reg::setString(root, key, "VoicePath", voicePath);
    return make<plat::testing::RegistryToken>(root, key);
}

Ptr<ISpTTSEngine> BridgeTest::newEngine(HRESULT* hr, const BridgeModule& module) {
    Ptr<IClassFactory> factory;
    HRESULT r =
        module.getClassObject(guid("{E2BC1114-2734-427B-AD8D-CD4E3CF83276}"), IClassFactory::kIid, factory.putVoid());
    Ptr<ISpTTSEngine> engine;
    // Tried only when the factory was obtained, so *hr holds the first failure.
    if (SUCCEEDED(r)) r = factory->CreateInstance(nullptr, ISpTTSEngine::kIid, engine.putVoid());
    if (hr) *hr = r;
    return engine;
}

Ptr<ISpTTSEngine> BridgeTest::engineFor(const std::string& voiceName, const BridgeModule& module) {
    Ptr<ISpTTSEngine> engine = newEngine(nullptr, module);
    Ptr<ISpObjectWithToken> withToken;
    EXPECT_EQ(engine.as(&withToken), S_OK);
    if (withToken) {
        EXPECT_EQ(withToken->SetObjectToken(token(voiceName).get()), S_OK) << voiceName;
    }
    return engine;
}

void BridgeTest::setBridgeSetting(const char* keyword, const std::string& value) {
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_EQ(ttsSaveConfigurationParam(kBridgeSection, keyword, value.c_str()), TTS_OK) << keyword;
}

HRESULT BridgeTest::speakNothing(ISpTTSEngine* engine, const WAVEFORMATEX& format) {
    return engine->Speak(0, SPDFID_WaveFormatEx, &format, nullptr, nullptr);
}

WAVEFORMATEX waveFormat(uint16_t tag, uint32_t rate, uint16_t bits, uint16_t channels) {
    WAVEFORMATEX w;
    w.wFormatTag = tag;
    w.nChannels = channels;
    w.nSamplesPerSec = rate;
    w.wBitsPerSample = bits;
    // For 16 bits, mono, at 16000 Hz: 1 * 16 / 8 = 2 bytes a block, and 32000 bytes a second.
    w.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    w.nAvgBytesPerSec = rate * w.nBlockAlign;
    return w;
}

}  // namespace sapi::testing
