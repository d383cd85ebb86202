// Binding a library that may well be missing, without a word in the log.
#pragma once
#include "snv/library.h"

// Binds name + ".so" from directory with the table function of the same name
// (SNVLoadLibrary) and no log: a library that is not installed leaves no
// message, no last error and no error event. The binding's result is
// returned.
SNVResult SNVLoadLibrarySilently(SNVLibrary* library, const char* name, const char* directory, void* user);
