// The scheduler of an engine record: the state letter moves data through the
// six stages one step at a time. Each stage has four letters {wants input,
// processes, asks the previous stage, hands to the next}:
//   TOP e f e g   LES o g y h   FON p h o i   CAT q i p j   SIG r j q k   ACU s k r s
// 'e' is idle, 'y' new input. Steps, passes and resets hold the record's
// drive lock.
#pragma once
#include "core/record/instance.h"

// One step; SNV_ERR_NO_STATE when no stage has the state letter.
SNVResult SNVSchedulerStep(SNVInstanceRecord* record);
// The same; *produced is the module whose output this step made ready, else
// SNV_NO_MODULE.
SNVResult SNVSchedulerStep(SNVInstanceRecord* record, uint32_t* produced);
// Steps until the pipeline must yield: the destination is full or a block is
// pending, ACU processes next, or the text has ended (end of speech, raised
// here when the last module is not ACU, and ACU flushed). The first failing
// step's result.
SNVResult SNVSynthesisPass(SNVInstanceRecord* record);
// New input: state y, TOP's text in progress and FON's new text.
void SNVStartReading(SNVInstanceRecord* record);
// State e, then every channel reset, TOP to ACU; queued change messages stay.
void SNVResetChannels(SNVInstanceRecord* record);
SNVResult SNVPauseAudio(SNVInstanceRecord* record);
SNVResult SNVResumeAudio(SNVInstanceRecord* record);
// The default prosody of CAT, FON and LES, in that order.
SNVResult SNVSetDefaultAttributes(SNVInstanceRecord* record);
