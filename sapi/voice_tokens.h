// The voice tokens: one registry key per engine speaker, through which the
// speech API lists every speaker as a voice and finds the class that speaks
// it. The speakers are those of a session opened from the bridge's own
// section "[SonSapi5]", the section the engine object opens its session from.
#pragma once

#include <string>
#include "plat/com.h"

namespace sapi {

// Where the speech API looks for voices, under HKEY_LOCAL_MACHINE; a
// speaker's token is the subkey "SV" + speaker.
inline constexpr const char* kVoiceTokensKey = "Software\\Microsoft\\Speech\\Voices\\Tokens";

enum class TokenUpdate { Register, Unregister };

// Register writes the token of every speaker, unregister deletes them and
// empties DataPath of "[SonSapi5]". Before either, DataPath of "[SonSapi5]"
// is kept when a session opened from it finds a speaker, else the default
// section's DataPath is copied there (none: a message box says so).
// E_FAIL when no DataPath is found, no session opens or the registry
// refuses a change; the tokens written until then stay.
plat::com::HRESULT UpdateVoiceTokens(TokenUpdate update);

}  // namespace sapi
