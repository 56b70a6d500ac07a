// The renderer's lane stages and display data under their exported names,
// for hosts that compose their own view; a frame runs the same steps.
#include "render/view/drawer_internal.hpp"

using velm::view::Lane;
using velm::view::SpectralData;
using velm::view::WaveData;

namespace {

// The laid-out lane of that number when it is of the wanted sort.
Lane *lane_of(VELMDRAW d, int lane, bool spectral)
{
    if (!d || !d->laidOut || lane < 0 || lane >= d->laneCount) return nullptr;
    Lane &l = d->lanes[static_cast<size_t>(lane)];
    return (l.kind == VELMDRAW_LANE_SPECTROGRAM) == spectral ? &l : nullptr;
}

// Runs a stage on the lane when it is of the wanted sort; a painting stage
// needs the canvas and waits for the lane's worker.
int on_lane(VELMDRAW d, int lane, int first, int last, bool spectral, bool paints,
            int (*stage)(VELMDRAW, Lane *, int, int))
{
    Lane *l = lane_of(d, lane, spectral);
    if (!l || (paints && !d->canvas)) return 0;
    if (paints) velm::view::finish_worker(l);
    return stage(d, l, first, last);
}

// Blocks the lanes hold are theirs to release.
bool held_by_lane(VELMDRAW d, const void *data)
{
    for (const Lane &lane : d->lanes)
        if (data && (data == lane.wave || data == lane.spectral)) return true;
    return false;
}

WaveData *wave(VELMWAVEFORMDATA *data) { return reinterpret_cast<WaveData *>(data); }
SpectralData *spectral(VELMSPECTRALDATA *data) { return reinterpret_cast<SpectralData *>(data); }

} // namespace

int VELMDRAW_ProcessWaveFormToDisplay(VELMDRAW d, int lane, int first, int last)
{
    return on_lane(d, lane, first, last, false, false, velm::view::process_wave);
}

int VELMDRAW_DrawWaveForm(VELMDRAW d, int lane, int first, int last)
{
    return on_lane(d, lane, first, last, false, true, velm::view::draw_wave);
}

int VELMDRAW_DrawWaveFormBackground(VELMDRAW d, int lane, int first, int last)
{
    return on_lane(d, lane, first, last, false, true, velm::view::draw_wave_background);
}

int VELMDRAW_ProcessSpectralFormToDisplay(VELMDRAW d, int lane, int first, int last)
{
    return on_lane(d, lane, first, last, true, false, velm::view::process_spectral);
}

int VELMDRAW_DrawSpectralForm(VELMDRAW d, int lane, int first, int last)
{
    return on_lane(d, lane, first, last, true, true, velm::view::draw_spectral);
}

// A spectrogram lane has the waveform lane's background.
int VELMDRAW_DrawSpectralFormBackground(VELMDRAW d, int lane, int first, int last)
{
    return on_lane(d, lane, first, last, true, true, velm::view::draw_wave_background);
}

VELMWAVEFORMDATA *VELMDRAW_CreateWaveFormDisplayData(VELMDRAW d, VELMWAVEFORMDATA *old)
{
    if (!d || held_by_lane(d, old)) return nullptr;
    WaveData *made = velm::view::create_wave_data(d->pool, wave(old), velm::view::display_capacity(d));
    return reinterpret_cast<VELMWAVEFORMDATA *>(made);
}

int VELMDRAW_DestroyWaveFormDisplayData(VELMDRAW d, VELMWAVEFORMDATA *data)
{
    if (!d || !data || held_by_lane(d, data)) return 0;
    velm::view::destroy_wave_data(d->pool, wave(data));
    return 1;
}

VELMSPECTRALDATA *VELMDRAW_CreateSpectralFormDisplayData(VELMDRAW d, VELMSPECTRALDATA *old)
{
    // The spectral settings come from the state of the last frame.
    if (!d || !d->state || held_by_lane(d, old)) return nullptr;
    SpectralData *made = velm::view::create_spectral_data(d, spectral(old), velm::view::display_capacity(d));
    return reinterpret_cast<VELMSPECTRALDATA *>(made);
}

int VELMDRAW_DestroySpectralFormDisplayData(VELMDRAW d, VELMSPECTRALDATA *data)
{
    if (!d || !data || held_by_lane(d, data)) return 0;
    velm::view::destroy_spectral_data(spectral(data));
    return 1;
}

int VELMDRAW_WaveFormMoveDisplayData(VELMWAVEFORMDATA *data, int from, int to, int count)
{
    return velm::view::move_wave_data(wave(data), from, to, count);
}

int VELMDRAW_SpectralFormMoveDisplayData(VELMSPECTRALDATA *data, int from, int to, int count)
{
    return velm::view::move_spectral_data(spectral(data), from, to, count);
}
