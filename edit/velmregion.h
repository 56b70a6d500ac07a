/** @file
 * Regions at the document level: queries, region files, focus and current
 * region, selection, and undoable edits guarded by the track's editability.
 * Changes end in a repaint request (0x20024); calls run on the shell's
 * thread; a null document answers the failure value. */
#ifndef VELMREGION_H
#define VELMREGION_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmaudio.h"
#include "outside/signal/audioregion.h"

VELM_EXTERN_C_BEGIN

/** DeleteRegionEx / UndeleteRegionEx flag: an internal call, no track check, no undo. */
#define VELMREGION_INTERNAL     0x08
/** @{ */
/** CreateRegionEx flags: no undo step / merge into the newest step.  The
 * region bits AUDIOREGION_FLAG_TEMPORARY, _HIDETEXT and _READONLY are given
 * to the new region; VELMREGION_INTERNAL skips the editable-track check. */
#define VELMREGION_NO_UNDO      0x20
#define VELMREGION_MERGE_UNDO   0x40
/** @} */

/** @{ */
/** The selected regions of a track (-1: all), as AUDIOSIGNAL_CountSelectedRegionsOfTrack and AUDIOSIGNAL_GetSelectedRegions; 0 without a signal. */
VELM_API int VELMAUDIO_CountSelectedRegions(VELMAUDIO doc, int track);
VELM_API int VELMAUDIO_GetSelectedRegions(VELMAUDIO doc, int track, AUDIOREGION **array, int max);
/** @} */
/** @{ */
/** The regions that are not deleted and pass the filter (see AUDIOSIGNAL_CountVisibleRegionsOfTrack); Get fills at most max handles and answers the count written.  0 without a signal. */
VELM_API int VELMAUDIO_CountVisibleRegions(VELMAUDIO doc, int64_t begin, int64_t end, uint32_t tracks,
                                           uint32_t skip_flags, AUDIOREGION_Filter filter);
VELM_API int VELMAUDIO_GetVisibleRegions(VELMAUDIO doc, int64_t begin, int64_t end, uint32_t tracks,
                                         uint32_t skip_flags, AUDIOREGION_Filter filter, AUDIOREGION **array,
                                         int max);
/** @} */
/** Non-zero when the region meets the visible window (wholly inside it with full). */
VELM_API int VELMAUDIO_IsRegionVisible(VELMAUDIO doc, const AUDIOREGION *region, int full);
/** @{ */
/** The region's marks: selected, deleted, changed, temporary, read-only, text hidden; 0 for null arguments. */
VELM_API int VELMAUDIO_IsRegionSelected(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int VELMAUDIO_IsRegionDeleted(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int VELMAUDIO_RegionHasChanges(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int VELMAUDIO_IsRegionTemporary(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int VELMAUDIO_IsRegionReadOnly(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int VELMAUDIO_IsRegionTextHide(VELMAUDIO doc, const AUDIOREGION *region);
/** @} */
/** @{ */
/** Sets or clears the region's text-hidden, changed or read-only mark, without undo or event; 0 for null arguments. */
VELM_API int VELMAUDIO_SetRegionTextHide(VELMAUDIO doc, AUDIOREGION *region, int on);
VELM_API int VELMAUDIO_SetRegionChanged(VELMAUDIO doc, AUDIOREGION *region, int on);
VELM_API int VELMAUDIO_SetRegionReadOnly(VELMAUDIO doc, AUDIOREGION *region, int on);
/** @} */
/** @{ */
/** The region's label and comment (owned by it), or null. */
VELM_API const char *VELMAUDIO_GetRegionLabel(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API const char *VELMAUDIO_GetRegionComment(VELMAUDIO doc, const AUDIOREGION *region);
/** @} */
/** The region's track; -1 for a null region. */
VELM_API int     VELMAUDIO_GetRegionTrackId(VELMAUDIO doc, const AUDIOREGION *region);
/** @{ */
/** Begin, end and length in samples; -1 for null arguments. */
VELM_API int64_t VELMAUDIO_GetRegionBeginSample(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int64_t VELMAUDIO_GetRegionEndSample(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int64_t VELMAUDIO_GetRegionNumSamples(VELMAUDIO doc, const AUDIOREGION *region);
/** @} */
/** @{ */
/** Begin, end and length in seconds; -1.0 for null arguments. */
VELM_API double  VELMAUDIO_GetRegionBegin(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API double  VELMAUDIO_GetRegionEnd(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API double  VELMAUDIO_GetRegionDuration(VELMAUDIO doc, const AUDIOREGION *region);
/** @} */
/** @{ */
/** The next / previous region of the same track in time order, deleted ones left out; null at the end. */
VELM_API AUDIOREGION *VELMAUDIO_GetNextRegion(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API AUDIOREGION *VELMAUDIO_GetPrevRegion(VELMAUDIO doc, const AUDIOREGION *region);
/** @} */
/** @{ */
/** The first / last region of the custom track named identifier; null when it has none. */
VELM_API AUDIOREGION *VELMAUDIO_GetFirstRegion(VELMAUDIO doc, const char *identifier);
VELM_API AUDIOREGION *VELMAUDIO_GetLastRegion(VELMAUDIO doc, const char *identifier);
/** @} */
/** AUDIOSIGNAL_FindRegion on the custom track named identifier. */
VELM_API AUDIOREGION *VELMAUDIO_FindRegion(VELMAUDIO doc, const char *identifier, int64_t begin, int64_t end,
                                           const char *label, const char *comment, int match);

/** @{ */
/** Region files, in the formats of AUDIOSIGNAL_ReadRegions ("LABELS", "WAVE",
 * "VRGN", "SRT", "VTT", "AUTO"; the optional "[track=NAME]").
 * ReadRegions adds the file's regions and binds the document to the file,
 * which SaveRegions then writes (and reloading reads); a document not loaded
 * is bound at once and read when it loads.  A file that cannot be read
 * (missing, malformed subtitles...) gives 0 and leaves the regions and the
 * binding as they were.  SaveRegionsAs writes any file without binding.
 * VELMAUDIO_Save writes the audio first, then the bound file, which is
 * written as what it holds (a WAV file's cue chunks, whatever its name) and
 * never as text over audio: such a save gives 0 with the audio saved.
 * 1 / 0. */
VELM_API int VELMAUDIO_ReadRegions(VELMAUDIO doc, const char *file_name, const char *format);
VELM_API int VELMAUDIO_SaveRegions(VELMAUDIO doc);
VELM_API int VELMAUDIO_SaveRegionsAs(VELMAUDIO doc, const char *file_name, const char *format);
/** @} */

/** @{ */
/** The region with the focus (under the pointer), respectively the current one; null when none. */
VELM_API AUDIOREGION *VELMAUDIO_GetRegionOnFocus(VELMAUDIO doc);
VELM_API AUDIOREGION *VELMAUDIO_GetCurrentRegion(VELMAUDIO doc);
/** @} */
/** Tells the document that the pointer acts on the focused region (the controller calls it on a press); a repaint request. */
VELM_API int VELMAUDIO_EventOverFocusedRegion(VELMAUDIO doc);
/** Gives region the focus: sends 0x20021 first (a veto); null removes the focus and sends 0x20022.  0 when vetoed. */
VELM_API int VELMAUDIO_SetFocusOnRegion(VELMAUDIO doc, const AUDIOREGION *region);
/** Makes region the current one: sends 0x20020 first (a veto); null clears it.  0 when vetoed. */
VELM_API int VELMAUDIO_SetCurrentRegion(VELMAUDIO doc, const AUDIOREGION *region);
/** Selects the audio of the focused region and moves the cursor to its begin; 0 without focus. */
VELM_API int VELMAUDIO_SelectFocusedRegion(VELMAUDIO doc);
/** @{ */
/** Marks a region of the document's signal selected or not; a repaint request.  0 for a region of another signal. */
VELM_API int VELMAUDIO_SelectRegion(VELMAUDIO doc, AUDIOREGION *region);
VELM_API int VELMAUDIO_UnselectRegion(VELMAUDIO doc, AUDIOREGION *region);
/** @} */
/** @{ */
/** Clears the selected mark of every region, or of one track's (-1: all). */
VELM_API int VELMAUDIO_UnselectAllRegions(VELMAUDIO doc);
VELM_API int VELMAUDIO_UnselectAllRegionsOfTrack(VELMAUDIO doc, int track);
/** @} */
/** Selects the regions of from's track from from to to, in either direction. */
VELM_API int VELMAUDIO_SelectRegions(VELMAUDIO doc, const AUDIOREGION *from, const AUDIOREGION *to);
/** @{ */
/** Selects the regions of region's track from it to the first, respectively last. */
VELM_API int VELMAUDIO_SelectToFirstRegion(VELMAUDIO doc, const AUDIOREGION *region);
VELM_API int VELMAUDIO_SelectToLastRegion(VELMAUDIO doc, const AUDIOREGION *region);
/** @} */

/** @{ */
/** Moves a region's begin or end to time seconds (mode as AUDIOREGION_ChangeBegin), as an undo step unless a drag is in progress; 0 when the track is not editable. */
VELM_API int VELMAUDIO_ChangeRegionBegin(VELMAUDIO doc, AUDIOREGION *region, double time, int mode);
VELM_API int VELMAUDIO_ChangeRegionEnd(VELMAUDIO doc, AUDIOREGION *region, double time, int mode);
/** @} */
/** @{ */
/** The same on the focused region. */
VELM_API int VELMAUDIO_ChangeRegionOnFocusBegin(VELMAUDIO doc, double time, int mode);
VELM_API int VELMAUDIO_ChangeRegionOnFocusEnd(VELMAUDIO doc, double time, int mode);
/** @} */
/** Moves the focused region by offset samples (with the other selected regions of its track when it is selected); an undo step. */
VELM_API int VELMAUDIO_OffsetRegions(VELMAUDIO doc, int64_t offset);
/** Moves a region to another track; an undo step. */
VELM_API int VELMAUDIO_SetRegionTrackId(VELMAUDIO doc, AUDIOREGION *region, int track);
/** @{ */
/** Changes a region's label or comment; an undo step. */
VELM_API int VELMAUDIO_SetRegionLabel(VELMAUDIO doc, AUDIOREGION *region, const char *label);
VELM_API int VELMAUDIO_SetRegionComment(VELMAUDIO doc, AUDIOREGION *region, const char *comment);
/** @} */
/** @{ */
/** Deletes the selected regions (of every track, respectively of the custom track named identifier); one undo step.  0 when none was deleted. */
VELM_API int VELMAUDIO_DelSelectedRegions(VELMAUDIO doc);
VELM_API int VELMAUDIO_DelSelectedRegionsOfTrack(VELMAUDIO doc, const char *identifier);
/** @} */
/** @{ */
/** Deletes or undeletes a region with its descendants; an undo step unless flags has VELMREGION_INTERNAL.  0 when the track is not editable. */
VELM_API int VELMAUDIO_DeleteRegionEx(VELMAUDIO doc, AUDIOREGION *region, int flags);
VELM_API int VELMAUDIO_UndeleteRegionEx(VELMAUDIO doc, AUDIOREGION *region, int flags);
/** @} */
/** Adds a region over each selection on the custom track named identifier (label null: "undef"), in one undo step; returns the last one, null without a selection or an editable track. */
VELM_API AUDIOREGION *VELMAUDIO_AddRegion(VELMAUDIO doc, const char *identifier, const char *label,
                                          const char *comment);
/** Adds a region from begin to end samples on the custom track named identifier; an undo step unless flags say otherwise (VELMREGION_NO_UNDO, VELMREGION_MERGE_UNDO).  Null when the track is not editable. */
VELM_API AUDIOREGION *VELMAUDIO_CreateRegionEx(VELMAUDIO doc, const char *identifier, int64_t begin, int64_t end,
                                               const char *label, const char *comment, int flags);

VELM_EXTERN_C_END

#endif /* VELMREGION_H */
