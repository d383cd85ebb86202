/* The public header from a C99 program: the version banner. */
#include <stdio.h>
#include <string.h>
#include "stts.h"

/* Both checks run even if the first fails, and the exit status is 1 if either did. */
int main(void) {
    char banner[TTS_VERSION_INFO_SIZE];
    const char* expected = "SonaviraTTS Multimedia (STTS v.6.5 Build 20050421) - Apr 21 2005 09:02:05";
    int failures = 0;
    memset(banner, 'x', sizeof banner);
    if (ttsGetVersionInfo(banner) != TTS_OK || strcmp(banner, expected) != 0) {
        /* The precision bounds the print: after a refused call the 'x' fill may still stand, with
           no NUL to end it. */
        fprintf(stderr, "banner: %.*s\n", (int)sizeof banner, banner);
        ++failures;
    }
    if (ttsGetVersionInfo(NULL) != TTS_E_INVALID_ARGUMENT) {
        fprintf(stderr, "a null buffer is not refused\n");
        ++failures;
    }
    return failures ? 1 : 0;
}
