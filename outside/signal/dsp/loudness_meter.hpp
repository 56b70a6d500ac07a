// Loudness after ITU-R BS.1770 / EBU R128 over one or more stretches of audio.
#ifndef VELMSIG_LOUDNESS_METER_HPP
#define VELMSIG_LOUDNESS_METER_HPP

#include "outside/signal/audiosignal.h"
#include "outside/signal/dsp/k_weighting.hpp"
#include "outside/signal/dsp/true_peak_meter.hpp"

#include <cstdint>
#include <vector>

namespace velmsig {

// Measures one stretch of interleaved audio as the weighted energy of each
// 100 ms, from which every figure follows.  Several meters combine into one
// set of figures, gated over all of them: one per selection, or one per span
// of a long stretch so that the spans can be measured at once.
class LoudnessMeter {
public:
    // continues: the stretch directly follows the previous meter's (a later
    // span of the same range), so the 400 ms and 3 s windows run across the
    // join.  Throws std::runtime_error for no channels or no rate.
    LoudnessMeter(int channels, int rate, bool continues = false);

    // Frames per 100 ms; spans start on multiples of it.
    int64_t step() const { return step_; }
    // How many frames before a continuing span lead_in wants: enough for the
    // filters to settle as if they had run through.
    int64_t lead_frames() const { return 3 * step_; }
    // The frames just before the stretch: they move the filters and the
    // true-peak interpolation on but count for nothing.  Call before add.
    // planes[c] holds channel c's samples.
    void lead_in(const float *const *planes, int64_t frames);
    void add(const float *const *planes, int64_t frames);
    // The same from interleaved frames.
    void add(const float *interleaved, int64_t frames);
    // Adds frames to two meters of the same channels and rate at once, their
    // filters in the lanes of the same vectors (about twice as fast when
    // both are at the same place in their 100 ms, as meters of spans that
    // start on steps and are fed the same counts are).
    static void add_together(LoudnessMeter &a, const float *const *a_planes, LoudnessMeter &b,
                             const float *const *b_planes, int64_t frames);

    // The figures of all meters together (all of one channel count, in order).
    static AUDIOSIGNAL_LOUDNESS figures(const std::vector<LoudnessMeter> &meters);

private:
    void advance(const float *const *planes, LoudnessMeter *other, const float *const *other_planes, int64_t frames);
    void pass(int64_t n);

    KWeighting weighting_;
    TruePeakMeter true_peak_;
    std::vector<double> weights_;  // per channel
    std::vector<double> squares_;  // per channel, since the last 100 ms
    bool continues_ = false;
    int64_t step_ = 0;
    int64_t filled_ = 0;  // frames added since the last 100 ms
    int64_t frames_ = 0;
    std::vector<double> energies_;  // weighted mean square of each 100 ms
};

}  // namespace velmsig

#endif
