// Sample effects: offsets and gains, amplify, invert, normalize, fades, the dithered quantizer, tempo and pitch on a
// sine, playback gains that glide toward their targets; script checking, reconfiguration and argument checks.
#include "fx_test_support.hpp"

#include <random>

using namespace fxtest;

namespace {

// The fixed seed makes the sequence the same on every run. Values are uniform in [-amplitude,
// amplitude).
std::vector<float> noise(int64_t samples, double amplitude, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    std::vector<float> out(static_cast<size_t>(samples));
    for (float &x : out) x = static_cast<float>(uniform(generator));
    return out;
}

// Each output sample within a millionth of the expected one.
void expect_near(const std::vector<float> &got, const std::vector<float> &expected)
{
    // The sizes are checked first so that the loop below never indexes past the shorter vector.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
}

}  // namespace

TEST(Gain, GainsOffsetsAmplifyInvertAndNormalize)
{
    const std::vector<float> pair = {0.5f, 0.5f, -0.25f, -0.25f};
    // -6.0206 dB is a factor of 0.5. The gains list holds one entry per channel, so channel 0 is
    // halved and channel 1, at 0 dB, is unchanged.
    expect_near(apply(format(8000, 2), pair, "GAIN[gains=[-6.020599913279624,0]]"), {0.25f, 0.5f, -0.125f, -0.25f});
    // The offset is added before the gain: (0.5 + 0.1) * 2 = 1.2 and (-0.25 + 0.1) * 2 = -0.3.
    expect_near(apply(format(8000, 2), pair, "gain[db=6.020599913279624, offsets=0.1]"), {1.2f, 1.2f, -0.3f, -0.3f});

    const std::vector<float> few = {0.1f, -0.2f, 0.05f, 0.125f};
    expect_near(apply(format(8000, 1), few, "amplify[factor=2]"), {0.2f, -0.4f, 0.1f, 0.25f});
    // Negation is exact, so exact equality is used here instead of a tolerance.
    EXPECT_EQ(apply(format(8000, 1), few, "invert"), (std::vector<float>{-0.1f, 0.2f, -0.05f, -0.125f}));
    // With a peak of 0.2 the scale is 5, so 0.125 becomes 0.625. Adding level=-6.02 dB halves the
    // target, giving a scale of 2.5.
    expect_near(apply(format(8000, 1), few, "normalize[peak=0.2]"), {0.5f, -1.0f, 0.25f, 0.625f});
    expect_near(apply(format(8000, 1), few, "normalize[peak=0.2,level=-6.020599913279624]"), {0.25f, -0.5f, 0.125f, 0.3125f});
    // Silence stays silence; one peak per channel.
    EXPECT_EQ(apply(format(8000, 1), {0.0f, 0.0f}, "normalize[peak=0]"), (std::vector<float>{0.0f, 0.0f}));
    // Each channel is scaled by its own peak: 0.5 by 2 and 0.25 by 4, so both reach 1.0.
    expect_near(apply(format(8000, 2), {0.5f, 0.25f}, "normalize[peak=[0.5,0.25]]"), {1.0f, 1.0f});
}

TEST(Fade, InRisesFromSilenceOutFallsToItAndLengthDefaultsToTheStream)
{
    // Fades reach full level exactly at their length and silence one frame before it.
    const std::vector<float> ones(150, 1.0f);
    const auto in = apply(format(8000, 1), ones, "fadein[length=100]"), down = apply(format(8000, 1), ones, "fadeout[length=100]");
    // The fade-in gain is frame / 100, so frame 50 is at 0.5 and frame 99 at 0.99.
    expect_near({in[0], in[50], in[99], in[100]}, {0.0f, 0.5f, 0.99f, 1.0f});
    // The fade-out gain is (99 - frame) / 100, so frame 0 is at 0.99 and frame 99 is silent.
    expect_near({down[0], down[98], down[99], down[149]}, {0.99f, 0.01f, 0.0f, 0.0f});

    const std::vector<float> mono(1000, 1.0f);
    // The fade takes its length from the 1000-frame stream, so the first frame is at 999 / 1000.
    auto out = apply(format(8000, 1), mono, "fadeout", 1000);
    EXPECT_NEAR(out.front(), 0.999, 1e-6);
    EXPECT_EQ(out.back(), 0.0f);
    // After a rate change the stage counts its own frames.
    out = apply(format(8000, 1), mono, "fmtconv[sr=16000]:fadeout", 1000);
    // Doubling the rate turns 1000 frames into about 2000; the tolerance of 3 allows for the
    // resampler's edges.
    EXPECT_NEAR(static_cast<double>(out.size()), 2000, 3);
    EXPECT_LT(std::abs(out[out.size() - 3]), 0.01);
    // Frame 1000 is halfway through the resampled stream, so the fade stands near 0.5 there.
    EXPECT_NEAR(out[1000], 0.5, 0.01);

    const auto tone = sine(300, 8000, 2, 4000);
    // Besides single frames, blocks of 13 and 999 frames do not divide the 4000-frame tone evenly,
    // so the fade has to continue across block boundaries.
    expect_block_size_does_not_matter(format(8000, 2), "fadein[length=3000]", tone, {1, 13, 999});
    expect_block_size_does_not_matter(format(8000, 2), "fadeout[length=3000]:quantizer[type=PCM8]", tone, {77});
}

namespace {

// Mean and variance of the quantization error, in grid steps.
struct ErrorStats {
    double mean = 0, variance = 0;
};

// Error of the quantized output against the input, in steps of the grid; every output must lie on the grid.
ErrorStats quantize_error(const char *script, int bits, const std::vector<float> &in)
{
    const auto out = apply(format(44100, 1), in, script);
    EXPECT_EQ(out.size(), in.size());
    // 2^(bits-1) steps per unit of amplitude; for 8 bits that is 128.
    const double steps = std::ldexp(1.0, bits - 1);
    double sum = 0, squares = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double level = out[i] * steps;
        // A sample lies on the grid only if its level in steps is a whole number.
        EXPECT_EQ(level, std::round(level)) << "sample " << i << " is off the grid";
        const double e = level - in[i] * steps;
        sum += e;
        squares += e * e;
    }
    const double n = static_cast<double>(out.size());
    // The variance is computed as the mean of the squares minus the square of the mean.
    return {sum / n, squares / n - (sum / n) * (sum / n)};
}

}  // namespace

TEST(Quantizer, TriangularDitherAddsAQuarterStepSquaredOfNoiseAndClips)
{
    // Total error of rounding plus TPDF dither: q^2/12 + q^2/6 = q^2/4.
    const auto in = noise(400000, 0.9, 7);
    // An amplitude of 0.9 keeps the dithered input away from clipping, so the error is only
    // rounding plus dither. With 400000 samples the estimate is close enough for the 0.01
    // tolerance.
    const ErrorStats e = quantize_error("quantizer[type=pcm8]", 8, in);
    EXPECT_NEAR(e.variance, 0.25, 0.01);
    EXPECT_NEAR(e.mean, 0.0, 0.005);

    // The second and third arguments are the stream-length and block hints, with -1 for unknown.
    // The script is a printf-style format, with "%s" taking "PCM24".
    AUDIOFX *path = AUDIOFX_CreatePathEx(format(44100, 1, 32), -1, -1, "quantizer[type=%s]", "PCM24");
    EXPECT_EQ(AUDIOFX_GetOutputFormat(path).bitsPerSample, 24);
    AUDIOFX_DestroyPath(path);

    // Without dither, 1.5 clips to the largest positive level, 32767 / 32768, while -3.0 reaches
    // the full -1.0. The 16-bit range is asymmetric.
    EXPECT_EQ(apply(format(44100, 1), {1.5f, -3.0f}, "quantizer[type=PCM16,dither=none]"),
              (std::vector<float>{32767.0f / 32768.0f, -1.0f}));
}

namespace {

constexpr int kRate = 44100;

// The strongest frequency of channel 0 between 100 and 2000 Hz over the
// middle of x: a coarse search in 10 Hz steps, then in 0.5 Hz steps.
double peak_frequency(const std::vector<float> &x, int channels)
{
    // At most 16384 frames, taken from the middle, so the edges of the stretched output do not
    // count.
    const size_t frames = x.size() / channels, middle = std::min<size_t>(frames, 16384);
    // The frame offset is multiplied by the channel count because the samples are interleaved.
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
    // The fine pass covers 10 Hz on each side of the coarse winner in steps of 0.5 Hz.
    return strongest(coarse - 10, coarse + 10, 0.5);
}

TEST(Stretch, TempoKeepsThePitchPitchKeepsTheLengthAbsurdFactorsAreRefused)
{
    const struct {
        const char *script;
        double length_factor, hz;
    } cases[] = {
        {"tempo[factor=0.75]", 1 / 0.75, 440},
        {"pitch[semitones=12]", 1, 880},
        {"pitch[semitones=-5]", 1, 440 * std::pow(2.0, -5 / 12.0)},
    };
    // Two seconds, 88200 frames.
    const int64_t frames = 2 * kRate;
    const std::vector<float> in = sine(440, kRate, 2, frames);
    for (const auto &c : cases) {
        // The stream length is passed as a hint because tempo and pitch are refused without one.
        // 5000 is the block size.
        const std::vector<float> out = apply(format(kRate, 2), in, c.script, frames, {5000});
        // For tempo 0.75, 88200 / 0.75 gives 117600 frames. For pitch the length stays 88200.
        EXPECT_EQ(static_cast<int64_t>(out.size() / 2), std::llround(frames * c.length_factor)) << c.script;
        const double hz = peak_frequency(out, 2);
        EXPECT_NEAR(hz, c.hz, c.hz * 0.01) << c.script;
        // The stretched tone must keep roughly its level, within 0.15.
        EXPECT_NEAR(tone_level(out, 2, 0, hz, kRate), 0.5, 0.15) << c.script;
    }

    LogCapture log;
    // These are a missing argument, a zero factor, a negative factor, a factor that is too large,
    // and a pitch shift that is too large.
    const char *refused[] = {"tempo", "tempo[factor=0]", "tempo[factor=100]", "tempo[factor=-1]",
                             "pitch", "pitch[semitones=100]"};
    for (const char *script : refused)
        EXPECT_EQ(AUDIOFX_CreatePathEx(format(kRate, 1), 1000, -1, "%s", script), nullptr) << script;
    // They hold the whole stream: not for streams of unknown length.
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(kRate, 1), -1, -1, "tempo[factor=2]"), nullptr);
    // One error for each refused script plus one for the stream of unknown length: 6 + 1.
    EXPECT_EQ(log.errors().size(), std::size(refused) + 1);
}

}  // namespace

TEST(GainFade, GainsMoveByOneStepPerFrame)
{
    std::vector<float> samples(2 * 12, 1.0f);
    const double target[2] = {1.0, 0.0};
    double current[2] = {0.0, 1.0};
    // With a step of 0.1 per frame, channel 0 rises from 0 to 1 while channel 1 falls from 1 to 0.
    // A return of 1 means success.
    ASSERT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 12, target, current, 0.1, 2), 1);
    for (int f = 0; f < 12; ++f) {
        // The gain moves before it is applied, so frame f gets 0.1 * (f + 1). It reaches 1.0 at
        // frame 9 and holds there.
        const double rising = f < 10 ? 0.1 * (f + 1) : 1.0;
        EXPECT_NEAR(samples[2 * f], rising, 1e-6) << f;
        EXPECT_NEAR(samples[2 * f + 1], 1.0 - rising, 1e-6) << f;
    }
    // current ends at the targets, so a following call carries on from there.
    EXPECT_EQ(std::make_pair(current[0], current[1]), std::make_pair(1.0, 0.0));
}

TEST(GainFade, ChannelsBeyondSixKeepTheirSamplesAndBadArgumentsChangeNothing)
{
    std::vector<float> samples(8, 0.5f);
    const double target[AUDIO_GAIN_CHANNELS] = {0, 0, 0, 0, 0, 0};
    double current[AUDIO_GAIN_CHANNELS] = {0, 0, 0, 0, 0, 0};
    // This is one frame of 8 channels; only the first six are given gains, and the last two keep
    // 0.5.
    ASSERT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, target, current, 0.1, 8), 1);
    EXPECT_EQ(samples, (std::vector<float>{0, 0, 0, 0, 0, 0, 0.5f, 0.5f}));

    samples.assign(2, 1.0f);
    current[0] = current[1] = 0.5;
    // A negative frame count, a negative step and zero channels each return 0. The checks below
    // show that neither the samples nor the gains moved.
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), -1, target, current, 0.1, 2), 0);
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, target, current, -0.1, 2), 0);
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, target, current, 0.1, 0), 0);
    EXPECT_EQ(samples[0], 1.0f);
    EXPECT_EQ(current[0], 0.5);
}

TEST(Script, MalformedTextsAndFormatsAreRefusedNamesAndKeysIgnoreCase)
{
    // The list covers empty and unknown stages, broken brackets and separators, duplicate and
    // unknown keys, values out of range or unparseable, and mixer matrices of the wrong shape.
    const char *bad[] = {
        "", "   ", "nosuch", "nosuch[a=1]", "fmt-conv[sr=48000]", "fmtconv sr=48000", "fmtconv[sr=48000",
        "fmtconv[sr=48000]]", "fmtconv[sr]", "fmtconv[=5]", "fmtconv[sr=]", "fmtconv[sr=48000,sr=44100]",
        "fmtconv[rate=48000]", "fmtconv[sr=0]", "fmtconv[sr=-44100]", "fmtconv[sr=4.5e4]", "fmtconv[sr=abc]",
        "fmtconv[sr=2000000]", "fmtconv[sr=100]", "fmtconv[nc=0]", "fmtconv[nc=-2]", "fmtconv[nc=65]",
        "fmtconv[mixergains=[[1,0,0]]]", "fmtconv[mixergains=[[1],[0]]]", "fmtconv[nc=2,mixergains=[[1,0]]]",
        "fmtconv[mixergains=[[1,0],[1]]]", "fmtconv[mixergains=[1,0]]", "fmtconv[mixergains=[[1,x]]]",
        "fmtconv[mixergains=[[1e300,0]]]", "fmtconv[sr=48000]:", ":invert", "invert::invert", "invert[x=1]",
        "quantizer", "quantizer[type=PCM12]", "quantizer[type=NOCHANGES ]", "quantizer[type=PCM16,dither=pink]",
        "GAIN[offsets=[0.1,0.2,0.3]]", "GAIN[offsets=[0.1,x]]", "GAIN[offsets=[]]", "GAIN[offsets=[0.1,]]",
        "GAIN[gains=[1],db=2]", "GAIN[db=nan]", "GAIN[db=inf]", "GAIN[db=1000]", "amplify", "amplify[db=1,factor=2]",
        "normalize", "normalize[peak=-1]", "normalize[peak=1e-320]", "fadein", "fadein[length=0]",
        "fadeout[length=-5]", "fadeout[length=1.5]",
    };
    for (const char *script : bad) {
        LogCapture log;
        EXPECT_EQ(AUDIOFX_CreatePathEx(format(44100, 2), -1, -1, "%s", script), nullptr) << script;
        // Each refusal must log exactly one error, no more.
        ASSERT_EQ(log.errors().size(), 1u) << script;
        // rfind with position 0 checks that the message begins with the function's name.
        EXPECT_EQ(log.errors()[0].rfind("AUDIOFX_CreatePathEx: ", 0), 0u) << log.errors()[0];
    }

    LogCapture log;
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(44100, 2), -1, -1, "invert:echo[delay=3]"), nullptr);
    // The second message must state the matrix shape against the number of input channels.
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(44100, 2), -1, -1, "fmtconv[mixergains=[[1,0,0]]]"), nullptr);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("unknown stage \"echo\""), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[1].find("is 1x3 for 2 input channels"), std::string::npos) << log.errors()[1];
    // Zero and negative rates, zero channels, and 65 channels are refused as formats. Together
    // with the two above, that makes six errors.
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(0, 2), -1, -1, "invert"), nullptr);
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(-44100, 2), -1, -1, "invert"), nullptr);
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(44100, 0), -1, -1, "invert"), nullptr);
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(44100, 65), -1, -1, "invert"), nullptr);
    EXPECT_EQ(log.errors().size(), 6u);

    // Spaces around names, keys, values and separators are accepted, as are mixed case and empty
    // brackets.
    AUDIOFX *path = AUDIOFX_CreatePathEx(format(44100, 2), -1, -1,
                                         " FmtConv[ SR = 48000 , NC=1 ] : Quantizer[Type=pcm16] : INVERT[] ");
    ASSERT_NE(path, nullptr);
    const _audio_format out = AUDIOFX_GetOutputFormat(path);
    // The rate and channel count come from fmtconv and the depth from the quantizer.
    EXPECT_EQ(std::vector<int>({out.sampleRate, out.numChannels, out.bitsPerSample}), std::vector<int>({48000, 1, 16}));
    AUDIOFX_DestroyPath(path);
}

TEST(Reconfigure, FailureKeepsThePathAsItWas)
{
    AUDIOFX *path = AUDIOFX_CreatePathEx(format(8000, 1), -1, -1, "amplify[factor=2]");
    ASSERT_NE(path, nullptr);
    {
        LogCapture log;
        // "x" makes the factor non-numeric. A null script is refused as well.
        EXPECT_EQ(AUDIOFX_ReconfigurePath(path, "amplify[factor=%s]", "x"), 0);
        EXPECT_EQ(AUDIOFX_ReconfigurePath(path, nullptr), 0);
        EXPECT_EQ(log.errors().size(), 2u);
    }
    // The failed calls left the factor at 2.
    EXPECT_EQ(run_path(path, {0.25f}, 1), std::vector<float>{0.5f});
    // %d supplies the factor 3, and the new stage makes two channels: 0.25 * 3 on each.
    ASSERT_EQ(AUDIOFX_ReconfigurePath(path, "amplify[factor=%d]:fmtconv[nc=2]", 3), 1);
    EXPECT_EQ(run_path(path, {0.25f}, 1), (std::vector<float>{0.75f, 0.75f}));
    AUDIOFX_DestroyPath(path);
}

TEST(Reconfigure, UnchangedLeadingStagesKeepTheirState)
{
    // Changing the gain behind a resampler mid-stream must not restart the
    // resampler: the output continues as the unchanged path's would, scaled.
    const auto in = sine(1000, 44100, 1, 8820);
    AUDIOFX *reference = AUDIOFX_CreatePathEx(format(44100, 1), -1, -1, "fmtconv[sr=48000]");
    AUDIOFX *path = AUDIOFX_CreatePathEx(format(44100, 1), -1, -1, "fmtconv[sr=48000]:amplify[factor=1]");
    ASSERT_TRUE(reference && path);
    std::vector<float> expected(20000), out(20000);
    // The 8820 frames are fed in two halves of 4410.
    const int64_t half = 4410;
    const int64_t r1 = AUDIOFX_ProcessSamples(reference, in.data(), half, expected.data(), 20000);
    const int64_t p1 = AUDIOFX_ProcessSamples(path, in.data(), half, out.data(), 20000);
    // A factor of 1 leaves the length alone, so both paths give the same count for the first half.
    ASSERT_EQ(r1, p1);
    ASSERT_EQ(AUDIOFX_ReconfigurePath(path, "fmtconv[sr=48000]:amplify[factor=2]"), 1);
    // The second half is written after the r1 samples already produced.
    const int64_t r2 = AUDIOFX_ProcessSamples(reference, in.data() + half, half, expected.data() + r1, 20000 - r1);
    const int64_t p2 = AUDIOFX_ProcessSamples(path, in.data() + half, half, out.data() + p1, 20000 - p1);
    ASSERT_EQ(r2, p2);
    // 4410 frames at 44100 Hz give about 4800 at 48000 Hz, so the comparison covers a long
    // stretch.
    ASSERT_GT(r2, 4000);
    // If the resampler had restarted, its output would no longer be exactly twice the reference.
    for (int64_t i = r1; i < r1 + r2; ++i)
        ASSERT_FLOAT_EQ(out[i], 2 * expected[i]) << i;
    AUDIOFX_DestroyPath(reference);
    AUDIOFX_DestroyPath(path);
}

TEST(ProcessSamples, BadArgumentsFailWithoutHarm)
{
    AUDIOFX *path = AUDIOFX_CreatePathEx(format(8000, 1), -1, -1, "invert");
    ASSERT_NE(path, nullptr);
    float in[4] = {0.5f, 0.5f, 0.5f, 0.5f}, out[4] = {};
    LogCapture log;
    // A null path, a negative input count and negative output room each return -1 and log once.
    EXPECT_EQ(AUDIOFX_ProcessSamples(nullptr, in, 4, out, 4), -1);
    EXPECT_EQ(AUDIOFX_ProcessSamples(path, in, -1, out, 4), -1);
    EXPECT_EQ(AUDIOFX_ProcessSamples(path, in, 4, out, -4), -1);
    EXPECT_EQ(log.errors().size(), 3u);
    // Nothing was consumed: the path still answers one frame for one frame.
    EXPECT_EQ(AUDIOFX_ProcessSamples(path, in, 4, out, 4), 4);
    EXPECT_EQ(out[3], -0.5f);
    EXPECT_EQ(AUDIOFX_DestroyPath(path), 1);
}

TEST(ProcessSamples, RefusesToKeepBackUnboundedOutputAndTakesAbsurdHints)
{
    // 8 kHz mono up to 1 MHz on 64 channels: 8000 samples of output per input frame.
    AUDIOFX *path = AUDIOFX_CreatePathEx(format(8000, 1), -1, -1, "fmtconv[sr=1000000,nc=64]");
    ASSERT_NE(path, nullptr);
    const std::vector<float> in(1100, 0.1f);
    {
        LogCapture log;
        // 1100 frames with no output room would have to hold back 1100 * 8000 samples. Both calls
        // are refused, and the INT64_MAX count with them.
        EXPECT_EQ(AUDIOFX_ProcessSamples(path, in.data(), 1100, nullptr, 0), -1);
        EXPECT_EQ(AUDIOFX_ProcessSamples(path, in.data(), INT64_MAX, nullptr, 0), -1);
        EXPECT_EQ(log.errors().size(), 2u);
    }
    // Nothing was taken in: a short block with room still comes out whole.
    std::vector<float> out(64 * 20000);
    // The output room is counted in frames, 20000 of the buffer's 64 * 20000 samples. 1000000 /
    // 8000 = 125 output frames per input frame, so 100 frames give about 12500.
    int64_t total = AUDIOFX_ProcessSamples(path, in.data(), 100, out.data(), 20000);
    // Calls with no input drain what the path still holds, until one returns 0.
    for (int64_t got; (got = AUDIOFX_ProcessSamples(path, nullptr, 0, out.data(), 20000)) > 0;)
        total += got;
    EXPECT_NEAR(static_cast<double>(total), 12500, 3);
    AUDIOFX_DestroyPath(path);

    // Absurd length and block hints are harmless.
    path = AUDIOFX_CreatePathEx(format(44100, 2), INT64_MAX, INT64_MAX, "fmtconv[sr=48000,nc=8]:fadeout");
    ASSERT_NE(path, nullptr);
    // 4410 frames at 44100 Hz become 4800 at 48000 Hz, on 8 channels: 38400 samples, give or take
    // 3 frames.
    EXPECT_NEAR(static_cast<double>(run_path(path, std::vector<float>(2 * 4410, 0.5f), 2).size()), 8 * 4800, 8 * 3);
    AUDIOFX_DestroyPath(path);
}
