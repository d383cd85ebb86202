/* Reads a short text with the test voice fixvox through an installed engine,
 * as an application does: a session from the file named on the command line,
 * an instance, the voice, the audio-file destination, a blocking read and its
 * end of speech; the speech goes into the WAV file named second.
 * usage: read_text session-file wav-file */
#include <stdio.h>
#include <stts.h>

static int32_t TTSAPI countEndsOfSpeech(uint32_t event, uintptr_t param, intptr_t user) {
    (void)param;
    if (event == TTSEVT_ENDOFSPEECH) ++*(int*)user;
    return 0;
}

static int failed(const char* what, ttsHandleType handle, SNVResult result) {
    fprintf(stderr, "read_text: %s failed (error 0x%08X): %s", what, (unsigned)result, ttsGetError(handle));
    return 1;
}

static int readWithFixvox(ttsHandleType instance, const char* wav) {
    ttsHandleType voice = NULL;
    int endsOfSpeech = 0;
    SNVResult r =
        ttsRegisterCallback(instance, (void*)countEndsOfSpeech, (intptr_t)&endsOfSpeech, TTS_CALLBACK_FUNCTION);
    if (r != TTS_OK) return failed("registering the callback", instance, r);
    r = ttsNewVoice(&voice, instance, "fixvox", 16000, TTS_AUDIO_LINEAR);
    if (r != TTS_OK) return failed("opening fixvox", instance, r);
    r = ttsSetAudio(instance, "SonAudioFile", wav, TTS_AUDIO_LINEAR, 0);
    if (r != TTS_OK) return failed("choosing the audio file", instance, r);
    r = ttsRead(instance, "Hola.", TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_MULTILINE, TTS_PROCESSING_BLOCKING);
    if (r != TTS_OK) return failed("reading", instance, r);
    if (endsOfSpeech != 1 || !ttsDone(instance)) {
        fprintf(stderr, "read_text: %d ends of speech, done %d\n", endsOfSpeech, (int)ttsDone(instance));
        return 1;
    }
    printf("end of speech\n");
    /* What the engine hands over is freed with SNVFree, which stts.pc links. */
    {
        char* examples = NULL;
        if (ttsGetExamples(instance, &examples) == TTS_OK) SNVFree(examples);
    }
    return 0;
}

int main(int argc, char** argv) {
    ttsHandleType session = NULL, instance = NULL;
    SNVResult r;
    int status;
    if (argc != 3) {
        fprintf(stderr, "usage: read_text session-file wav-file\n");
        return 2;
    }
    r = ttsNewSession(&session, argv[1]);
    if (r != TTS_OK) return failed("opening the session", session, r);
    r = ttsNewInstance(&instance, session, NULL);
    if (r != TTS_OK) {
        status = failed("opening an instance", session, r);
    } else {
        status = readWithFixvox(instance, argv[2]);
        r = ttsDeleteInstance(instance);
        if (r != TTS_OK) status = failed("closing the instance", session, r);
    }
    r = ttsDeleteSession(session);
    if (r != TTS_OK) status = failed("closing the session", NULL, r);
    return status;
}
