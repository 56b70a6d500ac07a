/** @file
 * Conversions between samples, seconds and frames through a document's format,
 * and position texts in the unit of its horizontal scale. */
#ifndef VELMTIMECONV_H
#define VELMTIMECONV_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmstate.h"

VELM_EXTERN_C_BEGIN

/** @{ */
/** A sample as seconds and back (rounded to the nearest frame) at the
 * signal's rate; -1.0 / -1 for a document without a signal.  Any thread. */
VELM_API double  VELMAUDIO_SampleToTime(VELMAUDIO doc, int64_t sample);
VELM_API int64_t VELMAUDIO_TimeToSample(VELMAUDIO doc, double seconds);
/** @} */
/** The signal's length in seconds; 0.0 without a signal. */
VELM_API double  VELMAUDIO_Duration(VELMAUDIO doc);
/** @{ */
/** The frame length of the horizontal scale's frame unit, in milliseconds and in samples; -1 without a signal. */
VELM_API int32_t VELMAUDIO_ScaleFrameMsTime(VELMAUDIO doc);
VELM_API int64_t VELMAUDIO_ScaleFrameLength(VELMAUDIO doc);
/** @} */
/** @{ */
/** A time as a frame number and the sample within that frame; -1 without a signal. */
VELM_API int64_t VELMAUDIO_TimeToFrame(VELMAUDIO doc, double seconds);
VELM_API int64_t VELMAUDIO_TimeToFrameSample(VELMAUDIO doc, double seconds);
/** @} */
/** A position as text in the unit of the horizontal scale (samples, time or frames, relative to the view for the _view kinds); 0 without a signal or buffer. */
VELM_API int VELMAUDIO_SampleToTimeString(VELMAUDIO doc, int64_t sample, char *buffer, int size);
/** The same in the absolute unit of the scale kind, with the precision chosen by reference. */
VELM_API int VELMAUDIO_RealSampleToTimeString(VELMAUDIO doc, int64_t sample, int64_t reference, char *buffer, int size);
/** The unit label of the horizontal scale ("smpl", "hms" or "frm") into buffer; the second argument is ignored.  0 for an unknown kind ("##error##"). */
VELM_API int VELMAUDIO_HorzScaleLabelKindString(VELMAUDIO doc, int unused, char *buffer, int size);

VELM_EXTERN_C_END

#endif /* VELMTIMECONV_H */
