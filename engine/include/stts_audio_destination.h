/* What an audio destination offers: a plug-in library (or an application's
 * own table function, registered with TTS_CALLBACK_AUDIO_DESTINATION) that
 * receives the engine's samples. Its table function hands out the operations
 * below by number and answers null for 0, for a number it does not offer and
 * for a reserved argument other than null. Results are 0 on success, else
 * the destination's own small codes, which its error-message operation
 * explains. Plain C, the form such a library is written against; a plug-in
 * needs this header alone.
 *
 * Threads. The engine calls a destination's operations one at a time, never
 * two for one handle at once, each on a thread that holds the instance:
 * - open and close on the thread that changes the instance's audio: the
 *   instance's synthesis thread between two texts, or the thread of the
 *   application's call (ttsSetAudio, a voice's activation, ttsDeleteInstance)
 *   while no text is read;
 * - putData, stop, pause and resume on the instance's synthesis thread.
 * A real-time destination may raise nothing back into the engine from these
 * calls; what it plays it plays on its own thread.
 *
 * putData never blocks. A destination that cannot take the bytes now (a
 * sound device whose buffers are full, a stream running ahead of its clock)
 * answers AUDIO_DESTINATION_NO_ROOM at once. The engine then keeps the block,
 * lets the application's calls on the instance go on, and offers the same
 * bytes again after the block's duration; the 30th offer without room drops
 * the block with TTSEVT_NOTSENT and the text goes on. Any other nonzero
 * answer ends the text with the destination's error. */
#ifndef STTS_AUDIO_DESTINATION_H
#define STTS_AUDIO_DESTINATION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIO_DESTINATION_VERSION       1u
#define AUDIO_DESTINATION_OPEN          2u
#define AUDIO_DESTINATION_CLOSE         3u
#define AUDIO_DESTINATION_PUT_DATA      4u
#define AUDIO_DESTINATION_STOP          5u
#define AUDIO_DESTINATION_PAUSE         6u
#define AUDIO_DESTINATION_RESUME        7u
#define AUDIO_DESTINATION_ERROR_MESSAGE 8u
#define AUDIO_DESTINATION_CUSTOM_OPEN   9u

/* AudioPutData's answer when the destination has no room now: the caller
 * tries again later. */
#define AUDIO_DESTINATION_NO_ROOM ((uint32_t)-1)

/* Copies the version text (its major part "6") into a buffer of at least
 * SNV_VERSION_SIZE characters. */
typedef uint32_t (*AudioVersionProcedure)(char* version);
/* Makes a handle for samples at rate in coding ("l", "a" or "u"); parameter
 * says where they go. *realTime becomes 1 for a destination that plays what
 * it gets, so that the engine times its events to the playing. */
typedef uint32_t (*AudioOpenProcedure)(void** handle, const char* parameter, uint32_t rate, const char* coding,
                                       uint8_t* realTime);
/* As AudioOpen, with the user value the application gave with the destination. */
typedef uint32_t (*CustomAudioOpenProcedure)(void** handle, const char* parameter, uint32_t rate, const char* coding,
                                             uint8_t* realTime, intptr_t user);
/* Frees the handle. */
typedef uint32_t (*AudioCloseProcedure)(void* handle);
/* Takes bytes of samples; 0 bytes ends the utterance. accepted may be null. */
typedef uint32_t (*AudioPutDataProcedure)(void* handle, const void* samples, uint32_t bytes, uint32_t* accepted);
/* Stop drops what is not played yet; pause and resume hold and restart it. */
typedef uint32_t (*AudioControlProcedure)(void* handle);
/* Copies at most length - 1 characters of the text of code, and a zero. */
typedef uint32_t (*AudioGetErrorMessageProcedure)(uint32_t code, char* buffer, uint32_t length);

#ifdef __cplusplus
}
#endif

#endif /* STTS_AUDIO_DESTINATION_H */
