// Format conversion: channel mixing through a gain matrix and sample-rate
// conversion through streaming soxr resamplers, a lane of channels each.
#include "outside/signal/fx/fx_stage.hpp"

#include "outside/signal/audiofx.h"
#include "outside/signal/fx/lane_resampler.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace velmsig::fx {
namespace {

// Output j averages the inputs that fold onto it (j, j + out, ...) when there
// are fewer outputs, and repeats input j mod in when there are more.
Matrix default_mix(int in, int out)
{
    // Row-major, `out` rows by `in` columns, all zero at first: the gain of input c in output r
    // sits at r * in + c.
    Matrix m{out, in, std::vector<double>(static_cast<size_t>(in) * out, 0.0)};
    for (int j = 0; j < out; ++j) {
        if (out >= in) {
            // With at least as many outputs as inputs each row holds a single 1: for 2 inputs and
            // 3 outputs, outputs 0, 1 and 2 take inputs 0, 1 and 0.
            m.values[static_cast<size_t>(j) * in + j % in] = 1.0;
            continue;
        }
        // For 5 inputs and 2 outputs: output 0 gets (5 + 1) / 2 = 3 inputs (0, 2, 4) at 1/3 each,
        // and output 1 gets (5 - 1 + 1) / 2 = 2 inputs (1, 3) at 1/2 each.
        const int folded = (in - j + out - 1) / out;  // inputs j, j + out, ... below in
        for (int k = j; k < in; k += out)
            m.values[static_cast<size_t>(j) * in + k] = 1.0 / folded;
    }
    return m;
}

// Exact comparison with 1.0 and 0.0, so a given gain matrix equal to the identity also turns
// mixing off.
bool is_identity(const Matrix &m)
{
    if (m.rows != m.columns)
        return false;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            if (m.values[static_cast<size_t>(r) * m.columns + c] != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

// Mixes and resamples in whichever order leaves fewer channels to resample. Both results come back
// as spans into buffers the stage owns, valid until its next call.
class FmtconvStage final : public Stage {
public:
    // A stream of known length is offline work: its resampling may run a
    // call behind.
    FmtconvStage(const _audio_format &input, int rate, Matrix mix, bool offline)
        : Stage(input), mix_(std::move(mix)), mixing_(!is_identity(mix_))
    {
        // The output differs from the input only in rate and channel count.
        output_.sampleRate = rate;
        output_.numChannels = static_cast<int16_t>(mix_.rows);
        // The resampler exists only when the rates differ. It is built for the smaller of the two
        // channel counts, which matches the side of the mix it sits on.
        if (rate != input.sampleRate)
            resampler_.emplace(input.sampleRate, rate, resampled_channels(), offline);
    }

    std::span<const float> process(std::span<const float> in) override
    {
        std::span<const float> data = in;
        // For 6 inputs and 2 outputs the mix runs first and 2 channels are resampled. For 1 input
        // and 2 outputs the single channel is resampled and then mixed.
        if (mixing_ && mix_first())
            data = mix(data);
        if (resampler_)
            data = resampler_->process(data.data(), static_cast<int64_t>(data.size()) / resampled_channels());
        if (mixing_ && !mix_first())
            data = mix(data);
        return data;
    }

    // Without a resampler nothing is held back. Otherwise a null, empty call flushes the
    // resampler's tail and clear() readies it for another stream. Any mix that comes before
    // resampling was already applied when the input arrived.
    std::span<const float> drain() override
    {
        if (!resampler_)
            return {};
        std::span<const float> data = resampler_->process(nullptr, 0);
        resampler_->clear();
        if (mixing_ && !mix_first())
            data = mix(data);
        return data;
    }

    void reserve(int64_t frames) override
    {
        // For 1000 frames from 44100 Hz to 48000 Hz: ceil(1088.4) + 1024 = 2113 frames. This is
        // multiplied by the larger channel count because mixed_ may hold frames from either side
        // of the resampler.
        const double ratio = static_cast<double>(output_.sampleRate) / input_.sampleRate;
        const auto out_frames = static_cast<size_t>(std::ceil(frames * ratio)) + kSlack;
        mixed_.reserve(std::max<size_t>(frames, out_frames) * std::max(mix_.rows, mix_.columns));
        if (resampler_)
            resampler_->reserve(frames);
    }

private:
    static constexpr size_t kSlack = 1024;  // frames the resampler may give beyond the ratio

    // Mixing comes before resampling when that leaves fewer channels to resample.
    bool mix_first() const { return mix_.rows <= mix_.columns; }
    int resampled_channels() const { return std::min(mix_.rows, mix_.columns); }

    // Each output sample is a row of gains times one input frame, summed in double. A trailing
    // partial frame is dropped by the division.
    std::span<const float> mix(std::span<const float> data)
    {
        std::vector<float> &out = mixed_;
        const int in = mix_.columns, outs = mix_.rows;
        const int64_t frames = static_cast<int64_t>(data.size()) / in;
        out.resize(static_cast<size_t>(frames) * outs);
        const float *src = data.data();
        float *dst = out.data();
        for (int64_t f = 0; f < frames; ++f, src += in) {
            const double *row = mix_.values.data();
            for (int r = 0; r < outs; ++r, row += in) {
                double sum = 0;
                for (int c = 0; c < in; ++c)
                    sum += row[c] * src[c];
                *dst++ = static_cast<float>(sum);
            }
        }
        return out;
    }

    Matrix mix_;  // rows: output channels, columns: input channels
    // False when the matrix is the identity; process then only resamples.
    bool mixing_;
    std::optional<LaneResampler> resampler_;
    std::vector<float> mixed_;
};

}  // namespace

// sr defaults to the input rate and may differ from it by at most AUDIOFX_MAX_RATE_RATIO either
// way. A gain matrix needs one column per input channel, gains finite as floats, and nc, when
// given, equal to its row count. Without gains the default mix goes to nc channels, or to the
// input's count. A stream length of zero or more marks the work as offline.
std::unique_ptr<Stage> build_fmtconv(StageParams &params, const StageContext &context)
{
    const _audio_format &in = context.input;
    const int rate =
        static_cast<int>(params.integer("sr", 1, AUDIOFX_MAX_SAMPLE_RATE).value_or(in.sampleRate));
    if (rate > static_cast<int64_t>(in.sampleRate) * AUDIOFX_MAX_RATE_RATIO ||
        in.sampleRate > static_cast<int64_t>(rate) * AUDIOFX_MAX_RATE_RATIO)
        params.fail("sr", "differs from the input rate by more than a factor of " +
                              std::to_string(AUDIOFX_MAX_RATE_RATIO));
    auto channels = params.integer("nc", 1, AUDIOFX_MAX_CHANNELS);
    auto gains = params.matrix("mixergains");
    if (gains) {
        if (gains->columns != in.numChannels || gains->rows > AUDIOFX_MAX_CHANNELS)
            params.fail("mixergains", "is " + std::to_string(gains->rows) + "x" +
                                          std::to_string(gains->columns) + " for " +
                                          std::to_string(in.numChannels) + " input channels");
        for (double g : gains->values)
            if (!std::isfinite(static_cast<float>(g)))
                params.fail("mixergains", "holds a gain out of range");
        if (channels && *channels != gains->rows)
            params.fail("mixergains",
                        "has " + std::to_string(gains->rows) + " rows for nc=" + std::to_string(*channels));
    }
    Matrix mix = gains ? std::move(*gains)
                       : default_mix(in.numChannels, static_cast<int>(channels.value_or(in.numChannels)));
    return std::make_unique<FmtconvStage>(in, rate, std::move(mix), context.length >= 0);
}

}  // namespace velmsig::fx
