// The built-in demo sound, shared by the tool and the editor.
#ifndef VELM_TOOL_DEMO_SOUND_HPP
#define VELM_TOOL_DEMO_SOUND_HPP

#include "core/velmaudio.h"

namespace velmtool {

// A new document holding the built-in demo sound, synthesised here: four
// seconds of stereo with voice-like formant sweeps, two tones and a noise burst.
VELMAUDIO open_demo_sound();

} // namespace velmtool

#endif
