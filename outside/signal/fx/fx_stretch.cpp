// Tempo without pitch and pitch without tempo, offline at high quality
// (Rubber Band's finer engine, which sees the whole stream twice: a study
// pass, then the processing pass).
#include "outside/signal/fx/fx_stage.hpp"

#include <rubberband/rubberband-c.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace velmsig::fx {
namespace {

// The C interface, so that the library can be opened on first use.
using Stretcher = std::unique_ptr<RubberBandState_, decltype(&rubberband_delete)>;

constexpr int64_t kPiece = 8192;  // frames handed to the stretcher at a time

class StretchStage final : public WholeStreamStage {
public:
    StretchStage(const _audio_format &input, double time_ratio, double pitch_scale)
        : WholeStreamStage(input), time_ratio_(time_ratio), pitch_scale_(pitch_scale)
    {
    }

private:
    void transform(std::vector<float> &samples) override
    {
        const size_t channels = size_t(input_.numChannels);
        const int64_t frames = int64_t(samples.size() / channels);
        if (frames == 0)
            return;
        Stretcher stretcher(rubberband_new(unsigned(input_.sampleRate), unsigned(channels),
                                           RubberBandOptionProcessOffline | RubberBandOptionEngineFiner |
                                               RubberBandOptionThreadingNever |
                                               RubberBandOptionChannelsTogether,
                                           time_ratio_, pitch_scale_),
                            rubberband_delete);
        // Only a hint; a stream too long to state is simply not announced.
        if (frames <= int64_t(UINT_MAX))
            rubberband_set_expected_input_duration(stretcher.get(), unsigned(frames));
        rubberband_set_max_process_size(stretcher.get(), unsigned(kPiece));

        std::vector<std::vector<float>> planes(channels, std::vector<float>(size_t(kPiece)));
        std::vector<float *> pointers(channels);
        const auto feed = [&](bool study) {
            for (int64_t at = 0; at < frames; at += kPiece) {
                const int64_t n = std::min(kPiece, frames - at);
                for (size_t c = 0; c < channels; ++c) {
                    for (int64_t i = 0; i < n; ++i)
                        planes[c][size_t(i)] = samples[size_t(at + i) * channels + c];
                    pointers[c] = planes[c].data();
                }
                const bool last = at + n >= frames;
                if (study)
                    rubberband_study(stretcher.get(), pointers.data(), unsigned(n), last);
                else
                    rubberband_process(stretcher.get(), pointers.data(), unsigned(n), last);
                if (!study)
                    collect(stretcher.get(), planes, pointers);
            }
        };
        made_.clear();
        feed(true);
        feed(false);
        while (rubberband_available(stretcher.get()) > 0)
            collect(stretcher.get(), planes, pointers);

        // The result is exactly as long as the ratio says.
        const int64_t wanted = std::llround(double(frames) * time_ratio_);
        made_.resize(size_t(wanted) * channels, 0.0f);
        samples = std::move(made_);
        made_ = {};
    }

    // Takes what the stretcher has ready, interleaved behind made_.
    void collect(RubberBandState stretcher, std::vector<std::vector<float>> &planes,
                 std::vector<float *> &pointers)
    {
        const size_t channels = planes.size();
        for (int ready; (ready = rubberband_available(stretcher)) > 0;) {
            const size_t n = rubberband_retrieve(stretcher, pointers.data(), unsigned(std::min<int64_t>(ready, kPiece)));
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < channels; ++c)
                    made_.push_back(planes[c][i]);
        }
    }

    double time_ratio_;
    double pitch_scale_;
    std::vector<float> made_;
};

// Factors beyond these make noise rather than music.
constexpr double kFewestTimes = 0.1, kMostTimes = 10.0;
constexpr double kMostSemitones = 36.0;

}  // namespace

std::unique_ptr<Stage> build_tempo(StageParams &params, const StageContext &context)
{
    require_whole_stream(params, context);
    const auto factor = params.number("factor");
    if (!factor)
        params.fail("factor", "needed (2 plays twice as fast)");
    if (!(*factor >= kFewestTimes && *factor <= kMostTimes))
        params.fail("factor", "must lie in 0.1 .. 10");
    return std::make_unique<StretchStage>(context.input, 1.0 / *factor, 1.0);
}

std::unique_ptr<Stage> build_pitch(StageParams &params, const StageContext &context)
{
    require_whole_stream(params, context);
    const auto semitones = params.number("semitones");
    if (!semitones)
        params.fail("semitones", "needed (12 is an octave up)");
    if (!(std::fabs(*semitones) <= kMostSemitones))
        params.fail("semitones", "must lie in -36 .. 36");
    return std::make_unique<StretchStage>(context.input, 1.0, std::pow(2.0, *semitones / 12.0));
}

}  // namespace velmsig::fx
