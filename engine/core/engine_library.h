// What the engine library keeps for the whole process: its own directory and
// file name (fixed when it is loaded), the library lock, and the global
// session that a null session handle stands for.
#pragma once
#include "core/handles.h"
#include "snv/snvdefs.h"

// Splits the full name of the module holding the address into directory
// (with its trailing '/', empty when the name has none) and file name; both
// empty when the module's name cannot be had.
void SNVStoreEngineDirectory(const void* addressInModule);
// The engine library's directory, the default LibraryPath.
const char* SNVEngineDirectory();
const char* SNVEngineFileName();

// The global session, made on first use under the library lock.
// 0xE0060003 when it cannot be made.
SNVResult SNVGlobalSession(SNVSessionHandle** session);
// Deletes the global session when there is one; the next use makes a new one.
SNVResult SNVDeleteGlobalSession();
