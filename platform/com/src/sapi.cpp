// The speech-API layer: result texts, stream formats and the generic token
// routines.
#include "plat/sapi.h"

namespace plat::sapi {

// The table expands to one comparison per speech result. A code that matches none goes to
// com::resultMessage, which has a text for unknown codes as well.
std::string resultMessage(HRESULT hr) {
#define PLAT_SAPI_RESULT_TEXT(name, value, text) \
    if (hr == name) return text;
    PLAT_SAPI_RESULTS(PLAT_SAPI_RESULT_TEXT)
#undef PLAT_SAPI_RESULT_TEXT
    return com::resultMessage(hr);
}

namespace {

WAVEFORMATEX monoFormat(uint16_t tag, uint32_t rate, uint16_t bits) {
    WAVEFORMATEX w;
    w.wFormatTag = tag;
    w.nChannels = 1;
    w.nSamplesPerSec = rate;
    // With one channel a block is a single sample: 16 bits make 2 bytes, so 16000 samples a second
    // need 32000 bytes a second.
    w.nBlockAlign = static_cast<uint16_t>(bits / 8);
    w.nAvgBytesPerSec = rate * w.nBlockAlign;
    w.wBitsPerSample = bits;
    w.cbSize = 0;
    return w;
}

}  // namespace

HRESULT convertStreamFormat(SPSTREAMFORMAT format, GUID* formatId, WAVEFORMATEX* wave) {
    if (!formatId || !wave) return com::E_POINTER;
    switch (format) {
        case SPSF_8kHz16BitMono: *wave = monoFormat(WAVE_FORMAT_PCM, 8000, 16); break;
        case SPSF_16kHz16BitMono: *wave = monoFormat(WAVE_FORMAT_PCM, 16000, 16); break;
        case SPSF_CCITT_ALaw_8kHzMono: *wave = monoFormat(WAVE_FORMAT_ALAW, 8000, 8); break;
        case SPSF_CCITT_uLaw_8kHzMono: *wave = monoFormat(WAVE_FORMAT_MULAW, 8000, 8); break;
        // Returns before either output is written, so both keep their old contents.
        default: return com::E_INVALIDARG;
    }
    *formatId = SPDFID_WaveFormatEx;
    return com::S_OK;
}

HRESULT genericSetObjectToken(ISpObjectToken* token, Ptr<ISpObjectToken>* held) {
    if (!token || !held) return com::E_POINTER;
    // A token can be set once; a second call fails and leaves the first in place.
    if (*held) return com::E_UNEXPECTED;
    *held = Ptr<ISpObjectToken>(token);
    return com::S_OK;
}

HRESULT genericGetObjectToken(const Ptr<ISpObjectToken>& held, ISpObjectToken** out) {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    // S_FALSE is a success code, so FAILED() does not catch it: a caller has to look at *out or
    // compare the result to learn that no token is set.
    if (!held) return com::S_FALSE;
    *out = Ptr<ISpObjectToken>(held).detach();
    return com::S_OK;
}

}  // namespace plat::sapi

namespace plat::sapi {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[i], advancing i; kReplacement for a malformed one.
char32_t decodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (more < 0) return kReplacement;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following bytes. E2
    // 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
    char32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // The byte that breaks the sequence is not consumed, so decoding resumes with it: E2 41
        // gives one replacement and then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        c = c << 6 | (byte(i++) & 0x3F);
    }
    // A value that would have fitted in a shorter sequence is refused. Two-byte sequences need no
    // test, because the leads C0 and C1 were turned away above.
    const bool overlong = (more == 2 && c < 0x800) || (more == 3 && c < 0x10000);
    // Surrogate values and those beyond 0x10FFFF are no characters, even when their bytes are well
    // formed.
    return overlong || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) ? kReplacement : c;
}

// Does not check c: the caller must pass a valid code point, as narrow does by replacing lone
// surrogates first. 0x20AC takes the three-byte branch and gives E2 82 AC.
void encodeUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string widen(std::string_view utf8) {
    std::u16string out;
    // No increment here: decodeUtf8 moves i by at least one byte, even for malformed input, which
    // is what ends the loop.
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Above 0xFFFF a character needs two units: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string narrow(std::u16string_view utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        const bool high = c >= 0xD800 && c < 0xDC00;
        // A high half counts only with a low half right after it; the pair is joined and ++i skips
        // the second unit. Either half on its own becomes kReplacement.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000) c = kReplacement;
        encodeUtf8(c, out);
    }
    return out;
}

}  // namespace plat::sapi
