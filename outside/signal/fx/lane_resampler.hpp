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
    // Throws ScriptError when a resampler cannot be made.  run_behind: long
    // calls may hand their output out with the next call (offline work,
    // where only the whole counts, not when a piece comes).
    LaneResampler(int input_rate, int output_rate, int channels, bool run_behind);
    ~LaneResampler();
    LaneResampler(const LaneResampler &) = delete;
    LaneResampler &operator=(const LaneResampler &) = delete;

    // Streams frames of interleaved input (null: the end of the input) and
    // returns what the resamplers have given back so far, interleaved; the
    // span lasts until the next call.  Running behind, a long call's output
    // comes with the next call, and all of it with the end.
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
    // One call's input and output of a lane; two, so that a helper works on
    // one call while the caller joins the one before.
    struct Slot {
        std::vector<float> in, out;  // the lane's own channels, interleaved
        size_t produced = 0;
        const char *error = nullptr;
    };
    struct Lane {
        Resampler soxr;
        int first = 0;  // the lane's channels in the frame: [first, first + width)
        int width = 0;
        Slot slots[2];
    };
    class Helper;

    // Resamples the lane's channels of the frames (null: the end) into a slot.
    void run(Lane &lane, Slot &slot, const float *in, int64_t frames) const;
    // The lane's own channels: the frames themselves when it has them all.
    const float *gather(Lane &lane, Slot &slot, const float *in, int64_t frames) const;
    // Adds the slot's output of every lane to joined_, interleaved.
    void join(int slot);
    void join_lane(const Lane &lane, const Slot &slot, size_t frames, float *to) const;
    size_t capacity_for(int64_t frames) const;
    // Waits for the oldest call queued on the helpers.
    void wait_oldest();
    // Waits for the call running behind, if any, and joins it.
    void finish_behind();
    // Starts the helpers the first time a call is long enough; lanes without
    // one run on the calling thread.
    void start_helpers();

    double ratio_;
    int channels_;
    bool run_behind_;
    std::vector<Lane> lanes_;
    std::vector<float> joined_;
    int next_slot_ = 0;
    int queued_ = 0;  // calls queued on the helpers not yet waited for (two at the most)
    // helpers_[k] runs lanes_[k + 1]; lane 0 runs on the calling thread.
    std::vector<std::unique_ptr<Helper>> helpers_;
    bool helpers_tried_ = false;
};

}  // namespace velmsig::fx
