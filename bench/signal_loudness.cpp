// Loudness of one hour of 44.1 kHz stereo: the signal call against a bare
// libebur128 loop over the same samples read by libsndfile, both computing
// the same figures (integrated, range, short-term maximum read every 100 ms,
// true peak).  Run side by side: compare the two times.
#include <benchmark/benchmark.h>
#include <ebur128.h>
#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "bench/hour_source.hpp"
#include "outside/signal/audiosignal.h"

namespace {

// The file is read in 100 ms blocks, e.g. 4410 frames at 44.1 kHz, and after each full block the
// short-term loudness is queried; the running maximum starts at -200, below any value it can
// return.
void BM_LoudnessBareLibrary(benchmark::State &state)
{
    const std::string path = velmbench::hour_source();
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
        ebur128_state *st = ebur128_init(unsigned(info.channels), unsigned(info.samplerate),
                                         EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
        const sf_count_t step = info.samplerate / 10;
        std::vector<float> block(size_t(step * info.channels));
        double shortterm_max = -200, value = 0;
        for (sf_count_t got; (got = sf_readf_float(file, block.data(), step)) > 0;) {
            ebur128_add_frames_float(st, block.data(), size_t(got));
            // A short final block is added but not queried; queries that do not return success are
            // skipped.
            if (got == step && ebur128_loudness_shortterm(st, &value) == EBUR128_SUCCESS)
                shortterm_max = std::max(shortterm_max, value);
        }
        double integrated = 0, range = 0, peak = 0;
        ebur128_loudness_global(st, &integrated);
        ebur128_loudness_range(st, &range);
        // The true peak is taken per channel, and the largest over all channels is kept.
        for (int c = 0; c < info.channels; ++c) {
            ebur128_true_peak(st, unsigned(c), &value);
            peak = std::max(peak, value);
        }
        // Both benchmarks publish the integrated loudness as "lufs", so their results can be
        // compared.
        benchmark::DoNotOptimize(integrated + range + peak + shortterm_max);
        state.counters["lufs"] = integrated;
        ebur128_destroy(&st);
        sf_close(file);
    }
}

void BM_LoudnessSignal(benchmark::State &state)
{
    const std::string path = velmbench::hour_source();
    for (auto _ : state) {
        AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
        // A single range from sample 0 to AUDIOSIGNAL_END covers the whole signal.
        const AUDIOSIGNAL_STATSRANGE whole{0, AUDIOSIGNAL_END, 0, 0};
        AUDIOSIGNAL_LOUDNESS loudness{};
        // loudness is value-initialised, so after a skipped measurement the "lufs" counter reads
        // zero.
        if (!signal || !AUDIOSIGNAL_MeasureLoudness(signal, &whole, 1, &loudness)) state.SkipWithError("no measurement");
        state.counters["lufs"] = loudness.integrated;
        AUDIOSIGNAL_Destroy(signal);
    }
}

}  // namespace

// Each benchmark reads the whole hour once and is reported in seconds.
BENCHMARK(BM_LoudnessBareLibrary)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LoudnessSignal)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
