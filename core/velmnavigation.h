/** @file
 * Moving the audio view: the visible window inside the zoom limits, the
 * amplitude and frequency ranges, the edit and play cursors, the channels
 * shown and a few optional controls.  Every change ends in a repaint request
 * (0x20024); a null document or one without a signal answers the failure
 * value and changes nothing.  Calls run on the shell's GUI thread. */
#ifndef VELMNAVIGATION_H
#define VELMNAVIGATION_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmstate.h"

VELM_EXTERN_C_BEGIN

/* ---- Window and limits ---- */
/** @{ */
/** First and last sample of the visible window, and its length; -1 without a view state. */
VELM_API int64_t VELMAUDIO_ViewBegin(VELMAUDIO doc);
VELM_API int64_t VELMAUDIO_ViewEnd(VELMAUDIO doc);
VELM_API int64_t VELMAUDIO_ViewLength(VELMAUDIO doc);
/** @} */
/** @{ */
/** The zoom limits (the part of the signal the view may show: all of it unless limited) and their length; 0 (-1 for the end) for a null document. */
VELM_API int64_t VELMAUDIO_ViewBeginLimit(VELMAUDIO doc);
VELM_API int64_t VELMAUDIO_ViewEndLimit(VELMAUDIO doc);
VELM_API int64_t VELMAUDIO_ViewLengthLimit(VELMAUDIO doc);
/** @} */
/** Shows samples a..b (ordered, kept inside the limits, at least 4 samples).  Sends 0x20014 (a veto) and 0x20015, and a repaint request.  1 also when nothing needed to change; 0 when vetoed or without a signal. */
VELM_API int VELMAUDIO_Zoom(VELMAUDIO doc, int64_t a, int64_t b);
/** VELMAUDIO_Zoom(a, b) and VELMAUDIO_ZoomVertical(top, bottom); 1 only when both succeed. */
VELM_API int VELMAUDIO_ZoomArea(VELMAUDIO doc, int64_t a, float top, int64_t b, float bottom);
/** Shows everything inside the zoom limits; events as VELMAUDIO_Zoom. */
VELM_API int VELMAUDIO_ZoomReset(VELMAUDIO doc);
/** VELMAUDIO_ZoomReset, VELMAUDIO_ZoomVerticalReset and VELMAUDIO_ZoomSpectralReset; 1 when all three succeed. */
VELM_API int VELMAUDIO_ZoomFullReset(VELMAUDIO doc);
/** Scrolls the window by offset samples (negative: left), stopping at the limits; events as VELMAUDIO_Zoom. */
VELM_API int VELMAUDIO_ZoomOffset(VELMAUDIO doc, int64_t offset);
/** Shrinks the window by the fraction factor around the sample centre (a negative factor grows it), through VELMAUDIO_Zoom. */
VELM_API void VELMAUDIO_ZoomByFactor(VELMAUDIO doc, int64_t centre, double factor);
/** @{ */
/** Zooms in or out by a tenth: around the edit cursor when it is visible, else around the window's middle.  Events as VELMAUDIO_Zoom. */
VELM_API int VELMAUDIO_ZoomIn(VELMAUDIO doc);
VELM_API int VELMAUDIO_ZoomOut(VELMAUDIO doc);
/** @} */
/** @{ */
/** Centres the window, keeping its length, on the edit cursor, respectively the play cursor. */
VELM_API int VELMAUDIO_ZoomCursor(VELMAUDIO doc);
VELM_API int VELMAUDIO_ZoomPlayCursor(VELMAUDIO doc);
/** @} */
/** Limits the view to samples a..b (b < 0: to the end); the window is brought inside.  Sends 0x20016 (a veto) and 0x20017.  0 when vetoed. */
VELM_API int VELMAUDIO_SetZoomLimits(VELMAUDIO doc, int64_t a, int64_t b);
/** Removes the zoom limits (VELMAUDIO_SetZoomLimits(doc, 0, -1)). */
VELM_API int VELMAUDIO_ResetZoomLimits(VELMAUDIO doc);
/** Makes the visible window the zoom limits. */
VELM_API int VELMAUDIO_SetZoomLimitsToView(VELMAUDIO doc);
/** Makes the selection's span the zoom limits; 0 without a selection. */
VELM_API int VELMAUDIO_SetZoomLimitsToSelection(VELMAUDIO doc);
/** Shows the span of the selections; 0 without one. */
VELM_API int VELMAUDIO_ZoomSelection(VELMAUDIO doc);
/** Samples per pixel column of the drawn view; -1 for a null document, 0 before the first draw. */
VELM_API int32_t VELMAUDIO_SamplesPerPixel(VELMAUDIO doc);
/** Non-zero when the window is longer than 4 samples. */
VELM_API int VELMAUDIO_CanZoomIn(VELMAUDIO doc);
/** @{ */
/** Non-zero when the window is not the whole of the zoom limits. */
VELM_API int VELMAUDIO_CanZoomOut(VELMAUDIO doc);
VELM_API int VELMAUDIO_HasZoom(VELMAUDIO doc);
/** @} */
/** Non-zero when zoom limits are set (not the whole signal). */
VELM_API int VELMAUDIO_HasZoomLimit(VELMAUDIO doc);

/* ---- Vertical and spectral ranges ---- */
/** Shows amplitudes a..b of the waveform (-1.0..1.0 is full scale).  Sends 0x20018 (a veto) and 0x20019.  0 when vetoed or for an empty range. */
VELM_API int VELMAUDIO_ZoomVertical(VELMAUDIO doc, float a, float b);
/** Shows the full amplitude range -1.0..1.0. */
VELM_API int VELMAUDIO_ZoomVerticalReset(VELMAUDIO doc);
/** Multiplies both ends of the amplitude range by factor. */
VELM_API int VELMAUDIO_ZoomVerticalFactor(VELMAUDIO doc, double factor);
/** @{ */
/** Amplitude range times 1.1 (out) or 0.9 (in). */
VELM_API int VELMAUDIO_ZoomVerticalOut(VELMAUDIO doc);
VELM_API int VELMAUDIO_ZoomVerticalIn(VELMAUDIO doc);
/** @} */
/** Moves the amplitude range by delta. */
VELM_API int VELMAUDIO_ScrollVertical(VELMAUDIO doc, float delta);
/** Shows frequencies a..b Hz in the spectrogram (within 0 .. rate / 2, at least 10 Hz wide).  Sends 0x2001A (a veto) and 0x2001B.  0 when vetoed or too narrow. */
VELM_API int VELMAUDIO_ZoomSpectral(VELMAUDIO doc, float a, float b);
/** Shows 0 .. rate / 2. */
VELM_API int VELMAUDIO_ZoomSpectralReset(VELMAUDIO doc);
/** Scales the frequency span by factor around its middle (kept at 0 when it starts there); 0 under 10 Hz. */
VELM_API int VELMAUDIO_ZoomSpectralFactor(VELMAUDIO doc, double factor);
/** Scales the frequency span by factor keeping centre (Hz) in its place; 0 when centre is outside the range. */
VELM_API int VELMAUDIO_ZoomSpectralFactorAround(VELMAUDIO doc, float centre, double factor);
/** Moves the frequency range by delta Hz, stopping at 0 and rate / 2. */
VELM_API int VELMAUDIO_ScrollSpectral(VELMAUDIO doc, float delta);

/* ---- Edit cursor ---- */
/** Moves the edit cursor to a sample (clamped to the signal); sends 0x2001C and a repaint request.  0 without a signal. */
VELM_API int     VELMAUDIO_SetCursorPosition(VELMAUDIO doc, int64_t position);
/** The edit cursor's sample; -1 without a signal. */
VELM_API int64_t VELMAUDIO_GetCursorPosition(VELMAUDIO doc);
/** Non-zero when the edit cursor moved since VELMAUDIO_GetCursorChangedPosition. */
VELM_API int     VELMAUDIO_CursorPositionChanged(VELMAUDIO doc);
/** Clears the moved mark and answers the edit cursor's sample (0 without a view state). */
VELM_API int64_t VELMAUDIO_GetCursorChangedPosition(VELMAUDIO doc);
/** The anchor of the selection being dragged. */
VELM_API int64_t VELMAUDIO_GetAnchorChangedPosition(VELMAUDIO doc);
/** The edit cursor in seconds; -1.0 without a signal. */
VELM_API double  VELMAUDIO_GetDisplayTime(VELMAUDIO doc);
/** Non-zero when the edit cursor is shown and inside the window. */
VELM_API int     VELMAUDIO_CursorVisible(VELMAUDIO doc);
/** @{ */
/** Shows or hides the edit cursor (a repaint request when it changes); 1, 0 without a signal. */
VELM_API int     VELMAUDIO_ShowMainCursor(VELMAUDIO doc);
VELM_API int     VELMAUDIO_HideMainCursor(VELMAUDIO doc);
/** @} */
/** Scrolls the window so that the edit cursor is inside it; 1 when nothing needed to move. */
VELM_API int     VELMAUDIO_ScrollToKeepCursorVisible(VELMAUDIO doc);

/* ---- Positions along the horizontal scale (0 without a renderer) ---- */
/** @{ */
/** The next / previous position on the horizontal scale's fine step, and on its tick step, from position; 0 before the first draw. */
VELM_API int64_t VELMAUDIO_GetNextPosition(VELMAUDIO doc, int64_t position);
VELM_API int64_t VELMAUDIO_GetPrevPosition(VELMAUDIO doc, int64_t position);
VELM_API int64_t VELMAUDIO_GetNextTickPosition(VELMAUDIO doc, int64_t position);
VELM_API int64_t VELMAUDIO_GetPrevTickPosition(VELMAUDIO doc, int64_t position);
/** @} */

/* ---- Channels and controls ---- */
/** Makes the channels of mask the active ones (edits and playback act on them; bit c is channel c); a repaint request.  0 for an empty mask or without a signal. */
VELM_API int      VELMAUDIO_SetChannelMask(VELMAUDIO doc, uint32_t mask);
/** @{ */
/** The signal's active, respectively disabled, channels as a mask; 0 without a signal. */
VELM_API uint32_t VELMAUDIO_ActiveChannelMask(VELMAUDIO doc);
VELM_API uint32_t VELMAUDIO_DisabledChannelMask(VELMAUDIO doc);
/** @} */
/** Sets what the smart-zoom button does (1 zoom to the selection, 4 show everything); 1. */
VELM_API int VELMAUDIO_ChangeSmartZoomAction(VELMAUDIO doc, int action);
/** Shows or hides an optional view control; only control 2 (the zoom-limit control, shown only while limits are set) is accepted, else 0. */
VELM_API int VELMAUDIO_ChangeControlVisibility(VELMAUDIO doc, int control, int show);
/** Non-zero when a control of mask is shown. */
VELM_API int VELMAUDIO_IsControlVisible(VELMAUDIO doc, uint32_t mask);
/** Shows or hides control 1 or 2 of channel display slot 0..6; 0 for others. */
VELM_API int VELMAUDIO_ChangeChannelControlVisibility(VELMAUDIO doc, int slot, int control, int show);
/** Non-zero when a control of mask is shown in slot 0..6. */
VELM_API int VELMAUDIO_IsChannelControlVisible(VELMAUDIO doc, int slot, uint32_t mask);

/** @{ */
/** The play cursor: its position while shown (else -1), whether it is shown,
 * showing and hiding it.  Showing needs a live player.  Set (the user moves
 * it; playback follows) and Update (playback advances it) answer the
 * previous position, 0 when nothing changed, -1 when no shown play cursor of
 * a live player exists. */
VELM_API int64_t VELMAUDIO_GetPlayCursorPosition(VELMAUDIO doc);
VELM_API int     VELMAUDIO_PlayCursorVisible(VELMAUDIO doc);
VELM_API int     VELMAUDIO_ShowPlayCursor(VELMAUDIO doc);
VELM_API int     VELMAUDIO_HidePlayCursor(VELMAUDIO doc);
VELM_API int64_t VELMAUDIO_SetPlayCursorPosition(VELMAUDIO doc, int64_t position);
VELM_API int64_t VELMAUDIO_UpdatePlayCursorPosition(VELMAUDIO doc, int64_t position);
/** @} */
/** Shows the mute indicator of each waveform display of an active channel
 * whose playback gain is zero (all of them with force); needs a renderer. */
VELM_API int     VELMAUDIO_UpdateMuteChannelControlsVisibility(VELMAUDIO doc, int force);

VELM_EXTERN_C_END

#endif /* VELMNAVIGATION_H */
