// Format conversion: resampling keeps pitch and length, streams in any block
// size, and channel mixing follows the gain matrix.
#include "fx_test_support.hpp"

using namespace fxtest;

namespace {

AUDIOFX *make(const _audio_format &in, const char *script, int64_t length = -1)
{
    AUDIOFX *path = AUDIOFX_CreatePathEx(in, length, -1, "%s", script);
    EXPECT_NE(path, nullptr) << script;
    return path;
}

}  // namespace

TEST(Fmtconv, OddBlocksGiveTheSameOutputAsOneCall)
{
    expect_block_size_does_not_matter(format(44100, 2), "fmtconv[sr=48000,nc=1]", sine(997, 44100, 2, 30011),
                                      {1, 7, 333, 4099, 64, 2});
}

TEST(Fmtconv, ChannelsResampledAtOnceEqualEachResampledAlone)
{
    // Three channels of different levels, in blocks long enough for the
    // channels to resample on threads of their own; a stream of known length
    // lets them run a call behind.
    const auto in = sine(997, 44100, 3, 40000);
    for (const int64_t length : {-1, 40000}) {
        AUDIOFX *all = make(format(44100, 3), "fmtconv[sr=48000]", length);
        const auto together = run_path(all, in, 3, {40000});
        for (size_t c = 0; c < 3; ++c) {
            std::vector<float> channel;
            for (size_t f = c; f < in.size(); f += 3) channel.push_back(in[f]);
            AUDIOFX *one = make(format(44100, 1), "fmtconv[sr=48000]");
            const auto alone = run_path(one, channel, 1, {20000});
            ASSERT_EQ(alone.size() * 3, together.size());
            for (size_t f = 0; f < alone.size(); ++f) ASSERT_EQ(together[f * 3 + c], alone[f]) << c << ": frame " << f;
            AUDIOFX_DestroyPath(one);
        }
        // The tone keeps its pitch and the length follows the rate ratio.
        EXPECT_NEAR(tone_level(together, 3, 0, 997, 48000), 0.5, 0.005);
        EXPECT_NEAR(static_cast<double>(together.size() / 3), 40000.0 * 48000 / 44100, 3);
        AUDIOFX_DestroyPath(all);
    }
}

TEST(Fmtconv, OutputBeyondTheRoomIsHandedOutLater)
{
    // A capture path: 48 kHz mono device into a 44.1 kHz stereo signal, with little room.
    const auto in = sine(1000, 48000, 1, 9600);
    AUDIOFX *reference = make(format(48000, 1), "fmtconv[sr=44100,nc=2]");
    AUDIOFX *tight = make(format(48000, 1), "fmtconv[sr=44100,nc=2]");
    const auto expected = run_path(reference, in, 1, {9600});

    std::vector<float> out, room(2 * 500);
    for (int64_t done = 0; done < 9600; done += 960) {
        const int64_t got = AUDIOFX_ProcessSamples(tight, in.data() + done, 960, room.data(), 500);
        ASSERT_GE(got, 0);
        EXPECT_LE(got, 500);
        out.insert(out.end(), room.begin(), room.begin() + got * 2);
    }
    for (int64_t got; (got = AUDIOFX_ProcessSamples(tight, nullptr, 0, room.data(), 500)) > 0;)
        out.insert(out.end(), room.begin(), room.begin() + got * 2);
    EXPECT_EQ(out, expected);
    AUDIOFX_DestroyPath(reference);
    AUDIOFX_DestroyPath(tight);
}

TEST(Fmtconv, MapOutputToInputUndoesEveryRateChange)
{
    AUDIOFX *path = make(format(44100, 2), "fmtconv[sr=48000]:invert:fmtconv[sr=96000]");
    for (const auto &[out, in] : {std::pair<int64_t, int64_t>{96000, 44100}, {0, 0}, {960, 441}, {-1, -1}})
        EXPECT_EQ(AUDIOFX_MapOutputToInput(path, out), in) << out;
    EXPECT_EQ(AUDIOFX_MapOutputToInput(nullptr, 10), -1);
    AUDIOFX_DestroyPath(path);
}

TEST(Fmtconv, MixesAverageDownRepeatUpAndFollowTheGains)
{
    // Frames of distinct constants per channel make every mix visible.
    const struct {
        int channels;
        const char *script;
        std::vector<float> in, out;
    } mixes[] = {{6, "fmtconv[nc=2]", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {0.3f, 0.4f}},
                 {2, "fmtconv[nc=1]", {0.2f, 0.6f}, {0.4f}},
                 {2, "fmtconv[nc=5]", {0.2f, 0.6f}, {0.2f, 0.6f, 0.2f, 0.6f, 0.2f}},
                 {2, "fmtconv[nc=3,mixergains=[[1,0],[0,0.5],[0.5,0.5]]]", {0.2f, 0.6f, -0.4f, 0.8f},
                  {0.2f, 0.3f, 0.4f, -0.4f, 0.4f, 0.2f}},
                 {2, "fmtconv[mixergains=[[0,1],[1,0]]]", {0.25f, 0.75f}, {0.75f, 0.25f}}};  // rows give the count
    for (const auto &m : mixes) {
        AUDIOFX *path = make(format(44100, m.channels), m.script);
        const auto out = run_path(path, m.in, m.channels);
        ASSERT_EQ(out.size(), m.out.size()) << m.script;
        for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], m.out[i], 1e-6) << m.script << " " << i;
        AUDIOFX_DestroyPath(path);
    }
    // The text a format change writes for its mixer gains.
    const double downmix[2 * 3] = {0.5, 0.25, 0.25, 0.0, 0.5, 0.5};
    char gains[256];
    ASSERT_GT(BLSTRING_SetDoubleMatrixToString(downmix, 2, 3, gains, sizeof gains), 0);
    AUDIOFX *to_stereo =
        AUDIOFX_CreatePathEx(format(44100, 3), -1, -1, "fmtconv[sr=%d,nc=%d,mixergains=%s]", 48000, 2, gains);
    EXPECT_EQ(AUDIOFX_GetOutputFormat(to_stereo).numChannels, 2);
    AUDIOFX_DestroyPath(to_stereo);
}
