/**
 * @file
 * Sound devices: one process-wide list of playback and capture devices,
 * device and format selection, and playback and capture streams.
 *
 * Samples cross this layer as interleaved 16-bit PCM.  A playback stream
 * pulls them through its callback, a capture stream pushes them, always on
 * the device's own worker thread, never on the caller's.  The device list is
 * refreshed and read on the shell's thread only.
 */
#ifndef VELMSOUND_H
#define VELMSOUND_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmevents.h"
#include "outside/signal/audioformat.h"
#include "platform/velmsounddevice.h"

VELM_EXTERN_C_BEGIN

/** @{ */
/** Notifications, sent to the global dispatcher. */
#define VELMSOUND_NOTIFY_DEVICE_ADDED VELMEVENT_DEVICE_ADDED /**< data 1: the new device's VELMSOUNDDEVICEINFO */
#define VELMSOUND_NOTIFY_LIST_CHANGED VELMEVENT_DEVICE_LIST_CHANGED /**< devices were added or removed */
/** @} */

/** An open playback or capture stream of a device. */
typedef struct _VELMSOUNDSTREAM *VELMSOUNDSTREAM;

/** The published list, in list order; rebuilt by every refresh. */
VELM_API extern VELMSOUNDDEVICEINFO *VelmSoundDeviceInfoList[VELMSOUND_MAX_DEVICES];
VELM_API extern int32_t VelmSoundDeviceInfoCount; /**< entries in VelmSoundDeviceInfoList */

/** Initialises on the first call, then refreshes the list; the result is
 * VELMSOUND_UpdateDeviceList's. */
VELM_API int VELMSOUND_Initialize(void);
/** Closes the back-ends and empties the device list. */
VELM_API void VELMSOUND_Finalize(void);

/** Re-enumerates the devices; 1 when one was added or removed. */
VELM_API int VELMSOUND_UpdateDeviceList(void);

/** The first device named exactly name that supports the direction; null for
 * a null name or "default", which let selection choose. */
VELM_API VELMSOUNDDEVICE VELMSOUND_GetSoundDeviceByName(const char *name, int capture);

/** @{ */
/** Choose a device (the given one when it fits, else the default, else any)
 * and adjust format in place to one the device supports; null on failure. */
VELM_API VELMSOUNDDEVICE VELMSOUND_SelectPlaybackDevice(VELMSOUNDDEVICE device, _audio_format *format);
VELM_API VELMSOUNDDEVICE VELMSOUND_SelectCaptureDevice(VELMSOUNDDEVICE device, _audio_format *format);
/** @} */

/** @{ */
/** Non-zero when some listed device can play, respectively capture. */
VELM_API int VELMSOUND_SupportPlayback(void);
VELM_API int VELMSOUND_SupportCapture(void);
/** @} */

/** @{ */
/** Opens a stream on the device that calls callback(user, buffer, bytes)
 * on the device's worker thread once started.  buffer_time is the device
 * latency in seconds; format must be 16-bit.  Null when the device cannot
 * open the format. */
VELM_API VELMSOUNDSTREAM VELMSOUND_OpenPlayback(VELMSOUNDDEVICE device, float buffer_time,
                                                VELMSOUND_StreamCallback callback, void *user,
                                                const _audio_format *format);
VELM_API VELMSOUNDSTREAM VELMSOUND_OpenCapture(VELMSOUNDDEVICE device, float buffer_time,
                                               VELMSOUND_StreamCallback callback, void *user,
                                               const _audio_format *format);
/** @} */

/** @{ */
/** Starts, stops, pauses or closes (and frees) a stream; 0 for a null
 * stream or a state the step does not apply to.  From the thread that
 * opened the stream, never from its callback. */
VELM_API int VELMSOUND_Start(VELMSOUNDSTREAM stream);
VELM_API int VELMSOUND_Stop(VELMSOUNDSTREAM stream);
VELM_API int VELMSOUND_Pause(VELMSOUNDSTREAM stream);
VELM_API int VELMSOUND_Close(VELMSOUNDSTREAM stream);
/** @} */

/** @{ */
/** Frames played, respectively captured, so far; 0 for a stream of the
 * other direction, -1 for a null stream. */
VELM_API int64_t VELMSOUND_PlayCursorPosition(VELMSOUNDSTREAM stream);
VELM_API int64_t VELMSOUND_CaptureCursorPosition(VELMSOUNDSTREAM stream);
/** @{ */
/** Non-zero while a playback, respectively capture, stream runs. */
VELM_API int VELMSOUND_IsPlaying(VELMSOUNDSTREAM stream);
VELM_API int VELMSOUND_IsCapturing(VELMSOUNDSTREAM stream);
/** @} */
/** @} */

/** The name of the stream's device once that device is lost: it failed in a
 * way no recovery mends (unplugged, its file gone or unwritable, the test
 * device vanished) or it left the device list.  The stream has then ended
 * (or ends at its next step) and keeps the text until it is closed.  Null
 * while the device serves, and for a null stream.  On the shell's thread. */
VELM_API const char *VELMSOUND_LostDeviceName(VELMSOUNDSTREAM stream);

/** The test back-end: one timer-driven device writing to and reading from
 * files.  Refreshes never call it. */
VELM_API int VELMSOUND_TEST_EnumerateDevices(VELMSOUNDDEVICE *list, int count);

VELM_EXTERN_C_END

#endif /* VELMSOUND_H */
