// Loudness after ITU-R BS.1770 / EBU R128 over one or more stretches of audio.
#ifndef VELMSIG_LOUDNESS_METER_HPP
#define VELMSIG_LOUDNESS_METER_HPP

#include "outside/signal/audiosignal.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmsig {

// Measures one stretch of interleaved audio.  Several meters (one per
// selection) combine into one set of figures, gated over all of them.
class LoudnessMeter {
public:
    // Throws std::runtime_error for a format the measurement cannot take.
    LoudnessMeter(int channels, int rate);
    ~LoudnessMeter();
    LoudnessMeter(LoudnessMeter &&) noexcept;
    LoudnessMeter &operator=(LoudnessMeter &&) noexcept;

    void add(const float *interleaved, int64_t frames);

    // The figures of all meters together (all of one channel count).
    static AUDIOSIGNAL_LOUDNESS figures(std::vector<LoudnessMeter> &meters);

private:
    struct State;  // the measurement library's state
    std::unique_ptr<State> state_;
    int channels_ = 0;
    int64_t step_ = 0;     // frames between two short-term readings (100 ms)
    int64_t filled_ = 0;   // frames added since the last reading
    int64_t frames_ = 0;
    double shortterm_max_ = -200.0;
};

}  // namespace velmsig

#endif
