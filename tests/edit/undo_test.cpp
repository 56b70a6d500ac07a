// The undo history: scripts, the bounded stack, the saved point, revert actions and redo.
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
#include <tuple>
#include <vector>

namespace {

// Collects event codes and answers events with code 0x20026 with a chosen reply.
struct Events {
    std::vector<uint32_t> codes;
    // The reply to 0x20026; with 0, crossing the saved point by undo is refused.
    int past_saved_answer = 1;
    static int handler(const BLNotifyEvent *e, void *user)
    {
        auto *self = static_cast<Events *>(user);
        self->codes.push_back(e->event);
        return e->event == 0x20026 ? self->past_saved_answer : 1;
    }
    int count(uint32_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
};

// A stereo document of 1000 frames holding a ramp on channel 0 and its negative on channel 1.
struct Undo : ::testing::Test {
    // Declared before doc, so it is constructed before the document and destroyed after it.
    Events events;
    VELMAUDIO doc = nullptr;
    void SetUp() override
    {
        const _audio_format f = AUDIO_InitFormat(1000, 2, 16);
        AUDIOSIGNAL *signal = AUDIOSIGNAL_New(&f);
        std::vector<float> frames(2000);
        for (int i = 0; i < 1000; ++i) {
            // Channel 0 reads i / 1000, so sample 300 is 0.3, and channel 1 holds the negative.
            frames[2 * i] = i / 1000.0f;
            frames[2 * i + 1] = -i / 1000.0f;
        }
        AUDIOSIGNAL_PIPE *pipe = AUDIOSIGNAL_CreatePipe(signal, 0);
        // The count is in frames: 1000 frames consume all 2000 floats.
        ASSERT_EQ(AUDIOSIGNAL_AppendToPipe(pipe, frames.data(), 1000), 1000);
        AUDIOSIGNAL_ClosePipe(pipe);
        doc = VELMAUDIO_NewFromSignal(signal, 0);
        ASSERT_NE(doc, nullptr);
        VELMAUDIO_AddEventHandler(doc, Events::handler, &events);
    }
    void TearDown() override
    {
        VELMAUDIO_DelEventHandler(doc, Events::handler, &events);
        VELMAUDIO_Close(doc);
    }
    AUDIOSIGNAL *signal() const { return VELMAUDIO_GetAudioSignal(doc); }
    std::vector<float> channel(int c) const
    {
        std::vector<float> out(static_cast<size_t>(AUDIOSIGNAL_NumSamples(signal())));
        AUDIOSIGNAL_GetChannelSamples(signal(), c, 0, out.data(), static_cast<int64_t>(out.size()));
        return out;
    }
    // Records an audio-blocks script as an edit would, before touching the signal.
    void record_blocks(const char *label)
    {
        // The script takes the document state when it is created, so it has to be made before
        // anything changes.
        VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(label, VELMAUDIO_GetState(doc));
        // The blocks are recorded before the push and before the caller changes the signal, so an
        // undo restores the audio as it was.
        ASSERT_TRUE(VELMUNDO_AddRevertAudioBlocks(script, signal()));
        ASSERT_TRUE(VELMUNDO_PushUndoScript(doc, script));
    }
};

} // namespace

TEST_F(Undo, EmptyStacksTheBoundAndNulls)
{
    EXPECT_FALSE(VELMAUDIO_Undo(doc));
    // A failed undo on an empty stack sends no 0x20025 event.
    EXPECT_EQ(events.count(0x20025), 0);
    VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(nullptr, VELMAUDIO_GetState(doc));
    EXPECT_STREQ(VELMUNDO_ScriptLabel(script), "Undefined");
    // The script is released on refusal, so it must not be used again.
    EXPECT_FALSE(VELMUNDO_PushUndoScript(doc, script)); // no actions: refused and released
    EXPECT_EQ(VELMUNDO_Count(doc), 0);
    EXPECT_EQ(VELMAUDIO_NextUndoLabel(doc), nullptr);
    // 1025 steps against a limit of 1024 push out the oldest one, leaving labels "1" to "1024".
    for (int i = 0; i < 1025; ++i) ASSERT_TRUE(VELMAUDIO_CreateUndo(doc, std::to_string(i).c_str()));
    EXPECT_EQ(VELMUNDO_Count(doc), 1024);
    EXPECT_STREQ(VELMAUDIO_NextUndoLabel(doc), "1024");
    // 1023 undos leave the oldest surviving step as the next one to undo.
    for (int i = 0; i < 1023; ++i) ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_STREQ(VELMAUDIO_NextUndoLabel(doc), "1"); // "0" was dropped
    EXPECT_GT(VELMUNDO_SizeInMemory(doc), 0);
    EXPECT_TRUE(VELMUNDO_DestroyStack(doc));
    EXPECT_EQ(VELMUNDO_Count(doc), 0);
    EXPECT_EQ(VELMAUDIO_Undo(nullptr), 0);
}

TEST_F(Undo, CrossingTheSavedPointAsksFirst)
{
    VELMSTATE_ResetChanges(doc);
    record_blocks("Silence");
    ASSERT_TRUE(AUDIOSIGNAL_SilenceEx(signal(), 0x400, 0, 500));
    // Marks the document as changed after the direct silence of samples 0 to 500.
    VELMSTATE_NotifyChanges(doc, 0);
    ASSERT_TRUE(VELMAUDIO_HasChanges(doc));
    // The saved point now lies after the silence.
    ASSERT_TRUE(VELMAUDIO_ClearChangedState(doc)); // "saved" after the edit

    events.past_saved_answer = 0;
    EXPECT_FALSE(VELMAUDIO_Undo(doc));
    EXPECT_EQ(events.count(0x20026), 1);
    // The refused undo leaves the silence in place, so sample 300 is still 0.
    EXPECT_FLOAT_EQ(channel(0)[300], 0.0f);

    events.past_saved_answer = 1;
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // The undo restores the ramp value 0.3 at sample 300.
    EXPECT_FLOAT_EQ(channel(0)[300], 0.3f);
    EXPECT_TRUE(VELMAUDIO_HasChanges(doc)); // back past the save: differs from the file
}

namespace {

// What a user sees of a document: samples, rate, cursor, view, selections, regions.
struct Seen {
    std::vector<float> left, right;
    int rate;
    // The cursor and both view edges come first, followed by the begin and end of each selection
    // chunk.
    std::vector<int64_t> marks;
    std::vector<std::tuple<std::string, double, double>> regions;
    bool operator==(const Seen &) const = default;
};

// Reuses the ramp document and event recorder of Undo.
struct Redo : Undo {
    std::vector<AUDIOREGION *> regions() const
    {
        std::vector<AUDIOREGION *> r(1024);
        // Fetches into a fixed buffer of 1024 and shrinks it to the count returned.
        r.resize(size_t(AUDIOSIGNAL_GetRegions(signal(), r.data(), 1024, 0, 0, 0, AUDIOREGION_FLAG_DELETED, nullptr)));
        return r;
    }
    Seen seen() const
    {
        const VELMSTATE *state = VELMAUDIO_GetState(doc);
        Seen s{channel(0), channel(1), AUDIOSIGNAL_SampleRate(signal()),
               {VELMAUDIO_GetCursorPosition(doc), state->viewBegin, state->viewEnd}, {}};
        for (int i = 0; i < VELMAUDIO_SelectionChunkCount(doc); ++i)
            s.marks.insert(s.marks.end(), {VELMAUDIO_SelectionChunkBegin(doc, i), VELMAUDIO_SelectionChunkEnd(doc, i)});
        for (AUDIOREGION *r : regions()) s.regions.emplace_back(AUDIOREGION_GetLabel(r), AUDIOREGION_Begin(r), AUDIOREGION_Length(r));
        return s;
    }
    void select(std::mt19937 &random)
    {
        // The start lies below length - 100, so the selection of 1 to 99 samples stays inside the
        // signal.
        const int64_t at = int64_t(random() % uint64_t(AUDIOSIGNAL_NumSamples(signal()) - 100));
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, at, at + 1 + int64_t(random() % 99)));
    }
    // One undoable edit of a random kind over the selection; false when it was not made.
    bool edit(std::mt19937 &random)
    {
        const int64_t at = VELMAUDIO_SelectionBegin(doc);
        const std::vector<AUDIOREGION *> rs = regions();
        // A random value is drawn only when regions exist, before the kind is drawn.
        AUDIOREGION *some = rs.empty() ? nullptr : rs[random() % rs.size()];
        // The rate that differs from the current one, kept as text; kinds 5 and 6 request it, and
        // kind 7 uses it as the region's label.
        const std::string rate = std::to_string(AUDIOSIGNAL_SampleRate(signal()) == 1000 ? 2000 : 1000);
        switch (random() % 10) {
        case 0: AUDIOSIGNAL_Destroy(VELMAUDIO_Cut(doc, nullptr)); return true;
        case 1: return VELMAUDIO_Silence(doc, nullptr);
        case 2: return VELMAUDIO_Reverse(doc, nullptr);
        case 3: return VELMAUDIO_PasteSilence(doc, 1 + int64_t(random() % 300), nullptr);
        case 4: return VELMAUDIO_SwapChannels(doc, nullptr);
        case 5: return VELMAUDIO_SetSampleRate(doc, std::stoi(rate), nullptr);
        case 6: return VELMAUDIO_Transform(doc, ("fmtconv[sr=" + rate + "]").c_str(), nullptr);
        case 7: return VELMAUDIO_CreateRegionEx(doc, "words", at, at + 50, rate.c_str(), nullptr, 0);
        case 8: return some && VELMAUDIO_SetRegionLabel(doc, some, "renamed");
        default: return some && VELMAUDIO_DeleteRegionEx(doc, some, 0);
        }
    }
};

} // namespace

TEST_F(Redo, RandomSequencesMatchTheModelAfterEveryStep)
{
    ASSERT_GE(VELMAUDIO_AddCustomTrack(doc, "words"), 0);
    // The paste adds 2000 samples; it is itself an undo step, but the stack is destroyed before
    // each seed, so it is never undone.
    ASSERT_TRUE(VELMAUDIO_PasteSilence(doc, 2000, nullptr)); // room for the cuts
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Each seed starts from the state the previous seed left, with an empty history.
        ASSERT_TRUE(VELMUNDO_DestroyStack(doc));
        std::mt19937 random(seed);
        std::vector<Seen> history{seen()}; // history[at] is the present
        size_t at = 0;
        for (int step = 0; step < 120; ++step) {
            const unsigned roll = random() % 10;
            if (roll < 4) {
                select(random);
                // Selecting alters the present state without adding a step, so the current model
                // entry is overwritten.
                history[at] = seen(); // a selection is no step of its own: it changes the present
                if (!edit(random)) continue;
                // A new edit discards every redo state beyond the present.
                history.resize(at + 1);
                history.push_back(seen());
                ++at;
            } else if (roll < 7) {
                ASSERT_EQ(VELMAUDIO_Undo(doc), at > 0 ? 1 : 0) << "seed " << seed << " step " << step;
                // The comparison yields 0 or 1, so at drops by one only when an earlier state
                // exists.
                at -= at > 0;
            } else {
                ASSERT_EQ(VELMAUDIO_Redo(doc), at + 1 < history.size() ? 1 : 0) << "seed " << seed << " step " << step;
                // at advances only when a redo state exists.
                at += at + 1 < history.size();
            }
            ASSERT_TRUE(seen() == history[at]) << "seed " << seed << " step " << step;
            // The redo count must equal the number of model states after the present.
            ASSERT_EQ(VELMUNDO_RedoCount(doc), int(history.size() - 1 - at));
        }
    }
}

TEST_F(Redo, ARedoIsAnnouncedOnceAndANewStepEndsTheRedoSteps)
{
    EXPECT_EQ(VELMAUDIO_GetRedoLabel(doc), nullptr);
    ASSERT_TRUE(VELMAUDIO_CreateUndo(doc, "one"));
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // After the undo, the step's label is offered for redo.
    EXPECT_STREQ(VELMAUDIO_GetRedoLabel(doc), "one");
    events.codes.clear();
    ASSERT_TRUE(VELMAUDIO_Redo(doc));
    // Over the redo, code 0x20025 and VELMAUDIO_NOTIFY_REDONE are each sent exactly once.
    EXPECT_EQ(events.count(0x20025), 1);
    EXPECT_EQ(events.count(VELMAUDIO_NOTIFY_REDONE), 1);
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // A new step after an undo discards the pending redo step.
    ASSERT_TRUE(VELMAUDIO_CreateUndo(doc, "new"));
    EXPECT_FALSE(VELMAUDIO_CanRedo(doc));
}
