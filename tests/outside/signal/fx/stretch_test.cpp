// Tempo without pitch and pitch without tempo, on a sine.
#include "fx_test_support.hpp"

using namespace fxtest;

namespace {

constexpr int kRate = 44100;

// The strongest frequency of channel 0 between 100 and 2000 Hz over the
// middle of x: a coarse search in 10 Hz steps, then in 0.5 Hz steps.
double peak_frequency(const std::vector<float> &x, int channels)
{
    // At most 16384 frames, taken from the centre so that the start and end of a stretched output
    // stay out of the measurement.
    const size_t frames = x.size() / channels, middle = std::min<size_t>(frames, 16384);
    // Frame offsets are multiplied by the channel count because the samples are interleaved.
    const std::vector<float> part(x.begin() + (frames - middle) / 2 * channels,
                                  x.begin() + (frames + middle) / 2 * channels);
    const auto strongest = [&](double from, double to, double step) {
        double best = from, best_level = -1;
        for (double hz = from; hz <= to; hz += step) {
            const double level = tone_level(part, channels, 0, hz, kRate);
            if (level > best_level) best_level = level, best = hz;
        }
        return best;
    };
    const double coarse = strongest(100, 2000, 10);
    // The fine search spans one coarse step either side of the coarse peak, so the result lies on
    // a 0.5 Hz grid.
    return strongest(coarse - 10, coarse + 10, 0.5);
}

TEST(Stretch, TempoKeepsThePitchPitchKeepsTheLengthAbsurdFactorsAreRefused)
{
    const struct {
        const char *script;
        double length_factor, hz;
    } cases[] = {
        {"tempo[factor=2]", 0.5, 440},
        {"tempo[factor=0.75]", 1 / 0.75, 440},
        {"pitch[semitones=12]", 1, 880},
        {"pitch[semitones=-5]", 1, 440 * std::pow(2.0, -5 / 12.0)},
    };
    const int64_t frames = 2 * kRate;
    const std::vector<float> in = sine(440, kRate, 2, frames);
    for (const auto &c : cases) {
        // The length hint is the real frame count; tempo needs it, as the refusal below for an
        // unknown length shows.
        AUDIOFX *path = AUDIOFX_CreatePathEx(format(kRate, 2), frames, -1, "%s", c.script);
        ASSERT_NE(path, nullptr) << c.script;
        const std::vector<float> out = run_path(path, in, 2, {5000});
        AUDIOFX_DestroyPath(path);
        // For example tempo factor 2 turns 88200 frames into 44100, and pitch shifts keep 88200.
        EXPECT_EQ(static_cast<int64_t>(out.size() / 2), std::llround(frames * c.length_factor)) << c.script;
        const double hz = peak_frequency(out, 2);
        EXPECT_NEAR(hz, c.hz, c.hz * 0.01) << c.script;
        EXPECT_NEAR(tone_level(out, 2, 0, hz, kRate), 0.5, 0.15) << c.script;
    }

    LogCapture log;
    const char *refused[] = {"tempo", "tempo[factor=0]", "tempo[factor=100]", "tempo[factor=-1]",
                             "pitch", "pitch[semitones=100]"};
    for (const char *script : refused)
        EXPECT_EQ(AUDIOFX_CreatePathEx(format(kRate, 1), 1000, -1, "%s", script), nullptr) << script;
    // They hold the whole stream: not for streams of unknown length.
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(kRate, 1), -1, -1, "tempo[factor=2]"), nullptr);
    // One error for each refused script and one for the unknown length.
    EXPECT_EQ(log.errors().size(), std::size(refused) + 1);
}

}  // namespace
