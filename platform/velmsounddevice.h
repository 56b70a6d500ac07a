/**
 * @file
 * Sound device records as the platform back-end fills them: the device
 * handle, its public description, the stream callback, and the back-end's
 * entry points.  `sound/velmsound.h` builds the device list and the streams
 * on these.
 */
#ifndef VELMSOUNDDEVICE_H
#define VELMSOUNDDEVICE_H

#include <stdint.h>

#include "outside/signal/audioformat.h"
#include "platform/velm_api.h"

VELM_EXTERN_C_BEGIN

#define VELMSOUND_MAX_DEVICES 128 /**< devices the list holds at most */
#define VELMSOUND_NAME_SIZE   256 /**< device name and description texts, NUL included */

/** @{ */
/** Device kinds. */
#define VELMSOUND_KIND_TEST   0 /**< the test back-end (VELMSOUND_TEST_EnumerateDevices) */
#define VELMSOUND_KIND_SYSTEM 1 /**< the platform back-end: system devices and the virtual device */
/** @} */

/** A sound device. */
typedef struct _VELMSOUNDDEVICE *VELMSOUNDDEVICE;
/** Playback: fill up to bytes bytes of buffer, return how many were written
 * (0: no more data).  Capture: consume the bytes and return exactly bytes
 * to keep capturing.  Runs on the device's worker thread. */
typedef int32_t (*VELMSOUND_StreamCallback)(void *user, void *buffer, int32_t bytes);

/** The public part of a device, as the shell reads it from the list. */
typedef struct _VELMSOUNDDEVICEINFO {
    VELMSOUNDDEVICE handle;     /**< the value the rest of the API takes */
    uint8_t  playback; /**< 1: plays */
    uint8_t  defaultPlayback; /**< 1: the default playback device */
    uint8_t  capture; /**< 1: records */
    uint8_t  defaultCapture; /**< 1: the default capture device */
    uint32_t kind;              /**< VELMSOUND_KIND_* */
    uint32_t maxPlaybackRate;   /**< Hz */
    uint32_t maxCaptureRate;    /**< Hz */
    uint32_t playbackFormats;   /**< format filter mask of playable formats */
    uint32_t captureFormats;    /**< format filter mask of recordable formats */
    const char *name; /**< points into nameBuffer */
    const char *description; /**< points into descriptionBuffer */
    char nameBuffer[VELMSOUND_NAME_SIZE]; /**< the device's name */
    char descriptionBuffer[VELMSOUND_NAME_SIZE]; /**< for people */
} VELMSOUNDDEVICEINFO;

/** @{ */
/** The platform back-end the list is filled from (ALSA devices and the
 * virtual device): start, stop, and enumerate into list (at most count
 * handles), answering the number written. */
VELM_API int VELMSOUND_WINDOWS_DIRECTSOUND_Initialize(void);
VELM_API int VELMSOUND_WINDOWS_DIRECTSOUND_Finalize(void);
VELM_API int VELMSOUND_WINDOWS_DIRECTSOUND_EnumerateDevices(VELMSOUNDDEVICE *list, int count);
/** @} */

VELM_EXTERN_C_END

#endif /* VELMSOUNDDEVICE_H */
