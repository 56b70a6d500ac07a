// Helpers shared by the effect path tests: test signals, running a path to the
// end, measuring, and catching the error log.
#ifndef TESTS_SIGNAL_FX_SUPPORT_HPP
#define TESTS_SIGNAL_FX_SUPPORT_HPP

#include "tests/outside/base/base_test_support.h"
#include "outside/signal/audiofx.h"
#include "outside/signal/audiosignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace fxtest {

inline _audio_format format(int rate, int channels, int bits = 32)
{
    _audio_format f{};
    f.sampleRate = rate;
    f.numChannels = static_cast<int16_t>(channels);
    f.bitsPerSample = static_cast<int16_t>(bits);
    return f;
}

// Interleaved sine of the given frequency on every channel (channel c scaled by 1 / (c + 1)).
inline std::vector<float> sine(double hz, int rate, int channels, int64_t frames, double amplitude = 0.5)
{
    std::vector<float> out(static_cast<size_t>(frames * channels));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[f * channels + c] =
                static_cast<float>(amplitude / (c + 1) * std::sin(2 * std::numbers::pi * hz * f / rate));
    return out;
}

inline AUDIOSIGNAL *signal_of(const std::vector<float> &interleaved, int rate, int channels)
{
    const _audio_format f = format(rate, channels);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_New(&f);
    AUDIOSIGNAL_PIPE *pipe = AUDIOSIGNAL_CreatePipe(signal, 0);
    AUDIOSIGNAL_AppendToPipe(pipe, interleaved.data(), static_cast<int64_t>(interleaved.size()) / channels);
    AUDIOSIGNAL_ClosePipe(pipe);
    return signal;
}

// Feeds input in blocks of the given sizes (cycled), then drains; returns all output.
inline std::vector<float> run_path(AUDIOFX *path, const std::vector<float> &in, int in_channels,
                                   std::vector<int64_t> blocks = {4096})
{
    const int out_channels = AUDIOFX_GetOutputFormat(path).numChannels;
    const int64_t frames = static_cast<int64_t>(in.size()) / in_channels;
    std::vector<float> out;
    std::vector<float> room(static_cast<size_t>(1 << 20));
    const int64_t room_frames = static_cast<int64_t>(room.size()) / out_channels;
    size_t next = 0;
    for (int64_t done = 0; done < frames;) {
        const int64_t n = std::min(blocks[next++ % blocks.size()], frames - done);
        const int64_t got = AUDIOFX_ProcessSamples(path, in.data() + done * in_channels, n, room.data(), room_frames);
        EXPECT_GE(got, 0);
        out.insert(out.end(), room.begin(), room.begin() + got * out_channels);
        done += n;
    }
    for (int64_t got; (got = AUDIOFX_ProcessSamples(path, nullptr, 0, room.data(), room_frames)) > 0;)
        out.insert(out.end(), room.begin(), room.begin() + got * out_channels);
    return out;
}

// The output of a path made from the script (of `length` frames, -1 for unknown); empty when the script is refused.
inline std::vector<float> apply(const _audio_format &in, const std::vector<float> &samples, const char *script,
                                int64_t length = -1, std::vector<int64_t> blocks = {4096})
{
    AUDIOFX *path = AUDIOFX_CreatePathEx(in, length, -1, "%s", script);
    EXPECT_NE(path, nullptr) << script;
    if (!path) return {};
    auto out = run_path(path, samples, in.numChannels, std::move(blocks));
    AUDIOFX_DestroyPath(path);
    return out;
}

// The output of a path fed in odd blocks equals the output of one call.
inline void expect_block_size_does_not_matter(const _audio_format &in, const char *script,
                                              const std::vector<float> &samples, std::vector<int64_t> blocks)
{
    AUDIOFX *whole = AUDIOFX_CreatePathEx(in, -1, -1, "%s", script);
    AUDIOFX *pieces = AUDIOFX_CreatePathEx(in, -1, -1, "%s", script);
    ASSERT_TRUE(whole && pieces) << script;
    const auto one_call = run_path(whole, samples, in.numChannels, {static_cast<int64_t>(samples.size())});
    const auto streamed = run_path(pieces, samples, in.numChannels, std::move(blocks));
    ASSERT_EQ(one_call.size(), streamed.size()) << script;
    for (size_t i = 0; i < one_call.size(); ++i)
        ASSERT_NEAR(one_call[i], streamed[i], 1e-6f) << script << ": sample " << i;
    AUDIOFX_DestroyPath(whole);
    AUDIOFX_DestroyPath(pieces);
}

// Magnitude of one frequency in one channel (a single DFT bin, Hann window).
inline double tone_level(const std::vector<float> &x, int channels, int channel, double hz, int rate)
{
    const size_t frames = x.size() / channels;
    double re = 0, im = 0, window_sum = 0;
    for (size_t f = 0; f < frames; ++f) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * f / frames);
        const double phase = 2 * std::numbers::pi * hz * f / rate;
        re += w * x[f * channels + channel] * std::cos(phase);
        im += w * x[f * channels + channel] * std::sin(phase);
        window_sum += w;
    }
    return 2 * std::hypot(re, im) / window_sum;
}

}  // namespace fxtest

#endif
