// Making a registry write fail, for tests: a later change in this process
// fails (Failed, nothing written), the one after skip more changes have gone
// through. A change is a registry call that writes at least one row:
// createKey of a key not there yet, deleteKey, setValue and its forms,
// deleteValue of a value that is there; a new registry file's first set-up
// counts as one too. The failure fires once; cancelWriteFailure disarms it
// before it has.
//
// The failure is a real one: SQLite hooks that linking this part puts on
// every connection the process opens refuse the commit of the chosen change,
// so the registry meets it on its own error path (its transaction rolled
// back) as it would a full disk. libSonPlatform.so carries nothing of it.
#pragma once

namespace plat::reg {

void failNextWrite(unsigned skip = 0);
void cancelWriteFailure();

}  // namespace plat::reg
