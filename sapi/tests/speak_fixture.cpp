/*
 * Turns short test data into Speak calls: fragments are linked into a list, an engine object gets
 * a speaker's token, the list is spoken in one fixed wave format, and the chunks kept in the call
 * log come back as UTF-8 to compare.
 */
#include "speak_fixture.h"

namespace sapi::testing {

Fragments& Fragments::add(std::u16string text, uint32_t offset, SPVSTATE state) {
    // Appending to a deque leaves its elements in place, so pNext links set earlier stay valid.
    SPVTEXTFRAG& f = items_.emplace_back();
    f.text = std::move(text);
    f.ulTextSrcOffset = offset;
    f.State = std::move(state);
    if (items_.size() > 1) items_[items_.size() - 2].pNext = &f;
    return *this;
}

void SpeakTest::SetUp() {
    BridgeTest::SetUp();
    wrapEngineApi(engineApi());
}

Ptr<CTTSEngine> SpeakTest::engineObject(const std::string& voiceName) {
    Ptr<CTTSEngine> engine = make<CTTSEngine>();
    EXPECT_EQ(engine->FinalConstruct(), S_OK);
    EXPECT_EQ(engine->SetObjectToken(token(voiceName).get()), S_OK);
    return engine;
}

HRESULT SpeakTest::speak(CTTSEngine& engine, const Fragments& fragments, ISpTTSEngineSite* to, uint32_t flags) {
    const WAVEFORMATEX format = waveFormat(WAVE_FORMAT_PCM, 16000, 16);
    return engine.Speak(flags, SPDFID_WaveFormatEx, &format, fragments.first(), to);
}

std::vector<std::string> SpeakTest::chunks() const {
    std::vector<std::string> texts;
    for (const std::u16string& chunk : callLog().chunks) texts.push_back(narrow(chunk));
    return texts;
}

}  // namespace sapi::testing
