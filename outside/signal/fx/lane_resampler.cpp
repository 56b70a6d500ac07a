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

// A thread kept for the stream's life that runs one lane whenever it is
// started: a hand-off per call instead of a new thread.
class LaneResampler::Helper {
public:
    Helper(const LaneResampler &owner, Lane &lane) : thread_([this, &owner, &lane] { serve(owner, lane); }) {}
    ~Helper()
    {
        quit_ = true;
        start_.release();
        thread_.join();
    }

    void start(const float *in, int64_t frames)
    {
        in_ = in;
        frames_ = frames;
        start_.release();
    }
    void wait() { done_.acquire(); }

private:
    void serve(const LaneResampler &owner, Lane &lane)
    {
        for (;;) {
            start_.acquire();
            if (quit_) return;
            try {
                owner.run(lane, in_, frames_);
            } catch (const std::bad_alloc &) {
                lane.error = "out of memory";
            }
            done_.release();
        }
    }

    std::binary_semaphore start_{0}, done_{0};
    const float *in_ = nullptr;
    int64_t frames_ = 0;
    bool quit_ = false;
    std::thread thread_;  // last: starts once the members it uses exist
};

LaneResampler::LaneResampler(int input_rate, int output_rate, int channels)
    : ratio_(static_cast<double>(output_rate) / input_rate), channels_(channels), lanes_(size_t(lane_count(channels)))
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

LaneResampler::~LaneResampler() = default;

size_t LaneResampler::capacity_for(int64_t frames) const
{
    return static_cast<size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + kSlack;
}

// Copies the lane's channels out of the interleaved frames.
void LaneResampler::gather(Lane &lane, const float *in, int64_t frames) const
{
    const size_t all = size_t(channels_), width = size_t(lane.width);
    lane.in.resize(size_t(frames) * width);
    float *to = lane.in.data();
    if (all == 2) {
        split_stereo(in, lane.first, to, size_t(frames));
        return;
    }
    const float *from = in + lane.first;
    for (size_t f = 0; f < size_t(frames); ++f, from += all)
        for (size_t c = 0; c < width; ++c) *to++ = from[c];
}

// Streams one lane's frames through its resampler, growing its output until
// everything fits.
void LaneResampler::run(Lane &lane, const float *in, int64_t frames) const
{
    const size_t width = size_t(lane.width);
    if (in && lane.width != channels_) {
        gather(lane, in, frames);
        in = lane.in.data();
    }
    size_t capacity = capacity_for(frames);
    lane.produced = 0;
    lane.error = nullptr;
    int64_t consumed = 0;
    while (true) {
        if (lane.out.size() < capacity * width) lane.out.resize(capacity * width);
        size_t idone = 0, odone = 0;
        const size_t room = capacity - lane.produced;
        lane.error = soxr_process(lane.soxr.get(), in ? in + size_t(consumed) * width : nullptr,
                                  static_cast<size_t>(frames - consumed), &idone,
                                  lane.out.data() + lane.produced * width, room, &odone);
        if (lane.error) return;
        consumed += static_cast<int64_t>(idone);
        lane.produced += odone;
        if (consumed == frames && odone < room) return;
        capacity += capacity / 2 + kSlack;
    }
}

// Puts the lane's channels of the first frames back into the joined frames.
void LaneResampler::join(const Lane &lane, size_t frames)
{
    const size_t all = size_t(channels_), width = size_t(lane.width);
    const float *from = lane.out.data();
    float *to = joined_.data() + lane.first;
    for (size_t f = 0; f < frames; ++f, to += all)
        for (size_t c = 0; c < width; ++c) to[c] = *from++;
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
        run(lane, in, frames);
        if (lane.error) throw std::runtime_error(std::string("resampler failed: ") + lane.error);
        return {lane.out.data(), lane.produced * size_t(channels_)};
    }
    if (frames >= kThreadedFrames && !helpers_tried_) start_helpers();
    // Short calls run every lane here, and so do the lanes no thread could be had for.
    const size_t helped = frames >= kThreadedFrames ? helpers_.size() : 0;
    for (size_t k = 0; k < helped; ++k) helpers_[k]->start(in, frames);
    for (size_t k = helped + 1; k < lanes_.size(); ++k) run(lanes_[k], in, frames);
    run(lanes_[0], in, frames);
    for (size_t k = 0; k < helped; ++k) helpers_[k]->wait();
    // Every lane sees the same frames, so gives the same count back.
    const size_t produced = lanes_[0].produced;
    for (const Lane &lane : lanes_) {
        if (lane.error) throw std::runtime_error(std::string("resampler failed: ") + lane.error);
        if (lane.produced != produced) throw std::runtime_error("resampler lanes out of step");
    }
    joined_.resize(produced * size_t(channels_));
    if (channels_ == 2)  // two lanes of one channel
        join_stereo(lanes_[0].out.data(), lanes_[1].out.data(), joined_.data(), produced);
    else
        for (const Lane &lane : lanes_) join(lane, produced);
    return {joined_.data(), joined_.size()};
}

void LaneResampler::clear()
{
    for (Lane &lane : lanes_) soxr_clear(lane.soxr.get());
}

void LaneResampler::reserve(int64_t frames)
{
    const size_t out_frames = capacity_for(frames);
    for (Lane &lane : lanes_) {
        if (lanes_.size() > 1) lane.in.reserve(size_t(frames) * size_t(lane.width));
        lane.out.reserve(out_frames * size_t(lane.width));
    }
    if (lanes_.size() > 1) joined_.reserve(out_frames * size_t(channels_));
}

}  // namespace velmsig::fx
