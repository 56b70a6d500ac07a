#include "outside/signal/dsp/loudness_meter.hpp"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace velmsig {
namespace {

constexpr double kSilence = -200.0;  // as the other statistics report silence
constexpr size_t kShortTermSteps = 30;  // 3 s of 100 ms readings
constexpr size_t kRangeHop = 10;        // loudness range takes a 3 s window every second

double finite_or_silence(double value)
{
    return std::isfinite(value) && value > kSilence ? value : kSilence;
}

// The library's loudness of an energy and back.
double loudness_of(double energy)
{
    return energy > 0.0 ? finite_or_silence(10.0 * std::log10(energy) - 0.691) : kSilence;
}

double energy_of(double loudness)
{
    return std::isfinite(loudness) ? std::pow(10.0, (loudness + 0.691) / 10.0) : 0.0;
}

// Loudness range (EBU Tech 3342) of 3 s windows' energies: those above the
// absolute gate (-70 LUFS) and above 20 LU under their mean, from the 10th
// to the 95th percentile, picked as the library picks them.
double loudness_range(std::vector<double> energies)
{
    std::erase_if(energies, [](double e) { return e < energy_of(-70.0); });
    if (energies.empty())
        return 0.0;
    double mean = 0.0;
    for (double e : energies)
        mean += e;
    const double gate = mean / double(energies.size()) * 0.01;
    std::erase_if(energies, [gate](double e) { return e < gate; });
    if (energies.empty())
        return 0.0;
    std::sort(energies.begin(), energies.end());
    const auto at = [&](double fraction) { return energies[size_t(double(energies.size() - 1) * fraction + 0.5)]; };
    return std::max(0.0, loudness_of(at(0.95)) - loudness_of(at(0.10)));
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

LoudnessMeter::LoudnessMeter(int channels, int rate, bool continues)
    : true_peak_(channels, rate), channels_(channels), continues_(continues), step_((int64_t(rate) + 5) / 10)
{
    if (channels < 1 || rate < 1)
        throw std::runtime_error("no channels or no rate to measure");
    // The library gates the integrated loudness over all meters.  True peak,
    // short-term and range are ours: the library's oversampling costs more
    // than all the rest, and its windows cannot run across span joins.
    state_ = std::make_unique<State>();
    state_->st = ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_I);
    if (!state_->st)
        throw std::runtime_error("loudness measurement refused the format");
    // A mono signal is heard on both speakers.
    if (channels == 1)
        ebur128_set_channel(state_->st, 0, EBUR128_DUAL_MONO);
}

LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter &&) noexcept = default;
LoudnessMeter &LoudnessMeter::operator=(LoudnessMeter &&) noexcept = default;

void LoudnessMeter::lead_in(const float *interleaved, int64_t frames)
{
    ebur128_add_frames_float(state_->st, interleaved, size_t(frames));
    true_peak_.lead_in(interleaved, frames);
}

// Every 100 ms the energy of those 100 ms is kept: short-term loudness (3 s)
// is their mean, so it can be read across span joins and costs a thirtieth
// of asking the library for the whole 3 s window each time.
void LoudnessMeter::add(const float *interleaved, int64_t frames)
{
    frames_ += frames;
    true_peak_.add(interleaved, frames);
    while (frames > 0) {
        const int64_t n = std::min(frames, step_ - filled_);
        ebur128_add_frames_float(state_->st, interleaved, size_t(n));
        interleaved += n * channels_;
        frames -= n;
        filled_ += n;
        if (filled_ == step_) {
            filled_ = 0;
            double loudness = -HUGE_VAL;
            ebur128_loudness_window(state_->st, 100, &loudness);
            energies_.push_back(energy_of(loudness));
        }
    }
}

AUDIOSIGNAL_LOUDNESS LoudnessMeter::figures(std::vector<LoudnessMeter> &meters)
{
    AUDIOSIGNAL_LOUDNESS out{};
    out.integrated = out.shortterm_max = out.true_peak = kSilence;
    out.range = 0.0;
    if (meters.empty())
        return out;
    std::vector<ebur128_state *> states;
    float peak = 0.0f;
    std::vector<double> window;  // the readings of the current range so far
    std::vector<double> range_windows;
    for (LoudnessMeter &m : meters) {
        states.push_back(m.state_->st);
        out.numSamples += m.frames_;
        peak = std::max(peak, m.true_peak_.peak());
        if (!m.continues_)
            window.clear();
        for (double energy : m.energies_) {
            window.push_back(energy);
            double sum = 0.0;  // a range starts in silence, as the library's window does
            for (size_t i = window.size() > kShortTermSteps ? window.size() - kShortTermSteps : 0; i < window.size(); ++i)
                sum += window[i];
            out.shortterm_max = std::max(out.shortterm_max, loudness_of(sum / double(kShortTermSteps)));
            if (window.size() >= kShortTermSteps && (window.size() - kShortTermSteps) % kRangeHop == 0)
                range_windows.push_back(sum / double(kShortTermSteps));
        }
    }
    out.numChannels = meters.front().channels_;
    double value = kSilence;
    if (ebur128_loudness_global_multiple(states.data(), states.size(), &value) == EBUR128_SUCCESS)
        out.integrated = finite_or_silence(value);
    out.range = loudness_range(std::move(range_windows));
    out.true_peak = peak > 0.0f ? finite_or_silence(20.0 * std::log10(double(peak))) : kSilence;
    return out;
}

}  // namespace velmsig
