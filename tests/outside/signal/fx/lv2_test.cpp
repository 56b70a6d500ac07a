// LV2 plug-ins as effect stages, with the mda-lv2 plug-ins the set-up installs.
#include "fx_test_support.hpp"
#include "outside/signal/audiosignal.h"

#include <cstdlib>
#include <cstring>

using namespace fxtest;

namespace {

// The tests' own bundle (a delay that reports its latency) beside the system's,
// set before the first plug-in call finds them.
const bool lv2_path_set = [] {
    return setenv("LV2_PATH", VELM_TEST_LV2_DIR ":/usr/lib/lv2:/usr/local/lib/lv2:/usr/lib/x86_64-linux-gnu/lv2", 1) == 0;
}();

const std::string kMda = "http://drobilla.net/plugins/mda/";
constexpr int kRate = 48000;

// Overdrive without drive is a plain gain: output 0 .. 1 spans -20 .. +20 dB.
TEST(Lv2Stage, GainPluginScalesBySettingAndLatencyIsTakenOut)
{
    for (int channels : {1, 2}) {
        const std::vector<float> in = sine(440, kRate, channels, kRate / 2, 0.2);
        for (double output : {0.25, 0.5, 0.75}) {
            const std::string script = "lv2[uri=" + kMda + "Overdrive,drive=0,OUTPUT=" + std::to_string(output) + "]";
            const std::vector<float> out = apply(format(kRate, channels), in, script.c_str(), -1, {1000, 333});
            ASSERT_EQ(out.size(), in.size()) << script;
            const double gain = std::pow(10.0, (40 * output - 20) / 20);
            for (size_t i = 0; i < in.size(); ++i)
                ASSERT_NEAR(out[i], in[i] * gain, 1e-5) << script << " channels " << channels << " sample " << i;
        }
    }

    // The delay's latency, as the plug-in reports it or as given, is taken out to the sample:
    // the output is the input, as long, whatever the blocks, the channels and the length.
    ASSERT_TRUE(lv2_path_set);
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
        ASSERT_EQ(out.size(), in.size()) << script;
        EXPECT_EQ(out, in) << script << " channels " << c.channels;
    }
}

TEST(Lv2Stage, BadPluginsAreRefusedAndChangeNothingInstalledOnesAreListed)
{
    const struct {
        std::string script;
        const char *why;  // a piece of the logged message
    } refused[] = {
        {"lv2", "\"uri\" needed"},
        {"lv2[uri=" + kMda + "JX10]", "without audio inputs"},  // an instrument
        {"lv2[uri=" + kMda + "Overdrive,drive=2]", "\"drive\" must lie in 0"},
        {"lv2[uri=" + kMda + "Overdrive,volume=1]", "unknown key \"volume\""},
    };
    const std::vector<float> in = sine(440, kRate, 2, 10000);
    AUDIOSIGNAL *signal = signal_of(in, kRate, 2);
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
        found = port.kind == AUDIOFX_PORT_CONTROL_INPUT && port.minimum == 0.0f && port.maximum == 1.0f;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(AUDIOFX_FindPlugin("urn:nothing"), -1);
    EXPECT_EQ(AUDIOFX_GetPlugin(AUDIOFX_CountPlugins(), &plugin), 0);
    EXPECT_EQ(AUDIOFX_GetPluginPort(index, plugin.numPorts, nullptr), 0);
}

}  // namespace
