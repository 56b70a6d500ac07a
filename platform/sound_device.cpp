// The device records the back-ends make: creation, the plain handles of
// devices that need none, lookup and appending to a list, and the checks
// every back-end shares.
#include "platform/sound_device.hpp"

#include "outside/base/blbase.h"

#include <cstring>

namespace velmsound {

VELMSOUNDDEVICE NewDevice(uint32_t kind, const char *identity, const char *name, const char *description)
{
    auto *device = new _VELMSOUNDDEVICE;
    // The record is its own public handle, and name and description point into its own buffers, so
    // they stay valid as long as the record does.
    device->info.handle = device;
    device->info.kind = kind;
    device->info.name = device->info.nameBuffer;
    device->info.description = device->info.descriptionBuffer;
    CopyLine(device->identityBuffer, identity);
    CopyLine(device->info.nameBuffer, name);
    CopyLine(device->info.descriptionBuffer, description);
    return device;
}

void DeleteDevice(VELMSOUNDDEVICE device)
{
    delete device;
}

namespace {

// A direction the device lacks yields a null handle, so opening it fails instead of returning a
// handle that cannot stream.
void *PlaybackHandle(VELMSOUNDDEVICE device) { return device->info.playback ? device : nullptr; }
void *CaptureHandle(VELMSOUNDDEVICE device) { return device->info.capture ? device : nullptr; }
// The handle is the record itself, so closing has nothing to release.
void CloseHandle(void *) {}

} // namespace

void UseDeviceAsHandle(VELMSOUNDDEVICE device)
{
    device->ops.OpenPlaybackDevice = PlaybackHandle;
    device->ops.ClosePlaybackDevice = CloseHandle;
    device->ops.OpenCaptureDevice = CaptureHandle;
    device->ops.CloseCaptureDevice = CloseHandle;
}

VELMSOUNDDEVICE FindDevice(VELMSOUNDDEVICE *list, int count, uint32_t kind, const char *identity)
{
    for (int i = 0; i < count; ++i)
        if (list[i]->info.kind == kind && std::strcmp(list[i]->identity, identity) == 0) return list[i];
    return nullptr;
}

int AppendDevice(VELMSOUNDDEVICE *list, int count, VELMSOUNDDEVICE device)
{
    if (count >= VELMSOUND_MAX_DEVICES) {
        // The refused record is freed here, so the caller must not use it after a returned count
        // equal to the one it passed.
        BLDEBUG_Warning(-1, "(VELMSOUND)_AppendDevice: Device list full, %s left out!", device->info.name);
        DeleteDevice(device);
        return count;
    }
    // The record is marked added as well as present, telling it apart from records found again by
    // FindDevice.
    device->present = 1;
    device->added = 1;
    list[count] = device;
    return count + 1;
}

void CopyLine(char *buffer, const char *text)
{
    size_t n = 0;
    if (text)
        while (text[n] && text[n] != '\n' && text[n] != '\r' && n + 1 < VELMSOUND_NAME_SIZE) ++n;
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

bool UsableStreamFormat(const _audio_format *format)
{
    // A null format is refused, as are 8-bit samples, more than two channels and a zero rate.
    return format && format->bitsPerSample == 16 && (format->numChannels == 1 || format->numChannels == 2) &&
           format->sampleRate > 0 && format->sampleRate <= AUDIO_MAX_SAMPLE_RATE;
}

} // namespace velmsound
