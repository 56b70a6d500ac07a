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

    // Filters frames of every channel (planes[c] holds channel c's samples)
    // and adds each channel's squared output to squares (one per channel);
    // null squares only moves the filters on.
    void run(const float *const *planes, int64_t frames, double *squares);
    // Runs a over a_planes and b over b_planes, frames each, as run does,
    // with both filters in the lanes of the same vectors: twice the samples
    // per instruction.  a and b filter the same channels at the same rate.
    static void run_together(KWeighting &a, const float *const *a_planes, double *a_squares, KWeighting &b,
                             const float *const *b_planes, double *b_squares, int64_t frames);

    struct Section {
        double b0, b1, b2, a1, a2;
    };
    // Two channels' last inputs and outputs of both sections, side by side.
    struct PairMemory {
        double x1[2], x2[2], u1[2], u2[2], y1[2], y2[2];
    };

private:
    int channels_;
    Section shelf_{}, pass_{};
    std::vector<PairMemory> memory_;  // channels 0-1, 2-3, ...
};

}  // namespace velmsig

#endif
