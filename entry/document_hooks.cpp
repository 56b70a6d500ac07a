// The hooks of the document and of the renderer, filled from the layers above
// them: players and recorders, the renderer, the edit history and the
// pointer control.
#include "control/velmcontrol.h"
#include "core/document_hooks.hpp"
#include "edit/velmcustomtrack.h"
#include "edit/velmregion.h"
#include "edit/velmundo.h"
#include "entry/startup.hpp"
#include "render/view/control_hooks.hpp"
#include "render/view/velmdraw.h"
#include "render/view/velmscales.h"
#include "sound/player_internal.hpp"
#include "sound/recorder_guard.hpp"
#include "sound/velmplay.h"
#include "sound/velmrecord.h"

namespace {

// True only when playback was running and the pause succeeded; when not playing, PlayPause is
// never called and the answer is false.
bool pause_playing(VELMAUDIO doc)
{
    return VELMAUDIO_GetPlayStatus(doc) == VELMPLAY_STATUS_PLAYING && VELMAUDIO_PlayPause(doc);
}

// A running recording is stopped first, and a failed stop answers false without touching playback;
// a document with no player counts as stopped.
bool stop_for_format_change(VELMAUDIO doc)
{
    if (VELMAUDIO_IsRecording(doc) && !VELMAUDIO_RecordStop(doc)) return false;
    return !VELMAUDIO_Player(doc) || VELMAUDIO_PlayStop(doc);
}

// Any status other than closed or stopped counts as running.
bool player_running(VELMAUDIO doc)
{
    const int status = VELMAUDIO_GetPlayStatus(doc);
    return status != VELMPLAY_STATUS_CLOSED && status != VELMPLAY_STATUS_STOPPED;
}

// A channel counts as muted only while playing and at a gain of zero or below; when not playing
// the gain is never read.
bool channel_muted(VELMAUDIO doc, int channel)
{
    return VELMAUDIO_IsPlaying(doc) && VELMPLAY_GetChannelGain(VELMAUDIO_Player(doc), channel) <= 0.0;
}

// This and the next two pass the document's player to the player calls, so each hook can take the
// document alone.
void player_goto(VELMAUDIO doc, int64_t position)
{
    VELMPLAY_Goto(VELMAUDIO_Player(doc), position);
}

double player_channel_gain(VELMAUDIO doc, int channel)
{
    return VELMPLAY_GetChannelGain(VELMAUDIO_Player(doc), channel);
}

void set_player_channel_gain(VELMAUDIO doc, int channel, double gain)
{
    VELMPLAY_SetChannelGain(VELMAUDIO_Player(doc), channel, gain);
}

// Maps the renderer's lane kind to 0 for none, 1 for a waveform lane and 2 for any other non-zero
// kind.
int lane_kind(VELMDRAW renderer, int lane)
{
    const int kind = VELMDRAW_ChannelKind(renderer, lane);
    if (kind == 0) return 0;
    return kind == VELMDRAW_LANE_WAVEFORM ? 1 : 2;
}

} // namespace

namespace velm {

// Fills the shared document hook table; each call overwrites every field set here, so calling it
// again is harmless.
void wire_document_hooks()
{
    DocumentHooks &hooks = document_hooks();
    hooks.endRecordings = end_document_recordings;
    hooks.pausePlayback = pause_playing;
    hooks.resumePlayback = VELMAUDIO_PlayResume;
    hooks.destroyPlayers = play::destroy_players_of;
    hooks.destroyRenderer = VELMDRAW_Destroy;
    hooks.destroyHistory = VELMUNDO_DestroyStack;
    hooks.signalReleased = end_signal_recordings;
    hooks.signalReplaced = play::replace_signal;
    hooks.formatChanging = stop_for_format_change;
    hooks.saveRegions = VELMAUDIO_SaveRegions;
    hooks.findCustomTrack = VELMAUDIO_FindCustomTrackId;
    hooks.addCustomTrack = VELMAUDIO_AddCustomTrack;

    // Renderer hooks: creation, scale and size queries, and the wave height conversions in both
    // directions.
    hooks.createRenderer = VELMDRAW_Create;
    hooks.samplesPerPixel = VELMDRAW_SamplesPerPixel;
    hooks.horzScaleStep = VELMDRAW_GetHorzScaleStep;
    hooks.minDrawWidth = VELMDRAW_MinDrawWidth;
    hooks.minDrawHeight = VELMDRAW_MinDrawHeight;
    hooks.waveHeightToFraction = VELMDRAW_ConvertWaveHeightToPerc;
    hooks.waveFractionToHeight = VELMDRAW_ConvertWavePercToHeight;
    hooks.laneKind = lane_kind;
    hooks.laneChannel = VELMDRAW_ChannelNumber;

    // Playback queries and controls the document reaches through the player.
    hooks.isPlaying = VELMAUDIO_IsPlaying;
    hooks.playerRunning = player_running;
    hooks.channelMuted = channel_muted;
    hooks.playerGoto = player_goto;
    hooks.playerChannelGain = player_channel_gain;
    hooks.setPlayerChannelGain = set_player_channel_gain;

    // Pointer interaction states, read from the document's own queries.
    hooks.interacting = VELMAUDIO_IsInteracting;
    hooks.selecting = VELMAUDIO_IsSelecting;
    hooks.movingCursor = VELMAUDIO_IsMovingCursor;
    hooks.movingPlayCursor = VELMAUDIO_IsMovingPlayCursor;
}

// Fills the view's control hook table with the pointer control calls for reset, stop, region and
// selection edge dragging, and mouse-over updates.
void wire_control_hooks()
{
    view::ControlHooks &hooks = view::control_hooks();
    hooks.reset = VELMCONTROL_Reset;
    hooks.stop = VELMCONTROL_Stop;
    hooks.grabbingRegion = VELMCONTROL_IsGrabbingRegion;
    hooks.slidingSelectionBegin = VELMCONTROL_IsSlidingSelectionBegin;
    hooks.slidingSelectionEnd = VELMCONTROL_IsSlidingSelectionEnd;
    hooks.updateMouseOver = VELMCONTROL_UpdateMouseOverObject;
}

} // namespace velm
