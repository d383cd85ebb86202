// Registration of the bridge, as a registration tool asks for it: the voice
// tokens of the engine's speakers, then the class CTTSEngine and its type
// library as keys under HKEY_CLASSES_ROOT.
#pragma once

#include "plat/com.h"

namespace sapi {

// The tokens first: when they fail, no class key is written. A class key
// that cannot be written takes back the class keys written before it.
plat::com::HRESULT registerServer();
// Removes the class keys even when the tokens cannot be removed, and then
// answers the tokens' failure.
plat::com::HRESULT unregisterServer();

}  // namespace sapi
