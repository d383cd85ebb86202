// Engine objects made in the test itself (from the bridge's core, over the
// tests' wrapped copy of the engine table), a recording output site, and the
// fragment lists Speak is given.
#pragma once

#include <deque>
#include "bridge_fixture.h"
#include "plat/testing/sapi_doubles.h"
#include "tts_engine.h"

namespace sapi::testing {

using plat::testing::RecordingSite;

// A fragment list; each fragment added is linked after the one before.
class Fragments {
public:
    Fragments& add(std::u16string text, uint32_t offset, SPVSTATE state = {});
    const SPVTEXTFRAG* first() const { return items_.empty() ? nullptr : &items_.front(); }

private:
    std::deque<SPVTEXTFRAG> items_;
};

class SpeakTest : public BridgeTest {
protected:
    void SetUp() override;
    // An object with the speaker's token set.
    Ptr<CTTSEngine> engineObject(const std::string& voiceName = "fixvox");
    // Speak at 16 kHz linear to the site.
    HRESULT speak(CTTSEngine& engine, const Fragments& fragments, ISpTTSEngineSite* site, uint32_t flags = 0);
    // The chunks read so far, as UTF-8.
    std::vector<std::string> chunks() const;

    Ptr<RecordingSite> site = make<RecordingSite>();
};

}  // namespace sapi::testing
