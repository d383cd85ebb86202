// What the reading calls share with other calls that take a text the way
// ttsRead takes it.
#pragma once
#include <string>
#include "core/handle/handles.h"

struct SNVReadElement;
struct SNVInstanceHandle;

// The text of a call as the engine's 8-bit text: from a buffer or a file
// (input type 2), its coding and reading mode detected as ttsRead detects
// them (0 takes the instance's), converted by TOP unless it is plain 8-bit
// text already. Failures are reported into the instance's log.
SNVResult SNVDecodeCallText(SNVInstanceRecord* engine, const void* text, uint32_t inputType, uint32_t coding,
                            uint32_t readingMode, std::string* decoded);
// A buffer's text as a read element for the record's read list, its reading
// code detected as ttsRead detects it (0 takes the instance's coding and
// reading mode); *element stays null for an empty text. The caller checks the
// coding.
SNVResult SNVMakeReadElement(SNVInstanceRecord* engine, const void* text, uint32_t coding, uint32_t readingMode,
                             SNVReadElement** element);
// Refuses (reported, SNV_ERR_REFUSED) a call that would wait for the
// instance's reading where that reading cannot go on meanwhile: on its
// synthesis thread, or inside its own event callback (in slice mode the
// caller's own pass, elsewhere the delivery the wait needs). call names the
// interface function in the message.
SNVResult SNVRefuseSelfWait(SNVInstanceHandle* instance, const char* call);
