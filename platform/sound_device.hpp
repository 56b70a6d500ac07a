// The device record behind a VELMSOUNDDEVICE handle and the operation table
// through which the sound layer reaches a back-end.  Back-ends create records
// with velmsound::NewDevice and hand them to the list; the sound layer frees
// them.
#ifndef VELMPLATFORM_SOUND_DEVICE_HPP
#define VELMPLATFORM_SOUND_DEVICE_HPP

#include "platform/velmsounddevice.h"

#include <mutex>

// A back-end's per-direction device handle and its streams are opaque here.
struct VelmSoundOps {
    void *(*OpenPlaybackDevice)(VELMSOUNDDEVICE device);
    void (*ClosePlaybackDevice)(void *devhandle);
    void *(*OpenCaptureDevice)(VELMSOUNDDEVICE device);
    void (*CloseCaptureDevice)(void *devhandle);
    void *(*OpenPlayback)(void *devhandle, float buffer_time, VELMSOUND_StreamCallback callback, void *user,
                          const _audio_format *format);
    int (*StartPlayback)(void *stream);
    int (*PausePlayback)(void *stream);
    int (*StopPlayback)(void *stream);
    int (*ClosePlayback)(void *stream);
    int64_t (*PlayCursorPosition)(void *stream);
    int (*IsPlaying)(void *stream);
    void *(*OpenCapture)(void *devhandle, float buffer_time, VELMSOUND_StreamCallback callback, void *user,
                         const _audio_format *format);
    int (*CloseCapture)(void *stream);
    int (*StartCapture)(void *stream);
    int (*StopCapture)(void *stream);
    int (*IsCapturing)(void *stream);
    // Non-zero once the stream ended because its device failed for good;
    // null for a back-end whose devices never fail.
    int (*PlaybackFailed)(void *stream);
    int (*CaptureFailed)(void *stream);
};

struct _VELMSOUNDDEVICE {
    uint32_t index = 0;
    uint8_t present = 0;
    uint8_t added = 0;
    const char *identity = identityBuffer; // what the back-end recognises the device by
    VELMSOUNDDEVICEINFO info{};
    VelmSoundOps ops{};
    std::mutex lock;                        // guards the lazy opening of the two handles
    void *playbackDevice = nullptr;
    void *captureDevice = nullptr;
    char identityBuffer[VELMSOUND_NAME_SIZE] = {};
};

namespace velmsound {

// A zeroed record of the given kind and identity, named name (cut to fit).
VELMSOUNDDEVICE NewDevice(uint32_t kind, const char *identity, const char *name, const char *description);
void DeleteDevice(VELMSOUNDDEVICE device);

// Installs the device-handle operations of a back-end whose devices need no
// handle of their own: the record is its handle for each direction it has.
void UseDeviceAsHandle(VELMSOUNDDEVICE device);

// The listed record of that kind and identity, or null.
VELMSOUNDDEVICE FindDevice(VELMSOUNDDEVICE *list, int count, uint32_t kind, const char *identity);

// Appends a new record marked present and added; a full list refuses it
// (the record is freed and the refusal logged).  Returns the new count.
int AppendDevice(VELMSOUNDDEVICE *list, int count, VELMSOUNDDEVICE device);

// Copies text into a fixed buffer, cut at its first line break and to fit.
void CopyLine(char *buffer, const char *text);

// The stream format checks every back-end shares: 16-bit, one or two
// channels, a rate the layer can represent.
bool UsableStreamFormat(const _audio_format *format);

} // namespace velmsound

#endif // VELMPLATFORM_SOUND_DEVICE_HPP
