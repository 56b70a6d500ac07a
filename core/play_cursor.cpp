// The play cursor as the view shows it, and the mute indicators of the
// channel displays.
#include <algorithm>
#include <cstdlib>

#include "core/document_hooks.hpp"
#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "outside/signal/audiosignal.h"

namespace {

// Needs both a signal and a state.
bool loaded(VELMAUDIO doc)
{
    return doc && doc->signal && doc->state;
}

void show_channel_control(VELMAUDIO doc, int slot, int control, bool show)
{
    VELMAUDIO_ChangeChannelControlVisibility(doc, slot, control, show ? 1 : 0);
}

// A player that has not stopped or closed.
bool player_running(VELMAUDIO doc)
{
    const auto running = velm::document_hooks().playerRunning;
    // False without a linked player or while the hook is unfilled.
    return doc->player && running && running(doc);
}

// Moving the play cursor needs it shown for a running player.
bool movable(VELMAUDIO doc)
{
    return loaded(doc) && player_running(doc) && doc->state->playCursor.shown;
}

bool muted(VELMAUDIO doc, int channel)
{
    const auto channel_muted = velm::document_hooks().channelMuted;
    // A channel counts as unmuted while the player hook is missing.
    return channel_muted && channel_muted(doc, channel);
}

void announce_play_cursor(VELMAUDIO doc, int64_t position)
{
    // Handlers receive a pointer to the new position.
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_PLAY_CURSOR_MOVED, &position, nullptr);
}

} // namespace

int64_t VELMAUDIO_GetPlayCursorPosition(VELMAUDIO doc)
{
    // -1 means the cursor is hidden or nothing is loaded.
    return loaded(doc) && doc->state->playCursor.shown ? doc->state->playCursor.position : -1;
}

int VELMAUDIO_PlayCursorVisible(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->playCursor.shown : 0;
}

int VELMAUDIO_ShowPlayCursor(VELMAUDIO doc)
{
    // Showing the cursor needs a running player; hiding it does not.
    if (!loaded(doc) || !player_running(doc)) return 0;
    if (!doc->state->playCursor.shown) {
        doc->state->playCursor.shown = 1;
        // The mute indicators are refreshed each time the cursor appears or disappears.
        VELMAUDIO_UpdateMuteChannelControlsVisibility(doc, 0);
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

int64_t VELMAUDIO_SetPlayCursorPosition(VELMAUDIO doc, int64_t position)
{
    if (!movable(doc)) return -1;
    VELMCURSOR &cursor = doc->state->playCursor;
    // Clamped to the range from 0 through the sample count, with the end itself included.
    const int64_t p = std::clamp<int64_t>(position, 0, VELMAUDIO_NumSamples(doc));
    // Returns -1 when the cursor cannot move, 0 when it stays in place, and otherwise the previous
    // position.
    if (p == cursor.position) return 0;
    const int64_t previous = cursor.position;
    // Both positions move, so the repaint threshold of later updates is measured from here.
    cursor.position = cursor.secondPosition = p;
    // Only this path moves the player; the update path below leaves it alone.
    if (auto go = velm::document_hooks().playerGoto) go(doc, p);
    VELMSTATE_NotifyChanges(doc, 0);
    announce_play_cursor(doc, p);
    return previous;
}

int64_t VELMAUDIO_UpdatePlayCursorPosition(VELMAUDIO doc, int64_t position)
{
    const auto dragged = velm::document_hooks().movingPlayCursor;
    // Updates are dropped while the pointer drags the play cursor, so the drag is not overridden.
    if (!movable(doc) || (dragged && dragged(doc))) return -1;
    VELMCURSOR &cursor = doc->state->playCursor;
    const int64_t p = std::clamp<int64_t>(position, 0, VELMAUDIO_NumSamples(doc));
    if (p == cursor.position) return 0;
    const int64_t previous = cursor.position;
    cursor.position = p;
    announce_play_cursor(doc, p);
    // Repaint about once per pixel of movement, not at every update.
    const auto density = velm::document_hooks().samplesPerPixel;
    // For example, 100 samples per pixel gives 50. After a repaint at 1000, a move to 1040 is only
    // announced, while a move to 1060 repaints and becomes the new mark. With no renderer, every
    // move repaints.
    const int64_t half_pixel = doc->renderer && density ? density(doc->renderer) / 2 : 0;
    if (std::llabs(p - cursor.secondPosition) > half_pixel) {
        cursor.secondPosition = p;
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return previous;
}

int VELMAUDIO_HidePlayCursor(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    if (doc->state->playCursor.shown) {
        doc->state->playCursor.shown = 0;
        VELMAUDIO_UpdateMuteChannelControlsVisibility(doc, 0);
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

int VELMAUDIO_UpdateMuteChannelControlsVisibility(VELMAUDIO doc, int force)
{
    const velm::DocumentHooks &hooks = velm::document_hooks();
    if (!loaded(doc) || !doc->renderer || !hooks.laneKind || !hooks.laneChannel) return 0;
    // force shows the indicators as muted whatever the player reports.
    const bool m0 = force || muted(doc, 0), m1 = force || muted(doc, 1);
    // Mute controls change only when bit 0 of the view flags is set.
    if (!(doc->state->viewFlags & 0x1u)) return 1;
    const int active = AUDIOSIGNAL_NumActiveChannels(doc->signal);
    for (int slot = 0; slot < VELM_MAX_CHANNEL_SLOTS; ++slot) {
        const int kind = hooks.laneKind(doc->renderer, slot);
        // Lanes are walked until the renderer reports kind 0, past the last lane.
        if (kind == 0) break;
        // Both controls are hidden on each lane first, so non-waveform lanes and inactive channels
        // end with neither.
        show_channel_control(doc, slot, 1, false);
        show_channel_control(doc, slot, 2, false);
        const int channel = hooks.laneChannel(doc->renderer, slot);
        if (kind != 1 || !AUDIOSIGNAL_ChannelActive(doc->signal, channel)) continue;
        // With a single active channel, control 1 shows channel 0's mute. With more, channel 0
        // keeps control 1 and each other channel shows control 2 with channel 1's mute.
        if (active == 1)
            show_channel_control(doc, slot, 1, m0);
        else if (channel != 0)
            show_channel_control(doc, slot, 2, m1);
        else
            show_channel_control(doc, slot, 1, m0);
    }
    return 1;
}
