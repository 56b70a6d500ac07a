// What the layers above the document do when it closes, unloads, lets go of
// its signal or changes its format, and what the document asks of them (the
// renderer's layout, the player's state, the pointer's drag).  They fill the
// table when the library starts; the document calls through it and never
// names them.  Private to the library.
#ifndef VELM_DOCUMENT_HOOKS_HPP
#define VELM_DOCUMENT_HOOKS_HPP

#include "core/velmaudio.h"
#include "core/velmstate.h"

struct _VELMDRAW;

namespace velm {

struct DocumentHooks {
    // Before a close or an unload: recordings into the document end unasked.
    void (*endRecordings)(VELMAUDIO doc) = nullptr;
    // The question whether to close a modified document is asked in silence:
    // playback pauses (true when it did) and resumes when the document stays.
    bool (*pausePlayback)(VELMAUDIO doc) = nullptr;
    int (*resumePlayback)(VELMAUDIO doc) = nullptr;
    // At teardown and unload, first of all: no player reads the document.
    void (*destroyPlayers)(VELMAUDIO doc) = nullptr;
    // The view's renderer and the edit history, freed at teardown and unload.
    int (*destroyRenderer)(struct _VELMDRAW *renderer) = nullptr;
    int (*destroyHistory)(VELMAUDIO doc) = nullptr;
    // A signal the document lets go of: nothing records into it any more.
    void (*signalReleased)(const AUDIOSIGNAL *signal) = nullptr;
    // The document's signal was replaced (null: none); players follow it.
    void (*signalReplaced)(VELMAUDIO doc, AUDIOSIGNAL *signal) = nullptr;
    // Before the document's format changes: recording and playback stop;
    // false when one refused, and the format stays.
    bool (*formatChanging)(VELMAUDIO doc) = nullptr;
    // The separate regions file, written after the audio was saved.
    int (*saveRegions)(VELMAUDIO doc) = nullptr;
    // Custom tracks by name: the id of a track, or of a track added; -1 for none.
    int (*findCustomTrack)(VELMAUDIO doc, const char *name) = nullptr;
    int (*addCustomTrack)(VELMAUDIO doc, const char *name) = nullptr;

    // Asked of the renderer, made at the first draw or when its layout is needed.
    struct _VELMDRAW *(*createRenderer)(VELMAUDIO doc) = nullptr;
    int64_t (*samplesPerPixel)(struct _VELMDRAW *renderer) = nullptr;
    int64_t (*horzScaleStep)(struct _VELMDRAW *renderer) = nullptr;
    int32_t (*minDrawWidth)(struct _VELMDRAW *renderer, const VELMSTATE *state) = nullptr;
    int32_t (*minDrawHeight)(struct _VELMDRAW *renderer, const VELMSTATE *state) = nullptr;
    double (*waveHeightToFraction)(struct _VELMDRAW *renderer, int32_t height) = nullptr;
    int32_t (*waveFractionToHeight)(struct _VELMDRAW *renderer, double fraction) = nullptr;
    // A lane of the view: 0 past the last, 1 a waveform, 2 another kind; and
    // the channel a lane shows.
    int (*laneKind)(struct _VELMDRAW *renderer, int lane) = nullptr;
    int (*laneChannel)(struct _VELMDRAW *renderer, int lane) = nullptr;

    // Asked of the document's player: playing, running (not stopped or
    // closed), a channel muted while playing, moving its position, a
    // channel's gain read and set.
    int (*isPlaying)(VELMAUDIO doc) = nullptr;
    bool (*playerRunning)(VELMAUDIO doc) = nullptr;
    bool (*channelMuted)(VELMAUDIO doc, int channel) = nullptr;
    void (*playerGoto)(VELMAUDIO doc, int64_t position) = nullptr;
    double (*playerChannelGain)(VELMAUDIO doc, int channel) = nullptr;
    void (*setPlayerChannelGain)(VELMAUDIO doc, int channel, double gain) = nullptr;

    // Asked of the pointer control: a drag of any kind, a selection, the
    // edit cursor or the play cursor being dragged.
    int (*interacting)(VELMAUDIO doc) = nullptr;
    int (*selecting)(VELMAUDIO doc) = nullptr;
    int (*movingCursor)(VELMAUDIO doc) = nullptr;
    int (*movingPlayCursor)(VELMAUDIO doc) = nullptr;
};

// The one table, filled once at start-up.
DocumentHooks &document_hooks();

} // namespace velm

#endif
