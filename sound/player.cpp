// The player record: creation, destruction, the live set, gains, speed and
// the simple queries.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "outside/signal/audiosignal.h"
#include "sound/player_internal.hpp"
#include "sound/sound_devices.hpp"

namespace velm::play {

namespace {

// Players not yet destroyed, so that a handle can be checked before it is
// used and a closing document can take its players with it.
std::mutex live_lock;
// Holds raw pointers, so every public entry point checks its handle through live() before touching
// the record.
std::vector<Player *> live_players;

void add_live(Player *p)
{
    std::lock_guard guard(live_lock);
    live_players.push_back(p);
}

void remove_live(Player *p)
{
    std::lock_guard guard(live_lock);
    std::erase(live_players, p);
}

// Adapter that lets the object registry destroy a player through the same path as
// VELMPLAY_DestroyPlayer.
int dispose_player(void *object)
{
    return VELMPLAY_DestroyPlayer(static_cast<VELMPLAYER>(object));
}


void read_settings(Player *p)
{
    // Each setting is read once, at creation; a later change of a setting does not reach an
    // existing player.
    p->moveCursorOnStop = BLSETTINGS_GetIntEx(nullptr, "libvelm.playback.movecursoronstop=[%d]", 0) != 0;
    p->deviceBufferTime = velmsound::BufferTimeSetting("libvelm.playback.osbuffersize=[%f]");
    p->loopOnSelection = BLSETTINGS_GetIntEx(nullptr, "libvelm.playback.looponaudioselection=[%d]", 0) != 0;
    p->followCursor = BLSETTINGS_GetIntEx(nullptr, "libvelm.playback.followcursor=[%d]", 1) != 0;
}

// A document player reads through signal_reader and a file player through file_reader; stopMode
// becomes 1 for FROM_VIEW, 2 for LIMITS and 0 otherwise, matching the cases handled by
// apply_stop_rules.
Player *create(VELMAUDIO doc, AUDIO_FILE *file, const _audio_format &format, uint32_t flags)
{
    auto *p = new Player;
    p->memory = BLMEM_CreateMemDescrEx("VELMPLAYER MemSpace", 1024, 0);
    read_settings(p);
    p->doc = doc;
    p->file = file;
    p->source.format = format;
    p->flags = flags;
    const uint32_t mode = flags & VELMPLAY_MODE_MASK;
    p->stopMode = mode == VELMPLAY_MODE_FROM_VIEW ? 1 : mode == VELMPLAY_MODE_LIMITS ? 2 : 0;
    p->channelMask = doc ? VELMAUDIO_ActiveChannelsMask(doc) : 0;
    p->fill = doc ? signal_reader : file_reader;
    // The default update callback gets the player itself as its user value.
    p->updateCallback = update_callback;
    p->updateUser = p;
    rebuild_path(p);
    add_live(p);
    RegisterObject(p, 0, dispose_player);
    return p;
}

} // namespace

// All target and current gains start at unity.
Player::Player()
{
    std::fill(std::begin(targetGains), std::end(targetGains), 1.0);
    std::fill(std::begin(currentGains), std::end(currentGains), 1.0);
}

// Returns null for a handle that was destroyed or never created, so a stale handle makes each call
// fail instead of reaching freed memory.
Player *live(VELMPLAYER handle)
{
    if (!handle) return nullptr;
    std::lock_guard guard(live_lock);
    Player *p = from_handle(handle);
    return std::find(live_players.begin(), live_players.end(), p) != live_players.end() ? p : nullptr;
}

int announce(Player *p, uint32_t event, void *data1, void *data2)
{
    // A file player has no document, so nothing is sent and 1 is returned.
    return p->doc ? BLNOTIFY_SendEvent(p->doc->dispatcher, nullptr, 0, event, data1, data2) : 1;
}

// Only one player is picked per scan, and live_lock is released before destroying it, because
// VELMPLAY_DestroyPlayer takes that lock again in remove_live; the scan repeats until no player of
// the document is left.
void destroy_players_of(VELMAUDIO doc)
{
    for (;;) {
        Player *found = nullptr;
        {
            std::lock_guard guard(live_lock);
            for (Player *p : live_players)
                if (p->doc == doc) found = p;
        }
        if (!found) return;
        VELMPLAY_DestroyPlayer(to_handle(found));
    }
}

// Every lock of the document's players is held while the signal pointer changes, and live_lock
// keeps the set fixed meanwhile; all are released when readers and guard go out of scope.
void replace_signal(VELMAUDIO doc, AUDIOSIGNAL *signal)
{
    std::lock_guard guard(live_lock);
    std::vector<std::unique_lock<std::mutex>> readers;
    for (Player *p : live_players)
        if (p->doc == doc) readers.emplace_back(p->lock);
    doc->signal = signal;
}

} // namespace velm::play

using namespace velm::play;

// Returns the device layer's result; the playback defaults are registered afterwards either way.
int VELMPLAY_Initialize(void)
{
    const int ok = VELMSOUND_Initialize();
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.playback.movecursoronstop=%d", 0);
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.playback.looponaudioselection=%d", 0);
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.playback.followcursor=%d", 1);
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.playback.osbuffersize=%f", 0.05);
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.playback.channelgainfadetime=[%f]", 0.1);
    return ok;
}

void VELMPLAY_Finalize(void)
{
    VELMSOUND_Finalize();
}

VELMPLAYER VELMPLAY_CreatePlayer(VELMAUDIO doc, uint32_t flags)
{
    // Fails when there is no document or signal, when no active format can be read, or when
    // stage_format_fits rejects the format.
    if (!doc || !doc->signal) return nullptr;
    _audio_format format{};
    if (!AUDIOSIGNAL_GetActiveFormat(doc->signal, &format) || !stage_format_fits(format)) return nullptr;
    return to_handle(create(doc, nullptr, format, flags));
}

VELMPLAYER VELMPLAY_CreateFilePlayer(const char *file_name, const char *format_text, uint32_t flags)
{
    if (!file_name || !format_text) return nullptr;
    AUDIO_FILE *file = AUDIO_LoadFile(file_name, format_text);
    if (!file) return nullptr;
    const _audio_format format = AUDIO_GetAudioFileFormat(file);
    // The loaded file is closed here, since no player takes it over.
    if (!AUDIO_IsValidFormat(&format) || !stage_format_fits(format)) {
        AUDIO_CloseFile(file);
        return nullptr;
    }
    return to_handle(create(nullptr, file, format, flags));
}

int VELMPLAY_DestroyPlayer(VELMPLAYER handle)
{
    Player *p = live(handle);
    if (!p) return 0;
    // The timer goes first so no tick reaches the player while it is torn down.
    kill_update_timer(p);
    // Out of the live set first: nothing reached from here may use it again.
    remove_live(p);
    UnRegisterObject(p);
    if (p->doc) VELMAUDIO_UnlinkPlayer(p->doc, handle);
    // The cursor goes back to 0 only when the player was playing, the setting asks for it, and the
    // cursor is still where playback started.
    if (p->movesCursors()) {
        if (p->status == VELMPLAY_STATUS_PLAYING && p->moveCursorOnStop &&
            VELMAUDIO_GetCursorPosition(p->doc) == p->cursorAtStart)
            VELMAUDIO_SetCursorPosition(p->doc, 0);
        VELMAUDIO_HidePlayCursor(p->doc);
    }
    if (p->stream && VELMSOUND_IsPlaying(p->stream)) VELMSOUND_Stop(p->stream);
    if (p->notifies()) announce(p, VELMPLAY_NOTIFY_DESTROYED, handle, nullptr);
    // Closing the stream ends the device thread: nothing calls back after
    // it, so only then may the file it reads from go.
    const int closed = p->stream ? VELMSOUND_Close(p->stream) : 0;
    p->stream = nullptr;
    if (p->file) AUDIO_CloseFile(p->file);
    p->status = VELMPLAY_STATUS_CLOSED;
    destroy_path(p);
    BLMEM_DisposeMemDescr(p->memory);
    delete p;
    return closed;
}

int VELMPLAY_IsPlaying(VELMPLAYER handle)
{
    Player *p = live(handle);
    if (!p) return 0;
    // A paused player (status OPENED) also counts as playing.
    return p->status == VELMPLAY_STATUS_OPENED || VELMSOUND_IsPlaying(p->stream);
}

int VELMPLAY_IsPaused(VELMPLAYER handle)
{
    Player *p = live(handle);
    return p && p->status == VELMPLAY_STATUS_OPENED;
}

int VELMPLAY_GetStatus(VELMPLAYER handle)
{
    Player *p = live(handle);
    return p ? p->status : 0;
}

int VELMPLAY_ChangeSpeed(VELMPLAYER handle, float speed)
{
    Player *p = live(handle);
    if (!p || !std::isfinite(speed)) return 0;
    // Only whole speeds from 1 to 32 in either direction are kept: 0.5 truncates to 0 and becomes
    // 1, -0.5 becomes -1, 40.7 becomes 32.
    float whole = std::trunc(speed);
    whole = speed >= 0.0f ? std::clamp(whole, 1.0f, 32.0f) : std::clamp(whole, -32.0f, -1.0f);
    std::lock_guard guard(p->lock);
    // Only the request is stored; the reader switches currentSpeed when it next accounts for what
    // it read.
    p->requestedSpeed = whole;
    return 1;
}

float VELMPLAY_GetSpeed(VELMPLAYER handle)
{
    Player *p = live(handle);
    if (!p) return 0.0f;
    std::lock_guard guard(p->lock);
    return p->currentSpeed;
}

int VELMPLAY_SetMasterGain(VELMPLAYER handle, double gain)
{
    Player *p = live(handle);
    if (!p || !std::isfinite(gain)) return 0;
    std::lock_guard guard(p->lock);
    p->masterGain = gain;
    // While playing, only the targets change; otherwise the current gains take the new value at
    // once.
    std::fill(std::begin(p->targetGains), std::end(p->targetGains), gain);
    if (p->status != VELMPLAY_STATUS_PLAYING)
        std::fill(std::begin(p->currentGains), std::end(p->currentGains), gain);
    return 1;
}

int VELMPLAY_SetChannelGain(VELMPLAYER handle, int channel, double gain)
{
    Player *p = live(handle);
    if (!p || channel < 0 || channel >= kGainChannels || !std::isfinite(gain)) return 0;
    std::lock_guard guard(p->lock);
    // A channel cannot exceed the master gain: with master 0.5, a request of 0.8 stores 0.5.
    p->targetGains[channel] = std::min(gain, p->masterGain);
    return 1;
}

double VELMPLAY_GetChannelGain(VELMPLAYER handle, int channel)
{
    Player *p = live(handle);
    // A file player has no document and always reports 0.
    if (!p || !p->doc || channel < 0 || channel >= kGainChannels) return 0.0;
    std::lock_guard guard(p->lock);
    return p->targetGains[channel];
}

int VELMPLAY_SetGUITimer(VELMPLAYER handle, VELMPLAY_UpdateCallback callback, void *user)
{
    Player *p = live(handle);
    // Refused once the update timer exists, so the callback cannot change under a running timer.
    if (!p || p->updateTimer) return 0;
    p->updateCallback = callback;
    p->updateUser = user;
    return 1;
}

int VELMPLAY_SetChannelMask(VELMPLAYER, uint32_t)
{
    BLDEBUG_Error(-1, "VELMPLAY_SetChannelMask: Channel mask change no longer supported!");
    return 0;
}

_audio_format VELMPLAY_GetInputFormat(VELMPLAYER handle)
{
    Player *p = live(handle);
    return p ? p->source.format : AUDIO_NullFormat();
}

_audio_format VELMPLAY_GetOutputFormat(VELMPLAYER handle)
{
    Player *p = live(handle);
    if (!p) return AUDIO_NullFormat();
    std::lock_guard guard(p->lock);
    // The output format is that of the last stage of the processing path.
    return p->last->format;
}
