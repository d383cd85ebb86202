// ACU's process: SIG's samples cut into blocks of 250 ms, each with the tags
// and the IPA code of the phonemes that start in it, handed out as they fill.
#pragma once
#include "acu/channel.h"

// Copies SIG's output into blocks and hands out every full block; without
// samples and markers (input null or empty) it ends the utterance: the rest
// of the block goes out as a last, shorter block, then the end of speech.
SNVResult PhonBuffer(AcuChannelType& ch, const SigSampleBlock* input);

// The end of a text: the rest of the block, and tags still waiting without
// samples, go out, then the end of speech. input is SIG's last output, which
// ACU has taken already. A source the mixer plays alone goes out first, a
// block a call: the end waits for it (endPending), and the runtime flushes
// again at its next pass.
SNVResult AcuFlushChan(AcuChannelType& ch, const SigSampleBlock* input);

// Tells the runtime whether ACU has blocks of its own to hand out before it
// takes more input or ends the text (AcuChannelShared).
void AcuShareHandingOut(AcuChannelType& ch);

// Hands a complete block out: to the destination when one is bound (which
// raises the start of audio and the block's tags once it took the block),
// else the start of audio before the first block and its tags here; then the
// block itself when it holds bytes. A block the destination did not take
// leaves the ready flag clear and raises no data event.
SNVResult AcuHandOut(AcuChannelType& ch, AcuBlockType& block);

// Milliseconds of bytes of samples at rate in coding.
uint16_t AcuBlockDuration(uint32_t bytes, uint32_t rate, char coding);
