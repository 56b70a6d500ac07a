/** @file
 * Selection records: one time range in seconds, converted to samples through
 * the document's format.  Calls run on the shell's thread; a null document
 * answers the failure value. */
#ifndef VELMSELECTIONRECORD_H
#define VELMSELECTIONRECORD_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmstate.h"

VELM_EXTERN_C_BEGIN

/** A new selection record from begin to end seconds, allocated from pool (freed with it); null for a null pool. */
VELM_API VELMSELECTION *VELMSELECTION_CreateAudioSelection(BLMEM pool, double begin, double end);
/** @{ */
/** Begin, end and length of a record in samples of the document's rate; 0 for null arguments. */
VELM_API int64_t VELMSELECTION_GetBegin(VELMAUDIO doc, const VELMSELECTION *selection);
VELM_API int64_t VELMSELECTION_GetEnd(VELMAUDIO doc, const VELMSELECTION *selection);
VELM_API int64_t VELMSELECTION_GetDuration(VELMAUDIO doc, const VELMSELECTION *selection);
/** @} */
/** @{ */
/** Begin, end and length of a record in seconds; 0 for null. */
VELM_API double  VELMSELECTION_GetBeginTime(const VELMSELECTION *selection);
VELM_API double  VELMSELECTION_GetEndTime(const VELMSELECTION *selection);
VELM_API double  VELMSELECTION_GetDurationTime(const VELMSELECTION *selection);
/** @} */
/** @{ */
/** Sets the begin or end from a sample of the document's rate; 1, 0 for a null record. */
VELM_API int     VELMSELECTION_SetBegin(VELMAUDIO doc, VELMSELECTION *selection, int64_t sample);
VELM_API int     VELMSELECTION_SetEnd(VELMAUDIO doc, VELMSELECTION *selection, int64_t sample);
/** @} */
/** @{ */
/** Sets the begin or end in seconds; 1, 0 for a null record. */
VELM_API int     VELMSELECTION_SetBeginTime(VELMSELECTION *selection, double seconds);
VELM_API int     VELMSELECTION_SetEndTime(VELMSELECTION *selection, double seconds);
/** @} */
/** Non-zero when a and b are the same record (two nulls included) or have equal begin and end times. */
VELM_API int     VELMSELECTION_Compare(const VELMSELECTION *a, const VELMSELECTION *b);

VELM_EXTERN_C_END

#endif /* VELMSELECTIONRECORD_H */
