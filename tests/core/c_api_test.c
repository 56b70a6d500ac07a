/* The public headers compile as C, and the basic calls work from C. */
#include "control/velminput.h"
#include "core/velmaudio.h"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "core/velmtimeconv.h"
#include "core/velmtimer.h"
#include "core/velmutil.h"
#include "core/velmversion.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmselection.h"
#include "sound/velmplay.h"
#include "widgets/display/velmdisplay.h"
#include "widgets/graph/velmgraph.h"

#include <stdio.h>
#include <string.h>

/* Counts failed CHECKs; main exits with 1 if there was any. */
static int failures = 0;

/* Prints the file, the line and the condition's text, then continues, so one run reports every
   failure. The do-while(0) makes the macro a single statement. */
#define CHECK(cond)                                                   \
    do {                                                              \
        if (!(cond)) {                                                \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                               \
        }                                                             \
    } while (0)

/* Refuses everything that can be refused, as a careless default would. */
static int refuse_vetoes(const BLNotifyEvent *event, void *count)
{
    /* Counts every event and refuses only those that VELMEVENT_IsVeto reports as vetoes. */
    ++*(int *)count;
    return VELMEVENT_IsVeto(event->event) ? 0 : 1;
}

int main(void)
{
    int events = 0;
    int major = 0;
    _audio_format format;
    VELMAUDIO doc;
    char text[32];

    CHECK(VELM_Initialize() == 1);
    VELMVERSION_Number(&major, NULL, NULL, NULL);
    CHECK(major == 2);

    /* Appending 8000 frames at 8000 Hz gives one second, so after ZoomReset the view ends at 8000
       and covers the whole signal. */
    format = AUDIO_InitFormat(8000, 1, 16);
    doc = VELMAUDIO_New(&format);
    CHECK(doc != NULL);
    CHECK(AUDIOSIGNAL_AppendSilence(VELMAUDIO_GetAudioSignal(doc), 8000) == 8000);
    CHECK(VELMAUDIO_ZoomReset(doc) == 1);
    CHECK(VELMAUDIO_ViewEnd(doc) == 8000);
    /* Zooming to 1000..2000 leaves a view length of 1000. */
    CHECK(VELMAUDIO_Zoom(doc, 1000, 2000) == 1);
    CHECK(VELMAUDIO_ViewLength(doc) == 1000);
    /* 0.5 s at 8000 Hz is 4000 samples, and 4000 samples formats back as "0.500". */
    CHECK(VELMAUDIO_TimeToSample(doc, 0.5) == 4000);
    CHECK(VELMAUDIO_SampleToTimeString(doc, 4000, text, sizeof text) == 1);
    CHECK(strcmp(text, "0.500") == 0);
    CHECK(VELMAUDIO_AddEventHandler(doc, refuse_vetoes, &events) == 1);
    /* With the refusing handler in place, the zoom is vetoed, returns 0 and leaves the view length
       at 1000. */
    CHECK(VELMAUDIO_Zoom(doc, 0, 4000) == 0); /* VELMEVENT_BEFORE_ZOOM refused */
    CHECK(VELMAUDIO_ViewLength(doc) == 1000);
    CHECK(VELMAUDIO_SetCursorPosition(doc, 1500) >= 0); /* nothing to refuse */
    CHECK(VELMAUDIO_GetCursorPosition(doc) == 1500);
    CHECK(events > 1);
    /* The handler is removed before Close, since it would refuse any veto, and
       VELMEVENT_CLOSE_MODIFIED is one. */
    CHECK(VELMAUDIO_DelEventHandler(doc, refuse_vetoes, &events) == 1);
    CHECK(VELMEVENT_IsVeto(VELMEVENT_CLOSE_MODIFIED) && !VELMEVENT_IsVeto(VELMEVENT_REDRAW_REQUEST));
    CHECK(strcmp(VELMEVENT_Name(VELMEVENT_BACKGROUND_FINISHED), "VELMEVENT_BACKGROUND_FINISHED") == 0);
    CHECK(VELMEVENT_Name(0x20045) == NULL);
    CHECK(VELMAUDIO_GetObjectAt(doc, 10, 10) == VELMOBJECT_NONE); /* never drawn */
    CHECK(VELMAUDIO_AddCustomTrack(doc, "words") == 1);
    CHECK(VELMAUDIO_IsPlaying(doc) == 0);
    CHECK(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_SELECTIONS, 0, 0) == 0);
    CHECK(VELMPLAY_GetInputFormat(NULL).sampleRate == 0);
    CHECK(VELMAUDIO_Close(doc) == 1);
    CHECK(VELMAUDIO_Close(NULL) == 0);
    /* Called only after the document has been closed. */
    VELM_Finalize();

    return failures ? 1 : 0;
}
