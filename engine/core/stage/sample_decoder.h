/* What a sample decoder library offers: a voice whose samples are stored in
 * a coding of their own names the library by that coding (for instance
 * "16000.be16" names "be16"), and the library turns the stored bytes into
 * 16-bit linear samples. Besides procedure 1 (its version) it offers the
 * operations below by number. Plain C, the form such a library is written
 * against. */
#ifndef STTS_CORE_SAMPLE_DECODER_H
#define STTS_CORE_SAMPLE_DECODER_H

#include <stdint.h>
#include "snv/bin.h"
#include "snv/log.h"
#include "snv/snvdefs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SIG_DECODER_OPEN         2u /* optional: without it no decoder is used */
#define SIG_DECODER_CLOSE        3u
#define SIG_DECODER_DECODE       4u
#define SIG_DECODER_DECODED_SIZE 5u

/* Makes the decoder for one voice at rate; 0 keeps *handle. */
typedef SNVResult (*SigOpenDecoderProcedure)(void** handle, uint32_t rate, SNVLogContext* log);
typedef SNVResult (*SigCloseDecoderProcedure)(void* handle);
/* Writes count 16-bit samples that begin offset samples after the file's
 * position. 0 on success. */
typedef SNVResult (*SigDecodeProcedure)(void* handle, uint32_t offset, uint32_t count, int16_t* samples, SNVBin* file);
/* The number of samples that storedBytes of the coding decode to. */
typedef SNVResult (*SigDecodedSizeProcedure)(uint32_t storedBytes, uint32_t* samples);

#ifdef __cplusplus
}
#endif

#endif /* STTS_CORE_SAMPLE_DECODER_H */
