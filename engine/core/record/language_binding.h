// Binding the language library of a voice or of a foreign language: the
// library its descriptor names, the version check, the three tables the
// stages take and the procedures every language must offer; and the language
// channels that the stages open through the library's channel table.
#pragma once
#include "core/descriptors/descriptors.h"
#include "core/record/instance.h"
#include "core/stage/language_module.h"

// Binds the library that the descriptor's "Library" names, with the table
// function its "Language" names, from libraryPath; the descriptor is the user
// value of every procedure request. SNV_ERR_LIB_LOAD with a message when the
// descriptor names no library; otherwise the binding's result.
SNVResult SNVBindLanguageLibrary(SNVLibrary* library, SNVLogContext* log, const char* libraryPath,
                                 const SNVDescriptorType* descriptor);

// The phoneme (3), grapheme (4) and channel (2) tables of a bound library,
// in that order, into the switch. A procedure the library lacks is reported
// and the binder's result returned; a procedure's own failure is returned
// without a word. The secondary form is for a foreign language and names the
// secondary library in its messages.
SNVResult SNVBindLanguageTables(const SNVLibrary* library, SNVLogContext* log, SNVVoiceSwitch* to);
SNVResult SNVBindSecondaryTables(const SNVLibrary* library, SNVLogContext* log, SNVVoiceSwitch* to);

// A language that cannot tell a word from a spelling (8), read numbers (9),
// analyse a sentence (10) or name a symbol (11) cannot be read: each missing
// one is reported "Error loading \"<name>\" procedure from <library>\n" and
// the binder's result returned.
SNVResult SNVCheckLanguageProcedures(const SNVLibrary* library, SNVLogContext* log);

// All of the above for an engine record: the library of to->descriptor
// bound into library from the session's LibraryPath, its version checked
// (not for the quiet record of a preloaded voice, whose version the
// instance that activates the voice checks; always for a foreign language),
// its tables taken and its procedures checked. The first failure ends it.
SNVResult SNVBindLanguage(SNVInstanceRecord* record, SNVLibrary* library, bool secondary, SNVVoiceSwitch* to);

// Has every open channel of FON, LES and TOP close its language channel, so
// that no language channel outlives its library (FON: only a foreign
// language's when foreignOnly is set). Channels that never opened are passed
// over. The first failure, else 0.
SNVResult CloseLanguageChannels(SNVInstanceRecord* record, uint8_t foreignOnly);
