// The speech-API layer: stream formats, the generic token routines and the
// wide texts.
#include "plat/sapi.h"
#include <gtest/gtest.h>
#include "plat/testing/sapi_doubles.h"
#include "testsupport/tempdir.h"

namespace plat::sapi {
namespace {

// Checks the speech-API layer from three sides: the table from stream formats to wave formats, the
// helpers that keep a single object token and hand it back, and the conversion between UTF-8 and
// UTF-16. Refusals are tested next to the successes, with their exact result codes. The token test
// goes through the registry, so it also covers text stored as bytes and read back as wide
// characters.
TEST(SapiLayerTest, StreamFormatsGiveTheirWaveFormats) {
    struct Case {
        SPSTREAMFORMAT format;
        WAVEFORMATEX wave;
    };
    // The fields after the tag are channels, samples per second, bytes per second, bytes per
    // sample block, bits per sample and extra size. They must agree: 16000 samples of 2 bytes give
    // 32000, while A-law and mu-law take one byte per sample, hence 8000.
    const Case cases[] = {
        {SPSF_16kHz16BitMono, {WAVE_FORMAT_PCM, 1, 16000, 32000, 2, 16, 0}},
        {SPSF_8kHz16BitMono, {WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0}},
        {SPSF_CCITT_ALaw_8kHzMono, {WAVE_FORMAT_ALAW, 1, 8000, 8000, 1, 8, 0}},
        {SPSF_CCITT_uLaw_8kHzMono, {WAVE_FORMAT_MULAW, 1, 8000, 8000, 1, 8, 0}},
    };
    for (const Case& c : cases) {
        GUID id;
        WAVEFORMATEX wave;
        ASSERT_EQ(convertStreamFormat(c.format, &id, &wave), com::S_OK) << c.format;
        EXPECT_EQ(id, SPDFID_WaveFormatEx);
        EXPECT_EQ(wave, c.wave) << c.format;
    }
    // Preset to another id so that the check after the refused call can tell that the output was
    // left alone.
    GUID id = SPDFID_Text;
    WAVEFORMATEX wave;
    EXPECT_EQ(convertStreamFormat(static_cast<SPSTREAMFORMAT>(7), &id, &wave), com::E_INVALIDARG);
    EXPECT_EQ(id, SPDFID_Text);
    EXPECT_EQ(convertStreamFormat(SPSF_8kHz16BitMono, nullptr, &wave), com::E_POINTER);
}

TEST(SapiLayerTest, ATokenIsKeptOnceAndHandedBack) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "Tokens\\A"), reg::Status::Ok);
    reg::setString(reg::Root::LocalMachine, "Tokens\\A", "VoiceName", "Lucía");
    com::Ptr<ISpObjectToken> token = com::make<testing::RegistryToken>(reg::Root::LocalMachine, "Tokens\\A");
    com::Ptr<ISpObjectToken> held, out;
    // An empty holder is no error: S_FALSE says that there is no token yet.
    EXPECT_EQ(genericGetObjectToken(held, out.put()), com::S_FALSE);
    EXPECT_EQ(genericSetObjectToken(nullptr, &held), com::E_POINTER);
    EXPECT_EQ(genericSetObjectToken(token.get(), &held), com::S_OK);
    com::Ptr<ISpObjectToken> other = com::make<testing::RegistryToken>(reg::Root::LocalMachine, "Tokens\\B");
    // The holder takes one token and no second. Getting it below returns the first one, so the
    // refused call didn't replace it.
    EXPECT_EQ(genericSetObjectToken(other.get(), &held), com::E_UNEXPECTED);
    EXPECT_EQ(genericGetObjectToken(held, out.put()), com::S_OK);
    EXPECT_EQ(out, token);
    EXPECT_EQ(genericGetObjectToken(held, nullptr), com::E_POINTER);
    std::u16string value;
    EXPECT_EQ(out->GetStringValue(u"VoiceName", &value), com::S_OK);
    // Stored as UTF-8 bytes by setString and widened on the way out, so the accented letter has to
    // come back as one UTF-16 unit.
    EXPECT_EQ(value, u"Lucía");
    EXPECT_EQ(out->GetStringValue(u"VoicePath", &value), SPERR_NOT_FOUND);
    EXPECT_EQ(resultMessage(SPERR_NOT_FOUND), "The requested data item was not found.");
    EXPECT_EQ(resultMessage(com::E_POINTER), "Invalid pointer.");
}

TEST(SapiLayerTest, WideTextsRoundTripAndMalformedBytesAreReplaced) {
    // Covers UTF-8 sequences of one to four bytes. The clef lies above U+FFFF and needs a
    // surrogate pair in UTF-16.
    const std::string text = "niño 𝄞 €";
    EXPECT_EQ(widen(text), u"niño 𝄞 €");
    EXPECT_EQ(narrow(widen(text)), text);
    // 0xC3 announces a second byte that never comes, and the cut sequence becomes one U+FFFD.
    EXPECT_EQ(widen("a\xC3"), u"a\uFFFD");
    // The three malformed bytes give one replacement character together, not one each, and reading
    // goes on at 'z'.
    EXPECT_EQ(widen("\xE0\x80\x80z"), u"\uFFFDz") << "an overlong sequence";
    EXPECT_EQ(widen("\xED\xA0\x80"), u"\uFFFD") << "a surrogate's own bytes";
    // 0xD800 needs a low surrogate after it and finds 'x'. EF BF BD is U+FFFD in UTF-8, and the
    // 'x' is kept.
    EXPECT_EQ(narrow(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx") << "a lone surrogate";
}

}  // namespace
}  // namespace plat::sapi
