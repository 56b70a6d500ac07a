// Library start-up and shut-down, shared by the process attach hook and by
// VELM_Initialize / VELM_Finalize through one counter.
#include "entry/startup.hpp"

#include "core/velmaudio.h"
#include "core/velmconfig.h"
#include "outside/signal/audioformat.h"
#include "outside/signal/dspb.h"
#include "render/canvas/canvas_internal.h"
#include "render/pictures/velmresources.h"
#include "sound/velmsound.h"
#include "widgets/graph/velmgraph.h"

namespace {

// Shared by the process attach and VELM_Initialize; zero means the services are stopped.
unsigned startup_counter = 0;

void start_services()
{
    // The base services start first, since the settings and version calls below use them.
    BLCORE_Initialize();
    DSPB_Initialize();
    AUDIO_Initialize();
    BLSETTINGS_ChangeEx(nullptr, "dspb.fftw.prepare_plans=1");
    BLVERSION_Register("libvelm", VELM_VERSION_MAJOR, VELM_VERSION_MINOR, VELM_VERSION_RELEASE, VELM_VERSION_BUILD);
    VELMCONFIG_ResetConfiguration();
    VELMGRAPHDRAW_SetDefaultSettings();
    // Defaults only: a device name the user already set is kept.
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.playback.devicename=default");
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.record.devicename=default");
    velm::wire_document_hooks();
    velm::wire_control_hooks();
    velm::canvas::SetCreateListener(VELMRESOURCES_Load);
}

void stop_services()
{
    AUDIO_Finalize();
    DSPB_Finalize();
    BLCORE_Finalize();
    VELMSOUND_Finalize();
}

} // namespace

namespace velm {

// Loading the library counts as one VELM_Initialize.
void process_attach()
{
    VELM_Initialize();
}

void process_detach()
{
    // Unloading stops the services once whatever the count, and later VELM_Finalize calls then
    // return at once.
    if (startup_counter == 0) return;
    startup_counter = 0;
    stop_services();
}

} // namespace velm

int VELM_Initialize(void)
{
    // Only the first call starts the services; each call adds one to the count.
    if (startup_counter == 0) start_services();
    ++startup_counter;
    return 1;
}

void VELM_Finalize(void)
{
    // A Finalize without a matching Initialize is ignored; the last matching one stops the
    // services.
    if (startup_counter == 0) return;
    if (--startup_counter == 0) stop_services();
}
