// The layer's own view of the device list, shared by its source files.
#ifndef VELMSOUND_SOUND_DEVICES_HPP
#define VELMSOUND_SOUND_DEVICES_HPP

#include "platform/sound_device.hpp"
#include "sound/velmsound.h"

namespace velmsound {

extern VELMSOUNDDEVICE device_list[VELMSOUND_MAX_DEVICES];
extern int device_count;

// True while device is a member of the list (compared by address only, so a
// removed and freed record is never read).
bool IsListed(VELMSOUNDDEVICE device);

// A device buffer time in seconds read from the setting key ("...=[%f]"):
// 0.05 when unset or not a number, else kept within 5 ms .. 2 s, so that an
// odd setting still opens a stream: a device cannot keep up below that, and
// above it the device's ring grows absurd.
double BufferTimeSetting(const char *key_format);

} // namespace velmsound

#endif // VELMSOUND_SOUND_DEVICES_HPP
