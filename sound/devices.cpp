// The process-wide device list: start-up, refresh from the back-ends, the
// exported copy for the shell, lookups.
#include "sound/sound_devices.hpp"

#include "outside/base/blbase.h"

#include <cstring>

// Each entry points at the info inside a record of device_list, so entries are only valid until
// the next Publish; slots at and past VelmSoundDeviceInfoCount hold null.
VELMSOUNDDEVICEINFO *VelmSoundDeviceInfoList[VELMSOUND_MAX_DEVICES];
int32_t VelmSoundDeviceInfoCount = 0;

namespace velmsound {

namespace {

// Set by VELMSOUND_Initialize and cleared by VELMSOUND_Finalize; while false,
// VELMSOUND_UpdateDeviceList does nothing and returns 0.
bool initialised = false;
std::mutex list_lock;

// Closes a handle only when both the handle and the matching close function in the device's ops
// exist, then nulls both handles so a second call closes nothing.
void CloseHandles(VELMSOUNDDEVICE device)
{
    if (device->playbackDevice && device->ops.ClosePlaybackDevice) device->ops.ClosePlaybackDevice(device->playbackDevice);
    if (device->captureDevice && device->ops.CloseCaptureDevice) device->ops.CloseCaptureDevice(device->captureDevice);
    device->playbackDevice = nullptr;
    device->captureDevice = nullptr;
}

// Frees every record that is not present, keeping the others in order.
int RemoveAbsent()
{
    // Compacts in place: with present flags [1, 0, 1] the list becomes [d0, d2], d1 is closed and
    // deleted, and 1 is returned.
    int removed = 0, kept = 0;
    for (int i = 0; i < device_count; ++i) {
        VELMSOUNDDEVICE device = device_list[i];
        if (device->present) {
            device_list[kept++] = device;
            continue;
        }
        CloseHandles(device);
        DeleteDevice(device);
        ++removed;
    }
    // Clears the now unused slots so no freed record stays reachable past device_count.
    for (int i = kept; i < device_count; ++i) device_list[i] = nullptr;
    device_count = kept;
    return removed;
}

// Rewrites every slot up to VELMSOUND_MAX_DEVICES and resets each record's index to its position,
// so indexes follow the compaction done by RemoveAbsent.
void Publish()
{
    for (int i = 0; i < VELMSOUND_MAX_DEVICES; ++i) {
        if (i < device_count) {
            device_list[i]->index = static_cast<uint32_t>(i);
            VelmSoundDeviceInfoList[i] = &device_list[i]->info;
        } else {
            VelmSoundDeviceInfoList[i] = nullptr;
        }
    }
    VelmSoundDeviceInfoCount = device_count;
}

} // namespace

VELMSOUNDDEVICE device_list[VELMSOUND_MAX_DEVICES];
int device_count = 0;

// Linear search of the internal list; it takes no lock itself.
bool IsListed(VELMSOUNDDEVICE device)
{
    if (!device) return false;
    for (int i = 0; i < device_count; ++i)
        if (device_list[i] == device) return true;
    return false;
}

} // namespace velmsound

using namespace velmsound;

int VELMSOUND_Initialize(void)
{
    // Setup runs only on the first call; later calls just refresh the list.
    if (!initialised) {
        std::lock_guard guard(list_lock);
        device_count = 0;
        for (auto &slot : device_list) slot = nullptr;
        Publish();
        VELMSOUND_WINDOWS_DIRECTSOUND_Initialize();
        initialised = true;
    }
    // Yields 1 only when the refresh added or removed a device, 0 otherwise.
    return VELMSOUND_UpdateDeviceList();
}

// Runs last at shut-down, after the base services are gone: plain C++ only.
void VELMSOUND_Finalize(void)
{
    // A second call, or one without VELMSOUND_Initialize, returns at once.
    if (!initialised) return;
    std::lock_guard guard(list_lock);
    initialised = false;
    for (int i = 0; i < device_count; ++i) {
        CloseHandles(device_list[i]);
        DeleteDevice(device_list[i]);
        device_list[i] = nullptr;
    }
    device_count = 0;
    Publish();
    VELMSOUND_WINDOWS_DIRECTSOUND_Finalize();
}

// Called with the back-ends filling device_list in place: each enumerator gets the list and
// current count and returns the new count.
int VELMSOUND_UpdateDeviceList(void)
{
    if (!initialised) return 0;
    int added = 0, removed = 0;
    {
        std::lock_guard guard(list_lock);
        // Both flags are cleared first, so any record left with present 0 after enumeration is
        // dropped by RemoveAbsent, and only records marked added afterwards are announced.
        for (int i = 0; i < device_count; ++i) device_list[i]->present = device_list[i]->added = 0;
        device_count = VELMSOUND_WINDOWS_DIRECTSOUND_EnumerateDevices(device_list, device_count);
        // The test enumerator runs only when the setting is nonzero; it defaults to 0.
        if (BLSETTINGS_GetIntEx(nullptr, "libvelm.sound.testdevice=[%d]", 0))
            device_count = VELMSOUND_TEST_EnumerateDevices(device_list, device_count);
        removed = RemoveAbsent();
        for (int i = 0; i < device_count; ++i) {
            if (!device_list[i]->added) continue;
            // Sent while list_lock is held, once per added record; the flag is then cleared so the
            // next refresh does not announce it again.
            BLNOTIFY_SendEvent(nullptr, nullptr, 0, VELMSOUND_NOTIFY_DEVICE_ADDED, &device_list[i]->info, nullptr);
            device_list[i]->added = 0;
            ++added;
        }
        Publish();
    }
    // The list-changed event goes out after the lock is released, and only when something was
    // added or removed.
    if (added + removed == 0) return 0;
    BLNOTIFY_SendEvent(nullptr, nullptr, 0, VELMSOUND_NOTIFY_LIST_CHANGED, nullptr, nullptr);
    return 1;
}

VELMSOUNDDEVICE VELMSOUND_GetSoundDeviceByName(const char *name, int capture)
{
    // A null name or "default" yields null rather than a device.
    if (!name || std::strcmp(name, "default") == 0) return nullptr;
    // Searches the published copy without taking list_lock; the first record matching both the
    // name and the requested direction wins.
    for (int i = 0; i < VelmSoundDeviceInfoCount; ++i) {
        const VELMSOUNDDEVICEINFO *info = VelmSoundDeviceInfoList[i];
        if (std::strcmp(info->name, name) == 0 && (capture ? info->capture : info->playback)) return info->handle;
    }
    return nullptr;
}

// Returns 1 as soon as any published device can play back.
int VELMSOUND_SupportPlayback(void)
{
    for (int i = 0; i < VelmSoundDeviceInfoCount; ++i)
        if (VelmSoundDeviceInfoList[i]->playback) return 1;
    return 0;
}

int VELMSOUND_SupportCapture(void)
{
    for (int i = 0; i < VelmSoundDeviceInfoCount; ++i)
        if (VelmSoundDeviceInfoList[i]->capture) return 1;
    return 0;
}
