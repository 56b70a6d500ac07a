// A document's selection list and the selection being dragged.
#include "core/velmaudio.h"
#include "core/velmnavigation.h"
#include "edit/velmselection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Collects every event code and can refuse the commands of one chosen code.
struct Counter {
    std::vector<uint32_t> codes;
    // Events whose code equals veto are answered with 0; left at 0, only an event with code 0
    // would be refused.
    uint32_t veto = 0;
    static int handler(const BLNotifyEvent *e, void *user)
    {
        auto *c = static_cast<Counter *>(user);
        c->codes.push_back(e->event);
        return e->event == c->veto ? 0 : 1;
    }
    int count(uint32_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
};

// A 10 s document at 1 kHz: samples and milliseconds coincide.
struct Sel : ::testing::Test {
    Counter events; // outlives the document, which sends events while it closes
    VELMAUDIO doc = nullptr;
    void SetUp() override
    {
        const _audio_format f = AUDIO_InitFormat(1000, 1, 16);
        doc = VELMAUDIO_NewFromSignal(AUDIOSIGNAL_CreateSilence(&f, 10000), 0);
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override { VELMAUDIO_Close(doc); }
    std::vector<std::pair<int64_t, int64_t>> list() const
    {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (int i = 0; i < VELMAUDIO_SelectionChunkCount(doc); ++i)
            out.emplace_back(VELMAUDIO_SelectionChunkBegin(doc, i), VELMAUDIO_SelectionChunkEnd(doc, i));
        return out;
    }
    using List = std::vector<std::pair<int64_t, int64_t>>;
};

} // namespace

// Empty ranges only move the cursor, a vetoed command changes nothing, touching ranges merge.
TEST_F(Sel, AddingMergesVetoesStopAndEmptyRangesOnlyMoveTheCursor)
{
    // The handler is added only in this test, and codes is never cleared, so the counts below
    // cover every call from here on.
    VELMAUDIO_AddEventHandler(doc, Counter::handler, &events);
    // Both ends lie past the 10000-sample signal and are reversed; the call succeeds, moves the
    // cursor to the end at 10000, selects nothing and sends no 0x2000B event.
    EXPECT_TRUE(VELMAUDIO_AddSelection(doc, 20000, 12000));
    EXPECT_EQ(VELMAUDIO_GetCursorPosition(doc), 10000);
    EXPECT_EQ(events.count(0x2000B), 0);
    // With an empty list the selection reports begin -1 and end 0.
    EXPECT_EQ(VELMAUDIO_SelectionBegin(doc), -1);
    EXPECT_EQ(VELMAUDIO_SelectionEnd(doc), 0);
    events.veto = 0x2000B;
    // Refusing 0x2000B makes the add fail and leaves the list empty.
    EXPECT_FALSE(VELMAUDIO_AddSelection(doc, 100, 200));
    EXPECT_FALSE(VELMAUDIO_HasSelection(doc));
    events.veto = 0x2000F;
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 100, 200)); // clearing an empty list asks nobody
    EXPECT_EQ(events.count(0x2000F), 0);
    // Clearing a non-empty list asks with 0x2000F, which is refused, so the selection stays.
    EXPECT_FALSE(VELMAUDIO_ClearSelection(doc));
    EXPECT_TRUE(VELMAUDIO_HasSelection(doc));
    // Code 0x2000C has been sent exactly once since the handler was added.
    EXPECT_EQ(events.count(0x2000C), 1);
    events.veto = 0;
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 1000, 2000));
    // A range that starts where the previous one ends merges with it into 1000 to 3000.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 2000, 3000));
    EXPECT_EQ(list(), (List{{100, 200}, {1000, 3000}}));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 5000, 6000));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 7000, 8000));
    // Adding a chunk that already exists leaves the list as it was.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 100, 200));
    EXPECT_EQ(list(), (List{{100, 200}, {1000, 3000}, {5000, 6000}, {7000, 8000}}));
    // 2500 to 9000 overlaps 1000 to 3000 and covers 5000 to 6000 and 7000 to 8000, so all of them
    // collapse into 1000 to 9000.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 2500, 9000));
    EXPECT_EQ(list(), (List{{100, 200}, {1000, 9000}}));
    // The cursor moves to the end of the added range.
    EXPECT_EQ(VELMAUDIO_GetCursorPosition(doc), 9000);
    // The length sums the chunks: (200 - 100) + (9000 - 1000).
    EXPECT_EQ(VELMAUDIO_SelectionLength(doc), 100 + 8000);
    // A negative index yields the first chunk's begin, while an index past the last chunk yields
    // -1.
    EXPECT_EQ(VELMAUDIO_SelectionChunkBegin(doc, -5), 100);
    EXPECT_EQ(VELMAUDIO_SelectionChunkBegin(doc, 2), -1);
}

TEST_F(Sel, SubtractingInvertingAndTheEdgesOfRanges)
{
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 1000, 5000));
    // While there is a selection, the cursor is not visible.
    EXPECT_FALSE(VELMAUDIO_CursorVisible(doc));
    ASSERT_TRUE(VELMAUDIO_DelSelection(doc, 2000, 3000));
    EXPECT_EQ(list(), (List{{1000, 2000}, {3000, 5000}}));
    // The reversed range is used as 1500 to 4000: it trims 1000 to 2000 down to 1000 to 1500 and
    // 3000 to 5000 down to 4000 to 5000.
    ASSERT_TRUE(VELMAUDIO_DelSelection(doc, 4000, 1500));
    EXPECT_EQ(list(), (List{{1000, 1500}, {4000, 5000}}));
    EXPECT_EQ(VELMAUDIO_GetSelectionResizeBorder(doc, 1200), VELMAUDIO_GetCursorPosition(doc));
    // An empty range removes nothing and returns false.
    EXPECT_FALSE(VELMAUDIO_DelSelection(doc, 300, 300));
    ASSERT_TRUE(VELMAUDIO_DelSelection(doc, 0, 10000));
    EXPECT_FALSE(VELMAUDIO_HasSelection(doc));
    // Inverting an empty selection fails.
    EXPECT_FALSE(VELMAUDIO_InvertSelection(doc));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 0, 5000));
    ASSERT_TRUE(VELMAUDIO_InvertSelection(doc));
    EXPECT_EQ(list(), (List{{5000, 10000}}));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 2500, 5000));
    ASSERT_TRUE(VELMAUDIO_InvertSelection(doc));
    EXPECT_EQ(list(), (List{{0, 2500}, {5000, 10000}}));
    ASSERT_TRUE(VELMAUDIO_SelectAll(doc));
    ASSERT_TRUE(VELMAUDIO_InvertSelection(doc));
    EXPECT_FALSE(VELMAUDIO_HasSelection(doc));

    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 4000));
    // Selects from the start up to the cursor at 4000, then moves the cursor to 0.
    ASSERT_TRUE(VELMAUDIO_SelectToStart(doc));
    EXPECT_EQ(list(), (List{{0, 4000}}));
    EXPECT_EQ(VELMAUDIO_GetCursorPosition(doc), 0);
    // Returns the border farther from the pointer: 100 lies 100 from 0 and 3900 from 4000, giving
    // 4000.
    EXPECT_EQ(VELMAUDIO_GetSelectionResizeBorder(doc, 100), 4000);
    EXPECT_EQ(VELMAUDIO_GetSelectionResizeBorder(doc, 2000), 0); // a tie gives the begin
    // Pointer samples far outside the signal still pick the farther border.
    EXPECT_EQ(VELMAUDIO_GetSelectionResizeBorder(doc, INT64_MIN), 4000);
    EXPECT_EQ(VELMAUDIO_GetSelectionResizeBorder(doc, INT64_MAX), 0);
    // Ranges that begin or end exactly on a selection's edge.
    const struct {
        int64_t begin, end;
        List left;
    } cuts[] = {{3000, 4000, {{1000, 3000}, {5000, 6000}}}, {0, 1000, {{1000, 3000}, {5000, 6000}}},
                {4000, 5000, {{1000, 3000}, {5000, 6000}}}, {2000, 3000, {{1000, 2000}, {5000, 6000}}},
                {1000, 2000, {{2000, 3000}, {5000, 6000}}}, {1000, 3000, {{5000, 6000}}},
                {3000, 5000, {{1000, 3000}, {5000, 6000}}}, {2999, 5001, {{1000, 2999}, {5001, 6000}}}};
    for (const auto &cut : cuts) {
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 1000, 3000));
        ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 5000, 6000));
        // Every cut returns true, including those that remove nothing.
        ASSERT_TRUE(VELMAUDIO_DelSelection(doc, cut.begin, cut.end));
        EXPECT_EQ(list(), cut.left) << cut.begin << ".." << cut.end;
    }
    // A range filling the gap exactly joins both neighbours.
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 1000, 3000));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 5000, 6000));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 3000, 5000));
    EXPECT_EQ(list(), (List{{1000, 6000}}));
    // Adding up to the signal's end merges into a single chunk ending at 10000.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 6000, 10000));
    EXPECT_EQ(list(), (List{{1000, 10000}}));
}

TEST_F(Sel, DraggingCommitsByKindAndStaysInsideTheSignal)
{
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 1000, 3000));
    ASSERT_TRUE(VELMAUDIO_SetSelectingKind(doc, SELECTING_SUBTRACT));
    // Updating a drag sets the anchor but leaves the list untouched until the commit.
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, 500, 3500));
    EXPECT_EQ(VELMAUDIO_GetSelectingAnchor(doc), 500);
    EXPECT_EQ(list(), (List{{1000, 3000}}));
    // Committing the subtract drag of 500 to 3500 removes all of 1000 to 3000.
    ASSERT_TRUE(VELMAUDIO_CommitSelecting(doc));
    EXPECT_FALSE(VELMAUDIO_HasSelection(doc));

    // Kind 7 is accepted, and committing a 200 to 900 drag with it leaves the list empty.
    ASSERT_TRUE(VELMAUDIO_SetSelectingKind(doc, 7));
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, 200, 900));
    EXPECT_TRUE(VELMAUDIO_CommitSelecting(doc));
    EXPECT_FALSE(VELMAUDIO_HasSelection(doc));

    ASSERT_TRUE(VELMAUDIO_SetSelectingKind(doc, SELECTING_ADD));
    // The reversed drag commits as 4000 to 6000, with the cursor at 4000.
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, 6000, 4000));
    ASSERT_TRUE(VELMAUDIO_CommitSelecting(doc));
    EXPECT_EQ(list(), (List{{4000, 6000}}));
    EXPECT_EQ(VELMAUDIO_GetCursorPosition(doc), 4000);

    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, 100, 200));
    // Dropping the drag keeps the list and sets the kind back to SELECTING_REPLACE.
    ASSERT_TRUE(VELMAUDIO_UndoSelecting(doc));
    EXPECT_EQ(VELMAUDIO_GetState(doc)->selectingKind, SELECTING_REPLACE);
    EXPECT_EQ(list(), (List{{4000, 6000}}));
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, 20000, 30000)); // wholly past the end
    // The drag is clamped to the signal and kept in seconds: 10.0 s is the end, at sample 10000.
    EXPECT_DOUBLE_EQ(VELMAUDIO_GetState(doc)->selecting.begin, 10.0);
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, -50, -10)); // wholly before the start
    EXPECT_DOUBLE_EQ(VELMAUDIO_GetState(doc)->selecting.end, 0.0);
}

TEST_F(Sel, RecordsCompareAndAbsurdDurationsSaturate)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // A record holds begin and end in seconds plus a link to the next record; a span this wide
    // saturates at the largest int64_t sample count.
    VELMSELECTION wide{-1e300, 1e300, nullptr};
    EXPECT_EQ(VELMSELECTION_GetDuration(doc, &wide), kMax);
    VELMSELECTION twice{0.0, 1e300, nullptr};
    // Two linked records whose sizes each saturate still sum to the maximum.
    VELMSELECTION first{-1e300, 0.0, &twice};
    VELMSTATE *state = VELMSTATE_Create();
    ASSERT_NE(state, nullptr);
    state->selections = &first;
    EXPECT_EQ(VELMSTATE_SelectionSize(doc, state), kMax);
    // The list is detached before VELMSTATE_Destroy, since its records are stack objects of this
    // test.
    state->selections = nullptr;
    VELMSTATE_Destroy(state);
    VELMSELECTION a{1.0, 2.0, nullptr}, b{1.0, 2.0, nullptr}, c{1.0, 2.5, nullptr};
    EXPECT_TRUE(VELMSELECTION_Compare(&a, &b));
    EXPECT_FALSE(VELMSELECTION_Compare(&a, &c));
    // Two nulls compare equal, while a record and null do not.
    EXPECT_TRUE(VELMSELECTION_Compare(nullptr, nullptr));
    EXPECT_FALSE(VELMSELECTION_Compare(&a, nullptr));
    // The duration in seconds is end minus begin: 2.5 - 1.0 = 1.5.
    EXPECT_DOUBLE_EQ(VELMSELECTION_GetDurationTime(&c), 1.5);
    EXPECT_EQ(VELMSELECTION_CreateAudioSelection(nullptr, 0, 1), nullptr);
    EXPECT_EQ(VELMAUDIO_AddSelection(nullptr, 0, 1), 0);
}
