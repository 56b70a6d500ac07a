/*
 * Checks the view state: how VELMSTATE_EvalChanges turns the difference between two states into a
 * bit mask, how VELMSTATE_Assign takes a snapshot's view into a live state, and how selections are
 * cleared and inverted. Each comparison row starts from a fresh StatePair whose two states differ
 * only in what the row's apply function changes, so the expected mask is matched exactly.
 */
#include "core/velmstate.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Two states showing the same window.
struct StatePair {
    VELMSTATE *a = VELMSTATE_Create();
    VELMSTATE *b = VELMSTATE_Create();
    // Both states get the window 1000 to 2000, so a row that leaves the window alone sees no
    // difference there.
    StatePair()
    {
        for (VELMSTATE *s : {a, b}) {
            s->viewBegin = 1000;
            s->viewEnd = 2000;
        }
    }
    ~StatePair()
    {
        VELMSTATE_Destroy(a);
        VELMSTATE_Destroy(b);
    }
    uint32_t eval() const { return VELMSTATE_EvalChanges(nullptr, a, b); }
};

// Appends at the list's end by walking next pointers through a pointer to pointer, which also
// covers an empty list, so records keep the order of the calls. The record comes from the state's
// own pool.
VELMSELECTION *add(VELMSTATE *s, double begin, double end)
{
    VELMSELECTION **tail = &s->selections;
    while (*tail) tail = &(*tail)->next;
    auto *rec = static_cast<VELMSELECTION *>(BLMEM_New(s->pool, sizeof(VELMSELECTION)));
    rec->begin = begin;
    rec->end = end;
    *tail = rec;
    return rec;
}

} // namespace

// One change of the first of two equal states, and how the comparison classifies it.
struct Change {
    const char *what;
    // Gets both states so a row can set a field on both when only another field should differ, as
    // the spectral and recording rows do.
    void (*apply)(VELMSTATE *a, VELMSTATE *b);
    uint32_t expected;
};

int region = 0, other_region = 0;

// Gives both states the same region pointer and flags, leaving only the difference the row makes
// next.
void focus(VELMSTATE *a, VELMSTATE *b, uint32_t track)
{
    a->focusedRegion.region = b->focusedRegion.region = &region;
    a->focusedRegion.flags = b->focusedRegion.flags = track;
}

// A scroll by 100 gives 0x811 while a jump or a growth gives 0x80000810, and the last row expects
// the size mask joined with the colour row's 0x2000. The two spectral rows differ only in bit 0x2
// of viewFlags, and only with it set does the fftLength change count. Equal selections held in
// separate records give 0, so selections are compared by their bounds.
const Change kChanges[] = {
    {"cursors alone", [](VELMSTATE *a, VELMSTATE *) { a->cursor.position = 1500, a->playCursor.position = 1700; }, 0},
    {"window scrolled", [](VELMSTATE *a, VELMSTATE *) { a->viewBegin = 1100, a->viewEnd = 2100; }, 0x811},
    {"window jumped", [](VELMSTATE *a, VELMSTATE *) { a->viewBegin = 5000, a->viewEnd = 6000; }, 0x80000810},
    {"window grown", [](VELMSTATE *a, VELMSTATE *) { a->viewEnd = 2500; }, 0x80000810},
    {"channel mask wins over layout",
     [](VELMSTATE *a, VELMSTATE *) { a->channelMask = 0x1, a->waveHeightFraction = 0.7f; }, 0x80000008},
    {"layout before overlays", [](VELMSTATE *a, VELMSTATE *) { a->waveHeightFraction = 0.3f, a->quickBox.width = 10; },
     0x80001418},
    {"scale kind", [](VELMSTATE *a, VELMSTATE *) { a->horzScaleKind = 0; }, 0x80000010},
    {"spectral setting, no spectrogram",
     [](VELMSTATE *a, VELMSTATE *b) { a->spectral.fftLength = 1024, a->viewFlags = b->viewFlags = 0x1F1 & ~0x2u; }, 0},
    {"spectral setting, spectrogram shown",
     [](VELMSTATE *a, VELMSTATE *b) { a->spectral.fftLength = 1024, a->viewFlags = b->viewFlags = 0x1F3; }, 0x80000000},
    {"size", [](VELMSTATE *a, VELMSTATE *) { a->drawWidth = 640; }, 0x80001C18},
    {"rebuild flag", [](VELMSTATE *a, VELMSTATE *b) { a->viewFlags = b->viewFlags |= 0x80000000u; }, 0x80001C18},
    {"selection added", [](VELMSTATE *a, VELMSTATE *) { add(a, 1.0, 2.0); }, 0x4},
    {"selection moved", [](VELMSTATE *a, VELMSTATE *b) { add(a, 1.0, 2.0), add(b, 1.0, 2.5); }, 0x4},
    {"same selections", [](VELMSTATE *a, VELMSTATE *b) { add(a, 1.0, 2.0), add(b, 1.0, 2.0); }, 0},
    {"selecting and vertical selection",
     [](VELMSTATE *a, VELMSTATE *) { a->selecting.end = 3.0, a->vertSelectionStart = 0.5; }, 0x4002},
    {"recording started", [](VELMSTATE *a, VELMSTATE *) { a->recordStart = 10, a->recordPosition = 20; }, 0x80000020},
    {"recording went on",
     [](VELMSTATE *a, VELMSTATE *b) { a->recordStart = b->recordStart = 10, a->recordPosition = 20, b->recordPosition = 15; },
     0x20},
    {"focused region on track 2 moved", [](VELMSTATE *a, VELMSTATE *b) { focus(a, b, 0x2), a->focusedRegion.begin = 1.0; },
     0x80},
    {"focused region on track 0 moved", [](VELMSTATE *a, VELMSTATE *b) { focus(a, b, 0x0), a->focusedRegion.begin = 1.0; },
     0xC0},
    {"focused region resized", [](VELMSTATE *a, VELMSTATE *b) { focus(a, b, 0x0), a->focusedRegion.length = 2.0; }, 0x140},
    {"another region focused",
     [](VELMSTATE *a, VELMSTATE *b) { focus(a, b, 0x0), a->focusedRegion.region = &other_region; }, 0x40},
    {"track colour", [](VELMSTATE *a, VELMSTATE *) { a->tracks[2].backgroundColor = 0x123456; }, 0x2000},
    {"track shown", [](VELMSTATE *a, VELMSTATE *) { a->tracks[2].backgroundColor = 0x123456, a->tracks[2].visible = 1; },
     0x80001C18 | 0x2000},
};

TEST(StateChanges, EachChangeIsClassified)
{
    // A fresh pair per row keeps one row's change from leaking into the next.
    for (const Change &change : kChanges) {
        SCOPED_TRACE(change.what);
        StatePair pair;
        change.apply(pair.a, pair.b);
        EXPECT_EQ(pair.eval(), change.expected);
    }
    StatePair pair;
    // With no earlier state the mask equals the one the 'size' row expects.
    EXPECT_EQ(VELMSTATE_EvalChanges(nullptr, nullptr, pair.b), 0x80001C18u);
}

// Assigning a snapshot takes its view but keeps the live display and play cursor.
TEST(StateCopy, AssignKeepsTheDisplayAndThePlayCursor)
{
    VELMSTATE *live = VELMSTATE_Create();
    live->drawWidth = 800;
    live->playCursor.position = 4242;
    VELMSTATE *snapshot = VELMSTATE_CreateCopy(nullptr, live);
    snapshot->drawWidth = 100;
    snapshot->playCursor.position = 1;
    snapshot->viewBegin = 10;
    // Assign gets the address of live, so it can write through it; the test then reads and
    // destroys whatever live holds.
    ASSERT_EQ(VELMSTATE_Assign(snapshot, &live), 1);
    EXPECT_EQ(live->drawWidth, 800);
    EXPECT_EQ(live->playCursor.position, 4242);
    EXPECT_EQ(live->viewBegin, 10);
    VELMSTATE_Destroy(snapshot);
    VELMSTATE_Destroy(live);
}

TEST(StateSelections, InvertCollectsTheGapsAndNullsFail)
{
    using Ranges = std::vector<std::pair<double, double>>;
    // A selection touching either end leaves one gap; two inside leave three.
    const struct {
        Ranges selected;
        double length;
        Ranges gaps;
    } cases[] = {{{{0, 2}}, 10, {{2, 10}}}, {{{3, 10}}, 10, {{0, 3}}}, {{{1, 2}, {4, 5}}, 6, {{0, 1}, {2, 4}, {5, 6}}}};
    VELMSTATE *s = VELMSTATE_Create();
    for (const auto &c : cases) {
        // Both calls return the state to use afterwards, hence the reassignment; clearing also
        // drops the list the previous case left.
        s = VELMSTATE_ClearSelection(s);
        EXPECT_EQ(s->selections, nullptr);
        for (auto [begin, end] : c.selected) add(s, begin, end);
        s = VELMSTATE_InvertSelection(s, c.length);
        Ranges gaps;
        for (VELMSELECTION *r = s->selections; r; r = r->next) gaps.emplace_back(r->begin, r->end);
        EXPECT_EQ(gaps, c.gaps) << c.length;
    }
    VELMSTATE_Destroy(s);
    EXPECT_EQ(VELMSTATE_CreateCopy(nullptr, nullptr), nullptr);
    EXPECT_EQ(VELMSTATE_NotifyChanges(nullptr, 0), 0);
    VELMSTATE_Destroy(nullptr);
}

