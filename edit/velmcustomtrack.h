/** @file
 * Custom tracks: up to eight named lanes of regions per document (their
 * option flags: core/velmtrackoptions.h). */
#ifndef VELMCUSTOMTRACK_H
#define VELMCUSTOMTRACK_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmstate.h"
#include "core/velmtrackoptions.h"

VELM_EXTERN_C_BEGIN

/** A custom track of a document: regions shown on a lane of their own. */
typedef struct VELMCUSTOMTRACK VELMCUSTOMTRACK;

/** Adds a track named identifier and answers its number (an existing name answers its number); -1 for a null document or when 8 tracks exist. */
VELM_API int  VELMAUDIO_AddCustomTrack(VELMAUDIO doc, const char *identifier);
/** Removes the named track; 1 when it was found. */
VELM_API int  VELMAUDIO_RemoveCustomTrack(VELMAUDIO doc, const char *identifier);
/** The number of the named track, or -1. */
VELM_API int  VELMAUDIO_FindCustomTrackId(VELMAUDIO doc, const char *identifier);
/** Non-zero when the named track exists. */
VELM_API int  VELMAUDIO_ExistCustomTrack(VELMAUDIO doc, const char *identifier);
/** The named track's position in display order, or -1. */
VELM_API int  VELMAUDIO_CustomTrackPosition(VELMAUDIO doc, const char *identifier);
/** The name of track number track (owned by the document), or null. */
VELM_API const char *VELMAUDIO_GetCustomTrackUniqId(VELMAUDIO doc, int track);
/** The number of tracks; 0 for null. */
VELM_API int  VELMAUDIO_NumCustomTracks(VELMAUDIO doc);
/** @{ */
/** The track record, respectively its name, at a position 0 .. count - 1; null outside. */
VELM_API const VELMCUSTOMTRACK *VELMAUDIO_CustomTrackInPosition(VELMAUDIO doc, int position);
VELM_API const char *VELMAUDIO_CustomTrackIdentifierInPosition(VELMAUDIO doc, int position);
/** @} */

/** The label of the track at a position, from the process-wide settings. */
VELM_API const char *VELMAUDIO_CustomTrackLabelInPosition(VELMAUDIO doc, int position);
/** Display properties 0..9 of a track number (see the view state's track entries). */
VELM_API int32_t VELMAUDIO_GetCustomTrackProperty(VELMAUDIO doc, int track, int property);

/** @{ */
/** Per-track switches, kept in the document's settings under
 * "libvelm.customtrack.IDENTIFIER."; 0 for an unknown identifier.  Whether
 * the named track is shown, showing and hiding it (a repaint request). */
VELM_API int VELMAUDIO_VisibleCustomTrack(VELMAUDIO doc, const char *identifier);
VELM_API int VELMAUDIO_ShowCustomTrack(VELMAUDIO doc, const char *identifier);
VELM_API int VELMAUDIO_HideCustomTrack(VELMAUDIO doc, const char *identifier);
/** @} */
/** @{ */
/** The named track's label setting, and setting it; 0 (null) for an unknown name. */
VELM_API const char *VELMAUDIO_CustomTrackLabel(VELMAUDIO doc, const char *identifier);
VELM_API int VELMAUDIO_SetCustomTrackLabel(VELMAUDIO doc, const char *identifier, const char *label);
/** @} */
/** @{ */
/** Whether region changes of the named track notify, and setting it. */
VELM_API int VELMAUDIO_CustomTrackNotifyChanges(VELMAUDIO doc, const char *identifier);
VELM_API int VELMAUDIO_SetCustomTrackNotifyChanges(VELMAUDIO doc, const char *identifier, int on);
/** @} */
/** @{ */
/** Whether the named track refuses region edits, and setting it. */
VELM_API int VELMAUDIO_CustomTrackReadOnly(VELMAUDIO doc, const char *identifier);
VELM_API int VELMAUDIO_SetCustomTrackReadOnly(VELMAUDIO doc, const char *identifier, int on);
/** @} */
/** Non-zero unless the named track is read-only (an unknown or null name is editable). */
VELM_API int VELMAUDIO_EditableCustomTrack(VELMAUDIO doc, const char *identifier);

VELM_EXTERN_C_END

#endif /* VELMCUSTOMTRACK_H */
