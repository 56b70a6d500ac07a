// The document's side of recording: its one recorder and the recording
// range of its view state.
#include <algorithm>

#include "core/background_internal.hpp"
#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "sound/recorder_internal.hpp"

namespace {

void send_position(VELMAUDIO doc, int64_t *position)
{
    // Handlers get a pointer to the caller's value, which is valid only for the duration of the
    // send.
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMRECORD_NOTIFY_POSITION, position, nullptr);
}

int64_t seconds_to_samples(VELMAUDIO doc, double seconds)
{
    _audio_format format;
    // Seconds are converted at the document's signal format, so at 44100 Hz, 10.0 gives 441000
    // samples.
    return AUDIO_Time2Sample(VELMAUDIO_GetSignalFormat(&format, doc), seconds);
}

} // namespace

VELMRECORDER VELMAUDIO_RecordStart(VELMAUDIO doc, uint32_t flags, const char *undo_label)
{
    // Nothing starts on a document without a signal or one busy with background work.
    if (!doc || !doc->signal || velm::background::refuse_busy(doc)) return nullptr;
    // An existing recorder is stopped and released first; if that stop is refused, no new
    // recording starts.
    if (doc->recorder && !VELMAUDIO_RecordStop(doc)) return nullptr;
    VELMRECORDER r = VELMRECORD_CreateRecorder(doc, flags, VELMAUDIO_GetCursorPosition(doc));
    if (!r) return nullptr;
    // The undo label is passed only with VELMRECORD_FLAG_UNDO; without it the recording writes
    // into the signal without an undo step.
    if (!VELMRECORD_Start(r, (flags & VELMRECORD_FLAG_UNDO) ? undo_label : nullptr)) {
        VELMRECORD_DestroyRecorder(r);
        return nullptr;
    }
    // The document is linked only after a successful start, so a failed start leaves it free to
    // record.
    doc->recorder = r;
    return r;
}

int VELMAUDIO_RecordStop(VELMAUDIO doc)
{
    if (!doc || !doc->recorder) return 0;
    auto *r = static_cast<VELMRECORDER>(doc->recorder);
    // A recorder that no longer records is only released: keeping it would
    // leave the document unable to record again.
    if (VELMRECORD_GetStatus(r) == VELMRECORD_STATUS_RECORDING && !VELMRECORD_Stop(r)) return 0;
    VELMRECORD_DestroyRecorder(r);
    doc->recorder = nullptr;
    return 1;
}

int VELMAUDIO_IsRecording(VELMAUDIO doc)
{
    // Reports only whether a recorder is linked, not whether its capture still runs.
    return doc && doc->recorder ? 1 : 0;
}

int VELMAUDIO_LinkRecorder(VELMAUDIO doc, VELMRECORDER recorder)
{
    // Refuses while another recorder is linked, so a document holds at most one.
    if (!doc || !recorder || doc->recorder) return 0;
    doc->recorder = recorder;
    return 1;
}

int VELMAUDIO_UnlinkRecorder(VELMAUDIO doc, VELMRECORDER recorder)
{
    if (!doc || !recorder || doc->recorder != recorder) return 0;
    doc->recorder = nullptr;
    return 1;
}

int VELMAUDIO_SetStartRecordPosition(VELMAUDIO doc, int64_t position)
{
    if (!doc || !doc->signal) return 0;
    // The range starts empty: its start and current position coincide.
    doc->state->recordStart = doc->state->recordPosition = position;
    const int64_t ten_seconds = seconds_to_samples(doc, 10.0);
    // Widens a short view to 10 s from its left edge, so the first seconds of recording show.
    if (VELMAUDIO_ViewLength(doc) < ten_seconds)
        VELMAUDIO_Zoom(doc, doc->state->viewBegin, doc->state->viewBegin + ten_seconds);
    send_position(doc, &position);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_FULL);
    return 1;
}

int VELMAUDIO_SetRecordPosition(VELMAUDIO doc, int64_t position)
{
    if (!doc || !doc->signal) return 0;
    // An unchanged position returns 1 without zooming or notifying.
    if (position == doc->state->recordPosition) return 1;
    doc->state->recordPosition = position;
    // The view ends at the position and spans at least 5 s: at 44100 Hz, position 1000000 with a
    // 100000-sample view zooms to 779500..1000000.
    const int64_t window = std::max(VELMAUDIO_ViewLength(doc), seconds_to_samples(doc, 5.0));
    VELMAUDIO_Zoom(doc, position - window, position);
    send_position(doc, &position);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_FULL);
    return 1;
}

int VELMAUDIO_SetStopRecordPosition(VELMAUDIO doc)
{
    if (!doc || !doc->state) return 0;
    // -1 in both fields marks that no recording range is shown; this needs only the state, not a
    // signal.
    doc->state->recordStart = doc->state->recordPosition = -1;
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_RECORDING);
    return 1;
}
