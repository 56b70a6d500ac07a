// Edits checked sample by sample against the same edits on plain vectors;
// effect scripts over ranges, whole-signal transforms, and the saved states
// the undo history keeps.
#include <algorithm>
#include <cmath>

#include "outside/signal/audioregion.h"
#include "store_test_support.hpp"

using namespace store_test;

namespace {

// The plain model of a signal: channels of one length and an active mask.
struct Reference {
    // One vector of samples per channel; the model keeps them all the same length (see pad),
    // because length() reads only channel 0.
    Channels ch;
    // Bit c set means channel c is active; each_active and copy touch only those channels, while
    // pad and appending silence touch all.
    uint32_t mask;

    int64_t length() const { return int64_t(ch[0].size()); }
    // Orders the pair, then clamps both ends to [0, length]; for example, b = 400000, e = 5 on
    // 300000 samples becomes 5..300000, and b = -500, e = 10 becomes 0..10.
    void clamp(int64_t &b, int64_t &e) const
    {
        if (b > e) std::swap(b, e);
        b = std::clamp<int64_t>(b, 0, length());
        e = std::clamp<int64_t>(e, 0, length());
    }
    // Editing only some channels changes their lengths, so the shorter channels get trailing zeros
    // up to the longest one. For example, cutting 100 samples from channel 0 alone leaves it with
    // 299900 samples plus 100 zeros at the end.
    void pad()
    {
        size_t longest = 0;
        for (auto &c : ch) longest = std::max(longest, c.size());
        for (auto &c : ch) c.resize(longest, 0.0f);
    }
    // f receives the channel and its index among the active channels only, so with mask 2 channel
    // 1 is index 0.
    template <typename F>
    void each_active(F f)
    {
        int index = 0;
        for (size_t c = 0; c < ch.size(); ++c)
            if (mask >> c & 1u) f(ch[c], index++);
    }
    // Erases [b, e) of each active channel and inserts source channel (index mod source count), so
    // a one-channel source goes into every active channel. {{}} is one empty channel, which makes
    // this a plain delete.
    void replace(int64_t b, int64_t e, const Channels &source)
    {
        clamp(b, e);
        each_active([&](std::vector<float> &x, int i) {
            const auto &s = source[size_t(i) % source.size()];
            x.erase(x.begin() + b, x.begin() + e);
            x.insert(x.begin() + b, s.begin(), s.end());
        });
        pad();
    }
    // Returns only the active channels, over the clamped range.
    Channels copy(int64_t b, int64_t e) const
    {
        clamp(b, e);
        Channels out;
        for (size_t c = 0; c < ch.size(); ++c)
            if (mask >> c & 1u) out.emplace_back(ch[c].begin() + b, ch[c].begin() + e);
        return out;
    }
};

class SignalStoreEdit : public ::testing::Test {
protected:
    // Two channels of 300000 random samples (seed 11), both active, in the signal and in the
    // model.
    void SetUp() override
    {
        ref.ch = random_channels(2, 300000, 11);
        ref.mask = 3;
        signal = make_signal(ref.ch);
    }
    void TearDown() override { AUDIOSIGNAL_Destroy(signal); }
    // ASSERT inside a helper stops only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test.
    void expect_same() { ASSERT_EQ(read_all(signal), ref.ch); }

    Reference ref;
    AUDIOSIGNAL *signal = nullptr;
};

TEST_F(SignalStoreEdit, SumsFollowEditsThatShareBlocks)
{
    const auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        // Whole, on the bounds of blocks and of their entries of sums, one sample off them on either side.
        const int64_t n = ref.length(), block = 65536, entry = 4096;
        // {block, block} is empty, and the last entry of each pair of rows is given with its ends
        // reversed.
        const int64_t ranges[][2] = {{0, n},           {block, block},     {block - 1, block + 2}, {block + 1, block - 2},
                                     {1, n - 2},       {entry, 3 * entry}, {entry - 1, 3 * entry + 2},
                                     {entry + 1, 3 * entry - 2}};
        for (const auto &r : ranges)
            for (int c = 0; c < 2; ++c) expect_sums(signal, c, ref.ch[size_t(c)], r[0], r[1]);
    };
    // Removes [70000, 200001) from both channels; the model keeps 300000 - 130001 = 169999
    // samples.
    AUDIOSIGNAL *cut = AUDIOSIGNAL_CutEx(signal, nullptr, AUDIOSIGNAL_FLAG_SERIES, 70000, 200001);
    ref.replace(70000, 200001, {{}});
    check("cut");
    // An empty replaced range (1000..1000) makes the paste a pure insertion; it returns 1.
    ASSERT_EQ(AUDIOSIGNAL_PasteEx(signal, cut, AUDIOSIGNAL_FLAG_SERIES, 1000, 1000, nullptr), 1);
    const Channels pasted = read_all(cut);
    ref.replace(1000, 1000, pasted);
    check("pasted elsewhere");
    AUDIOSIGNAL_Destroy(cut);
}

TEST_F(SignalStoreEdit, CopyAppendsToAResultAndOptionsChooseTheChannels)
{
    // A null result makes a new signal; passing an existing result appends to it and returns that
    // same signal.
    AUDIOSIGNAL *result = AUDIOSIGNAL_CopyEx(signal, nullptr, 0, 10, 20);
    ASSERT_EQ(AUDIOSIGNAL_CopyEx(signal, result, 0, 299990, AUDIOSIGNAL_END), result);
    Channels expected = ref.copy(10, 20);
    const Channels tail = ref.copy(299990, 300000);
    for (size_t c = 0; c < 2; ++c) expected[c].insert(expected[c].end(), tail[c].begin(), tail[c].end());
    EXPECT_EQ(read_all(result), expected);
    // Copying a signal onto itself is refused with nullptr.
    EXPECT_EQ(AUDIOSIGNAL_CopyEx(signal, signal, 0, 0, 5), nullptr);
    AUDIOSIGNAL_Destroy(result);
    AUDIOSIGNAL_DisableChannel(signal, 0);
    // With channel 0 disabled, the copy holds only channel 1.
    AUDIOSIGNAL *active = AUDIOSIGNAL_CopyEx(signal, nullptr, 0, 0, 50);
    EXPECT_EQ(AUDIOSIGNAL_NumChannels(active), 1);
    EXPECT_EQ(read_all(active)[0], std::vector<float>(ref.ch[1].begin(), ref.ch[1].begin() + 50));
    // These option flags copy every channel even though channel 0 is disabled.
    AUDIOSIGNAL *all = AUDIOSIGNAL_CopyEx(signal, nullptr, AUDIOSIGNAL_COPY_OPTION | AUDIOSIGNAL_COPY_ALLCHANNELS, 0, 50);
    EXPECT_EQ(AUDIOSIGNAL_NumChannels(all), 2);
    AUDIOSIGNAL_Destroy(active);
    AUDIOSIGNAL_Destroy(all);
}

TEST_F(SignalStoreEdit, RandomEditsMatchTheReference)
{
    std::mt19937 rng(12);
    // Positions run over [0, length] inclusive, so an edit may start or end exactly at the end.
    auto position = [&] { return int64_t(rng() % uint32_t(ref.length() + 1)); };
    const Channels extra = random_channels(1, 5000, 13);
    AUDIOSIGNAL *mono = make_signal(extra);
    for (int step = 0; step < 60; ++step) {
        // Every fifth step edits one random channel alone; the rest edit both.
        const uint32_t mask = step % 5 == 4 ? 1u << (rng() % 2) : 3u;
        ref.mask = mask;
        // Both channels are enabled first so the mask of the previous step does not linger.
        AUDIOSIGNAL_EnableChannel(signal, 0);
        AUDIOSIGNAL_EnableChannel(signal, 1);
        for (int c = 0; c < 2; ++c)
            if (!(mask >> c & 1u)) AUDIOSIGNAL_DisableChannel(signal, c);
        int64_t b = position(), e = position();
        // Every case below must change channel 0's stamp, whatever the mask (checked after the
        // switch).
        const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
        switch (rng() % 7) {
        case 0:
            // b and e go in unordered and unclamped; replace clamps them the same way for the
            // model.
            ASSERT_EQ(AUDIOSIGNAL_ClearEx(signal, 0, b, e), 1);
            ref.replace(b, e, {{}});
            break;
        case 1: {
            int64_t length = 0;
            // The 5000 mono samples replace [b, e) in every active channel, and length reports how
            // many were pasted.
            ASSERT_EQ(AUDIOSIGNAL_PasteEx(signal, mono, 0, b, e, &length), 1);
            EXPECT_EQ(length, 5000);
            ref.replace(b, e, extra);
            break;
        }
        case 2:
            // Clamped first, so e - b is the number of zeros the model writes.
            ref.clamp(b, e);
            ASSERT_EQ(AUDIOSIGNAL_SilenceEx(signal, 0, b, e), 1);
            ref.replace(b, e, {std::vector<float>(size_t(e - b), 0.0f)});
            break;
        case 3:
            // The signal gets the raw positions; the model clamps afterwards to match.
            ASSERT_EQ(AUDIOSIGNAL_ReverseEx(signal, 0, b, e), 1);
            ref.clamp(b, e);
            ref.each_active([&](std::vector<float> &x, int) { std::reverse(x.begin() + b, x.begin() + e); });
            break;
        case 4: {
            int64_t length = 0;
            // With whole, e = b and all 5000 samples are mixed in, possibly past the end;
            // otherwise only min(e - b, 5000). For example, b = 299000 with whole grows the active
            // channels to 304000 samples, and pad then grows the others.
            const bool whole = rng() % 2;
            ref.clamp(b, e);
            if (whole) e = b;
            ASSERT_EQ(AUDIOSIGNAL_MixPasteEx(signal, mono, 0, b, e, 0.5, &length), 1);
            const int64_t n = whole ? 5000 : std::min<int64_t>(e - b, 5000);
            EXPECT_EQ(length, n);
            ref.each_active([&](std::vector<float> &x, int) {
                if (int64_t(x.size()) < b + n) x.resize(size_t(b + n), 0.0f);
                // Mixing adds half of the mono sample to what is there.
                for (int64_t i = 0; i < n; ++i) x[size_t(b + i)] += float(0.5 * extra[0][size_t(i)]);
            });
            ref.pad();
            break;
        }
        case 5: {
            AUDIOSIGNAL *cut = AUDIOSIGNAL_CutEx(signal, nullptr, 0, b, e);
            // The cut signal holds the active channels' samples of the range, compared before the
            // model drops them.
            EXPECT_EQ(read_all(cut), ref.copy(b, e));
            ref.replace(b, e, {{}});
            AUDIOSIGNAL_Destroy(cut);
            break;
        }
        default:
            // Appending silence returns the count and lengthens every channel, active or not.
            ASSERT_EQ(AUDIOSIGNAL_AppendSilence(signal, 777), 777);
            for (auto &x : ref.ch) x.resize(x.size() + 777, 0.0f);
            break;
        }
        EXPECT_NE(AUDIOSIGNAL_GetTimeStamp(signal, 0), stamp);
        ASSERT_NO_FATAL_FAILURE(expect_same()) << "step " << step;
    }
    AUDIOSIGNAL_Destroy(mono);
}

TEST_F(SignalStoreEdit, FailedEditsChangeNothingOutsideEditsAreClampedAndChannelOperations)
{
    const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    // A NaN gain makes the mix fail with 0.
    EXPECT_EQ(AUDIOSIGNAL_MixPasteEx(signal, signal, 0, 0, 0, std::nan(""), nullptr), 0);
    // A negative count is refused with -1.
    EXPECT_EQ(AUDIOSIGNAL_AppendSilence(signal, -1), -1);
    AUDIOSIGNAL_DisableChannel(signal, 0);
    AUDIOSIGNAL_DisableChannel(signal, 1);
    EXPECT_EQ(AUDIOSIGNAL_CopyEx(signal, nullptr, 0, 0, 10), nullptr);  // no active channel
    EXPECT_EQ(AUDIOSIGNAL_PasteEx(signal, signal, 0, 0, 0, nullptr), 0);
    // The unchanged stamp and samples show that the failed calls left the signal untouched.
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, 0), stamp);
    expect_same();

    AUDIOSIGNAL_EnableChannel(signal, 0);
    AUDIOSIGNAL_EnableChannel(signal, 1);
    // -500 clamps to 0, so the first 10 samples are cleared and the length drops to 299990.
    ASSERT_EQ(AUDIOSIGNAL_ClearEx(signal, 0, -500, 10), 1);
    // END clamps to the new length 299990, so 990 samples are silenced; the model's 300000 clamps
    // the same way.
    ASSERT_EQ(AUDIOSIGNAL_SilenceEx(signal, 0, 299000, AUDIOSIGNAL_END), 1);
    ref.replace(0, 10, {{}});
    ref.replace(299000, 300000, {std::vector<float>(990, 0.0f)});

    ASSERT_EQ(AUDIOSIGNAL_SwapChannels(signal), 1);
    std::swap(ref.ch[0], ref.ch[1]);
    expect_same();

    // Copies channel 1 into a new one-channel signal; channel 2 does not exist, so the next call
    // returns nullptr.
    AUDIOSIGNAL *right = AUDIOSIGNAL_CopyChannelEx(signal, nullptr, 1);
    EXPECT_EQ(read_all(right), Channels{ref.ch[1]});
    EXPECT_EQ(AUDIOSIGNAL_CopyChannelEx(signal, nullptr, 2), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_SwapChannels(right), 0);  // mono

    const Channels shortSamples = random_channels(1, 1000, 14);
    AUDIOSIGNAL *left = make_signal(shortSamples);
    // left has 1000 samples and right 299990, so the shorter left channel is padded with zeros to
    // the longer length.
    AUDIOSIGNAL *stereo = AUDIOSIGNAL_CombineToStereoEx(left, right, nullptr);
    Channels expected{shortSamples[0], ref.ch[1]};
    expected[0].resize(expected[1].size(), 0.0f);
    EXPECT_EQ(read_all(stereo), expected);

    AUDIOSIGNAL *other = make_signal(shortSamples, 8000);
    // other is made at 8000 samples per second, and signals whose rates differ are not combined.
    EXPECT_EQ(AUDIOSIGNAL_CombineToStereoEx(left, other, nullptr), nullptr);  // rates differ
    for (AUDIOSIGNAL *s : {right, left, stereo, other}) AUDIOSIGNAL_Destroy(s);
}

TEST(SignalStoreEffect, EffectsChangeTheActiveChannelsBadScriptsNothingTransformsMakeNewSignals)
{
    const Channels samples = random_channels(2, 100000, 51);
    AUDIOSIGNAL *signal = make_signal(samples);
    AUDIOSIGNAL_DisableChannel(signal, 1);
    // Channel 1 is disabled, so only channel 0 in [1000, 90000) is negated.
    ASSERT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, AUDIOSIGNAL_FLAG_SERIES, 1000, 90000, "invert"), 1);
    Channels expected = samples;
    for (int i = 1000; i < 90000; ++i) expected[0][size_t(i)] = -expected[0][size_t(i)];
    EXPECT_EQ(read_all(signal), expected);

    AUDIOSIGNAL_EnableChannel(signal, 1);
    // Each offset goes to one active channel: +0.25 on channel 0, -0.5 on channel 1, checked on
    // every 101st sample.
    ASSERT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, AUDIOSIGNAL_END, "GAIN[offsets=[0.25,-0.5]]"), 1);
    const Channels shifted = read_all(signal);
    for (size_t i = 0; i < 100000; i += 101)
        EXPECT_NEAR(std::fabs(shifted[0][i] - expected[0][i] - 0.25f) + std::fabs(shifted[1][i] - expected[1][i] + 0.5f), 0,
                    2e-6) << i;

    const uint64_t before = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    EXPECT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, 100, "nosuchstage"), 0);
    // A stage that changes the rate cannot run in place, so it is refused.
    EXPECT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, 100, "fmtconv[sr=8000]"), 0);  // not in place
    EXPECT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, 100, nullptr), 0);
    EXPECT_EQ(AUDIOSIGNAL_ApplyTransform(signal, "GAIN[offsets=[1,2,3"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, 0), before);
    EXPECT_EQ(read_all(signal), shifted);

    // Transforms make a new signal; the regions go along, the source stays.
    ASSERT_NE(AUDIOSIGNAL_AddRegionToTrackEx(signal, 0, 0.25, 0.5, "mark", nullptr, 0), nullptr);
    // Resampling to 48000 and one channel returns a new signal carrying the region; the source
    // keeps its 100000 samples.
    AUDIOSIGNAL *converted = AUDIOSIGNAL_ApplyTransform(signal, "fmtconv[sr=48000,nc=1]");
    EXPECT_EQ(std::make_pair(AUDIOSIGNAL_SampleRate(converted), AUDIOSIGNAL_NumChannels(converted)), std::make_pair(48000, 1));
    EXPECT_EQ(AUDIOSIGNAL_CountRegions(converted, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(signal), 100000);
    AUDIOSIGNAL_Destroy(converted);
    AUDIOSIGNAL_Destroy(signal);
}

// The undo history's revert: destroy the changed current lists, restore, clear.
void revert(AUDIOSIGNAL *signal, AUDIOSIGNAL_STATE &state)
{
    // Only the lists that edits replaced are destroyed; a list still shared with the state belongs
    // to it. Restoring is skipped when nothing changed, and clearing the state always follows,
    // setting numChannels to 0.
    bool differed = false;
    for (int c = 0; c < state.numChannels; ++c) {
        AUDIOBLOCKSLIST *current = AUDIOSIGNAL_GetChannelBlocksList(signal, c);
        if (current != state.blocksList[c]) {
            AUDIOBLOCKSLIST_Destroy(current);
            differed = true;
        }
    }
    if (differed) { ASSERT_EQ(AUDIOSIGNAL_RestoreState(signal, &state), 1); }
    AUDIOSIGNAL_ClearState(&state);
}

// Recording an undo step: save the state and deactivate the current lists.
void record(AUDIOSIGNAL *signal, AUDIOSIGNAL_STATE &state)
{
    // After the save, each current list is deactivated, so the next edit must make a new list
    // instead of changing the saved one.
    ASSERT_EQ(AUDIOSIGNAL_SaveState(signal, &state), 1);
    for (int c = 0; c < AUDIOSIGNAL_NumChannels(signal); ++c)
        EXPECT_EQ(AUDIOBLOCKSLIST_Desactive(AUDIOSIGNAL_GetChannelBlocksList(signal, c)), 1);
}

TEST(SignalStoreState, UndoRestoresEveryEarlierStateAndDroppedStatesFreeTheirBlocks)
{
    const Channels start = random_channels(2, 200000, 21);
    AUDIOSIGNAL *signal = make_signal(start);
    std::vector<Channels> history;
    std::vector<AUDIOSIGNAL_STATE> states(8);
    // Each of the 8 steps snapshots the samples, records a state, then edits; every third step
    // edits channel 0 alone.
    for (int i = 0; i < 8; ++i) {
        history.push_back(read_all(signal));
        record(signal, states[size_t(i)]);
        EXPECT_EQ(AUDIOBLOCKSLIST_NumSamples(states[size_t(i)].blocksList[0]), AUDIOSIGNAL_NumSamples(signal));
        if (i % 3 == 2) AUDIOSIGNAL_DisableChannel(signal, 1);
        AUDIOSIGNAL_ClearEx(signal, 0, 1000 * i, 1000 * i + 30000);
        AUDIOSIGNAL_ReverseEx(signal, 0, 500, 900);
        AUDIOSIGNAL_EnableChannel(signal, 1);
    }
    // States are reverted newest first, and each undo must restore its snapshot and raise the
    // stamp.
    for (int i = 7; i >= 0; --i) {
        const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
        revert(signal, states[size_t(i)]);
        EXPECT_EQ(states[size_t(i)].numChannels, 0);
        EXPECT_EQ(read_all(signal), history[size_t(i)]) << "undo " << i;
        EXPECT_GT(AUDIOSIGNAL_GetTimeStamp(signal, 0), stamp);
    }
    EXPECT_EQ(read_all(signal), start);
    AUDIOSIGNAL_Destroy(signal);

    signal = make_signal(random_channels(1, 300000, 22));
    const int64_t before = AUDIOSIGNAL_SizeInMemory(signal);
    AUDIOSIGNAL_STATE state;
    record(signal, state);
    // Unchanged, the saved list is the signal's own: both count half.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelBlocksList(signal, 0), state.blocksList[0]);
    EXPECT_NEAR(double(AUDIOBLOCKSLIST_SizeInMemory(state.blocksList[0])), before / 2.0, before * 0.01);

    // Reversing everything makes every block new, so the saved list alone holds the full original
    // size.
    AUDIOSIGNAL_ReverseEx(signal, 0, 0, AUDIOSIGNAL_END);  // every block new
    EXPECT_NE(AUDIOSIGNAL_GetChannelBlocksList(signal, 0), state.blocksList[0]);
    EXPECT_NEAR(double(AUDIOBLOCKSLIST_SizeInMemory(state.blocksList[0])), double(before), before * 0.01);

    // The history drops the step: destroy the saved lists, clear the state.
    AUDIOBLOCKSLIST_Destroy(state.blocksList[0]);
    EXPECT_EQ(AUDIOSIGNAL_ClearState(&state), 1);
    // With the saved list gone, the signal counts its own blocks in full again, about the original
    // size.
    EXPECT_NEAR(double(AUDIOSIGNAL_SizeInMemory(signal)), double(before), before * 0.01);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreState, BadStatesAreRefused)
{
    AUDIOSIGNAL *stereo = make_signal(random_channels(2, 100, 25));
    AUDIOSIGNAL *mono = make_signal(random_channels(1, 100, 26));
    AUDIOSIGNAL_STATE state;
    ASSERT_EQ(AUDIOSIGNAL_SaveState(mono, &state), 1);
    // A one-channel state does not restore onto a stereo signal; it is refused with 0.
    EXPECT_EQ(AUDIOSIGNAL_RestoreState(stereo, &state), 0);
    EXPECT_EQ(AUDIOSIGNAL_ClearState(&state), 1);
    EXPECT_EQ(AUDIOSIGNAL_SaveState(nullptr, &state), 0);
    EXPECT_EQ(AUDIOBLOCKSLIST_Destroy(nullptr), 0);
    // A channel index past the last one gives nullptr.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelBlocksList(mono, 1), nullptr);
    AUDIOSIGNAL_Destroy(stereo);
    AUDIOSIGNAL_Destroy(mono);
}

}  // namespace
