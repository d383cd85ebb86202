// The registry's failure hook, for tests: a later change in this process
// fails (Failed, nothing written), the one after skip more changes have gone
// through. Changes are createKey, deleteKey, setValue and its forms, and
// deleteValue. The hook fires once; cancelWriteFailure disarms it before it
// has. libSonPlatform.so defines and exports them because the tests reach
// the registry through that library; no header it installs declares them.
#pragma once
#include "plat/export.h"

namespace plat::reg {

PLAT_API void failNextWrite(unsigned skip = 0);
PLAT_API void cancelWriteFailure();

}  // namespace plat::reg
