// Loudness after ITU-R BS.1770 / EBU R128 over one or more stretches of audio.
#ifndef VELMSIG_LOUDNESS_METER_HPP
#define VELMSIG_LOUDNESS_METER_HPP

#include "outside/signal/audiosignal.h"
#include "outside/signal/dsp/true_peak_meter.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmsig {

// Measures one stretch of interleaved audio.  Several meters combine into one
// set of figures, gated over all of them: one per selection, or one per span
// of a long stretch so that the spans can be measured at once.
class LoudnessMeter {
public:
    // continues: the stretch directly follows the previous meter's (a later
    // span of the same range), so short-term windows run across the join.
    // Throws std::runtime_error for a format the measurement cannot take.
    LoudnessMeter(int channels, int rate, bool continues = false);
    ~LoudnessMeter();
    LoudnessMeter(LoudnessMeter &&) noexcept;
    LoudnessMeter &operator=(LoudnessMeter &&) noexcept;

    // Frames between two readings (100 ms); spans start on multiples of it.
    int64_t step() const { return step_; }
    // How many frames before a continuing span lead_in wants (300 ms), so
    // that the 400 ms blocks across the join are measured once, by this span.
    int64_t lead_frames() const { return 3 * step_; }
    // The frames before the stretch: they fill its first blocks and the
    // true-peak interpolation, but count for nothing else.  Call before add.
    void lead_in(const float *interleaved, int64_t frames);
    void add(const float *interleaved, int64_t frames);

    // The figures of all meters together (all of one channel count, in order).
    static AUDIOSIGNAL_LOUDNESS figures(std::vector<LoudnessMeter> &meters);

private:
    struct State;  // the measurement library's state
    std::unique_ptr<State> state_;
    TruePeakMeter true_peak_;
    int channels_ = 0;
    bool continues_ = false;
    int64_t step_ = 0;
    int64_t filled_ = 0;  // frames added since the last reading
    int64_t frames_ = 0;
    std::vector<double> energies_;  // weighted mean square of each 100 ms
};

}  // namespace velmsig

#endif
