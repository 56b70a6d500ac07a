// Loudness figures on generated test signals (EBU Tech 3341 / 3342 style), the loudness normalization stage, and
// LV2 plug-ins as effect stages (the mda-lv2 plug-ins the set-up installs and the tests' own delay).
#include "fx_test_support.hpp"
#include "outside/base/blbase.h"
#include "outside/signal/audiometadata.h"
#include "outside/signal/audiosignal.h"

#include <ebur128.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>

using namespace fxtest;

namespace {

// Every generated signal and the libebur128 reference run at this rate.
constexpr int kRate = 48000;

// One level held for a time; segments of stepped_sine follow each other with no gap.
struct Segment {
    double dbfs;
    double seconds;
};

// A stereo (or mono) 1 kHz sine whose level steps through the segments.
std::vector<float> stepped_sine(std::initializer_list<Segment> segments, int channels = 2, double hz = 1000,
                                double phase = 0)
{
    std::vector<float> out;
    int64_t t = 0;
    for (const Segment &s : segments) {
        // dBFS to linear amplitude: -23 dB gives 10^(-23/20), about 0.0708. The time t runs on
        // across segments, so a level step does not jump the phase.
        const double amplitude = std::pow(10.0, s.dbfs / 20.0);
        // Frames per segment are truncated to whole frames: 31.5 s gives 1512000 frames.
        for (int64_t i = 0; i < static_cast<int64_t>(s.seconds * kRate); ++i, ++t)
            for (int c = 0; c < channels; ++c)
                out.push_back(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * t / kRate + phase)));
    }
    return out;
}

// Measures one range of frames; AUDIOSIGNAL_END as the end takes the signal to its last frame. Any
// return other than 1 fails the calling test.
AUDIOSIGNAL_LOUDNESS measure(AUDIOSIGNAL *signal, int64_t begin = 0, int64_t end = AUDIOSIGNAL_END)
{
    const AUDIOSIGNAL_STATSRANGE range{begin, end, 0, 0};
    AUDIOSIGNAL_LOUDNESS out{};
    EXPECT_EQ(AUDIOSIGNAL_MeasureLoudness(signal, &range, 1, &out), 1);
    return out;
}

// Expected figures of one generated signal; `channels` is needed to turn the interleaved sample
// count into frames.
struct Case {
    const char *name;
    std::vector<float> samples;
    int channels;
    double integrated, range, shortterm_max, true_peak;  // NAN: not checked
};

TEST(Loudness, GeneratedSignalsReadTheirFiguresOverSeveralRangesAndNormalize)
{
    // A NAN expectation makes check skip that figure.
    const double no = NAN;
    // The gated cases hold -23 because the -36 dB parts lie more than 10 LU under the loud part
    // and the -72 dB parts sit under the -70 LUFS absolute gate. The range cases step 10 s between
    // two levels, so the range is their difference. In the last case a quarter-rate sine with a
    // phase of π/4 puts every sample at ±sin(π/4), about 0.707 of the crest.
    const Case cases[] = {
        {"-23 dBFS stereo", stepped_sine({{-23, 20}}), 2, -23.0, no, -23.0, -23.0},
        {"relative gate", stepped_sine({{-36, 5}, {-23, 30}, {-36, 5}}), 2, -23.0, no, no, no},
        {"absolute gate", stepped_sine({{-72, 5}, {-36, 5}, {-23, 30}, {-36, 5}, {-72, 5}}), 2, -23.0, no, no, no},
        {"range 10 LU", stepped_sine({{-20, 10}, {-30, 10}}), 2, no, 10.0, -20.0, no},
        {"range 5 LU", stepped_sine({{-20, 10}, {-15, 10}}), 2, no, 5.0, -15.0, no},
        {"range 20 LU", stepped_sine({{-40, 10}, {-20, 10}}), 2, no, 20.0, no, no},
        // Samples fall between the crests: the sample peak is 3 dB below the true peak.
        {"true peak between samples", stepped_sine({{-6, 5}}, 2, kRate / 4.0, std::numbers::pi / 4), 2, no, no, no, -6.0},
    };
    for (const Case &c : cases) {
        AUDIOSIGNAL *signal = signal_of(c.samples, kRate, c.channels);
        const AUDIOSIGNAL_LOUDNESS l = measure(signal);
        // numSamples counts frames, not interleaved samples.
        EXPECT_EQ(l.numSamples, static_cast<int64_t>(c.samples.size()) / c.channels) << c.name;
        const auto check = [&](double got, double want, double tolerance, const char *what) {
            if (!std::isnan(want)) {
                EXPECT_NEAR(got, want, tolerance) << c.name << ": " << what;
            }
        };
        check(l.integrated, c.integrated, 0.1, "integrated");
        check(l.range, c.range, 1.0, "range");
        check(l.shortterm_max, c.shortterm_max, 0.1, "short-term max");
        check(l.true_peak, c.true_peak, 0.3, "true peak");
        AUDIOSIGNAL_Destroy(signal);
    }

    // Ranges are measured together; bad arguments are refused.
    AUDIOSIGNAL *signal = signal_of(stepped_sine({{-30, 10}, {-23, 10}, {-30, 10}, {-23, 10}}), kRate, 2);
    // 10 .. 20 s and 30 .. 40 s are the two -23 dB segments, so together they read -23 LUFS over
    // 20 s × 48000 = 960000 frames, while the whole signal is pulled below -24 by the -30 dB
    // parts.
    const AUDIOSIGNAL_STATSRANGE loud[] = {{10 * kRate, 20 * kRate, 0, 0}, {30 * kRate, 40 * kRate, 0, 0}};
    AUDIOSIGNAL_LOUDNESS l{};
    ASSERT_EQ(AUDIOSIGNAL_MeasureLoudness(signal, loud, 2, &l), 1);
    EXPECT_NEAR(l.integrated, -23.0, 0.1);
    EXPECT_EQ(l.numSamples, 20 * kRate);
    EXPECT_LT(measure(signal).integrated, -24.0);

    // A copy of the last result, compared bytewise after the refused calls to show they wrote
    // nothing.
    const AUDIOSIGNAL_LOUDNESS untouched = l;
    EXPECT_EQ(AUDIOSIGNAL_MeasureLoudness(nullptr, loud, 1, &l), 0);
    EXPECT_EQ(AUDIOSIGNAL_MeasureLoudness(signal, loud, 0, &l), 0);
    EXPECT_EQ(std::memcmp(&l, &untouched, sizeof l), 0);
    AUDIOSIGNAL_Destroy(signal);

    // The plain stage brings the -30 dB sine up by 7 dB to -23. With target -3 the gain would be
    // +27 dB, but the ceiling of -6 dBTP holds it at +24 dB, so both figures land at -6.
    const struct {
        const char *script;
        double integrated, true_peak;
    } targets[] = {
        {"loudness", -23.0, -23.0},  // a stereo sine reads its level in LUFS and dBTP
        // +27 dB would pass the ceiling: the gain stops where the peak meets it.
        {"loudness[target=-3,ceiling=-6]", -6.0, -6.0},
    };
    for (const auto &c : targets) {
        AUDIOSIGNAL *signal = signal_of(stepped_sine({{-30, 10}}), kRate, 2);
        ASSERT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, AUDIOSIGNAL_END, c.script), 1) << c.script;
        const AUDIOSIGNAL_LOUDNESS l = measure(signal);
        EXPECT_NEAR(l.integrated, c.integrated, 0.1) << c.script;
        EXPECT_NEAR(l.true_peak, c.true_peak, 0.1) << c.script;
        EXPECT_EQ(l.numSamples, 10 * kRate) << c.script;
        AUDIOSIGNAL_Destroy(signal);
    }
    // A stream of unknown length cannot be held; levels outside -70 .. 0 are refused.
    LogCapture log;
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(kRate, 2), -1, -1, "loudness"), nullptr);
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(kRate, 2), 100, -1, "loudness[target=5]"), nullptr);
    EXPECT_EQ(AUDIOFX_CreatePathEx(format(kRate, 2), 100, -1, "loudness[ceiling=-90]"), nullptr);
    EXPECT_EQ(log.errors().size(), 3u);
}

// The figures of one plain libebur128 state fed in 100 ms steps.
AUDIOSIGNAL_LOUDNESS reference(const std::vector<float> &samples, int channels)
{
    // One state with every mode the four compared figures need.
    ebur128_state *st = ebur128_init(unsigned(channels), kRate,
                                     EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
    // A mono channel is weighed as dual mono, the way the signal's measure is expected to weigh
    // it.
    if (channels == 1) ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
    AUDIOSIGNAL_LOUDNESS l{};
    // Starts far below any reading, so the first full step sets the maximum.
    l.shortterm_max = -200;
    // 100 ms of interleaved samples: 4800 frames, so 9600 samples for stereo.
    const size_t step = size_t(kRate / 10 * channels);
    for (size_t at = 0; at < samples.size(); at += step) {
        const size_t n = std::min(step, samples.size() - at);
        ebur128_add_frames_float(st, samples.data() + at, n / size_t(channels));
        double value = 0;
        // Short-term loudness is read only after a full step, once per 100 ms; a shorter last
        // piece adds frames but no reading.
        if (n == step && ebur128_loudness_shortterm(st, &value) == EBUR128_SUCCESS)
            l.shortterm_max = std::max(l.shortterm_max, value);
    }
    ebur128_loudness_global(st, &l.integrated);
    ebur128_loudness_range(st, &l.range);
    // The loudest channel's true peak, taken in linear terms and then turned into dBTP.
    double peak = 0, value = 0;
    for (int c = 0; c < channels; ++c)
        if (ebur128_true_peak(st, unsigned(c), &value) == EBUR128_SUCCESS) peak = std::max(peak, value);
    l.true_peak = 20 * std::log10(peak);
    ebur128_destroy(&st);
    return l;
}

// Long ranges are measured in spans at once, with a true-peak meter of our
// own: the figures match one plain state over the whole signal.
TEST(Loudness, SpansMeasureAsOnePlainState)
{
    // Splits long measurements into two spans; the setting is deleted at the end of the test so
    // other tests measure as usual.
    ASSERT_EQ(BLSETTINGS_ChangeEx(nullptr, "audiosignal.loudness.spans=2"), 1);
    // A fixed seed keeps the noise the same on every run.
    std::mt19937 random(7);
    std::normal_distribution<float> gauss(0.0f, 0.1f);
    std::vector<float> noise(size_t(64 * kRate) * 2), surround(size_t(10 * kRate) * 6);
    for (float &x : noise) x = gauss(random);
    // Channel c of the 5.1 noise is scaled by (c + 1) / 6, from 1/6 on channel 0 to full on
    // channel 5.
    for (size_t i = 0; i < surround.size(); ++i) surround[i] = gauss(random) * float(1 + i % 6) / 6;
    // 64 s in two spans: a 1 s burst of 16 kHz across the join (32 s).
    std::vector<float> burst = stepped_sine({{-40, 31.5}, {-3, 1}, {-40, 31.5}}, 2, 16000, 0.3);
    // Once past -4 dB a slow sine at -6 dB is too smooth to pass it; from
    // 31 s (the third quarter starts at 30.5 s, at -4 dB) samples at -5 dB
    // whose crests (-2 dB) fall between them.
    std::vector<float> smooth_then_crests = stepped_sine({{-4, 1}, {-6, 29}, {-4, 1}}, 2, 100);
    // A quarter-rate sine with a phase of π/4: samples at -5 dB, crests 3 dB higher at -2 dB.
    const std::vector<float> crests = stepped_sine({{-2, 30}}, 2, kRate / 4.0, std::numbers::pi / 4);
    // The crests follow the 31 s smooth stretch, so the highest true peak arrives after the meter
    // has passed a long smooth part.
    smooth_then_crests.insert(smooth_then_crests.end(), crests.begin(), crests.end());
    const struct {
        const char *name;
        std::vector<float> samples;
        int channels;
    } cases[] = {{"sine", stepped_sine({{-20, 64}}, 2, 997), 2},
                 {"noise", noise, 2},
                 {"burst across a join", burst, 2},
                 {"peaks between samples after a smooth stretch", smooth_then_crests, 2},
                 {"mono steps", stepped_sine({{-30, 5}, {-18, 5}}, 1, 440), 1},
                 {"5.1 noise, each channel its level", surround, 6}};
    // Each figure must match the plain libebur128 state within 0.01.
    for (const auto &c : cases) {
        AUDIOSIGNAL *signal = signal_of(c.samples, kRate, c.channels);
        const AUDIOSIGNAL_LOUDNESS got = measure(signal), want = reference(c.samples, c.channels);
        EXPECT_NEAR(got.integrated, want.integrated, 0.01) << c.name;
        EXPECT_NEAR(got.range, want.range, 0.01) << c.name;
        EXPECT_NEAR(got.shortterm_max, want.shortterm_max, 0.01) << c.name;
        EXPECT_NEAR(got.true_peak, want.true_peak, 0.01) << c.name;
        AUDIOSIGNAL_Destroy(signal);
    }
    // Put back the default span count for the tests that follow.
    BLSETTINGS_DeleteEx(nullptr, "audiosignal.loudness.spans");
}

// A file measured as it is read gives the figures of the file opened and
// asked: extremes and sums to the bit, loudness as the signal's.
TEST(Loudness, FileMeasuredOnceEqualsOpenAndAsk)
{
    ASSERT_EQ(BLSETTINGS_ChangeEx(nullptr, "audiosignal.loudness.spans=2"), 1);
    const auto noise_of = [](unsigned seed, size_t count) {
        std::mt19937 random(seed);
        // A mean of 0.01 gives the sums a DC part besides the noise.
        std::normal_distribution<float> gauss(0.01f, 0.2f);  // with a DC offset
        std::vector<float> out(count);
        for (float &x : out) x = gauss(random);
        return out;
    };
    // 50 s of stereo (2400000 frames) and 3 s of 5.1 at 48 kHz.
    const std::vector<float> noise = noise_of(11, size_t(50 * kRate) * 2), surround = noise_of(12, size_t(3 * kRate) * 6);
    const struct {
        const char *name, *format;
        const std::vector<float> &samples;
        int channels;
        int64_t first, count;
    } cases[] = {{"whole, chunks and spans", "WAVE", noise, 2, 0, -1},
                 {"range with partial chunks and entries", "WAVE[nbits=16]", noise, 2, 12345, 1500000},
                 {"range inside one entry", "WAVE[nbits=24]", noise, 2, 5000, 3000},
                 {"past the end, clamped", "WAVE", noise, 2, 2000000, 1 << 30},
                 {"5.1", "WAVE", surround, 6, 77, -1},
                 {"decoded", "FLAC", noise, 2, 100, 1000000}};
    // One temporary file, written anew by each case.
    const std::string path = ::testing::TempDir() + "measured_file";
    for (const auto &c : cases) {
        AUDIOSIGNAL *source = signal_of(c.samples, kRate, c.channels);
        ASSERT_EQ(AUDIOSIGNAL_Save(source, path.c_str(), c.format), 1) << c.name;
        AUDIOSIGNAL_Destroy(source);
        AUDIOSIGNAL_FILEMEASURE got{};
        // The file is measured as it is read, without being opened as a signal.
        ASSERT_EQ(AUDIOSIGNAL_MeasureFile(path.c_str(), "AUTO", c.first, c.count, &got), 1) << c.name;
        AUDIOSIGNAL *opened = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
        ASSERT_TRUE(opened) << c.name;
        const int64_t frames = AUDIOSIGNAL_NumSamples(opened);
        // The range the measure is expected to report: first clamped to the file, count -1 meaning
        // up to the end, and any count clamped to the frames left. For "past the end" 2000000 and
        // 1 << 30 in 2400000 frames give a count of 400000.
        const int64_t first = std::min(c.first, frames);
        const int64_t count = c.count < 0 ? frames - first : std::min(c.count, frames - first);
        EXPECT_EQ(got.numSamples, frames) << c.name;
        EXPECT_EQ(got.first, first) << c.name;
        ASSERT_EQ(got.count, count) << c.name;
        // A range of no frames has no extremes or sums to compare.
        for (int ch = 0; ch < c.channels && count > 0; ++ch) {
            float min = 0, max = 0;
            ASSERT_EQ(AUDIOSIGNAL_GetChannelMinMax(opened, ch, first, count, &min, &max), 1);
            // Extremes and sums must equal the opened signal's to the bit, not within a tolerance.
            EXPECT_EQ(got.min[ch], min) << c.name << " channel " << ch;
            EXPECT_EQ(got.max[ch], max) << c.name << " channel " << ch;
            EXPECT_EQ(got.sum[ch], AUDIOSIGNAL_GetChannelSamplesSum(opened, ch, first, count)) << c.name << " channel " << ch;
            EXPECT_EQ(got.sum2[ch], AUDIOSIGNAL_GetChannelSamplesSum2(opened, ch, first, count)) << c.name << " channel " << ch;
        }
        // Loudness over the same clamped range of the opened signal.
        const AUDIOSIGNAL_LOUDNESS want = measure(opened, first, first + count);
        EXPECT_NEAR(got.loudness.integrated, want.integrated, 0.01) << c.name;
        EXPECT_NEAR(got.loudness.range, want.range, 0.01) << c.name;
        EXPECT_NEAR(got.loudness.shortterm_max, want.shortterm_max, 0.01) << c.name;
        EXPECT_NEAR(got.loudness.true_peak, want.true_peak, 0.01) << c.name;
        // The metadata handed out in the result is released by the caller.
        AUDIOMETADATA_Destroy(got.metadata);
        AUDIOSIGNAL_Destroy(opened);
    }
    // A first frame of -1 is refused as a bad argument and a missing file fails too; count stays
    // 42, so neither call wrote the result.
    AUDIOSIGNAL_FILEMEASURE untouched{};
    untouched.count = 42;
    EXPECT_EQ(AUDIOSIGNAL_MeasureFile(path.c_str(), "AUTO", -1, -1, &untouched), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(AUDIOSIGNAL_MeasureFile((path + ".missing").c_str(), "AUTO", 0, -1, &untouched), 0);
    EXPECT_EQ(untouched.count, 42);
    // Remove the temporary file and the span setting.
    unlink(path.c_str());
    BLSETTINGS_DeleteEx(nullptr, "audiosignal.loudness.spans");
}

// The tests' own bundle (a delay that reports its latency) beside the system's,
// set before the first plug-in call finds them.
const bool lv2_path_set = [] {
    // Replaces any LV2_PATH already set; the result is kept so the delay test can assert the
    // variable was set.
    return setenv("LV2_PATH", VELM_TEST_LV2_DIR ":/usr/lib/lv2:/usr/local/lib/lv2:/usr/lib/x86_64-linux-gnu/lv2", 1) == 0;
}();

// Common prefix of the mda plug-in URIs.
const std::string kMda = "http://drobilla.net/plugins/mda/";

// Overdrive without drive is a plain gain: output 0 .. 1 spans -20 .. +20 dB.
TEST(Lv2Stage, GainPluginScalesBySettingAndLatencyIsTakenOut)
{
    for (int channels : {1, 2}) {
        const std::vector<float> in = sine(440, kRate, channels, kRate / 2, 0.2);
        for (double output : {0.25, 0.5, 0.75}) {
            // drive=0 and OUTPUT as the only settings; the value is written with std::to_string.
            const std::string script = "lv2[uri=" + kMda + "Overdrive,drive=0,OUTPUT=" + std::to_string(output) + "]";
            // Alternating blocks of 1000 and 333 frames, so the plug-in runs on blocks of changing
            // size.
            const std::vector<float> out = apply(format(kRate, channels), in, script.c_str(), -1, {1000, 333});
            ASSERT_EQ(out.size(), in.size()) << script;
            // OUTPUT maps linearly to -20 .. +20 dB: 0.25 gives -10 dB (×0.316), 0.5 gives 0 dB
            // (×1), 0.75 gives +10 dB (×3.162).
            const double gain = std::pow(10.0, (40 * output - 20) / 20);
            for (size_t i = 0; i < in.size(); ++i)
                ASSERT_NEAR(out[i], in[i] * gain, 1e-5) << script << " channels " << channels << " sample " << i;
        }
    }

    // The delay's latency, as the plug-in reports it or as given, is taken out to the sample:
    // the output is the input, as long, whatever the blocks, the channels and the length.
    ASSERT_TRUE(lv2_path_set);
    // `settings` goes to the delay stage, `frames` is the signal length. A 300-frame delay on a
    // 200-frame signal and a delay whose latency is given as 50 must still return the input
    // unchanged.
    const struct {
        int channels;
        const char *settings;
        int64_t frames;
    } cases[] = {{1, "frames=300", 20000}, {2, "frames=1", 5000}, {2, "frames=4096", 9000},
                 {1, "frames=300", 200},   {2, "frames=50,latency=50", 3000}};
    for (const auto &c : cases) {
        const std::vector<float> in = sine(440, kRate, c.channels, c.frames);
        const std::string script = std::string("lv2[uri=urn:velm:test:delay,") + c.settings + "]";
        const std::vector<float> out = apply(format(kRate, c.channels), in, script.c_str(), -1, {777, 100, 5000});
        // Exact equality: the latency must be removed to the sample, with nothing added at the
        // end.
        EXPECT_EQ(out, in) << script << " channels " << c.channels;
    }
}

TEST(Lv2Stage, BadPluginsAreRefusedAndChangeNothingInstalledOnesAreListed)
{
    const struct {
        std::string script;
        // The check looks for this text anywhere in the single logged error.
        const char *why;  // a piece of the logged message
    } refused[] = {
        {"lv2", "\"uri\" needed"},
        {"lv2[uri=" + kMda + "JX10]", "without audio inputs"},  // an instrument
        {"lv2[uri=" + kMda + "Overdrive,drive=2]", "\"drive\" must lie in 0"},
        {"lv2[uri=" + kMda + "Overdrive,volume=1]", "unknown key \"volume\""},
    };
    const std::vector<float> in = sine(440, kRate, 2, 10000);
    AUDIOSIGNAL *signal = signal_of(in, kRate, 2);
    // Together with the left channel read back below, the time stamp shows the refused effects
    // left the signal as it was.
    const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    for (const auto &c : refused) {
        LogCapture log;
        EXPECT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, AUDIOSIGNAL_END, c.script.c_str()), 0) << c.script;
        ASSERT_EQ(log.errors().size(), 1u) << c.script;
        EXPECT_NE(log.errors()[0].find(c.why), std::string::npos) << log.errors()[0];
    }
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, 0), stamp);
    std::vector<float> left(10000);
    ASSERT_EQ(AUDIOSIGNAL_GetChannelSamples(signal, 0, 0, left.data(), 10000), 10000);
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], in[2 * i]);
    AUDIOSIGNAL_Destroy(signal);

    // Overdrive must be listed, and its "output" port must be a control input ranging 0 .. 1.
    ASSERT_GT(AUDIOFX_CountPlugins(), 0);
    const int index = AUDIOFX_FindPlugin((kMda + "Overdrive").c_str());
    ASSERT_GE(index, 0);
    AUDIOFX_PLUGIN plugin{};
    ASSERT_EQ(AUDIOFX_GetPlugin(index, &plugin), 1);
    EXPECT_EQ(kMda + "Overdrive", plugin.uri);
    bool found = false;
    for (int p = 0; p < plugin.numPorts; ++p) {
        AUDIOFX_PLUGINPORT port{};
        ASSERT_EQ(AUDIOFX_GetPluginPort(index, p, &port), 1);
        if (std::strcmp(port.symbol, "output") != 0) continue;
        // The last port with the symbol "output" decides the result.
        found = port.kind == AUDIOFX_PORT_CONTROL_INPUT && port.minimum == 0.0f && port.maximum == 1.0f;
    }
    EXPECT_TRUE(found);
    // An index equal to the plug-in count or the port count lies past the end and is refused, even
    // with no port to write.
    EXPECT_EQ(AUDIOFX_GetPlugin(AUDIOFX_CountPlugins(), &plugin), 0);
    EXPECT_EQ(AUDIOFX_GetPluginPort(index, plugin.numPorts, nullptr), 0);
}

}  // namespace
