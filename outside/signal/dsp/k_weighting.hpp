// The K-weighting filter of ITU-R BS.1770 (a high shelf, then a high pass),
// run on every channel and summed as squares for loudness.
#ifndef VELMSIG_K_WEIGHTING_HPP
#define VELMSIG_K_WEIGHTING_HPP

#include <cstdint>
#include <vector>

namespace velmsig {

class KWeighting {
public:
    KWeighting(int channels, int rate);

    // Filters interleaved frames and adds each channel's squared output to
    // squares (one per channel); null squares only moves the filters on.
    void run(const float *interleaved, int64_t frames, double *squares);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    struct Memory {
        double s1 = 0, s2 = 0, t1 = 0, t2 = 0;  // the two sections' states
    };
    template <int Width>
    void run_channels(const float *interleaved, int64_t frames, int first, double *squares);

    int channels_;
    Biquad shelf_{}, pass_{};
    std::vector<Memory> memory_;
};

}  // namespace velmsig

#endif
