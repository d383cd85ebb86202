/* An audio block as the engine's audio stage hands it on (to a destination,
 * to the application, to the mixer and back), and the G.711 codec of the two
 * 8-bit sample codings, which the waveform stage, the audio stage and the
 * mixer share. Includable from C (the codec from C++ only). */
#ifndef SNV_AUDIO_BLOCK_H
#define SNV_AUDIO_BLOCK_H

#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* Room of a block's control-tag text, terminator included. */
#define ACU_TAGS_SIZE 512

/* One audio block, valid only during the call that hands it over. */
typedef struct AcuBlockType {
    uint8_t* samples;  /* in the output coding */
    uint32_t capacity; /* bytes of a full block */
    uint32_t ipa;      /* IpaCode of the phoneme starting in the block; IPA_CODE_NONE when none */
    uint32_t bytes;    /* valid bytes */
    uint16_t duration; /* milliseconds */
    uint8_t phonemeStart;
    char tags[ACU_TAGS_SIZE];
} AcuBlockType;

SNV_END_DECLS

#ifdef __cplusplus
namespace snv {

/* G.711 A-law and mu-law codes to and from 16-bit linear values; a value
 * beyond a coding's range is clipped to its largest code. */
SNV_API int16_t alawToLinear(uint8_t code);
SNV_API uint8_t linearToAlaw(int16_t value);
SNV_API int16_t mulawToLinear(uint8_t code);
SNV_API uint8_t linearToMulaw(int16_t value);

/* The byte of silence in a sample coding: 'a' 0xD5, 'u' 0xFF, linear 0. */
constexpr uint8_t silenceByte(char coding) { return coding == 'a' ? 0xD5 : coding == 'u' ? 0xFF : 0; }

}  // namespace snv
#endif

#endif /* SNV_AUDIO_BLOCK_H */
