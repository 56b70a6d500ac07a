#include "outside/signal/dsp/loudness_meter.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace velmsig {
namespace {

constexpr double kSilence = -200.0;     // as the other statistics report silence
constexpr size_t kBlockSteps = 4;       // gating blocks: 400 ms, every 100 ms
constexpr size_t kShortTermSteps = 30;  // short-term windows: 3 s
constexpr size_t kRangeHop = 10;        // loudness range takes a 3 s window every second

double loudness_of(double energy)
{
    return energy > 0.0 ? std::max(kSilence, 10.0 * std::log10(energy) - 0.691) : kSilence;
}

double energy_of(double loudness)
{
    return std::pow(10.0, (loudness + 0.691) / 10.0);
}

// Energies above the absolute gate (-70 LUFS) and above relative_lu under
// the mean of those.
std::vector<double> gated(std::vector<double> energies, double relative_lu)
{
    std::erase_if(energies, [](double e) { return e < energy_of(-70.0); });
    double mean = 0.0;
    for (double e : energies)
        mean += e;
    const double gate = energies.empty() ? 0.0 : mean / double(energies.size()) * std::pow(10.0, relative_lu / 10.0);
    std::erase_if(energies, [gate](double e) { return e < gate; });
    return energies;
}

// Integrated loudness: the mean of the 400 ms blocks that pass both gates.
double integrated(const std::vector<double> &blocks)
{
    const std::vector<double> kept = gated(blocks, -10.0);
    double sum = 0.0;
    for (double e : kept)
        sum += e;
    return kept.empty() ? kSilence : loudness_of(sum / double(kept.size()));
}

// Loudness range (EBU Tech 3342): the 3 s windows that pass both gates,
// from their 10th to their 95th percentile (nearest rank).
double loudness_range(const std::vector<double> &windows)
{
    std::vector<double> kept = gated(windows, -20.0);
    if (kept.empty())
        return 0.0;
    std::sort(kept.begin(), kept.end());
    const auto at = [&](double fraction) { return kept[size_t(double(kept.size() - 1) * fraction + 0.5)]; };
    return std::max(0.0, loudness_of(at(0.95)) - loudness_of(at(0.10)));
}

// Channel weights in the order L, R, C, LFE, Ls, Rs; a mono signal is heard
// on both speakers; further channels do not count.
std::vector<double> channel_weights(int channels)
{
    if (channels == 1)
        return {2.0};
    const double order[] = {1.0, 1.0, 1.0, 0.0, 1.41, 1.41};
    std::vector<double> weights(size_t(channels), 0.0);
    for (int c = 0; c < std::min(channels, 6); ++c)
        weights[size_t(c)] = order[c];
    return weights;
}

int checked_channels(int channels, int rate)
{
    if (channels < 1 || rate < 1)
        throw std::runtime_error("no channels or no rate to measure");
    return channels;
}

}  // namespace

LoudnessMeter::LoudnessMeter(int channels, int rate, bool continues)
    : weighting_(checked_channels(channels, rate), rate), true_peak_(channels, rate),
      weights_(channel_weights(channels)), squares_(size_t(channels), 0.0), continues_(continues),
      step_((int64_t(rate) + 5) / 10)
{
}

void LoudnessMeter::lead_in(const float *const *planes, int64_t frames)
{
    weighting_.run(planes, frames, nullptr);
    true_peak_.lead_in(planes, frames);
}

void LoudnessMeter::add(const float *const *planes, int64_t frames)
{
    true_peak_.add(planes, frames);
    advance(planes, nullptr, nullptr, frames);
}

void LoudnessMeter::add_together(LoudnessMeter &a, const float *const *a_planes, LoudnessMeter &b,
                                 const float *const *b_planes, int64_t frames)
{
    if (a.filled_ != b.filled_ || a.step_ != b.step_ || a.squares_.size() != b.squares_.size()) {
        a.add(a_planes, frames);  // their 100 ms do not line up: one after the other
        b.add(b_planes, frames);
        return;
    }
    a.true_peak_.add(a_planes, frames);
    b.true_peak_.add(b_planes, frames);
    a.advance(a_planes, &b, b_planes, frames);
}

// Filters frames of this meter and, when other is given, of other beside
// it (both at the same place in their 100 ms), closing every 100 ms.
void LoudnessMeter::advance(const float *const *planes, LoudnessMeter *other, const float *const *other_planes,
                            int64_t frames)
{
    std::vector<const float *> at(planes, planes + squares_.size());
    std::vector<const float *> other_at(other_planes, other_planes + (other ? squares_.size() : 0));
    while (frames > 0) {
        const int64_t n = std::min(frames, step_ - filled_);
        if (other)
            KWeighting::run_together(weighting_, at.data(), squares_.data(), other->weighting_, other_at.data(),
                                     other->squares_.data(), n);
        else
            weighting_.run(at.data(), n, squares_.data());
        for (const float *&p : at)
            p += n;
        for (const float *&p : other_at)
            p += n;
        frames -= n;
        pass(n);
        if (other)
            other->pass(n);
    }
}

// Counts n frames filtered; a full 100 ms becomes one energy.
void LoudnessMeter::pass(int64_t n)
{
    frames_ += n;
    filled_ += n;
    if (filled_ < step_)
        return;
    double energy = 0.0;
    for (size_t c = 0; c < squares_.size(); ++c)
        energy += weights_[c] * squares_[c];
    energies_.push_back(energy / double(step_));
    std::fill(squares_.begin(), squares_.end(), 0.0);
    filled_ = 0;
}

void LoudnessMeter::add(const float *interleaved, int64_t frames)
{
    constexpr int64_t kPiece = 4096;
    const size_t channels = squares_.size();
    std::vector<float> samples(channels * kPiece);
    std::vector<const float *> planes(channels);
    for (size_t c = 0; c < channels; ++c)
        planes[c] = samples.data() + c * kPiece;
    for (int64_t n = 0; frames > 0; frames -= n, interleaved += n * int64_t(channels)) {
        n = std::min(frames, kPiece);
        for (int64_t i = 0; i < n; ++i)
            for (size_t c = 0; c < channels; ++c)
                samples[c * kPiece + size_t(i)] = interleaved[size_t(i) * channels + c];
        add(planes.data(), n);
    }
}

// The windows of each range run over its meters' 100 ms energies joined; a
// range starts in silence, so its first windows hold zeros, as the short-term
// readings of a meter that has just started do.
AUDIOSIGNAL_LOUDNESS LoudnessMeter::figures(const std::vector<LoudnessMeter> &meters)
{
    AUDIOSIGNAL_LOUDNESS out{};
    out.integrated = out.shortterm_max = out.true_peak = kSilence;
    if (meters.empty())
        return out;
    float peak = 0.0f;
    std::vector<double> range_energies, blocks, range_windows;
    for (const LoudnessMeter &m : meters) {
        out.numSamples += m.frames_;
        peak = std::max(peak, m.true_peak_.peak());
        if (!m.continues_)
            range_energies.clear();
        for (double energy : m.energies_) {
            range_energies.push_back(energy);
            const size_t count = range_energies.size();
            const auto mean_of_last = [&](size_t steps) {
                double sum = 0.0;
                for (size_t i = count > steps ? count - steps : 0; i < count; ++i)
                    sum += range_energies[i];
                return sum / double(steps);
            };
            if (count >= kBlockSteps)
                blocks.push_back(mean_of_last(kBlockSteps));
            const double short_term = mean_of_last(kShortTermSteps);
            out.shortterm_max = std::max(out.shortterm_max, loudness_of(short_term));
            if (count >= kShortTermSteps && (count - kShortTermSteps) % kRangeHop == 0)
                range_windows.push_back(short_term);
        }
    }
    out.numChannels = int32_t(meters.front().squares_.size());
    out.integrated = integrated(blocks);
    out.range = loudness_range(range_windows);
    out.true_peak = peak > 0.0f ? std::max(kSilence, 20.0 * std::log10(double(peak))) : kSilence;
    return out;
}

}  // namespace velmsig
