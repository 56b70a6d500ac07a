// Highest level of a signal between its samples (true peak), measured on a
// 4x oversampled copy as ITU-R BS.1770 asks, in vector-friendly float loops.
#ifndef VELMSIG_TRUE_PEAK_METER_HPP
#define VELMSIG_TRUE_PEAK_METER_HPP

#include <cstdint>
#include <vector>

namespace velmsig {

class TruePeakMeter {
public:
    // Oversamples 4x below 96 kHz, 2x below 192 kHz, not at all above.
    TruePeakMeter(int channels, int rate);

    // Takes frames of every channel (planes[c] holds channel c's samples) as
    // the samples just before the measured ones: they shape the first
    // interpolated values but are not measured.
    void lead_in(const float *const *planes, int64_t frames);
    void add(const float *const *planes, int64_t frames);

    // Linear peak over all channels, never below the highest sample.
    float peak() const { return peak_; }

private:
    void push(const float *const *planes, int64_t frames, bool measure);

    int channels_;
    int phase_step_;                       // 1, 2 or 4: which filter phases run
    std::vector<std::vector<float>> line_;  // per channel: history, then the chunk
    float peak_ = 0.0f;
};

}  // namespace velmsig

#endif
