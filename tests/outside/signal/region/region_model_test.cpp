// Regions of one signal: creation, queries, moving with the audio, the
// AUDIOREGION_ calls on regions and on copies of their records, and nesting:
// parents, descendants, shares, and how edits of a parent carry its children.
#include <cmath>
#include <limits>
#include <string>

#include "tests/outside/signal/region/region_test_support.hpp"

using velmsig::RegionQuery;

namespace {

// The fixture's add passes no flags and no comment. It returns null when a region is refused.
class Regions : public ::testing::Test {
protected:
    TestHost host;   // 8000 Hz, 80000 frames
    RegionSet set{&host};

    Region *add(double begin, double end, int track = 0, const char *label = nullptr)
    {
        return set.add(begin, end, track, 0, label, nullptr);
    }
};

TEST_F(Regions, NewRegionsAreClampedToTheSignalAndFollowItsRate)
{
    // 9.5 s is frame 76000, and the end at 12 s is clamped to the last frame, 80000.
    EXPECT_EQ(span(add(9.5, 12.0)), Span(76000, 80000));
    EXPECT_EQ(span(add(3.0, 1.0)), Span(8000, 24000));   // reversed
    // A region lying wholly before the signal is kept as a point at 0, so it counts toward the
    // size checked below.
    EXPECT_EQ(span(add(-4.0, -1.0)), Span(0, 0));
    EXPECT_EQ(add(0.0, std::nan(""), 0), nullptr);
    // Tracks 0 through 15 are accepted, so 16 and -1 are refused, just like the NaN end above.
    EXPECT_EQ(add(0.0, 1.0, 16), nullptr);
    EXPECT_EQ(add(0.0, 1.0, -1), nullptr);
    // Three of the six additions were kept.
    EXPECT_EQ(set.size(), 3u);

    // 0.5 s to 1.25 s gives frames 4000 to 10000, and both edge frames belong to the region.
    Region *r = add(0.5, 1.25, 3);
    // Windows touching [4000, 10000] at either edge, and one sample off it.
    const struct {
        int64_t begin, end;
        int between, whole;
    } windows[] = {{0, 4000, 1, 0},     {0, 3999, 0, 0},         {10000, 20000, 1, 0}, {10001, 20000, 0, 0},
                   {4000, 10000, 1, 1}, {4001, 20000, 1, 0},     {0, 9999, 1, 0}};
    // IsBetween holds when the window shares even one frame with the region. IsFullVisible holds
    // only when the window holds the whole region, so {4001, 20000} overlaps the region but cuts
    // off its first frame.
    for (const auto &w : windows) {
        EXPECT_EQ(AUDIOREGION_IsBetween(r, w.begin, w.end), w.between) << w.begin << ".." << w.end;
        EXPECT_EQ(AUDIOREGION_IsFullVisible(r, w.begin, w.end), w.whole) << w.begin << ".." << w.end;
    }
    // Relabelling the signal keeps the times.
    host.rate = 16000;
    // The region stores seconds, so 0.5 s at the new rate of 16000 reads as frame 8000.
    EXPECT_EQ(AUDIOREGION_BeginSample(r), 8000);
}

TEST_F(Regions, NullAndZeroedRecordsFailAndCopiesAnswerWithTheirOwnTimes)
{
    AUDIOREGION zero{};
    for (const AUDIOREGION *r : {static_cast<const AUDIOREGION *>(nullptr),
                                 static_cast<const AUDIOREGION *>(&zero)}) {
        // A null record and a zeroed record fail alike. Numeric getters return -1, pointer getters
        // return null, and predicates return 0.
        EXPECT_EQ(std::vector<double>({AUDIOREGION_Begin(r), AUDIOREGION_Length(r), double(AUDIOREGION_BeginSample(r)),
                                       double(AUDIOREGION_NumSamples(r)), double(AUDIOREGION_GetTrackId(r))}),
                  std::vector<double>(5, -1.0));
        EXPECT_TRUE(!AUDIOREGION_GetLabel(r) && !AUDIOREGION_TopParent(r) && !AUDIOREGION_GetParentSignal(r));
        EXPECT_EQ(std::vector<int>({AUDIOREGION_IsSelected(r), AUDIOREGION_CanDelete(r), AUDIOREGION_GetNumDescendents(r)}),
                  std::vector<int>(3, 0));
    }
    EXPECT_EQ(std::vector<int>({AUDIOREGION_SetLabel(&zero, "x"), AUDIOREGION_ChangeEnd(&zero, 1.0, 0),
                                AUDIOREGION_Offset(nullptr, 5), AUDIOREGION_Select(&zero), AUDIOREGION_DeleteEx(nullptr, 0)}),
              std::vector<int>(5, 0));

    Region *r = add(1.0, 2.0, 0, "word");
    // The copy carries identity, which points back to the live region, and this is how calls made
    // on the copy find their target.
    AUDIOREGION copy = *r;
    ASSERT_EQ(copy.identity, r);

    // The copy remembers the old edge, so a caller can compare them.
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(r, 3.0, 0));
    EXPECT_EQ(std::make_pair(AUDIOREGION_End(&copy), AUDIOREGION_End(r)), std::make_pair(2.0, 3.0));

    // Edits through a copy change the region and refresh the copy.
    ASSERT_TRUE(AUDIOREGION_ChangeBegin(&copy, 0.5, 0));
    EXPECT_DOUBLE_EQ(AUDIOREGION_End(&copy), 3.0);
    ASSERT_TRUE(AUDIOREGION_SetLabel(&copy, "other"));
    EXPECT_STREQ(AUDIOREGION_GetLabel(r), "other");
    // 8000 frames is one second, so the begin moves from 0.5 s to 1.5 s in both the region and the
    // copy.
    ASSERT_TRUE(AUDIOREGION_Offset(&copy, 8000));
    EXPECT_EQ(std::make_pair(AUDIOREGION_Begin(r), AUDIOREGION_Begin(&copy)), std::make_pair(1.5, 1.5));
}

TEST_F(Regions, EdgesAndMovesStayInsideTheSignalAndInOrder)
{
    Region *r = add(2.0, 4.0);
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(r, 99.0, 0));
    EXPECT_EQ(span(r), Span(16000, 80000));
    // An end placed before the begin collapses the region to a point at the begin; it does not
    // swap the edges.
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(r, 1.0, 0));
    EXPECT_EQ(span(r), Span(16000, 16000));
    ASSERT_TRUE(AUDIOREGION_ChangeBegin(r, -3.0, 0));
    EXPECT_EQ(span(r), Span(0, 16000));
    // Infinity is refused with 0. The region is still marked changed by the accepted edits before
    // it.
    EXPECT_EQ(AUDIOREGION_ChangeBegin(r, std::numeric_limits<double>::infinity(), 0), 0);
    EXPECT_TRUE(AUDIOREGION_IsChanged(r));

    // After these two calls the region is frames 64000 to 72000.
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(r, 9.0, 0) && AUDIOREGION_ChangeBegin(r, 8.0, 0));
    // Five seconds would reach frame 104000, so the move stops at the signal's end and keeps the
    // 8000-frame length.
    ASSERT_TRUE(AUDIOREGION_Offset(r, 5 * 8000));
    EXPECT_EQ(span(r), Span(72000, 80000));
    ASSERT_TRUE(AUDIOREGION_Offset(r, -20 * 8000));
    EXPECT_EQ(span(r), Span(0, 8000));

    Region *a = add(1.0, 2.0), *b = add(8.0, 9.5);
    // a is 8000..16000 and b is 64000..76000. b can move only 4000 frames, so both move 4000.
    ASSERT_TRUE(set.offset({a, b}, 4 * 8000));   // b can move only half a second: both keep their spacing
    EXPECT_EQ(std::make_pair(span(a), span(b)), std::make_pair(Span(12000, 20000), Span(68000, 80000)));
}

TEST_F(Regions, CutsMoveShortenOrRemoveRegionsAndInsertionsShiftOrLengthenThem)
{
    // Cut [2 s, 3 s) = frames [16000, 24000).
    Region *before = add(0.5, 1.5), *touching = add(1.0, 2.0), *through_begin = add(1.5, 2.5),
           *inside = add(2.2, 2.8), *through_end = add(2.5, 4.0), *over = add(1.0, 5.0),
           *after = add(6.0, 7.0), *point_at_cut = add(2.0, 2.0), *point_in_cut = add(2.5, 2.5);
    // This removes 8000 frames starting at 16000. A region reaching into the cut loses the cut
    // part. A region after the cut moves back 8000. A region lying inside the cut, or a point
    // inside it, is deleted. A region or point that only touches the cut's first frame stays where
    // it is.
    set.on_remove(16000, 8000);

    EXPECT_EQ(std::vector<Span>({span(before), span(touching), span(through_begin), span(through_end), span(over),
                                 span(after), span(point_at_cut)}),
              std::vector<Span>({{4000, 12000}, {8000, 16000}, {12000, 16000}, {16000, 24000}, {8000, 32000},
                                 {40000, 48000}, {16000, 16000}}));
    EXPECT_TRUE(AUDIOREGION_IsDeleted(inside) && AUDIOREGION_IsDeleted(point_in_cut));
    EXPECT_FALSE(AUDIOREGION_IsDeleted(through_end) || AUDIOREGION_IsDeleted(point_at_cut));

    set.delete_all();
    Region *early = add(0.5, 1.0), *at_begin = add(2.0, 3.0), *around = add(1.5, 2.5), *at_end = add(1.0, 2.0);
    // at_begin starts at the insertion point, so it moves whole: 16000..24000 becomes
    // 20000..28000. around spans the insertion point and is lengthened to 12000..24000. at_end
    // ends at the point and is not changed.
    set.on_insert(16000, 4000);   // half a second at 2 s
    EXPECT_EQ(std::vector<Span>({span(early), span(at_begin), span(around), span(at_end)}),
              std::vector<Span>({{4000, 8000}, {20000, 28000}, {12000, 24000}, {8000, 16000}}));
}

TEST_F(Regions, FlagsTextsAndChangeNotifications)
{
    Region *r = add(1.0, 2.0);
    ASSERT_TRUE(AUDIOREGION_SetReadOnly(r, 1));
    EXPECT_FALSE(AUDIOREGION_CanDelete(r));
    ASSERT_TRUE(AUDIOREGION_SetReadOnly(r, 0));
    EXPECT_TRUE(AUDIOREGION_CanDelete(r));
    ASSERT_TRUE(AUDIOREGION_SetHideText(r, 1));
    EXPECT_EQ(r->flags & AUDIOREGION_FLAG_HIDETEXT, AUDIOREGION_FLAG_HIDETEXT);
    ASSERT_TRUE(AUDIOREGION_DeleteEx(r, 0));
    // A deleted region can be neither deleted again nor selected.
    EXPECT_FALSE(AUDIOREGION_CanDelete(r) || AUDIOREGION_Select(r));
    ASSERT_TRUE(AUDIOREGION_UndeleteEx(r, 0));
    EXPECT_FALSE(AUDIOREGION_IsDeleted(r));
    // 15 is the highest track id accepted; 16 is refused and the id stays 15.
    ASSERT_TRUE(AUDIOREGION_SetTrackId(r, 15));
    EXPECT_FALSE(AUDIOREGION_SetTrackId(r, 16));
    EXPECT_EQ(AUDIOREGION_GetTrackId(r), 15);

    host.changes = 0;
    ASSERT_TRUE(AUDIOREGION_SetLabel(r, ""));
    ASSERT_TRUE(AUDIOREGION_SetComment(r, "tab\there"));
    ASSERT_TRUE(AUDIOREGION_SetComment(r, nullptr));
    EXPECT_EQ(AUDIOREGION_GetComment(r), nullptr);
    EXPECT_FALSE(AUDIOREGION_SetLabel(r, std::string(100000, 'x').c_str()));
    EXPECT_STREQ(AUDIOREGION_GetLabel(r), "");
    // Three changes are counted: the empty label and the two comment edits. The 100000-character
    // label is refused, counts nothing, and leaves the label empty.
    EXPECT_EQ(host.changes, 3);
    // Selection is not a change of the document.
    ASSERT_TRUE(AUDIOREGION_Select(r) && AUDIOREGION_IsSelected(r) && AUDIOREGION_Unselect(r));
    EXPECT_FALSE(AUDIOREGION_IsSelected(r));
    EXPECT_EQ(host.changes, 3);
    set.delete_all();
    // delete_all marks the regions deleted, and the pointer stays usable afterward.
    EXPECT_TRUE(AUDIOREGION_IsDeleted(r));
}

// The regions are nested on different tracks: the sentence on 0, the words on 1, the sound on 2.
class Nesting : public ::testing::Test {
protected:
    TestHost host;   // 8000 Hz, ten seconds
    RegionSet set{&host};
    Region *sentence = nullptr, *first = nullptr, *second = nullptr, *sound = nullptr;

    void SetUp() override
    {
        // sentence [2, 6]: words [2, 4] and [4, 6]; a sound [2.5, 3] in the first.
        sentence = set.add(2.0, 6.0, 0, 0, "sentence", nullptr);
        first = set.add(2.0, 4.0, 1, 0, "one", nullptr);
        second = set.add(4.0, 6.0, 1, 0, "two", nullptr);
        sound = set.add(2.5, 3.0, 2, 0, "w", nullptr);
        ASSERT_TRUE(AUDIOREGION_SetParent(first, sentence));
        ASSERT_TRUE(AUDIOREGION_SetParent(second, sentence));
        ASSERT_TRUE(AUDIOREGION_SetParent(sound, first));
    }

    // GetChildShare gives the begin and length as fractions of the direct parent's length. They
    // are returned here as rounded thousandths, or as (-1, -1) when the call fails. For example,
    // second [4, 6] inside [2, 6] gives (4-2)/4 = 500 and 2/4 = 500.
    Span share(const Region *r) const
    {
        double begin = 0, length = 0;
        return AUDIOREGION_GetChildShare(r, &begin, &length) ? Span(std::lround(begin * 1000), std::lround(length * 1000))
                                                             : Span(-1, -1);
    }
};

TEST_F(Nesting, FamilyQueriesAndRefusedParents)
{
    EXPECT_EQ(AUDIOREGION_TopParent(sound), sentence);
    EXPECT_EQ(AUDIOREGION_TopParent(sentence), sentence);
    ASSERT_EQ(AUDIOREGION_GetNumDescendents(sentence), 3);
    AUDIOREGION *all[4] = {};
    // Descendants are listed depth first: first, then its child sound, then second.
    ASSERT_EQ(AUDIOREGION_GetDescendents(sentence, all, 4), 3);
    EXPECT_EQ(std::vector<AUDIOREGION *>(all, all + 3), (std::vector<AUDIOREGION *>{first, sound, second}));
    // A buffer of two receives, and reports, only two regions.
    EXPECT_EQ(AUDIOREGION_GetDescendents(sentence, all, 2), 2);
    EXPECT_EQ(share(second), Span(500, 500));   // thousandths of the parent
    // The share is relative to the direct parent first [2, 4]: 0.5/2 gives 250 for the begin and
    // 250 for the length.
    EXPECT_EQ(share(sound), Span(250, 250));

    // These are refused: a parent that would make a cycle, a region as its own parent, and a
    // parent from another set. The old parent stays.
    EXPECT_FALSE(AUDIOREGION_SetParent(sentence, sound));
    EXPECT_FALSE(AUDIOREGION_SetParent(sentence, sentence));
    TestHost other_host;
    RegionSet other(&other_host);
    EXPECT_FALSE(AUDIOREGION_SetParent(sound, other.add(0.0, 9.0, 0, 0, nullptr, nullptr)));
    EXPECT_EQ(AUDIOREGION_GetParent(sound), first);
    ASSERT_TRUE(AUDIOREGION_SetParent(sound, nullptr));
    EXPECT_EQ(AUDIOREGION_TopParent(sound), sound);
    EXPECT_EQ(AUDIOREGION_GetNumDescendents(sentence), 2);

    // A child is cut to its parent; deep chains are bounded.
    Region *wide = set.add(1.0, 7.0, 1, 0, nullptr, nullptr);
    ASSERT_TRUE(AUDIOREGION_SetParent(wide, sentence));
    // The child is cut to its parent when it is attached: [1, 7] becomes the sentence's [2, 6],
    // frames 16000..48000.
    EXPECT_EQ(span(wide), Span(16000, 48000));
    Region *parent = set.add(0.0, 10.0, 3, 0, nullptr, nullptr);
    int depth = 0;
    // The loop counts the links that are accepted until the first refusal.
    for (Region *child; depth < 100; parent = child, ++depth)
        if (!AUDIOREGION_SetParent(child = set.add(0.0, 10.0, 3, 0, nullptr, nullptr), parent)) break;
    EXPECT_EQ(depth, RegionSet::kMaxDepth);
}

TEST_F(Nesting, ScalingAParentScalesItsDescendants)
{
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(sentence, 10.0, AUDIOREGION_CHANGE_SCALE));
    // The length goes from 4 s to 8 s and each child keeps its share. first [2, 4] becomes [2, 6],
    // second becomes [6, 10], and sound, at 0.25 and 0.25 of [2, 6], becomes [3, 4].
    EXPECT_EQ(std::vector<Span>({span(first), span(second), span(sound)}),
              std::vector<Span>({{16000, 48000}, {48000, 80000}, {24000, 32000}}));
}

TEST_F(Nesting, MovingAParentEdgeCarriesOnlyTheChildAtThatEdge)
{
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(sentence, 7.0, 0));
    EXPECT_EQ(span(first), Span(16000, 32000));
    // Only second, whose end lay at the parent's old end, stretches to 7 s. first keeps
    // 16000..32000.
    EXPECT_EQ(span(second), Span(32000, 56000));
    // Shrinking past a child cuts it; the one beyond shrinks to the edge.
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(sentence, 3.0, 0));
    EXPECT_EQ(std::vector<Span>({span(first), span(second), span(sound)}),
              std::vector<Span>({{16000, 24000}, {24000, 24000}, {20000, 24000}}));
    // A child's edge cannot leave its parent.
    ASSERT_TRUE(AUDIOREGION_ChangeBegin(first, 0.0, 0));
    // The begin is clamped to the parent's begin at 2 s. The call still reports success.
    EXPECT_EQ(span(first), Span(16000, 24000));
}

TEST_F(Nesting, OffsetsCarryDescendantsAndStayInTheParent)
{
    ASSERT_TRUE(AUDIOREGION_Offset(sentence, 8000));
    // A shift of one second moves every descendant by 8000 frames.
    EXPECT_EQ(std::vector<Span>({span(first), span(sound), span(second)}),
              std::vector<Span>({{24000, 40000}, {28000, 32000}, {40000, 56000}}));
    ASSERT_TRUE(AUDIOREGION_Offset(sound, 10 * 8000));
    // The move is limited to the parent first, which is now 24000..40000. The 4000-frame sound
    // ends at 40000.
    EXPECT_EQ(span(sound), Span(36000, 40000));
    // A parent and its child in one move go once.
    ASSERT_TRUE(set.offset({sound, sentence}, -8000));
    EXPECT_EQ(span(sentence), Span(16000, 48000));
    // sound moves only with its parent, once: 36000..40000 becomes 28000..32000, and is not
    // shifted twice.
    EXPECT_EQ(span(sound), Span(28000, 32000));
}

TEST_F(Nesting, SharesFollowCutsAndTimesWrittenFromOutside)
{
    set.on_remove(2 * 8000, 8000);   // [2 s, 3 s)
    EXPECT_EQ(std::vector<Span>({span(sentence), span(first), span(second)}),
              std::vector<Span>({{16000, 40000}, {16000, 24000}, {24000, 40000}}));
    EXPECT_TRUE(AUDIOREGION_IsDeleted(sound));
    // The sentence is now 24000 frames long. second begins 8000 frames in, which is 1/3 (333), and
    // lasts 16000 frames, which is 2/3 (667).
    EXPECT_EQ(share(second), Span(333, 667));
    // As an undo writes a saved state back into the records.
    second->begin = 4.0;
    second->length = 1.0;
    // adjust_child_shares recomputes the shares from the times written directly into the record.
    // Inside the sentence [2, 5], a begin at 4 s gives 2/3 and a length of 1 s gives 1/3.
    set.adjust_child_shares();
    EXPECT_EQ(share(second), Span(667, 333));
}

TEST_F(Nesting, DeletingAParentDeletesItsDescendantsAndCopiesAreOwnRegions)
{
    // Deleting a parent deletes its descendants but not its siblings, and undeleting brings them
    // back.
    ASSERT_TRUE(AUDIOREGION_DeleteEx(first, 0));
    EXPECT_TRUE(AUDIOREGION_IsDeleted(sound));
    EXPECT_FALSE(AUDIOREGION_IsDeleted(second));
    ASSERT_TRUE(AUDIOREGION_UndeleteEx(first, 0));
    EXPECT_FALSE(AUDIOREGION_IsDeleted(sound));

    TestHost copy_host;
    RegionSet copy(&copy_host);
    // Each region is copied into a new object, with parent links that point at the copies. The
    // copies answer to the new host's signal.
    copy.copy_from(set);
    ASSERT_EQ(copy.size(), set.size());
    const std::vector<Region *> regions = copy.track_regions(2);
    ASSERT_EQ(regions.size(), 1u);
    Region *copied_sound = regions[0];
    EXPECT_NE(copied_sound, sound);
    EXPECT_STREQ(AUDIOREGION_GetLabel(AUDIOREGION_TopParent(copied_sound)), "sentence");
    EXPECT_EQ(AUDIOREGION_GetParentSignal(copied_sound), copy_host.region_signal());
    ASSERT_TRUE(AUDIOREGION_SetLabel(copied_sound, "changed"));
    // Editing a copy leaves the original unchanged.
    EXPECT_STREQ(AUDIOREGION_GetLabel(sound), "w");
}

}  // namespace
