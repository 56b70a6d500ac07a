#include "outside/signal/dsp/loudness_meter.hpp"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace velmsig {
namespace {

constexpr double kSilence = -200.0;  // as the other statistics report silence

double finite_or_silence(double value)
{
    return std::isfinite(value) && value > kSilence ? value : kSilence;
}

}  // namespace

struct LoudnessMeter::State {
    ebur128_state *st = nullptr;
    ~State()
    {
        if (st)
            ebur128_destroy(&st);
    }
};

LoudnessMeter::LoudnessMeter(int channels, int rate) : channels_(channels), step_(std::max(1, rate / 10))
{
    if (channels < 1 || rate < 1)
        throw std::runtime_error("no channels or no rate to measure");
    state_ = std::make_unique<State>();
    state_->st = ebur128_init(unsigned(channels), unsigned(rate),
                              EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
    if (!state_->st)
        throw std::runtime_error("loudness measurement refused the format");
    // A mono signal is heard on both speakers.
    if (channels == 1)
        ebur128_set_channel(state_->st, 0, EBUR128_DUAL_MONO);
}

LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter &&) noexcept = default;
LoudnessMeter &LoudnessMeter::operator=(LoudnessMeter &&) noexcept = default;

// The short-term loudness is read every 100 ms to find its maximum.
void LoudnessMeter::add(const float *interleaved, int64_t frames)
{
    frames_ += frames;
    while (frames > 0) {
        const int64_t n = std::min(frames, step_ - filled_);
        ebur128_add_frames_float(state_->st, interleaved, size_t(n));
        interleaved += n * channels_;
        frames -= n;
        filled_ += n;
        if (filled_ == step_) {
            filled_ = 0;
            double shortterm = kSilence;
            if (ebur128_loudness_shortterm(state_->st, &shortterm) == EBUR128_SUCCESS)
                shortterm_max_ = std::max(shortterm_max_, finite_or_silence(shortterm));
        }
    }
}

AUDIOSIGNAL_LOUDNESS LoudnessMeter::figures(std::vector<LoudnessMeter> &meters)
{
    AUDIOSIGNAL_LOUDNESS out{};
    out.integrated = out.range = out.shortterm_max = out.true_peak = kSilence;
    out.range = 0.0;
    if (meters.empty())
        return out;
    std::vector<ebur128_state *> states;
    double peak = 0.0;
    for (LoudnessMeter &m : meters) {
        states.push_back(m.state_->st);
        out.numSamples += m.frames_;
        out.shortterm_max = std::max(out.shortterm_max, m.shortterm_max_);
        for (int c = 0; c < m.channels_; ++c) {
            double p = 0.0;
            if (ebur128_true_peak(m.state_->st, unsigned(c), &p) == EBUR128_SUCCESS)
                peak = std::max(peak, p);
        }
    }
    out.numChannels = meters.front().channels_;
    double value = kSilence;
    if (ebur128_loudness_global_multiple(states.data(), states.size(), &value) == EBUR128_SUCCESS)
        out.integrated = finite_or_silence(value);
    if (ebur128_loudness_range_multiple(states.data(), states.size(), &value) == EBUR128_SUCCESS &&
        std::isfinite(value))
        out.range = value;
    out.true_peak = peak > 0.0 ? finite_or_silence(20.0 * std::log10(peak)) : kSilence;
    return out;
}

}  // namespace velmsig
