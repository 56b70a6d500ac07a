/**
 * @file
 * A small interactive XY graph: data sets of float samples over a real X
 * axis, title, units and decimals per axis, automatic or fixed scales,
 * mouse zoom and pan, rubber-band selection and a position track.
 *
 * Axis 0 is X, axis 1 is Y.  Calls answer 1 for success and 0 for failure
 * (a null graph, a bad axis, a missing data set) unless noted.
 */
#ifndef VELMGRAPH_H
#define VELMGRAPH_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmevents.h"
#include "outside/base/blbase.h"
#include "render/canvas/velmcanvas.h"

VELM_EXTERN_C_BEGIN

/** An XY graph widget. */
typedef struct _VELMGRAPH *VELMGRAPH;
/** A graph's drawer, which takes its pointer input. */
typedef struct _VELMGRAPHDRAW *VELMGRAPHDRAW;

#define VELMGRAPH_TITLE_SIZE 32 /**< title text, NUL included */
#define VELMGRAPH_UNIT_SIZE 8 /**< axis unit text, NUL included */
#define VELMGRAPH_LABEL_SIZE 256 /**< data set label, NUL included */
#define VELMGRAPH_KIND_REAL 0 /**< data set kind: real values */
/** Largest sample count a data set accepts. */
#define VELMGRAPH_MAX_SAMPLES ((int64_t)1 << 24)

/** @{ */
/** Mouse-over kinds and events. */
#define VELMGRAPH_OVER_NONE 0
#define VELMGRAPH_OVER_WIDGET 0x200
#define VELMGRAPH_OVER_PLOT 0x400
#define VELMGRAPH_OVER_HSCALE_TOP 0x111
#define VELMGRAPH_OVER_HSCALE_BOTTOM 0x112
#define VELMGRAPH_OVER_VSCALE_LEFT 0x121
#define VELMGRAPH_OVER_VSCALE_RIGHT 0x122
#define VELMGRAPH_EVENT_MOUSEOVER VELMEVENT_GRAPH_POINTER /**< data1: kind, data2: key state */
#define VELMGRAPH_EVENT_MOUSEDOWN VELMEVENT_GRAPH_PRESSED /**< data1: kind, data2: button flags */
#define VELMGRAPH_BUTTON_LEFT 32
#define VELMGRAPH_KEY_PAN 2
#define VELMGRAPH_KEY_TRACK 4
/** @} */

/** What a graph shows; compared between draws (VELMGRAPHSTATE_EvalChanges). */
typedef struct VELMGRAPHSTATE {
    unsigned char changed; /**< set when the data changed */
    char title[VELMGRAPH_TITLE_SIZE]; /**< the title */
    char xUnit[VELMGRAPH_UNIT_SIZE]; /**< unit of the X axis */
    char yUnit[VELMGRAPH_UNIT_SIZE]; /**< unit of the Y axis */
    /** @{ */
    /** decimals of the scale labels */
    int32_t xDecimals, yDecimals;
    /** @} */
    /** @{ */
    /** the range shown */
    double viewXMin, viewXMax, viewYMin, viewYMax;
    /** @} */
    /** @{ */
    /** the range of all data */
    double fullXMin, fullXMax, fullYMin, fullYMax;
    /** @} */
    /** @{ */
    /** room auto scaling keeps around the data, in axis units */
    double xMargin, yMargin;
    /** @} */
    /** @{ */
    /** the tracking cross: enabled, shown now */
    unsigned char trackEnabled, trackVisible;
    /** @} */
    /** @{ */
    /** where the tracking cross is, pixels */
    int32_t trackX, trackY;
    /** @} */
    double selection[4]; /**< X min, Y min, X max, Y max */
    uint32_t flags; /**< VELMGRAPHSTATE_FLAG_ bits */
} VELMGRAPHSTATE;
#define VELMGRAPHSTATE_FLAG_TITLE 0x80000000u /**< the title is shown */

/** Sets a state record to its initial values; 0 for null. */
VELM_API int VELMGRAPHSTATE_Reset(VELMGRAPHSTATE *state);
/** -1: full redraw; else 2 track changed, else 8 selection changed; +4 when
 * the presence of a title changed; 0 when nothing changed. */
VELM_API int VELMGRAPHSTATE_EvalChanges(const VELMGRAPHSTATE *old_state, const VELMGRAPHSTATE *new_state);

/** A new empty graph (auto scale on X, off on Y); null when out of memory.  Use it on the GUI thread. */
VELM_API VELMGRAPH VELMGRAPH_Create(void);
/** Frees the graph with its data sets, drawer and dispatcher; 0 for null. */
VELM_API int VELMGRAPH_Destroy(VELMGRAPH graph);
/** The graph's state record (read-only for callers); null for a null graph. */
VELM_API const VELMGRAPHSTATE *VELMGRAPH_GetState(VELMGRAPH graph);

/** @{ */
/** The title (at most 31 characters; null or empty clears it); Get answers null when none is set. */
VELM_API int VELMGRAPH_SetTitle(VELMGRAPH graph, const char *text);
VELM_API const char *VELMGRAPH_GetTitle(VELMGRAPH graph);
/** @} */
/** @{ */
/** The unit text of an axis (at most 7 characters; null clears it); Get answers null when none is set. */
VELM_API int VELMGRAPH_SetScaleUnit(VELMGRAPH graph, int axis, const char *text);
VELM_API const char *VELMGRAPH_GetScaleUnit(VELMGRAPH graph, int axis);
/** @} */
/** @{ */
/** The decimals of an axis's labels, clamped to 0..3. */
VELM_API int VELMGRAPH_SetScaleDecimalPlaces(VELMGRAPH graph, int axis, int n);
VELM_API int VELMGRAPH_GetScaleDecimalPlaces(VELMGRAPH graph, int axis);
/** @} */
/** @{ */
/** Both set the axis's hard limits (the widest range it may show) to the ordered pair a, b. */
VELM_API int VELMGRAPH_SetScaleViewLimit(VELMGRAPH graph, int axis, double a, double b);
VELM_API int VELMGRAPH_SetScaleViewArea(VELMGRAPH graph, int axis, double a, double b);
/** @} */
/** Whether the axis's full range follows the data (plus the margin) at every draw. */
VELM_API int VELMGRAPH_SetAutoScale(VELMGRAPH graph, int axis, int on);
/** The margin added around the data range of an auto-scaled axis. */
VELM_API int VELMGRAPH_SetScaleMargin(VELMGRAPH graph, int axis, double margin);

/** Returns the new id or -1 (bad kind, capacity below 0 or above the limit). */
VELM_API int VELMGRAPH_CreateDataSet(VELMGRAPH graph, int kind, int64_t capacity);
/** @{ */
/** Removes one data set, or all of them. */
VELM_API int VELMGRAPH_RemoveDataSet(VELMGRAPH graph, int id);
VELM_API int VELMGRAPH_RemoveAllDataSets(VELMGRAPH graph);
/** @} */
/** Non-zero when a data set of that id exists. */
VELM_API int VELMGRAPH_ExistsDataSet(VELMGRAPH graph, int id);
/** @{ */
/** The label of a data set (at most 255 characters); Get answers null when none or for a missing set. */
VELM_API int VELMGRAPH_SetDataLabel(VELMGRAPH graph, int id, const char *text);
VELM_API const char *VELMGRAPH_GetDataLabel(VELMGRAPH graph, int id);
/** @} */
/** The number of data sets; -1 for a null graph. */
VELM_API int VELMGRAPH_DataSetCount(VELMGRAPH graph);
/** The ids of the sets of kind, in list order, at most max into ids; the count, -1 on failure. */
VELM_API int VELMGRAPH_FindListOfIds(VELMGRAPH graph, int kind, int *ids, int max);
/** The next existing id above id; a value not below the next new id when there is none. */
VELM_API int VELMGRAPH_NextDataSet(VELMGRAPH graph, int id);
/** The sample count of a real (kind 0) data set; -1 otherwise. */
VELM_API int64_t VELMGRAPH_GetDataLength(VELMGRAPH graph, int id);
/** The kind of a data set; -1 when absent. */
VELM_API int VELMGRAPH_GetDataType(VELMGRAPH graph, int id);
/** The set's own ranges; 1, or 0 when absent or empty. */
VELM_API int VELMGRAPH_GetProperties(VELMGRAPH graph, int id, float *min_x, float *max_x, float *min_y,
                                     float *max_y);

/** Non-finite values are refused (0), like n below 1 or above the limit. */
VELM_API int VELMGRAPH_SetRealData(VELMGRAPH graph, int id, double x_first, double x_last, const float *y,
                                   int64_t n);
/** Sets n points (x[i], y[i]) with x strictly increasing (two equal x values empty the set); 0 for non-finite values or a bad n. */
VELM_API int VELMGRAPH_SetRealXYData(VELMGRAPH graph, int id, const float *x, const float *y, int64_t n);
/** Copies up to n points of a real data set into x and y; the count copied, 0 on failure. */
VELM_API int VELMGRAPH_GetRealXYData(VELMGRAPH graph, int id, float *x, float *y, int64_t n);
/** Copies up to n points of a real data set with x_from <= x <= x_to into x and y; the count copied, 0 on failure. */
VELM_API int VELMGRAPH_ExtractDataWindow(VELMGRAPH graph, int id, double x_from, double x_to, float *x,
                                         float *y, int64_t n);
/** @{ */
/** The smallest and largest X and Y over all data sets; 0 for a null graph. */
VELM_API double VELMGRAPH_GetMinX(VELMGRAPH graph);
VELM_API double VELMGRAPH_GetMaxX(VELMGRAPH graph);
VELM_API double VELMGRAPH_GetMinY(VELMGRAPH graph);
VELM_API double VELMGRAPH_GetMaxY(VELMGRAPH graph);
/** @} */

/** @{ */
/** Shows X, Y or both from a to b (ordered, kept inside the full range; Zoom does Y first).  1 also when nothing changes. */
VELM_API int VELMGRAPH_ZoomHorz(VELMGRAPH graph, double a, double b);
VELM_API int VELMGRAPH_ZoomVert(VELMGRAPH graph, double a, double b);
VELM_API int VELMGRAPH_Zoom(VELMGRAPH graph, double xa, double xb, double ya, double yb);
/** @} */
/** Shows the selection; 0 when it has no width or height. */
VELM_API int VELMGRAPH_ZoomSelection(VELMGRAPH graph);
/** @{ */
/** Shows the full range of X, Y or both. */
VELM_API int VELMGRAPH_ResetZoomHorz(VELMGRAPH graph);
VELM_API int VELMGRAPH_ResetZoomVert(VELMGRAPH graph);
VELM_API int VELMGRAPH_ResetZoom(VELMGRAPH graph);
/** @} */
/** Pans the view by dx, dy without leaving the full range or changing its size. */
VELM_API int VELMGRAPH_Offset(VELMGRAPH graph, double dx, double dy);
/** Sets the selection rectangle (ordered, kept inside the view). */
VELM_API int VELMGRAPH_UpdateSelection(VELMGRAPH graph, double xa, double xb, double ya, double yb);
/** Removes the selection. */
VELM_API int VELMGRAPH_ClearSelection(VELMGRAPH graph);
/** @{ */
/** Turns the position track (cross-hair following the pointer) on or off, shows or hides it, and moves it to widget pixel (x, y). */
VELM_API int VELMGRAPH_EnablePositionTrack(VELMGRAPH graph);
VELM_API int VELMGRAPH_DisablePositionTrack(VELMGRAPH graph);
VELM_API int VELMGRAPH_PositionTrackVisible(VELMGRAPH graph, int visible);
VELM_API int VELMGRAPH_UpdatePositionTrack(VELMGRAPH graph, int x, int y);
/** @} */

/** Draws the whole graph on a painting canvas, between VELMCANVAS_BeginDraw
 * and VELMCANVAS_EndDraw, onto its output target, which it selects itself
 * (full ranges recomputed, views clamped, the changed flag cleared); mouse
 * input is accepted from then on.  1, or 0 for a null argument or when the
 * canvas refuses to paint (no draw begun). */
VELM_API int VELMGRAPH_Draw(VELMCANVAS canvas, VELMGRAPH graph);
/** Always 1: the graph is redrawn whole. */
VELM_API int VELMGRAPH_RedrawNeeded(void);
/** @{ */
/** Registers or removes a handler of the graph's events (0x20052 pointer over, 0x20053 press), as BLNOTIFY_AddHandler. */
VELM_API int VELMGRAPH_AddEventHandler(VELMGRAPH graph, BLNOTIFY_Handler handler, void *user);
VELM_API int VELMGRAPH_DelEventHandler(VELMGRAPH graph, BLNOTIFY_Handler handler, void *user);
/** @} */
/** The graph's dispatcher; null for null. */
VELM_API BLNOTIFY VELMGRAPH_Dispatcher(VELMGRAPH graph);

/** @{ */
/** Mouse and key input, in widget pixels (button flag VELMGRAPH_BUTTON_LEFT,
 * keys VELMGRAPH_KEY_PAN and VELMGRAPH_KEY_TRACK): zoom with the wheel, pan,
 * rubber-band selection and the position track.  0 before the first draw. */
VELM_API int VELMGRAPH_MouseMove(VELMGRAPH graph, int x, int y, int buttons);
VELM_API int VELMGRAPH_MouseDown(VELMGRAPH graph, int x, int y, int buttons);
VELM_API int VELMGRAPH_MouseUp(VELMGRAPH graph, int x, int y, int buttons);
VELM_API int VELMGRAPH_MouseWheel(VELMGRAPH graph, int x, int y, int delta);
VELM_API int VELMGRAPH_MouseHWheel(VELMGRAPH graph, int x, int y, int delta);
VELM_API int VELMGRAPH_MouseDblClick(VELMGRAPH graph, int x, int y, int buttons);
VELM_API int VELMGRAPH_AccKeyDown(VELMGRAPH graph, int keys);
VELM_API int VELMGRAPH_AccKeyUp(VELMGRAPH graph, int keys);
/** @} */

/** @{ */
/** The drawer's own input steps, for hosts that drive a drawer directly; 0
 * for a null drawer or while another input call of it runs.
 * MousePositionUpdated: the part under (x, y) becomes the mouse-over kind
 * (a change outside a drag sends VELMGRAPH_EVENT_MOUSEOVER with the kind and
 * the key state); over the plot the position track is shown at the mouse,
 * elsewhere hidden.  AccKeyDown: VELMGRAPH_KEY_TRACK enables the position
 * track, VELMGRAPH_KEY_PAN holds the pan key and sends
 * VELMGRAPH_EVENT_MOUSEOVER.  The thread that draws the graph. */
VELM_API int VELMGRAPHCONTROL_MousePositionUpdated(VELMGRAPHDRAW drawer, int x, int y);
VELM_API int VELMGRAPHCONTROL_AccKeyDown(VELMGRAPHDRAW drawer, int keys);
/** @} */

/** Registers the default settings of the graph's look (the library does it at start-up); 1. */
VELM_API int VELMGRAPHDRAW_SetDefaultSettings(void);
/** The graph's drawer, made on the first call; owned and destroyed by the graph. */
VELM_API VELMGRAPHDRAW VELMGRAPHDRAW_Create(VELMGRAPH graph);
/** Lays out and paints state with the current settings on the canvas's
 * selected target; does not recompute ranges.  0 when the canvas refuses to paint. */
VELM_API int VELMGRAPHDRAW_Update(VELMGRAPHDRAW drawer, VELMGRAPHSTATE *state, VELMCANVAS canvas);
/** Tick step of an axis of length pixels showing width units; 0 when either is not positive. */
VELM_API double VELMGRAPHDRAW_TickStep(int pixels, double width);

VELM_EXTERN_C_END

#endif /* VELMGRAPH_H */
