// Helpers shared by the store tests: signals made from plain sample vectors.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "outside/signal/audiosignal.h"

namespace store_test {

using Channels = std::vector<std::vector<float>>;

// Describes a 32-bit-per-sample layout at the given rate. Every field not set here stays zero from
// the value-initialisation.
inline AUDIO_FORMAT format_of(int channels, int rate = 44100)
{
    AUDIO_FORMAT format{};
    format.sampleRate = rate;
    format.numChannels = int16_t(channels);
    format.bitsPerSample = 32;
    return format;
}

// The same seed always gives the same samples. Channel 0 is drawn first from the stream, so it is
// the same for a seed whatever the channel count.
inline Channels random_channels(int channels, int64_t frames, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    Channels result(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    for (auto &channel : result)
        for (float &x : channel) x = dist(rng);
    return result;
}

// A signal holding the samples (put in through a pipe, in uneven pieces).
inline AUDIOSIGNAL *make_signal(const Channels &channels, int rate = 44100)
{
    // `channels` must hold at least one channel, because its length is read from `channels[0]`.
    const AUDIO_FORMAT format = format_of(int(channels.size()), rate);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_New(&format);
    AUDIOSIGNAL_PIPE *pipe = AUDIOSIGNAL_CreatePipe(signal, 0);
    const int64_t frames = int64_t(channels[0].size());
    std::vector<float> interleaved;
    // Pieces grow as 1000, 3007, 9028, 27091, 81280, and so on. For 200000 frames the sixth piece
    // is cut to 78594, so the appends never fall on one fixed size.
    for (int64_t at = 0, piece = 1000; at < frames; at += piece, piece = piece * 3 + 7) {
        // The last piece is trimmed to the frames that remain.
        const int64_t n = std::min(piece, frames - at);
        interleaved.clear();
        // Frame-major order: frame i's samples for every channel sit side by side, as the pipe
        // expects.
        for (int64_t i = 0; i < n; ++i)
            for (const auto &channel : channels) interleaved.push_back(channel[size_t(at + i)]);
        AUDIOSIGNAL_AppendToPipe(pipe, interleaved.data(), n);
    }
    AUDIOSIGNAL_ClosePipe(pipe);
    return signal;
}

// Reads each channel whole from frame 0. A short read is recorded as a test failure, and the
// vector is still returned.
inline Channels read_all(AUDIOSIGNAL *signal)
{
    Channels result(size_t(AUDIOSIGNAL_NumChannels(signal)));
    const int64_t frames = AUDIOSIGNAL_NumSamples(signal);
    for (size_t c = 0; c < result.size(); ++c) {
        result[c].resize(size_t(frames));
        EXPECT_EQ(AUDIOSIGNAL_GetChannelSamples(signal, int(c), 0, result[c].data(), frames), frames);
    }
    return result;
}

// The channel's sum and sum of squares over [at, at + n) equal a plain
// double loop over the samples, to float tolerance.
inline void expect_sums(AUDIOSIGNAL *signal, int channel, const std::vector<float> &samples, int64_t at, int64_t n)
{
    // Summing in double keeps the reference's own rounding well below the tolerance.
    double sum = 0.0, sum2 = 0.0;
    for (int64_t i = at; i < at + n; ++i) {
        sum += samples[size_t(i)];
        sum2 += double(samples[size_t(i)]) * samples[size_t(i)];
    }
    // The tolerance grows with the energy. A sum of squares of 1000 allows 1.001e-4.
    const double tolerance = 1e-7 * (1.0 + sum2);
    EXPECT_NEAR(AUDIOSIGNAL_GetChannelSamplesSum(signal, channel, at, n), sum, tolerance) << at << " +" << n;
    EXPECT_NEAR(AUDIOSIGNAL_GetChannelSamplesSum2(signal, channel, at, n), sum2, tolerance) << at << " +" << n;
}

// Paths land in the test binary folder with a `store_` prefix, so the test files share one place.
inline std::string temp_path(const std::string &name) { return std::string(VELM_TEST_BINARY_DIR) + "/store_" + name; }

// Writes the samples (scaled by 0.9) with libsndfile; returns them as this library reads them back.
inline Channels write_file(const std::string &path, const Channels &channels, int format, int rate = 44100)
{
    // The fields are frames, rate, channels, format, sections and seekable. Only rate, channels
    // and format are set.
    SF_INFO info{0, rate, int(channels.size()), format, 0, 0};
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << path;
    const size_t frames = channels[0].size();
    std::vector<float> interleaved;
    for (size_t i = 0; i < frames; ++i)
        for (const auto &channel : channels) interleaved.push_back(channel[i] * 0.9f);
    sf_writef_float(file, interleaved.data(), sf_count_t(frames));
    sf_close(file);
    // What this library decodes of it in one pass.
    AUDIO_FILE *decoded = AUDIO_LoadFile(path.c_str(), "AUTO");
    // The interleaved buffer already has room for frames × channels values, so it is reused as the
    // read target.
    EXPECT_EQ(AUDIO_ReadIEEEFloat(decoded, interleaved.data(), int64_t(frames)), int64_t(frames)) << path;
    AUDIO_CloseFile(decoded);
    Channels result(channels.size(), std::vector<float>(frames));
    // Splits the decoded frames back into one vector per channel.
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < channels.size(); ++c) result[c][i] = interleaved[i * channels.size() + c];
    return result;
}

}  // namespace store_test
