// Registration of the bridge: the voice tokens of the engine's speakers and
// the class keys, through the registration tool and through the module's
// own entries, and a registered token's class opening the engine object
// that speaks.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>
#include "plat/testing/registry_failure.h"
#include "plat/testing/registry_snapshot.h"
#include "speak_fixture.h"
#include "voice_tokens.h"

namespace sapi::testing {
namespace {

namespace fs = std::filesystem;
namespace reg = plat::reg;

constexpr auto kMachine = reg::Root::LocalMachine;
constexpr auto kClasses = reg::Root::ClassesRoot;
const char kClassKey[] = "CLSID\\{E2BC1114-2734-427B-AD8D-CD4E3CF83276}";
const char kTypeLibKey[] = "TypeLib\\{F48EE711-3A7C-4959-9811-78D7C519424B}";
const char kNoDataPathBox[] = "Sonavira TTS: Unable to detect DataPath from [default.session] registry section";

std::string modulePath() { return testsupport::libDir() + "/sonsapi5.so"; }

// Runs the registration tool on the module; answers its exit status.
int runRegsvr(bool unregister = false) {
    const std::string tool = testsupport::libDir() + "/../bin/stts-regsvr";
    const std::string command = tool + (unregister ? " -u " : " ") + modulePath() + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The module's own entry, as the tool calls it.
HRESULT runEntry(const char* name) {
    auto entry = reinterpret_cast<HRESULT (*)()>(plat::librarySymbol(bridgeModule().library, name));
    EXPECT_NE(entry, nullptr) << name;
    return entry ? entry() : E_FAIL;
}

std::string tokenKey(const std::string& speaker) { return std::string(kVoiceTokensKey) + "\\SV" + speaker; }

std::vector<std::string> tokenKeys() {
    std::vector<std::string> names;
    reg::subkeys(kMachine, kVoiceTokensKey, &names);
    return names;
}

// A key's values as "name=text" in their order; every one must be a string
// stored with its final zero.
std::vector<std::string> stringValues(reg::Root root, const std::string& key) {
    std::vector<reg::Value> values;
    EXPECT_EQ(reg::values(root, key, &values), reg::Status::Ok) << key;
    std::vector<std::string> lines;
    for (const reg::Value& v : values) {
        EXPECT_EQ(v.type, reg::Type::String) << key << " " << v.name;
        EXPECT_EQ(v.data.size(), v.text().size() + 1) << key << " " << v.name << ": length + 1";
        lines.push_back(v.name + "=" + v.text());
    }
    return lines;
}

std::string bridgeDataPath() {
    char value[TTS_TEXT_SIZE] = {};
    EXPECT_EQ(ttsLoadConfigurationParam(kBridgeSection, "DataPath", value), TTS_OK);
    return value;
}

// No key of the class or its type library under HKEY_CLASSES_ROOT.
void expectNoClassKeys() {
    for (const char* key : {kClassKey, "Sonsapi5.TTSEngine", "Sonsapi5.TTSEngine.1", kTypeLibKey})
        EXPECT_FALSE(reg::keyExists(kClasses, key)) << key;
}

// The speakers a session of the bridge's section lists.
std::vector<std::string> bridgeSpeakers() {
    ttsHandleType session = nullptr;
    EXPECT_EQ(ttsNewSession(&session, kBridgeSection), TTS_OK);
    char answer[4096] = {};
    ttsQuery(session, "Speaker", "*", answer, sizeof answer, 0);
    ttsDeleteSession(session);
    std::vector<std::string> speakers;
    std::stringstream list(answer);
    for (std::string name; std::getline(list, name, ';');) speakers.push_back(name);
    return speakers;
}

class SapiRegistrationTest : public BridgeTest {
protected:
    void TearDown() override {
        plat::reg::cancelWriteFailure();
        BridgeTest::TearDown();
    }

    // A voice folder with fixvox's files and, for each (speaker, description),
    // fixvox's descriptor under the speaker's name with that description.
    std::string voiceFolder(const std::vector<std::pair<std::string, std::string>>& voices) {
        const fs::path folder = dir.file("voices");
        fs::create_directories(folder);
        for (const fs::directory_entry& e : fs::directory_iterator(SAPI_TEST_VOICES))
            if (e.path().extension() != ".vde") fs::create_symlink(e.path(), folder / e.path().filename());
        std::ifstream in(fs::path(SAPI_TEST_VOICES) / "fixvox.vde");
        const std::string fixvox((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [speaker, description] : voices) {
            const std::regex line("\"Description\" = \"[^\"]*\"");
            std::ofstream(folder / (speaker + ".vde"))
                << std::regex_replace(fixvox, line, "\"Description\" = \"" + description + "\"");
        }
        return folder.string();
    }
};

TEST_F(SapiRegistrationTest, TheToolWritesOneTokenPerSpeakerAndTheClassKeys) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    ASSERT_EQ(runRegsvr(), 0);

    const std::vector<std::string> speakers = bridgeSpeakers();
    ASSERT_GE(speakers.size(), 4u);
    std::vector<std::string> expected;
    for (const std::string& s : speakers) expected.push_back("SV" + s);
    std::vector<std::string> written = tokenKeys();
    std::ranges::sort(expected);
    std::ranges::sort(written);
    EXPECT_EQ(written, expected);

    struct Speaker {
        const char* name;
        const char* language;
        const char* gender;
    };
    const Speaker cases[] = {
        {"fixvox", "c0a", "Male"},   // "fixvox, Spanish (Spain) test voice"
        {"Lucia", "c0a", "Female"},  // "... female test voice"
        {"Jorge", "80a", "Male"},    // "... male test voice"
        {"fixtrad", "40a", "Male"},  // declares 1034
    };
    for (const Speaker& c : cases) {
        const std::string name = c.name, display = "Sonavira " + name;
        EXPECT_EQ(stringValues(kMachine, tokenKey(name)),
                  (std::vector<std::string>{"=" + name, "CLSID={E2BC1114-2734-427B-AD8D-CD4E3CF83276}",
                                            std::string(c.language) + "=" + display, "409=" + display,
                                            "VoiceName=" + name, std::string("VoicePath=") + SAPI_TEST_VOICES}));
        EXPECT_EQ(stringValues(kMachine, tokenKey(name) + "\\Attributes"),
                  (std::vector<std::string>{"Age=Adult", std::string("Gender=") + c.gender,
                                            std::string("Language=") + c.language, "Name=" + name, "Vendor=Sonavira"}));
    }

    for (const char* progId : {"Sonsapi5.TTSEngine.1", "Sonsapi5.TTSEngine"}) {
        EXPECT_EQ(stringValues(kClasses, progId), std::vector<std::string>{"=TTSEngine Class"}) << progId;
        EXPECT_EQ(stringValues(kClasses, std::string(progId) + "\\CLSID"),
                  std::vector<std::string>{"={E2BC1114-2734-427B-AD8D-CD4E3CF83276}"})
            << progId;
    }
    EXPECT_EQ(stringValues(kClasses, kClassKey), std::vector<std::string>{"=TTSEngine Class"});
    EXPECT_EQ(stringValues(kClasses, "Sonsapi5.TTSEngine\\CurVer"), std::vector<std::string>{"=Sonsapi5.TTSEngine.1"});
    EXPECT_EQ(stringValues(kClasses, std::string(kClassKey) + "\\ProgID"),
              std::vector<std::string>{"=Sonsapi5.TTSEngine.1"});
    EXPECT_EQ(stringValues(kClasses, std::string(kClassKey) + "\\VersionIndependentProgID"),
              std::vector<std::string>{"=Sonsapi5.TTSEngine"});
    std::vector<std::string> server = stringValues(kClasses, std::string(kClassKey) + "\\InprocServer32");
    ASSERT_EQ(server.size(), 2u);
    EXPECT_TRUE(fs::equivalent(server[0].substr(1), modulePath())) << server[0];
    EXPECT_EQ(server[1], "ThreadingModel=Both");
    EXPECT_EQ(stringValues(kClasses, std::string(kClassKey) + "\\TypeLib"),
              std::vector<std::string>{"={F48EE711-3A7C-4959-9811-78D7C519424B}"});
    EXPECT_EQ(stringValues(kClasses, std::string(kTypeLibKey) + "\\1.0"),
              std::vector<std::string>{"=sonsapi5 1.0 Type Library"});
}

// "female" in any case makes a woman's voice; "male" alone does not.
TEST_F(SapiRegistrationTest, AFemaleDescriptionInAnyCaseRegistersAFemaleVoice) {
    struct Voice {
        std::string speaker, description;
        const char* gender;
    };
    const Voice voices[] = {
        {"Ana", "Female voice", "Female"}, {"Bea", "a FEMALE voice", "Female"}, {"Eva", "a female voice", "Female"},
        {"Hugo", "Male voice", "Male"},    {"Luis", "a voice", "Male"},
    };
    std::vector<std::pair<std::string, std::string>> descriptions;
    for (const Voice& v : voices) descriptions.emplace_back(v.speaker, v.description);
    setBridgeSetting("DataPath", voiceFolder(descriptions));
    ASSERT_EQ(runRegsvr(), 0);
    for (const Voice& v : voices) {
        reg::Value gender;
        ASSERT_EQ(reg::queryValue(kMachine, tokenKey(v.speaker) + "\\Attributes", "Gender", &gender), reg::Status::Ok)
            << v.speaker;
        EXPECT_EQ(gender.text(), v.gender) << v.description;
    }
}

// The bridge's DataPath may name a folder other than the default session's:
// the tokens name the bridge's voices, whose folder is their VoicePath.
TEST_F(SapiRegistrationTest, TokensNameTheVoicesOfTheBridgesOwnFolder) {
    ASSERT_EQ(ttsSaveConfigurationParam("[]", "DataPath", SAPI_TEST_VOICES), TTS_OK);
    const std::string folder = voiceFolder({{"Ana", "Female voice"}});
    setBridgeSetting("DataPath", folder);
    ASSERT_EQ(runEntry("DllRegisterServer"), S_OK);
    EXPECT_EQ(tokenKeys(), std::vector<std::string>{"SVAna"});
    reg::Value path;
    ASSERT_EQ(reg::queryValue(kMachine, tokenKey("Ana"), "VoicePath", &path), reg::Status::Ok);
    EXPECT_EQ(path.text(), folder);
    EXPECT_EQ(bridgeDataPath(), folder);
}

// An empty or voiceless DataPath of the bridge gives way to the default's.
TEST_F(SapiRegistrationTest, TheDefaultSectionsDataPathIsTakenWhenTheBridgesNamesNoVoices) {
    ASSERT_EQ(ttsSaveConfigurationParam("[]", "DataPath", SAPI_TEST_VOICES), TTS_OK);
    for (const std::string& bridgePath : {std::string(), dir.path()}) {
        setBridgeSetting("DataPath", bridgePath);
        ASSERT_EQ(runEntry("DllRegisterServer"), S_OK) << bridgePath;
        EXPECT_EQ(bridgeDataPath(), SAPI_TEST_VOICES);
        EXPECT_TRUE(reg::keyExists(kMachine, tokenKey("fixvox")));
    }
}

TEST_F(SapiRegistrationTest, UnregisteringRemovesEveryTokenAndClassKeyAndEmptiesDataPath) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    ASSERT_EQ(runRegsvr(), 0);
    ASSERT_FALSE(tokenKeys().empty());
    ASSERT_EQ(runRegsvr(true), 0);
    EXPECT_EQ(tokenKeys(), std::vector<std::string>{});
    expectNoClassKeys();
    EXPECT_EQ(bridgeDataPath(), "");
}

TEST_F(SapiRegistrationTest, NoDataPathAnywhereShowsTheBoxAndWritesNothing) {
    EXPECT_EQ(runEntry("DllRegisterServer"), E_FAIL);
    EXPECT_EQ(boxes, std::vector<std::string>{kNoDataPathBox});
    EXPECT_EQ(plat::testing::registrySnapshot(kClasses), std::vector<std::string>{});
    EXPECT_FALSE(reg::keyExists(kMachine, kVoiceTokensKey));
}

// Unregistering removes the class keys even when the tokens cannot be
// found, and answers that failure.
TEST_F(SapiRegistrationTest, UnregisteringWithoutDataPathStillRemovesTheClassKeys) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    ASSERT_EQ(runEntry("DllRegisterServer"), S_OK);
    setBridgeSetting("DataPath", "");
    EXPECT_EQ(runEntry("DllUnregisterServer"), E_FAIL);
    EXPECT_EQ(boxes, std::vector<std::string>{kNoDataPathBox});
    expectNoClassKeys();
}

// Every write that fails fails the registration: in the tokens with E_FAIL
// and no class key written; in the class keys with those written taken back.
TEST_F(SapiRegistrationTest, AFailingWriteFailsTheRegistrationWithoutClassKeys) {
    setBridgeSetting("DataPath", voiceFolder({{"Ana", "Female voice"}}));
    plat::reg::failNextWrite();
    EXPECT_EQ(runEntry("DllRegisterServer"), E_FAIL);
    EXPECT_EQ(debugOutput, std::vector<std::string>{"SonaviraTTS SAPI5 - UpdateVoiceTokens: cannot write "
                                                    "HKEY_LOCAL_MACHINE\\" +
                                                    tokenKey("Ana") + "\n"});
    EXPECT_FALSE(reg::keyExists(kMachine, tokenKey("Ana")));
    expectNoClassKeys();

    // Each later write in turn, until none is left to fail.
    for (unsigned skip = 1;; ++skip) {
        ASSERT_LT(skip, 100u) << "registration never succeeded";
        plat::reg::failNextWrite(skip);
        HRESULT hr = runEntry("DllRegisterServer");
        if (SUCCEEDED(hr)) break;
        EXPECT_TRUE(FAILED(hr)) << skip;
        expectNoClassKeys();
    }
    plat::reg::cancelWriteFailure();
    EXPECT_TRUE(reg::keyExists(kClasses, kClassKey));
    EXPECT_TRUE(reg::keyExists(kMachine, tokenKey("Ana") + "\\Attributes"));
}

// The speaker list the engine's query answers in a test that replaces it.
std::string listedSpeakers;

int32_t TTSAPI listSpeakers(ttsHandleType, const char*, const char*, char* out, uint32_t size, int32_t) {
    std::snprintf(out, size, "%s", listedSpeakers.c_str());
    return static_cast<int32_t>(std::ranges::count(listedSpeakers, ';'));
}

// Registers with the engine's query answering the given list.
HRESULT registerListing(const std::string& speakers) {
    auto table = reinterpret_cast<EngineApi* (*)()>(plat::librarySymbol(bridgeModule().library, "SonSapi5EngineApi"));
    EXPECT_NE(table, nullptr);
    if (!table) return E_FAIL;
    listedSpeakers = speakers;
    const auto query = std::exchange(table()->query, listSpeakers);
    HRESULT hr = runEntry("DllRegisterServer");
    table()->query = query;
    return hr;
}

TEST_F(SapiRegistrationTest, ASpeakerListedTwiceGetsOneToken) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    ASSERT_EQ(registerListing("fixvox;Lucia;fixvox;"), S_OK);
    EXPECT_EQ(tokenKeys(), (std::vector<std::string>{"SVfixvox", "SVLucia"}));
}

// A list longer than the first buffer is asked again whole: every speaker
// of it gets a token.
TEST_F(SapiRegistrationTest, ALongSpeakerListIsReadWhole) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    std::string list;
    std::vector<std::string> expected;
    for (char last : {'a', 'b', 'c', 'd', 'e'}) {
        const std::string name = std::string(240, 'n') + last;
        list += name + ";";
        expected.push_back("SV" + name);
    }
    ASSERT_GT(list.size(), 1024u);
    ASSERT_EQ(registerListing(list), S_OK);
    EXPECT_EQ(tokenKeys(), expected);
}

// A backslash would put a speaker's token below another's: that speaker
// gets none.
TEST_F(SapiRegistrationTest, ASpeakerWithABackslashInItsNameGetsNoToken) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    ASSERT_EQ(registerListing("Lucia;Lucia\\Attributes;"), S_OK);
    EXPECT_EQ(tokenKeys(), std::vector<std::string>{"SVLucia"});
    EXPECT_EQ(stringValues(kMachine, tokenKey("Lucia") + "\\Attributes")[1], "Gender=Female");
    EXPECT_EQ(debugOutput, std::vector<std::string>{"SonaviraTTS SAPI5 - UpdateVoiceTokens: the speaker "
                                                    "Lucia\\Attributes has a '\\' in its name: no token\n"});
}

// Registers through the tool over the test voices and makes fixvox's
// token's class through the class table (which loads the module its
// InprocServer32 names), with that token set.
Ptr<ISpTTSEngine> registeredEngine() {
    EXPECT_EQ(runRegsvr(), 0);
    reg::Value clsid;
    EXPECT_EQ(reg::queryValue(kMachine, tokenKey("fixvox"), "CLSID", &clsid), reg::Status::Ok);
    std::optional<GUID> id = parseGuid(clsid.text());
    EXPECT_TRUE(id) << clsid.text();
    Ptr<ISpTTSEngine> engine;
    if (!id || createInstance(*id, &engine) != S_OK) return {};
    Ptr<ISpObjectWithToken> withToken;
    EXPECT_EQ(engine.as(&withToken), S_OK);
    Ptr<ISpObjectToken> voice = make<plat::testing::RegistryToken>(kMachine, tokenKey("fixvox"));
    if (!withToken || withToken->SetObjectToken(voice.get()) != S_OK) return {};
    return engine;
}

const WAVEFORMATEX kLinear16k = waveFormat(WAVE_FORMAT_PCM, 16000, 16);

TEST_F(SapiRegistrationTest, ARegisteredTokensClassOpensTheEngineObject) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    Ptr<ISpTTSEngine> engine = registeredEngine();
    ASSERT_TRUE(engine);
    GUID format;
    WAVEFORMATEX wave;
    EXPECT_EQ(engine->GetOutputFormat(&SPDFID_WaveFormatEx, &kLinear16k, &format, &wave), S_OK);
    EXPECT_EQ(wave.nSamplesPerSec, 16000u);
    Ptr<IEngineState> state;
    ASSERT_EQ(engine.as(&state), S_OK);
    EXPECT_NE(state->engineInstance(), nullptr) << "the token opened the object's instance";
}

// The registered voice speaks a sentence to the application's site, with
// its sentence and word events.
TEST_F(SapiRegistrationTest, ARegisteredVoiceSpeaksASentence) {
    setBridgeSetting("DataPath", SAPI_TEST_VOICES);
    Ptr<ISpTTSEngine> engine = registeredEngine();
    ASSERT_TRUE(engine);
    Ptr<RecordingSite> site = make<RecordingSite>();
    const Fragments text = Fragments().add(u"Hola mundo.", 0);
    ASSERT_EQ(engine->Speak(0, SPDFID_WaveFormatEx, &kLinear16k, text.first(), site.get()), S_OK);
    EXPECT_GT(site->bytes().size(), 0u);
    std::vector<SPEVENTENUM> markers;
    for (const SPEVENT& e : site->events())
        if (e.eEventId == SPEI_SENTENCE_BOUNDARY || e.eEventId == SPEI_WORD_BOUNDARY) markers.push_back(e.eEventId);
    EXPECT_EQ(markers, (std::vector<SPEVENTENUM>{SPEI_SENTENCE_BOUNDARY, SPEI_WORD_BOUNDARY, SPEI_WORD_BOUNDARY}));
}

}  // namespace
}  // namespace sapi::testing
