// The texts the SAPI bridge reads: token values as UTF-8 and UTF-16, the
// engine's list of a speaker's rates and codings, and its log formats with
// arguments of every type.
#include <string>
#include <string_view>
#include "bridge_log.h"
#include "fuzz_target.h"
#include "plat/sapi.h"
#include "voice_formats.h"

namespace fuzz {

int sapiTexts(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = plat::sapi::widen(text);
    plat::sapi::narrow(wide);
    plat::sapi::narrow(std::u16string_view(reinterpret_cast<const char16_t*>(data), size / sizeof(char16_t)));
    sapi::firstLinearFormat(text);
    const std::string_view half = text.substr(0, size / 2);
    sapi::expandLogFormat(text, {int64_t{-1}, uint64_t{size}, std::string(half), int64_t{'x'}});
    return 0;
}

}  // namespace fuzz
