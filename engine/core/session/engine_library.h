// What the engine library keeps for the whole process: its own directory and
// file name (fixed when it is loaded), the library lock, and the global
// session that a null session handle stands for.
#pragma once
#include "snv/snvdefs.h"

struct SNVSessionHandle;

// Splits the full name of the module holding the address into directory
// (with its trailing '/', empty when the name has none) and file name; both
// empty when the module's name cannot be had.
void SNVStoreEngineDirectory(const void* addressInModule);
// The engine library's directory, the default LibraryPath.
const char* SNVEngineDirectory();
const char* SNVEngineFileName();

// The global session, made on first use under the library lock from the
// source (none: the default source; a new instance of the global session
// passes its own instance source). Null with the failure when it cannot be
// made; the reasons went to the default log target.
SNVResult SNVGlobalSession(SNVSessionHandle** session, const char* source = nullptr);
// Deletes the global session when there is one (0 when there is none); the
// next use makes a new one. A session one of whose instances refuses its
// deletion stays the global session.
SNVResult SNVDeleteGlobalSession();
