// Which module starts and which ends an engine record's pipeline, where the
// first one reads its input, and the stage outputs tapped as text.
#pragma once
#include "core/record/instance.h"

// First TOP, last ACU, no input, no tap.
void SNVInitModularStructure(SNVModularStructure* modules);
// Closes every tap's stream and the input file (never the standard input).
void SNVCloseModularStructure(SNVModularStructure* modules);

// Names the first and last module ("TOP" ... "ACU", case ignored) and the
// input file of the first ("stdin" for the standard input; binary for ACU).
// SNV_ERR_UNKNOWN_MODULE for an unknown name, SNV_ERR_OPEN_SOURCE when the file
// cannot be opened.
SNVResult SNVSetModularStructure(SNVInstanceRecord* record, const char* first, const char* last, const char* inputFile);
// Taps a module's output into the stream the trace procedure (null: the
// module's default) opens by name; without a name the tap is closed.
SNVResult SNVSetOutputTap(SNVInstanceRecord* record, const char* module, SNVTraceProcedure trace,
                          const char* streamName);
