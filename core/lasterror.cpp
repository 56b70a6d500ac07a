// The document layer's last error, mapped from the signal library's.
#include "core/document_internal.hpp"
#include "core/startup_internal.hpp"
#include "outside/signal/audiosignal.h"

namespace {
int last_error = 0;
// A reason the document layer found alone (busy, cancelled): it stands until
// the signal library reports a failure of its own.
int layer_error = 0;
}

namespace velm {

int map_signal_error(int signal_error)
{
    switch (signal_error) {
    case 0: return VELM_ERROR_NONE;
    case AUDIO_ERROR_FILE_NOT_FOUND: return VELM_ERROR_FILE_NOT_FOUND;
    case AUDIO_ERROR_UNSUPPORTED_FORMAT: return VELM_ERROR_UNSUPPORTED_FORMAT;
    case AUDIO_ERROR_READ: return VELM_ERROR_READ;
    case AUDIO_ERROR_CORRUPT_DATA: return VELM_ERROR_CORRUPT_DATA;
    case AUDIO_ERROR_OUT_OF_MEMORY: return VELM_ERROR_OUT_OF_MEMORY;
    default: return VELM_ERROR_OTHER;
    }
}

void set_last_error(int code)
{
    last_error = code;
}

void set_layer_error(int code)
{
    AUDIOSIGNAL_ResetLastError();
    last_error = layer_error = code;
}

} // namespace velm

int VELMAUDIO_GetLastError(void)
{
    const int signal_error = AUDIOSIGNAL_GetLastError();
    if (signal_error || !layer_error) {
        layer_error = 0;
        last_error = velm::map_signal_error(signal_error);
    }
    return last_error;
}

void VELMAUDIO_ResetLastError(void)
{
    last_error = layer_error = 0;
    AUDIOSIGNAL_ResetLastError();
}
