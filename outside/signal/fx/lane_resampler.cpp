#include "outside/signal/fx/lane_resampler.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "outside/signal/fx/fx_script.hpp"

namespace velmsig::fx {
namespace {

// Frames the resampler may give beyond the ratio.
constexpr size_t kSlack = 1024;
// Below this many input frames a call is not worth a thread.
constexpr int64_t kThreadedFrames = 8192;

int lane_count(int channels)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min(channels, cores);
}

}  // namespace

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

size_t LaneResampler::capacity_for(int64_t frames) const
{
    return static_cast<size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + kSlack;
}

// Streams one lane's frames through its resampler, growing its output until
// everything fits.
void LaneResampler::run(Lane &lane, const float *in, int64_t frames) const
{
    const size_t width = size_t(lane.width);
    size_t capacity = capacity_for(frames);
    lane.produced = 0;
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

std::span<const float> LaneResampler::process(const float *in, int64_t frames)
{
    if (lanes_.size() == 1) {  // the frames go in as they are
        Lane &lane = lanes_[0];
        run(lane, in, frames);
        if (lane.error) throw std::runtime_error(std::string("resampler failed: ") + lane.error);
        return {lane.out.data(), lane.produced * size_t(channels_)};
    }
    const size_t all = size_t(channels_);
    for (Lane &lane : lanes_) {
        if (!in) continue;
        lane.in.resize(size_t(frames) * size_t(lane.width));
        float *to = lane.in.data();
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < lane.width; ++c) *to++ = in[size_t(f) * all + size_t(lane.first + c)];
    }
    const auto run_lane = [this, in, frames](Lane &lane) { run(lane, in ? lane.in.data() : nullptr, frames); };
    // Lane 0 runs here, and so does every lane no thread could be had for.
    std::vector<std::thread> threads;
    size_t alone = 1;  // lanes from here on run here
    try {
        if (frames >= kThreadedFrames)
            for (; alone < lanes_.size(); ++alone) threads.emplace_back(run_lane, std::ref(lanes_[alone]));
    } catch (const std::system_error &) {
    }
    for (size_t k = alone; k < lanes_.size(); ++k) run_lane(lanes_[k]);
    run_lane(lanes_[0]);
    for (std::thread &t : threads) t.join();
    // Every lane sees the same frames, so gives the same count back.
    const size_t produced = lanes_[0].produced;
    for (const Lane &lane : lanes_) {
        if (lane.error) throw std::runtime_error(std::string("resampler failed: ") + lane.error);
        if (lane.produced != produced) throw std::runtime_error("resampler lanes out of step");
    }
    joined_.resize(produced * all);
    for (const Lane &lane : lanes_) {
        const float *from = lane.out.data();
        for (size_t f = 0; f < produced; ++f)
            for (int c = 0; c < lane.width; ++c) joined_[f * all + size_t(lane.first + c)] = *from++;
    }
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
