// Streaming sample-rate conversion whose channels are split into lanes that
// resample at once on threads of their own.  Each lane is a resampler of its
// own, so each channel's samples are the ones a single resampler for all
// channels gives.
#pragma once

#include <soxr.h>

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace velmsig::fx {

class LaneResampler {
public:
    // Throws ScriptError when a resampler cannot be made.
    LaneResampler(int input_rate, int output_rate, int channels);
    ~LaneResampler();
    LaneResampler(const LaneResampler &) = delete;
    LaneResampler &operator=(const LaneResampler &) = delete;

    // Streams frames of interleaved input (null: the end of the input) and
    // returns everything the resamplers give back, interleaved; the span
    // lasts until the next call.
    std::span<const float> process(const float *in, int64_t frames);
    // Forgets the stream, ready for the next one.
    void clear();
    // Room for a call of this many input frames without growing.
    void reserve(int64_t frames);

private:
    struct SoxrDeleter {
        void operator()(soxr_t s) const { soxr_delete(s); }
    };
    using Resampler = std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter>;
    struct Lane {
        Resampler soxr;
        int first = 0;  // the lane's channels in the frame: [first, first + width)
        int width = 0;
        std::vector<float> in, out;  // the lane's own channels, interleaved
        size_t produced = 0;
        const char *error = nullptr;
    };
    class Helper;

    void run(Lane &lane, const float *in, int64_t frames) const;
    void gather(Lane &lane, const float *in, int64_t frames) const;
    void join(const Lane &lane, size_t frames);
    size_t capacity_for(int64_t frames) const;
    // Starts the helpers the first time a call is long enough; lanes without
    // one run on the calling thread.
    void start_helpers();

    double ratio_;
    int channels_;
    std::vector<Lane> lanes_;
    std::vector<float> joined_;
    // helpers_[k] runs lanes_[k + 1]; lane 0 runs on the calling thread.
    std::vector<std::unique_ptr<Helper>> helpers_;
    bool helpers_tried_ = false;
};

}  // namespace velmsig::fx
