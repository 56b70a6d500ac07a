/** @file
 * Custom tracks: up to eight named lanes of regions per document, and the
 * text form of their option flags. */
#ifndef VELMCUSTOMTRACK_H
#define VELMCUSTOMTRACK_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmstate.h"

VELM_EXTERN_C_BEGIN

/** A custom track of a document: regions shown on a lane of their own. */
typedef struct VELMCUSTOMTRACK VELMCUSTOMTRACK;

/** @{ */
/** Track option flags. */
#define VELMTRACK_NOHORZGRID             0x00001u
#define VELMTRACK_FIRST_VISIBLE          0x00002u
#define VELMTRACK_LAST_VISIBLE           0x00004u
#define VELMTRACK_NOSHOWAUDIOSELECTION   0x00010u
#define VELMTRACK_RGNSQUARECORNER        0x00020u
#define VELMTRACK_SHOWRGNLABEL           0x00080u
#define VELMTRACK_SHOWRGNCOMMENT         0x00100u
#define VELMTRACK_NOOFFSETONRGNMOVE      0x00200u
#define VELMTRACK_NOOFFSETONRGNSELECTION 0x00400u
#define VELMTRACK_ALIGNLABELLEFT         0x00800u
#define VELMTRACK_ALIGNLABELRIGHT        0x01000u
#define VELMTRACK_ALIGNCOMMENTLEFT       0x02000u
#define VELMTRACK_ALIGNCOMMENTRIGHT      0x04000u
#define VELMTRACK_ALLOWPARTIALTEXT       0x08000u
#define VELMTRACK_USEPHONETICFONT        0x10000u
/** @} */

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

/** The VELMTRACK_ flags of an option text ("SHOWRGNLABEL|NOHORZGRID", ...); 0 for null. */
VELM_API uint32_t VELMDEFINES_DecodeCustomTrackOption(const char *text);
/** The option text of flags into buffer (cut to size); 1, 0 for a null buffer. */
VELM_API int      VELMDEFINES_EncodeCustomTrackOption(uint32_t flags, char *buffer, int size);

VELM_EXTERN_C_END

#endif /* VELMCUSTOMTRACK_H */
