/**
 * @file
 * The view state: everything about how a document is shown and where the user
 * is in it, in one flat record that the renderer and the undo history copy.
 */
#ifndef VELMSTATE_H
#define VELMSTATE_H

#include <stdint.h>

#include "core/velm_api.h"
#include "outside/base/blbase.h"

VELM_EXTERN_C_BEGIN

/** An audio document (core/velmaudio.h). */
typedef struct _VELMAUDIO *VELMAUDIO;
struct VELMCOLORMAP;

/** @{ */
/** Document status flags, kept in the view state. */
#define STATUS_VISUAL_CHANGED   0x01u /**< a visible change waits for the next draw */
#define STATUS_MODIFIED         0x02u /**< the signal differs from the saved file */
#define STATUS_HAS_FILE         0x04u /**< bound to a file */
#define STATUS_UNRESOLVED_LINK  0x08u /**< created as a link, not yet bound to a file */
#define STATUS_NOT_LOADED       0x10u /**< bound to a file whose audio is not loaded */
#define STATUS_DECODING         0x20u /**< the file's audio is still being decoded (with STATUS_BUSY) */
#define STATUS_BUSY             0x40u /**< loading, or background work runs */
#define STATUS_HAS_REGIONS_FILE 0x80u /**< its regions live in a file of their own */
/** @} */

/** @{ */
/** Change bits: what must be redrawn.  Bit 31 asks for a full rebuild. */
#define VELMSTATE_CHANGE_SCROLL          0x00000001u /**< the window scrolled, old and new overlapping */
#define VELMSTATE_CHANGE_SELECTING       0x00000002u /**< the selection being dragged */
#define VELMSTATE_CHANGE_SELECTIONS      0x00000004u /**< the committed selections */
#define VELMSTATE_CHANGE_VERT_SCALES     0x00000008u /**< vertical or spectral scale kind or range */
#define VELMSTATE_CHANGE_HORZ_SCALE      0x00000010u /**< horizontal scale kind or frame length */
#define VELMSTATE_CHANGE_RECORDING       0x00000020u /**< the recording range */
#define VELMSTATE_CHANGE_FOCUS           0x00000040u /**< the focus moved to another region */
#define VELMSTATE_CHANGE_FOCUS_BEGIN     0x00000080u /**< the focused region's begin */
#define VELMSTATE_CHANGE_FOCUS_LENGTH    0x00000100u /**< the focused region's length */
#define VELMSTATE_CHANGE_QUICKBOX        0x00000200u /**< the quick-zoom box */
#define VELMSTATE_CHANGE_WINDOW          0x00000800u /**< the visible window or the zoom limits */
#define VELMSTATE_CHANGE_TRACK_COLORS    0x00002000u /**< a custom track's colours */
#define VELMSTATE_CHANGE_SCALE_SELECTION 0x00004000u /**< a selection on the amplitude or frequency scale */
#define VELMSTATE_CHANGE_FULL            0x80000000u /**< rebuild the whole picture */
#define VELMSTATE_CHANGE_EVERYTHING      0x80001C18u /**< the layout changed: everything */
/** @} */

/** @{ */
/** Selecting kinds: how the selection being dragged is committed. */
#define SELECTING_REPLACE  1 /**< replaces the selections */
#define SELECTING_ADD      2 /**< is added to them */
#define SELECTING_SUBTRACT 3 /**< is taken out of them */
/** @} */

#define VELM_MAX_CUSTOM_TRACKS 8 /**< custom tracks a document can have */
#define VELM_MAX_CHANNEL_SLOTS 7 /**< channel slots with controls of their own */

/** One time selection, in seconds; committed selections form a list. */
typedef struct _VELMSELECTION {
    double begin; /**< seconds */
    double end; /**< seconds, not below begin */
    struct _VELMSELECTION *next; /**< the next committed selection, or null */
} VELMSELECTION;

/** The edit or play cursor. */
typedef struct _VELMCURSOR {
    int32_t kind;             /**< 0 edit cursor, 1 play cursor */
    int64_t position; /**< sample */
    int64_t secondPosition;   /**< play cursor: where it was last set */
    uint8_t changed;          /**< moved and not yet read */
    uint8_t shown; /**< drawn in the view */
    uint8_t flag; /**< kept for the shell */
} VELMCURSOR;

/** A snapshot of a region as it was when the state was written: comparing two
 * snapshots tells whether the region moved or changed length. */
typedef struct _VELMREGIONCOPY {
    void    *region;            /**< the region's handle; null when none */
    double   begin;             /**< seconds */
    double   length;            /**< seconds */
    uint32_t flags;             /**< low four bits: custom track */
} VELMREGIONCOPY;

/** The quick-zoom box being dragged, in pixels. */
typedef struct _VELMQUICKBOX {
    /** @{ */
    /** origin, size, and the corner being dragged */
    int32_t x, y, width, height, cornerX, cornerY;
    /** @} */
} VELMQUICKBOX;

/** Analysis settings of the spectrogram. */
typedef struct _VELMSPECTRALCONFIG {
    int32_t fftLength; /**< transform length, samples */
    double  dynamicRange; /**< dB shown from the loudest level down */
    double  preEmphasis; /**< pre-emphasis coefficient (0 none) */
    int32_t windowSize; /**< analysis window, samples */
    int32_t windowType; /**< the DSP library's window kind */
    uint8_t normalize; /**< 1: levels relative to the loudest bin */
    const struct VELMCOLORMAP *colorScheme; /**< 256-entry colour map */
    uint8_t average;          /**< 1: a column wider than a transform shows the mean power of
                                 up to 32 transforms spread over it; 0: one transform at its start */
} VELMSPECTRALCONFIG;

/** How one custom track is drawn. */
typedef struct _VELMTRACKDISPLAY {
    uint8_t  visible; /**< shown in the view */
    uint32_t options; /**< the track's option bits (edit/velmcustomtrack.h) */
    int32_t  minimumHeight; /**< pixels */
    int32_t  lineCount; /**< lines of region text */
    int32_t  backgroundColor; /**< 0xRRGGBB */
    uint8_t  backgroundAlpha; /**< 0 transparent .. 255 opaque */
    float    fontSize; /**< points */
    int32_t  fontColor; /**< 0xRRGGBB */
    int32_t  inactiveFontColor; /**< 0xRRGGBB, for regions without the focus */
} VELMTRACKDISPLAY;

/** The view state record (VELMAUDIO_GetState); fields in the order copies keep. */
typedef struct _VELMSTATE {
    BLMEM   pool; /**< where the record and its selections live */
    uint8_t ownsPool; /**< 1: destroying the record disposes of the pool */
    int64_t fileId;            /**< catalogue id; -1 once the content left the saved file */
    uint32_t status;           /**< STATUS_* */
    uint32_t changes;          /**< pending change bits since the last finished draw */
    int32_t selectingKind;     /**< SELECTING_* */
    VELMSELECTION selecting;   /**< the selection being dragged */
    VELMSELECTION *selections; /**< committed selections, ascending, disjoint */
    VELMCURSOR cursor; /**< the edit cursor */
    VELMCURSOR playCursor; /**< the play cursor */
    uint32_t controls;                               /**< 0x1 smart zoom, 0x2 zoom-limit control */
    uint32_t channelControls[VELM_MAX_CHANNEL_SLOTS]; /**< mute indicators per channel slot */
    int32_t smartZoomAction; /**< what the smart-zoom gesture does */
    uint32_t channelMask; /**< channels shown, bit c for channel c */
    /** @{ */
    /** first and last visible sample */
    int64_t viewBegin, viewEnd;
    /** @} */
    /** @{ */
    /** samples the view may not leave (upper below 0: the length) */
    int64_t zoomLowerLimit, zoomUpperLimit;
    /** @} */
    /** @{ */
    /** amplitude range shown */
    double  vertMax, vertMin;
    /** @} */
    /** @{ */
    /** frequency range shown, Hz */
    double  spectralMin, spectralMax;
    /** @} */
    int32_t scaleFrameLength;  /**< milliseconds */
    VELMREGIONCOPY focusedRegion; /**< the region with the keyboard focus */
    VELMREGIONCOPY focusedTopParent; /**< the outermost parent of the focused region */
    VELMREGIONCOPY currentRegion; /**< the current region */
    VELMQUICKBOX quickBox; /**< the quick-zoom box being dragged */
    /** @{ */
    /** where recording started and is now; -1: none */
    int64_t recordStart, recordPosition;
    /** @} */
    /** @{ */
    /** values being selected on the amplitude scale */
    double  vertSelectionStart, vertSelectionEnd;
    /** @} */
    /** @{ */
    /** values being selected on the frequency scale, Hz */
    double  spectralSelectionStart, spectralSelectionEnd;
    /** @} */
    /** @{ */
    /** drawing surface, pixels */
    int32_t drawWidth, drawHeight;
    /** @} */
    int32_t navigatorHeight; /**< navigator strip lanes, pixels */
    uint32_t viewFlags; /**< 0x1 waveform, 0x2 spectrogram shown; bit 31 forces a full redraw */
    int32_t horzScaleKind; /**< time scale kind (render/view/velmscales.h) */
    int32_t vertScaleKind; /**< amplitude scale kind */
    int32_t spectralScaleKind; /**< frequency scale kind */
    VELMSPECTRALCONFIG spectral; /**< the spectrogram's analysis settings */
    float   waveHeightFraction; /**< waveform's share of a channel when both are shown, 0.2 .. 0.8 */
    VELMTRACKDISPLAY tracks[VELM_MAX_CUSTOM_TRACKS]; /**< display settings by custom track id */
    uint64_t changeStamp; /**< the signal's change stamp at the last change notification */
    uint64_t settingsStamp; /**< the global settings' stamp when last copied in */
} VELMSTATE;

/** A new view state with the defaults, in its own pool; null when out of
 * memory. */
VELM_API VELMSTATE *VELMSTATE_Create(void);
/** Frees a view state (with its pool and selections when it owns its pool);
 * nothing for null. */
VELM_API void       VELMSTATE_Destroy(VELMSTATE *state);
/** Copies into pool (null: a private pool owned by the copy). */
VELM_API VELMSTATE *VELMSTATE_CreateCopy(BLMEM pool, const VELMSTATE *state);
/** Replaces *destination by source, keeping the destination's display
 * configuration, draw size and play cursor. */
VELM_API int        VELMSTATE_Assign(const VELMSTATE *source, VELMSTATE **destination);
/** @{ */
/** Removes every selection, respectively replaces them by their complement
 * in 0 .. duration seconds.  These two rebuild the record; the caller stores
 * the returned one in place of the old (null for a null state). */
VELM_API VELMSTATE *VELMSTATE_ClearSelection(VELMSTATE *state);
VELM_API VELMSTATE *VELMSTATE_InvertSelection(VELMSTATE *state, double duration);
/** @} */
/** The total length of the state's selections in samples of doc's rate; 0
 * without selections. */
VELM_API int64_t    VELMSTATE_SelectionSize(VELMAUDIO doc, const VELMSTATE *state);
/** The change bits (what must be redrawn) between two states of doc. */
VELM_API uint32_t   VELMSTATE_EvalChanges(VELMAUDIO doc, const VELMSTATE *current, const VELMSTATE *previous);
/** Records a change of what the view shows: sets STATUS_VISUAL_CHANGED, ORs
 * changes into the state, re-evaluates the modified state (0x20023) and
 * sends the repaint request 0x20024.  The one way every part of the library
 * schedules a repaint.  0 for a null document. */
VELM_API int        VELMSTATE_NotifyChanges(VELMAUDIO doc, uint32_t changes);
/** Marks the document as equal to its file (after a load or save); sends
 * 0x20023.  0 for a null document. */
VELM_API int        VELMSTATE_ResetChanges(VELMAUDIO doc);
/** Clears the pending visual change after a completed draw. */
VELM_API int        VELMSTATE_ResetVisualChanges(VELMAUDIO doc);

VELM_EXTERN_C_END

#endif /* VELMSTATE_H */
