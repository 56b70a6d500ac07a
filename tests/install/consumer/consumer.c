/* Creates an empty document through the installed headers and library. */
#include <stdio.h>

#include "core/velmaudio.h"
#include "core/velmqueries.h"
#include "core/velmversion.h"

int main(void)
{
    /* A failed start-up exits with 1 before anything else runs; a failed document creation exits
       with 2. */
    if (!VELM_Initialize()) return 1;
    _audio_format format = AUDIO_InitFormat(8000, 1, 16);
    VELMAUDIO doc = VELMAUDIO_New(&format);
    if (!doc) return 2;
    int major = 0;
    /* Only the major part is requested; the other three outputs are null. */
    VELMVERSION_Number(&major, NULL, NULL, NULL);
    printf("libvelm %d: %d Hz, %lld samples\n", major, VELMAUDIO_SampleRate(doc), (long long)VELMAUDIO_NumSamples(doc));
    VELMAUDIO_Close(doc);
    VELM_Finalize();
    return 0;
}
