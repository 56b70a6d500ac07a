#include "outside/signal/fx/lane_resampler.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "outside/signal/fx/fx_script.hpp"

#ifdef __SSE2__
#include <xmmintrin.h>
#endif

namespace velmsig::fx {
namespace {

// Frames the resampler may give beyond the ratio.
constexpr size_t kSlack = 1024;
// Below this many input frames a call is not worth a hand-off.
constexpr int64_t kThreadedFrames = 8192;

int lane_count(int channels)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min(channels, cores);
}

// Stereo, the usual case, splits and joins four frames per step (the
// compiler leaves the plain loops scalar).
void split_stereo(const float *in, int channel, float *out, size_t frames)
{
    size_t f = 0;
#ifdef __SSE2__
    for (; f + 4 <= frames; f += 4) {
        const __m128 a = _mm_loadu_ps(in + 2 * f), b = _mm_loadu_ps(in + 2 * f + 4);
        _mm_storeu_ps(out + f, channel == 0 ? _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))
                                            : _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    }
#endif
    for (; f < frames; ++f) out[f] = in[2 * f + size_t(channel)];
}

void join_stereo(const float *left, const float *right, float *out, size_t frames)
{
    size_t f = 0;
#ifdef __SSE2__
    for (; f + 4 <= frames; f += 4) {
        const __m128 l = _mm_loadu_ps(left + f), r = _mm_loadu_ps(right + f);
        _mm_storeu_ps(out + 2 * f, _mm_unpacklo_ps(l, r));
        _mm_storeu_ps(out + 2 * f + 4, _mm_unpackhi_ps(l, r));
    }
#endif
    for (; f < frames; ++f) {
        out[2 * f] = left[f];
        out[2 * f + 1] = right[f];
    }
}

}  // namespace

// A thread kept for the stream's life that runs its lane's calls in the
// order given, while the caller goes on: a late start costs no wait as long
// as it catches up within a call.
class LaneResampler::Helper {
public:
    Helper(const LaneResampler &owner, Lane &lane) : thread_([this, &owner, &lane] { serve(owner, lane); }) {}
    ~Helper()
    {
        quit_ = true;
        start_.release();
        thread_.join();
    }

    // Queues a call on the lane's frames gathered into the slot.
    void start(int slot, const float *in, int64_t frames)
    {
        calls_[slot] = {in, frames};
        start_.release();
    }
    // Waits for the oldest call queued.
    void wait() { done_.acquire(); }

private:
    // Calls come in the two slots by turns, the first in slot 0.
    void serve(const LaneResampler &owner, Lane &lane)
    {
        for (int slot = 0;; slot ^= 1) {
            start_.acquire();
            if (quit_) return;
            try {
                owner.run(lane, lane.slots[slot], calls_[slot].in, calls_[slot].frames);
            } catch (const std::bad_alloc &) {
                lane.slots[slot].error = "out of memory";
            }
            done_.release();
        }
    }

    struct Call {
        const float *in = nullptr;
        int64_t frames = 0;
    };
    std::counting_semaphore<2> start_{0}, done_{0};
    Call calls_[2];
    bool quit_ = false;
    std::thread thread_;  // last: starts once the members it uses exist
};

LaneResampler::LaneResampler(int input_rate, int output_rate, int channels, bool run_behind)
    : ratio_(static_cast<double>(output_rate) / input_rate),
      channels_(channels),
      run_behind_(run_behind),
      lanes_(size_t(lane_count(channels)))
{
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const int count = static_cast<int>(lanes_.size());
    for (int k = 0, first = 0; k < count; ++k) {
        Lane &lane = lanes_[size_t(k)];
        lane.first = first;
        lane.width = channels / count + (k < channels % count ? 1 : 0);
        first += lane.width;
        soxr_error_t error = nullptr;
        lane.soxr.reset(soxr_create(input_rate, output_rate, unsigned(lane.width), &error, nullptr, &quality, nullptr));
        if (!lane.soxr || error) throw ScriptError(std::string("resampler not created: ") + soxr_strerror(error));
    }
}

// Each helper finishes its call before its thread ends.
LaneResampler::~LaneResampler() = default;

size_t LaneResampler::capacity_for(int64_t frames) const
{
    return static_cast<size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + kSlack;
}

const float *LaneResampler::gather(Lane &lane, Slot &slot, const float *in, int64_t frames) const
{
    const size_t all = size_t(channels_), width = size_t(lane.width);
    if (!in || width == all) return in;
    slot.in.resize(size_t(frames) * width);
    float *to = slot.in.data();
    if (all == 2) {
        split_stereo(in, lane.first, to, size_t(frames));
        return slot.in.data();
    }
    const float *from = in + lane.first;
    for (size_t f = 0; f < size_t(frames); ++f, from += all)
        for (size_t c = 0; c < width; ++c) *to++ = from[c];
    return slot.in.data();
}

// Streams the frames through the lane's resampler, growing the slot's
// output until everything fits.
void LaneResampler::run(Lane &lane, Slot &slot, const float *in, int64_t frames) const
{
    const size_t width = size_t(lane.width);
    size_t capacity = capacity_for(frames);
    slot.produced = 0;
    slot.error = nullptr;
    int64_t consumed = 0;
    while (true) {
        if (slot.out.size() < capacity * width) slot.out.resize(capacity * width);
        size_t idone = 0, odone = 0;
        const size_t room = capacity - slot.produced;
        slot.error = soxr_process(lane.soxr.get(), in ? in + size_t(consumed) * width : nullptr,
                                  static_cast<size_t>(frames - consumed), &idone,
                                  slot.out.data() + slot.produced * width, room, &odone);
        if (slot.error) return;
        consumed += static_cast<int64_t>(idone);
        slot.produced += odone;
        if (consumed == frames && odone < room) return;
        capacity += capacity / 2 + kSlack;
    }
}

void LaneResampler::join_lane(const Lane &lane, const Slot &slot, size_t frames, float *to) const
{
    const size_t all = size_t(channels_), width = size_t(lane.width);
    const float *from = slot.out.data();
    to += lane.first;
    for (size_t f = 0; f < frames; ++f, to += all)
        for (size_t c = 0; c < width; ++c) to[c] = *from++;
}

void LaneResampler::join(int slot)
{
    // Every lane sees the same frames, so gives the same count back.
    const size_t produced = lanes_[0].slots[slot].produced;
    for (const Lane &lane : lanes_) {
        const Slot &s = lane.slots[slot];
        if (s.error) throw std::runtime_error(std::string("resampler failed: ") + s.error);
        if (s.produced != produced) throw std::runtime_error("resampler lanes out of step");
    }
    const size_t at = joined_.size();
    joined_.resize(at + produced * size_t(channels_));
    float *to = joined_.data() + at;
    if (channels_ == 2)  // two lanes of one channel
        join_stereo(lanes_[0].slots[slot].out.data(), lanes_[1].slots[slot].out.data(), to, produced);
    else
        for (const Lane &lane : lanes_) join_lane(lane, lane.slots[slot], produced, to);
}

void LaneResampler::wait_oldest()
{
    for (auto &helper : helpers_) helper->wait();
    --queued_;
}

void LaneResampler::finish_behind()
{
    if (queued_ == 0) return;
    wait_oldest();
    join(next_slot_ ^ 1);
}

void LaneResampler::start_helpers()
{
    helpers_tried_ = true;
    try {
        for (size_t k = 1; k < lanes_.size(); ++k) helpers_.push_back(std::make_unique<Helper>(*this, lanes_[k]));
    } catch (const std::system_error &) {
    }
}

std::span<const float> LaneResampler::process(const float *in, int64_t frames)
{
    if (lanes_.size() == 1) {  // the frames go in as they are
        Lane &lane = lanes_[0];
        Slot &slot = lane.slots[0];
        run(lane, slot, in, frames);
        if (slot.error) throw std::runtime_error(std::string("resampler failed: ") + slot.error);
        return {slot.out.data(), slot.produced * size_t(channels_)};
    }
    joined_.clear();
    if (in && frames >= kThreadedFrames && !helpers_tried_) start_helpers();
    const int slot = next_slot_;
    // Short calls and the end run every lane here, after the call behind;
    // so do the lanes no thread could be had for.
    const size_t helped = in && frames >= kThreadedFrames ? helpers_.size() : 0;
    if (!helped) finish_behind();
    for (size_t k = 0; k < helped; ++k) {
        Lane &lane = lanes_[k + 1];
        helpers_[k]->start(slot, gather(lane, lane.slots[slot], in, frames), frames);
    }
    if (helped) ++queued_;
    for (size_t k = 0; k < lanes_.size(); ++k) {
        if (k > 0 && k <= helped) continue;
        Lane &lane = lanes_[k];
        run(lane, lane.slots[slot], gather(lane, lane.slots[slot], in, frames), frames);
    }
    if (!helped) {
        join(slot);
        return {joined_.data(), joined_.size()};
    }
    // Running behind, this call goes on while the one before is joined;
    // otherwise this call is waited for.
    next_slot_ = slot ^ 1;
    if (queued_ == 2 || !run_behind_) {
        wait_oldest();
        join(run_behind_ ? slot ^ 1 : slot);
    }
    return {joined_.data(), joined_.size()};
}

void LaneResampler::clear()
{
    while (queued_ > 0) wait_oldest();
    for (Lane &lane : lanes_) soxr_clear(lane.soxr.get());
}

void LaneResampler::reserve(int64_t frames)
{
    const size_t out_frames = capacity_for(frames);
    for (Lane &lane : lanes_)
        for (Slot &slot : lane.slots) {
            if (lanes_.size() > 1) slot.in.reserve(size_t(frames) * size_t(lane.width));
            slot.out.reserve(out_frames * size_t(lane.width));
        }
    if (lanes_.size() > 1) joined_.reserve(2 * out_frames * size_t(channels_));
}

}  // namespace velmsig::fx
