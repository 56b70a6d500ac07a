// Redo: random edit, undo and redo sequences against a model of every state.
#include "core/velmaudio.h"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "core/velmstate.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmedit.h"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// A region as two states compare it; the defaulted == compares label, begin and length exactly, so
// any change to one of them makes two states differ.
struct RegionView {
    std::string label;
    double begin, length;
    bool operator==(const RegionView &) const = default;
};

// What a user sees of the document: samples, rate, selections, cursor, view, regions.
struct Seen {
    // Every sample of each channel is kept, so a change to a single sample makes two snapshots
    // unequal.
    std::vector<float> left, right;
    int rate;
    // Selection chunks as (begin, end) sample pairs, in the order VELMAUDIO_SelectionChunkBegin
    // and VELMAUDIO_SelectionChunkEnd report them.
    std::vector<std::pair<int64_t, int64_t>> selections;
    int64_t cursor, viewBegin, viewEnd;
    std::vector<RegionView> regions;
    bool operator==(const Seen &) const = default;
};

// The fixture document is stereo at 1000 Hz with 4000 frames and a "words" track; every event code
// sent to it lands in codes.
struct Redo : ::testing::Test {
    VELMAUDIO doc = nullptr;
    std::vector<uint32_t> codes;
    // Records the code and answers 1 to every event, so it never refuses a command.
    static int record(const BLNotifyEvent *e, void *user)
    {
        static_cast<Redo *>(user)->codes.push_back(e->event);
        return 1;
    }
    void SetUp() override
    {
        const _audio_format f = AUDIO_InitFormat(1000, 2, 16);
        AUDIOSIGNAL *signal = AUDIOSIGNAL_New(&f);
        // 8000 floats hold 4000 interleaved stereo frames.
        std::vector<float> frames(8000);
        // Each value is (i * 7919 % 2001 - 1000) / 1024, which lies between -1000/1024 and
        // 1000/1024; for example, i = 0 gives -1000/1024 and i = 1 gives (1916 - 1000)/1024 =
        // 916/1024.
        for (size_t i = 0; i < frames.size(); ++i) frames[i] = float(int(i * 7919 % 2001) - 1000) / 1024.0f;
        AUDIOSIGNAL_PIPE *pipe = AUDIOSIGNAL_CreatePipe(signal, 0);
        // The count is in frames, not floats: 4000 frames consume all 8000 values.
        ASSERT_EQ(AUDIOSIGNAL_AppendToPipe(pipe, frames.data(), 4000), 4000);
        AUDIOSIGNAL_ClosePipe(pipe);
        doc = VELMAUDIO_NewFromSignal(signal, 0);
        ASSERT_NE(doc, nullptr);
        // Edits of kind 7 create regions on "words", so the track must exist before any edit runs.
        ASSERT_GE(VELMAUDIO_AddCustomTrack(doc, "words"), 0);
        // The handler is added last, so codes holds no events from building the document.
        VELMAUDIO_AddEventHandler(doc, record, this);
    }
    void TearDown() override
    {
        // The handler is removed before the close, so nothing reaches the fixture while the
        // document is closing.
        VELMAUDIO_DelEventHandler(doc, record, this);
        VELMAUDIO_Close(doc);
    }
    AUDIOSIGNAL *signal() const { return VELMAUDIO_GetAudioSignal(doc); }
    std::vector<float> channel(int c) const
    {
        std::vector<float> out(size_t(AUDIOSIGNAL_NumSamples(signal())));
        AUDIOSIGNAL_GetChannelSamples(signal(), c, 0, out.data(), int64_t(out.size()));
        return out;
    }
    std::vector<AUDIOREGION *> regions() const
    {
        // Counts with the same filter arguments that the fetch uses, so the buffer fits; the
        // vector is then shrunk to the number actually fetched.
        std::vector<AUDIOREGION *> r(size_t(AUDIOSIGNAL_CountRegions(signal(), 0, 0, 0, AUDIOREGION_FLAG_DELETED, nullptr)));
        r.resize(size_t(AUDIOSIGNAL_GetRegions(signal(), r.data(), int(r.size()), 0, 0, 0, AUDIOREGION_FLAG_DELETED, nullptr)));
        return r;
    }
    Seen seen() const
    {
        // The snapshot compared after each step: both channels, the rate, all selection chunks,
        // the cursor, both view edges and every region from regions().
        Seen s{channel(0), channel(1), AUDIOSIGNAL_SampleRate(signal()), {}, VELMAUDIO_GetCursorPosition(doc),
               VELMAUDIO_GetState(doc)->viewBegin, VELMAUDIO_GetState(doc)->viewEnd, {}};
        for (int i = 0; i < VELMAUDIO_SelectionChunkCount(doc); ++i)
            s.selections.emplace_back(VELMAUDIO_SelectionChunkBegin(doc, i), VELMAUDIO_SelectionChunkEnd(doc, i));
        for (AUDIOREGION *r : regions())
            s.regions.push_back({AUDIOREGION_GetLabel(r), AUDIOREGION_Begin(r), AUDIOREGION_Length(r)});
        return s;
    }
    // Toggles between 1000 and 2000, and any rate other than 1000 yields 1000, so kinds 5 and 6
    // always request a different rate.
    int other_rate() const { return AUDIOSIGNAL_SampleRate(signal()) == 1000 ? 2000 : 1000; }
    // One undoable edit of the kind given, over a selection already made.
    bool edit(int kind, std::mt19937 &random)
    {
        const std::vector<AUDIOREGION *> rs = regions();
        // A random value is drawn here only when regions exist, so the rest of a seed's sequence
        // depends on how many regions there are.
        AUDIOREGION *some = rs.empty() ? nullptr : rs[random() % rs.size()];
        // Read before the edit, because kind 7 places its 50-sample region at the selection's
        // start.
        const int64_t at = VELMAUDIO_SelectionBegin(doc);
        switch (kind) {
        // The cut returns the removed audio, which the test destroys, and the cut is always
        // counted as made.
        case 0: AUDIOSIGNAL_Destroy(VELMAUDIO_Cut(doc, nullptr)); return true;
        case 1: return VELMAUDIO_Silence(doc, nullptr);
        case 2: return VELMAUDIO_Reverse(doc, nullptr);
        // Pastes from 1 to 300 samples of silence.
        case 3: return VELMAUDIO_PasteSilence(doc, 1 + int64_t(random() % 300), nullptr);
        case 4: return VELMAUDIO_SwapChannels(doc, nullptr);
        case 5: return VELMAUDIO_SetSampleRate(doc, other_rate(), nullptr);
        case 6: return VELMAUDIO_Transform(doc, ("fmtconv[sr=" + std::to_string(other_rate()) + "]").c_str(), nullptr);
        case 7: return VELMAUDIO_CreateRegionEx(doc, "words", at, at + 50, std::to_string(random()).c_str(), nullptr, 0);
        // Kinds 8 and 9 need an existing region; without one they return false and the step is
        // skipped. The default branch covers kind 9, since kind is drawn below 10.
        case 8: return some && VELMAUDIO_SetRegionLabel(doc, some, "renamed");
        default: return some && VELMAUDIO_DeleteRegionEx(doc, some, 0);
        }
    }
};

} // namespace

TEST_F(Redo, RandomSequencesMatchTheModelAfterEveryStep)
{
    // All seeds share one document. After each seed's run, every step is undone and the stack is
    // destroyed, so the next seed starts with no undo or redo steps.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        // The model is the list of states that undo and redo can reach, and at indexes the current
        // one.
        std::vector<Seen> history{seen()}; // history[at] is the present
        size_t at = 0;
        for (int step = 0; step < 120; ++step) {
            // Rolls 0 to 3 edit (40%), rolls 4 to 6 undo (30%) and rolls 7 to 9 redo (30%).
            const unsigned roll = random() % 10;
            if (roll < 4) {
                const int64_t length = AUDIOSIGNAL_NumSamples(signal());
                // The start a lies below length - 100, so the end a + 1 + (0..98) stays inside the
                // signal.
                const int64_t a = int64_t(random() % uint64_t(length - 100));
                ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, a, a + 1 + int64_t(random() % 99)));
                // Selecting alters the present state without adding a step, so the current model
                // entry is overwritten rather than appended.
                history[at] = seen(); // a selection is no step of its own
                // A refused edit leaves the model unchanged, and continue skips this step's
                // checks.
                if (!edit(int(random() % 10), random)) continue;
                // A new edit discards every redo state beyond the present.
                history.resize(at + 1);
                history.push_back(seen());
                ++at;
            } else if (roll < 7) {
                // Undo must report 1 exactly when an earlier state exists in the model.
                ASSERT_EQ(VELMAUDIO_Undo(doc), at > 0 ? 1 : 0) << "seed " << seed << " step " << step;
                if (at > 0) --at;
            } else {
                ASSERT_EQ(VELMAUDIO_Redo(doc), at + 1 < history.size() ? 1 : 0) << "seed " << seed << " step " << step;
                if (at + 1 < history.size()) ++at;
            }
            // The whole snapshot must match, so undo and redo have to restore the selection,
            // cursor, view and regions as well as the samples.
            ASSERT_TRUE(seen() == history[at]) << "seed " << seed << " step " << step;
            // The redo count must equal the number of model states after the present.
            ASSERT_EQ(VELMUNDO_RedoCount(doc), int(history.size() - 1 - at));
        }
        while (VELMAUDIO_Undo(doc)) {}
        VELMUNDO_DestroyStack(doc);
    }
}

TEST_F(Redo, LabelsEventsAndANewEditEndingTheRedoSteps)
{
    EXPECT_FALSE(VELMAUDIO_CanRedo(doc));
    EXPECT_EQ(VELMAUDIO_GetRedoLabel(doc), nullptr);
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 100, 200));
    // The label given to the edit becomes the redo label after an undo, and the undo label again
    // after the redo.
    ASSERT_TRUE(VELMAUDIO_Silence(doc, "Hush"));
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_TRUE(VELMAUDIO_CanRedo(doc));
    EXPECT_STREQ(VELMAUDIO_GetRedoLabel(doc), "Hush");
    codes.clear();
    ASSERT_TRUE(VELMAUDIO_Redo(doc));
    // Over the single redo, code 0x20025 and VELMAUDIO_NOTIFY_REDONE are each sent exactly once.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x20025u), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), uint32_t(VELMAUDIO_NOTIFY_REDONE)), 1);
    EXPECT_STREQ(VELMAUDIO_NextUndoLabel(doc), "Hush");
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // A new edit after an undo discards the pending redo step.
    ASSERT_TRUE(VELMAUDIO_Reverse(doc, nullptr));
    EXPECT_FALSE(VELMAUDIO_CanRedo(doc));
    codes.clear();
    // A redo with nothing to redo fails without sending any event.
    EXPECT_FALSE(VELMAUDIO_Redo(doc));
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(VELMAUDIO_Redo(nullptr), 0);
    EXPECT_EQ(VELMAUDIO_CanRedo(nullptr), 0);
    EXPECT_EQ(VELMAUDIO_GetRedoLabel(nullptr), nullptr);
}

TEST_F(Redo, TheLimitCountsUndoAndRedoStepsTogether)
{
    // Fills the stack exactly to its limit with steps labelled "0" up to the limit minus one.
    for (int i = 0; i < VELMUNDO_MAX_SCRIPTS; ++i) ASSERT_TRUE(VELMAUDIO_CreateUndo(doc, std::to_string(i).c_str()));
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // Moving 24 steps to the redo side keeps the total at the limit.
    EXPECT_EQ(VELMUNDO_Count(doc) + VELMUNDO_RedoCount(doc), VELMUNDO_MAX_SCRIPTS);
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(VELMAUDIO_Redo(doc));
    EXPECT_EQ(VELMUNDO_Count(doc), VELMUNDO_MAX_SCRIPTS);
    // "1023" is the label from the last creation, i = VELMUNDO_MAX_SCRIPTS - 1, so this check
    // assumes a limit of 1024.
    EXPECT_STREQ(VELMAUDIO_NextUndoLabel(doc), "1023");
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // After one undo there are limit - 1 undo steps and one redo step; the new step discards the
    // redo step and takes its place, bringing the count back to the limit.
    ASSERT_TRUE(VELMAUDIO_CreateUndo(doc, "new"));
    EXPECT_EQ(VELMUNDO_RedoCount(doc), 0);
    EXPECT_EQ(VELMUNDO_Count(doc), VELMUNDO_MAX_SCRIPTS);
}

TEST_F(Redo, RedoingBackToTheSavedPointIsClean)
{
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 0, 500));
    ASSERT_TRUE(VELMAUDIO_Silence(doc, nullptr));
    // Marks the state after the silence as the saved point.
    ASSERT_TRUE(VELMAUDIO_ClearChangedState(doc));
    ASSERT_TRUE(VELMAUDIO_Reverse(doc, nullptr));
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // Undoing the reverse returns to the saved point, so the document counts as unchanged.
    EXPECT_FALSE(VELMAUDIO_HasChanges(doc));
    ASSERT_TRUE(VELMAUDIO_Redo(doc));
    // Redoing moves away from the saved point again.
    EXPECT_TRUE(VELMAUDIO_HasChanges(doc));
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_FALSE(VELMAUDIO_HasChanges(doc));
}
