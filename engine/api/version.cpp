// The version banner.
#include <cstring>
#include "stts.h"

namespace {
constexpr char kVersionBanner[] = "SonaviraTTS Multimedia (STTS v.6.5 Build 20050421) - Apr 21 2005 09:02:05";
// Callers size their buffer by TTS_VERSION_INFO_SIZE; a banner that outgrows it, terminating zero
// included, stops the build here.
static_assert(sizeof kVersionBanner <= TTS_VERSION_INFO_SIZE);
}  // namespace

SNVResult TTSAPI ttsGetVersionInfo(char* out) {
    if (!out) return TTS_E_INVALID_ARGUMENT;
    std::memcpy(out, kVersionBanner, sizeof kVersionBanner);
    return TTS_OK;
}
