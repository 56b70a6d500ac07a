// Saved states and block lists as the undo history uses them.
#include "store_test_support.hpp"

using namespace store_test;

namespace {

// The undo history's revert: destroy the changed current lists, restore, clear.
void revert(AUDIOSIGNAL *signal, AUDIOSIGNAL_STATE &state)
{
    // Only a channel whose list was replaced since `record` needs undoing. If every current list
    // is still the saved one, the signal already holds the saved state, so the restore is skipped
    // and only the clear runs.
    bool differed = false;
    for (int c = 0; c < state.numChannels; ++c) {
        AUDIOBLOCKSLIST *current = AUDIOSIGNAL_GetChannelBlocksList(signal, c);
        // A current list that differs from the saved one was built by an edit after the save. The
        // restore puts the saved list back in its place, so the edited list is destroyed here
        // first.
        if (current != state.blocksList[c]) {
            AUDIOBLOCKSLIST_Destroy(current);
            differed = true;
        }
    }
    // `RestoreState` must return 1 here. The clear below runs whether or not a restore happened.
    if (differed) { ASSERT_EQ(AUDIOSIGNAL_RestoreState(signal, &state), 1); }
    AUDIOSIGNAL_ClearState(&state);
}

// Recording an undo step: save the state and deactivate the current lists.
void record(AUDIOSIGNAL *signal, AUDIOSIGNAL_STATE &state)
{
    // The save must succeed before every channel's current list is deactivated. `Desactive` is
    // expected to return 1 for each channel.
    ASSERT_EQ(AUDIOSIGNAL_SaveState(signal, &state), 1);
    for (int c = 0; c < AUDIOSIGNAL_NumChannels(signal); ++c)
        EXPECT_EQ(AUDIOBLOCKSLIST_Desactive(AUDIOSIGNAL_GetChannelBlocksList(signal, c)), 1);
}

// Eight rounds each snapshot the samples, record a state and then edit. Undoing in reverse must
// reproduce each snapshot. A second signal then checks how memory is counted between a saved list
// and the signal's own.
TEST(SignalStoreState, UndoRestoresEveryEarlierStateAndDroppedStatesFreeTheirBlocks)
{
    const Channels start = random_channels(2, 200000, 21);
    AUDIOSIGNAL *signal = make_signal(start);
    std::vector<Channels> history;
    std::vector<AUDIOSIGNAL_STATE> states(8);
    for (int i = 0; i < 8; ++i) {
        history.push_back(read_all(signal));
        record(signal, states[size_t(i)]);
        EXPECT_EQ(states[size_t(i)].numChannels, 2);
        EXPECT_EQ(AUDIOBLOCKSLIST_NumSamples(states[size_t(i)].blocksList[0]), AUDIOSIGNAL_NumSamples(signal));
        if (i % 3 == 2) AUDIOSIGNAL_DisableChannel(signal, 1);
        // The cleared window moves 1000 frames per round. In round 3 it is [3000, 33000) of
        // channel 0.
        AUDIOSIGNAL_ClearEx(signal, 0, 1000 * i, 1000 * i + 30000);
        AUDIOSIGNAL_ReverseEx(signal, 0, 500, 900);
        AUDIOSIGNAL_EnableChannel(signal, 1);
    }
    // States are reverted newest first, so `states[i]` brings back `history[i]`, the samples read
    // just before round i recorded it.
    for (int i = 7; i >= 0; --i) {
        const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
        revert(signal, states[size_t(i)]);
        // After `ClearState`, the state reports zero channels.
        EXPECT_EQ(states[size_t(i)].numChannels, 0);
        EXPECT_EQ(read_all(signal), history[size_t(i)]) << "undo " << i;
        // Every round edits channel 0, so every revert restores, and the restore must move channel
        // 0's time stamp forward.
        EXPECT_GT(AUDIOSIGNAL_GetTimeStamp(signal, 0), stamp);
    }
    // With all eight rounds undone, the samples equal the ones the signal was made from.
    EXPECT_EQ(read_all(signal), start);
    AUDIOSIGNAL_Destroy(signal);

    signal = make_signal(random_channels(1, 300000, 22));
    // Measured before any state is saved, so it is the signal's size with a single owner of its
    // blocks.
    const int64_t before = AUDIOSIGNAL_SizeInMemory(signal);
    AUDIOSIGNAL_STATE state;
    record(signal, state);
    // Unchanged, the saved list is the signal's own: both count half.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelBlocksList(signal, 0), state.blocksList[0]);
    // The tolerance is 1% of `before`. For example, a `before` of 1,200,000 bytes requires the
    // saved list to report 600,000 ± 12,000.
    EXPECT_NEAR(double(AUDIOBLOCKSLIST_SizeInMemory(state.blocksList[0])), before / 2.0, before * 0.01);

    AUDIOSIGNAL_ReverseEx(signal, 0, 0, AUDIOSIGNAL_END);  // every block new
    EXPECT_NE(AUDIOSIGNAL_GetChannelBlocksList(signal, 0), state.blocksList[0]);
    // Once the signal holds a new list, the saved list is the only holder of the old blocks and
    // reports about the whole original size.
    EXPECT_NEAR(double(AUDIOBLOCKSLIST_SizeInMemory(state.blocksList[0])), double(before), before * 0.01);

    // The history drops the step: destroy the saved lists, clear the state.
    AUDIOBLOCKSLIST_Destroy(state.blocksList[0]);
    // Clearing still succeeds after the saved list was destroyed by hand. The signal alone then
    // weighs about what it did before the save.
    EXPECT_EQ(AUDIOSIGNAL_ClearState(&state), 1);
    EXPECT_NEAR(double(AUDIOSIGNAL_SizeInMemory(signal)), double(before), before * 0.01);
    AUDIOSIGNAL_Destroy(signal);
}

// A mismatched state and null arguments are refused with 0 instead of acting.
TEST(SignalStoreState, BadStatesAreRefused)
{
    AUDIOSIGNAL *stereo = make_signal(random_channels(2, 100, 25));
    AUDIOSIGNAL *mono = make_signal(random_channels(1, 100, 26));
    AUDIOSIGNAL_STATE state;
    ASSERT_EQ(AUDIOSIGNAL_SaveState(mono, &state), 1);
    // A state saved from one channel cannot be restored onto two channels. The refused state can
    // still be cleared afterwards.
    EXPECT_EQ(AUDIOSIGNAL_RestoreState(stereo, &state), 0);
    EXPECT_EQ(AUDIOSIGNAL_ClearState(&state), 1);
    EXPECT_EQ(AUDIOSIGNAL_SaveState(nullptr, &state), 0);
    EXPECT_EQ(AUDIOSIGNAL_ClearState(nullptr), 0);
    EXPECT_EQ(AUDIOBLOCKSLIST_Destroy(nullptr), 0);
    // Asking a one-channel signal for channel index 1 yields null.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelBlocksList(mono, 1), nullptr);
    AUDIOSIGNAL_Destroy(stereo);
    AUDIOSIGNAL_Destroy(mono);
}

}  // namespace
