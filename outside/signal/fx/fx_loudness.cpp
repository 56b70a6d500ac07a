// Loudness normalization: one gain that brings the stream's integrated
// loudness to a target, lowered where the true peak would pass a ceiling.
#include "outside/signal/dsp/loudness_meter.hpp"
#include "outside/signal/fx/fx_stage.hpp"

#include <algorithm>
#include <cmath>

namespace velmsig::fx {
namespace {

// Sees the whole stream at once, so one gain serves every sample.
class LoudnessStage final : public WholeStreamStage {
public:
    LoudnessStage(const _audio_format &input, double target, double ceiling)
        : WholeStreamStage(input), target_(target), ceiling_(ceiling)
    {
    }

private:
    void transform(std::vector<float> &samples) override
    {
        const int channels = input_.numChannels;
        // One meter in a vector, the form figures() reads.
        std::vector<LoudnessMeter> meter;
        meter.emplace_back(channels, input_.sampleRate);
        meter.back().add(samples.data(), static_cast<int64_t>(samples.size()) / channels);
        const AUDIOSIGNAL_LOUDNESS figures = LoudnessMeter::figures(meter);
        if (figures.integrated <= kSilence)
            return;  // nothing above the gate: no level to move
        // With integrated at -30, target at -23, true peak at -5 and ceiling at -1, the choice is
        // min(7, 4) = 4 dB, a factor of about 1.585, so the peak lands on the ceiling.
        const double db = std::min(target_ - figures.integrated, ceiling_ - figures.true_peak);
        const float factor = static_cast<float>(std::pow(10.0, db / 20.0));
        for (float &x : samples)
            x *= factor;
    }

    static constexpr double kSilence = -200.0;
    double target_;
    double ceiling_;
};

// Both levels are in dB and must lie within -70 .. 0 when given.
std::optional<double> level(StageParams &params, std::string_view key)
{
    auto value = params.number(key);
    if (value && (*value < -70.0 || *value > 0.0))
        params.fail(key, "must lie in -70 .. 0");
    return value;
}

}  // namespace

// Defaults: target -23, ceiling -1.
std::unique_ptr<Stage> build_loudness(StageParams &params, const StageContext &context)
{
    require_whole_stream(params, context);
    const double target = level(params, "target").value_or(-23.0);
    const double ceiling = level(params, "ceiling").value_or(-1.0);
    return std::make_unique<LoudnessStage>(context.input, target, ceiling);
}

}  // namespace velmsig::fx
