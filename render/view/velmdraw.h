/**
 * @file
 * The audio view renderer: one drawer per document, created at its first
 * draw.  It lays the view out (frame, navigator strip, channel lanes, custom
 * tracks, buttons, scale areas), computes waveform and spectrogram display
 * data in worker threads and paints the view on a canvas: the slow picture on
 * the memory target, copied to the output target, overlays on the output.
 *
 * Columns are pixel columns of the display area (0 .. columns - 1); lanes are
 * numbered c (waveform of channel c), channels + c (spectrogram) and
 * 2 * channels + c (navigator).  Every call answers its failure value (0,
 * -1 for sizes and positions) for a null drawer.
 */
#ifndef VELMDRAW_H
#define VELMDRAW_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmconfig.h"
#include "core/velmstate.h"
#include "render/canvas/velmcanvas.h"

VELM_EXTERN_C_BEGIN

/** A document's view renderer. */
typedef struct _VELMDRAW *VELMDRAW;
/** How a drawn time axis maps samples to columns. */
typedef struct _VELMTIMEBASE VELMTIMEBASE;
/** @{ */
/** Display data of a lane: per-column values of a waveform, levels and the
 * image of a spectrogram.  Opaque. */
typedef struct _VELMWAVEFORMDATA VELMWAVEFORMDATA;
typedef struct _VELMSPECTRALDATA VELMSPECTRALDATA;
/** @} */

#define VELMDRAW_MAX_CHANNELS 6 /**< channels the view draws at most */

/** @{ */
/** Lane kinds. */
#define VELMDRAW_LANE_WAVEFORM    1
#define VELMDRAW_LANE_SPECTROGRAM 2
#define VELMDRAW_LANE_NAVIGATOR   4
/** @} */

/** @{ */
/** Areas of VELMDRAW_GetDrawAreaRect besides the lanes (0 .. 17). */
#define VELMDRAW_AREA_FRAME      100
#define VELMDRAW_AREA_DISPLAY    101
#define VELMDRAW_AREA_NAVIGATOR  102
#define VELMDRAW_AREA_HORZSCALE  103
/** @} */

/* ---- Life cycle ------------------------------------------------------- */

/** Null without a document or signal. */
VELM_API VELMDRAW VELMDRAW_Create(VELMAUDIO doc);
/** Joins the workers and releases everything; 1, 0 for null. */
VELM_API int      VELMDRAW_Destroy(VELMDRAW drawer);
/** Re-reads the draw configuration (colours, fonts). */
VELM_API int      VELMDRAW_UpdateConfig(VELMDRAW drawer);
/** Gives the drawer a draw configuration: a copy of config, or with a null
 * config the one of the settings with the default fonts
 * (VELMCONFIG_InitDrawConfig).  Seen from the next frame drawn; 1, 0 for a
 * null drawer. */
VELM_API int      VELMDRAW_LoadConfig(VELMDRAW drawer, const VELMDRAWCONFIG *config);
/** Copies the drawer's draw configuration into out; 1, 0 for null. */
VELM_API int      VELMDRAW_SaveConfig(VELMDRAW drawer, VELMDRAWCONFIG *out);
/** Bytes held by the drawer's memory pool; -1 for null. */
VELM_API int64_t  VELMDRAW_SizeInMemory(VELMDRAW drawer);

/* ---- Frame ------------------------------------------------------------ */

/** Draws what changed between the drawer's last state and state; changed
 * receives the output pixels touched (all zero when none).  1, or 0 when a
 * step failed.  The host has begun drawing on the canvas. */
VELM_API int VELMDRAW_UpdateDraw(VELMDRAW drawer, VELMCANVAS canvas, const VELMSTATE *state,
                                 _VELMRECT *changed);
/** Lays the view out from the drawer's state; flags are reserved (the frame
 * passes 0x80000000). */
VELM_API int VELMDRAW_UpdateDrawAreas(VELMDRAW drawer, uint32_t flags);
/** Scrolls the memory target to the drawer's (new) state by whole columns,
 * computing and drawing only the new ones; a move the grid cannot follow
 * redraws everything. */
VELM_API int VELMDRAW_UpdateViewWindow(VELMDRAW drawer);
/** @{ */
/** Steps of the draw pipeline over the columns first .. last of every lane:
 * compute the display data (waveform peaks, spectrogram columns), draw the
 * lanes' pictures, and draw lanes, scales and custom tracks on the memory
 * target.  The host has begun drawing on the drawer's canvas.  1, 0 when a
 * step failed. */
VELM_API int VELMDRAW_ProcessAudioToDisplay(VELMDRAW drawer, int first, int last);
VELM_API int VELMDRAW_DrawAudioForm(VELMDRAW drawer, int first, int last);
VELM_API int VELMDRAW_DrawCanvas(VELMDRAW drawer, int first, int last);
/** @} */
/** @{ */
/** Ends every worker without waiting for it. */
VELM_API int VELMDRAW_ClearProcessThreads(VELMDRAW drawer);
/** Copies the whole memory target to the output; the changed area becomes
 * the whole view. */
VELM_API int VELMDRAW_FullRedrawFromMemory(VELMDRAW drawer);
/** Copies the display-area columns first .. last from memory to output
 * (what overlays had covered). */
VELM_API int VELMDRAW_RestoreMemoryCanvas(VELMDRAW drawer, int first, int last);
/** Moves count columns of the lanes and custom tracks from column from to
 * column to (a scroll). */
VELM_API int VELMDRAW_MoveAudioCanvas(VELMDRAW drawer, int from, int to, int count);
/** Fills the view with its background colour on the memory target. */
VELM_API int VELMDRAW_DrawBackground(VELMDRAW drawer);
/** Draws the separators between channels, lane kinds and custom tracks. */
VELM_API int VELMDRAW_DrawChannelSeparators(VELMDRAW drawer);
/** The background of every shown lane over columns first .. last. */
VELM_API int VELMDRAW_DrawAudioFormBackground(VELMDRAW drawer, int first, int last);
/** @} */

/* ---- Lane stages ------------------------------------------------------ */

/** @{ */
/** @{ */
/** @{ */
/** @{ */
/** @{ */
/** @{ */
/** What a frame does lane by lane, for hosts that compose their own view.
 * They work on the canvas of the last VELMDRAW_UpdateDraw, on its selected
 * target, from the thread that draws, between frames; 0 for a null drawer,
 * before the first layout, for a lane number out of range or a lane of
 * another kind (waveform and navigator lanes are waveform lanes).
 *
 * Process: computes the display data of columns first .. last for the
 * lane's time base (the whole view in analog mode); more than a few columns
 * go to a worker thread.  1 when the data are current, were computed or a
 * worker started.  Draw: waits for the lane's worker and paints its data;
 * 1 on success, also when there is nothing to paint.  Background: the
 * lane's background gradients (transparent with view flag 0x1000000). */
VELM_API int VELMDRAW_ProcessWaveFormToDisplay(VELMDRAW drawer, int lane, int first, int last);
VELM_API int VELMDRAW_DrawWaveForm(VELMDRAW drawer, int lane, int first, int last);
VELM_API int VELMDRAW_DrawWaveFormBackground(VELMDRAW drawer, int lane, int first, int last);
VELM_API int VELMDRAW_ProcessSpectralFormToDisplay(VELMDRAW drawer, int lane, int first, int last);
/** Paints the whole lane from its levels (first and last are not used). */
VELM_API int VELMDRAW_DrawSpectralForm(VELMDRAW drawer, int lane, int first, int last);
VELM_API int VELMDRAW_DrawSpectralFormBackground(VELMDRAW drawer, int lane, int first, int last);
/** @} */
/** @} */
/** @} */
/** @} */
/** @} */
/** @} */

/** @{ */
/** @{ */
/** @{ */
/** @{ */
/** @{ */
/** @{ */
/** Display data blocks as wide as the canvas: old is returned when it is
 * large enough (a spectral block also takes the view's spectral settings),
 * else released and a new block made.  Null for a null drawer, before the
 * first draw (spectral data), without memory, or for a block one of the
 * drawer's lanes holds.  Destroy releases a block made here: 1, 0 for null
 * or a lane's block. */
VELM_API VELMWAVEFORMDATA *VELMDRAW_CreateWaveFormDisplayData(VELMDRAW drawer, VELMWAVEFORMDATA *old);
VELM_API int VELMDRAW_DestroyWaveFormDisplayData(VELMDRAW drawer, VELMWAVEFORMDATA *data);
VELM_API VELMSPECTRALDATA *VELMDRAW_CreateSpectralFormDisplayData(VELMDRAW drawer, VELMSPECTRALDATA *old);
VELM_API int VELMDRAW_DestroySpectralFormDisplayData(VELMDRAW drawer, VELMSPECTRALDATA *data);
/** Moves count columns of the data from column from to column to (the two
 * ranges may overlap), as a scroll does; 0 for null or columns outside the
 * block. */
VELM_API int VELMDRAW_WaveFormMoveDisplayData(VELMWAVEFORMDATA *data, int from, int to, int count);
VELM_API int VELMDRAW_SpectralFormMoveDisplayData(VELMSPECTRALDATA *data, int from, int to, int count);
/** @} */
/** @} */
/** @} */
/** @} */
/** @} */
/** @} */

/* ---- Sizes and conversions -------------------------------------------- */

/** @{ */
/** The smallest usable view size for the state's lanes and controls, in
 * pixels; -1 for a null drawer. */
VELM_API int32_t  VELMDRAW_MinDrawWidth(VELMDRAW drawer, const VELMSTATE *state);
VELM_API int32_t  VELMDRAW_MinDrawHeight(VELMDRAW drawer, const VELMSTATE *state);
/** @} */
/** Samples per column of the current view: 1 when below 1, -1 before the
 * first layout. */
VELM_API int64_t  VELMDRAW_SamplesPerPixel(VELMDRAW drawer);
/** The kind of a lane (VELMDRAW_LANE_*); 0 for a lane not laid out. */
VELM_API int      VELMDRAW_ChannelKind(VELMDRAW drawer, int lane);
/** The signal channel a lane shows; -1 for a lane not laid out. */
VELM_API int      VELMDRAW_ChannelNumber(VELMDRAW drawer, int lane);
/** @{ */
/** Between canvas pixels and display-area pixels: adds or subtracts the
 * display area's left edge (top edge for y). */
VELM_API int      VELMDRAW_ConvertAreaXtoCanvasX(VELMDRAW drawer, int x);
VELM_API int      VELMDRAW_ConvertCanvasXtoAreaX(VELMDRAW drawer, int x);
VELM_API int      VELMDRAW_ConvertCanvasYtoAreaY(VELMDRAW drawer, int y);
/** @} */
/** @{ */
/** Sample to (fractional) column and back through the main time base. */
VELM_API double   VELMDRAW_ConvertRealXtoDisplayX(VELMDRAW drawer, double sample);
VELM_API double   VELMDRAW_ConvertDisplayXtoRealX(VELMDRAW drawer, double column);
/** @} */
/** @{ */
/** The time bases (sample to column mappings) of the main view and of the
 * navigator strip; owned by the drawer, null for a null drawer. */
VELM_API const VELMTIMEBASE *VELMDRAW_MainTimeBase(VELMDRAW drawer);
VELM_API const VELMTIMEBASE *VELMDRAW_NavigatorTimeBase(VELMDRAW drawer);
/** @} */
/** @{ */
/** Sample to column and back through a given time base. */
VELM_API double   VELMDRAW_TBConvertRealXtoDisplayX(const VELMTIMEBASE *base, double sample);
VELM_API double   VELMDRAW_TBConvertDisplayXtoRealX(const VELMTIMEBASE *base, double column);
/** @} */
/** Lane 0 .. 17 or a VELMDRAW_AREA_ code; 0 when it is not laid out. */
VELM_API int      VELMDRAW_GetDrawAreaRect(VELMDRAW drawer, int area, _VELMRECT *out);
/** The view's background colour (0x00BBGGRR) for its frame style. */
VELM_API uint32_t VELMDRAW_SelectBGColor(VELMDRAW drawer);
/** Height of custom track 0 .. 7 from its line count, minimum height and the
 * text height of its font on the last canvas; 0 without a canvas. */
VELM_API int32_t  VELMDRAW_CustomTrackHeight(VELMDRAW drawer, int track);
/** @{ */
/** Waveform share of the lanes' height, in pixels and as a fraction. */
VELM_API double   VELMDRAW_ConvertWaveHeightToPerc(VELMDRAW drawer, int32_t height);
VELM_API int32_t  VELMDRAW_ConvertWavePercToHeight(VELMDRAW drawer, double fraction);
/** @} */

/* ---- Document entry points -------------------------------------------- */

/** Renders the document onto the canvas when a visual change is pending
 * (the answer to event 0x20024): the slow layers on the memory target, the
 * moving ones (cursors, selections) over the output target.  Call it on the
 * GUI thread between VELMCANVAS_BeginDraw and VELMCANVAS_EndDraw, on a
 * canvas given its size with VELMCANVAS_ResizeCanvas.  Sends 0x2001E first
 * (a handler's 0 vetoes the draw) and 0x2001F after.  changed (may be null)
 * receives the output pixels touched.  0 when vetoed, when another thread
 * is writing the signal (the shell repaints on a later request), when
 * called recursively, or for a null canvas or document. */
VELM_API int VELMAUDIO_Draw(VELMCANVAS canvas, VELMAUDIO doc, _VELMRECT *changed);
/** Whether VELMAUDIO_Draw would change the picture. */
VELM_API int VELMAUDIO_RedrawNeeded(VELMCANVAS canvas, VELMAUDIO doc);
/** Re-reads colours and fonts for the document's view after settings
 * changed, and schedules a repaint; 0 before the first draw. */
VELM_API int VELMAUDIO_UpdateConfig(VELMAUDIO doc);
/** VELMDRAW_GetDrawAreaRect of the document's renderer; 0 before the first
 * draw. */
VELM_API int VELMAUDIO_GetDrawAreaRect(VELMAUDIO doc, int area, _VELMRECT *out);

VELM_EXTERN_C_END

#endif /* VELMDRAW_H */
