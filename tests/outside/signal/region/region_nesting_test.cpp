// Nested regions: parents, descendants, shares, and how edits of a parent
// carry its children.
#include "tests/outside/signal/region/region_test_support.hpp"

namespace {

// The fixture's tree is at 8000 Hz. The sentence covers samples 16000..48000, its two words cover
// 16000..32000 and 32000..48000, and the sound covers 20000..24000 inside the first word, on
// tracks 0, 1 and 2.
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
        // Links are made only after all four regions exist, and an ASSERT here ends SetUp, so no
        // test runs on a half-built tree.
        ASSERT_TRUE(AUDIOREGION_SetParent(first, sentence));
        ASSERT_TRUE(AUDIOREGION_SetParent(second, sentence));
        ASSERT_TRUE(AUDIOREGION_SetParent(sound, first));
    }

    // A child share is begin and length as fractions of the direct parent, rounded to thousandths:
    // second begins 2 s into a 4 s sentence and lasts 2 s, which gives 500 and 500; a failed call
    // gives -1, -1.
    Span share(const Region *r) const
    {
        double begin = 0, length = 0;
        return AUDIOREGION_GetChildShare(r, &begin, &length) ? Span(std::lround(begin * 1000), std::lround(length * 1000))
                                                             : Span(-1, -1);
    }
};

TEST_F(Nesting, FamilyQueriesAndRefusedParents)
{
    EXPECT_EQ(AUDIOREGION_GetParent(sound), first);
    EXPECT_EQ(AUDIOREGION_TopParent(sound), sentence);
    EXPECT_EQ(AUDIOREGION_TopParent(sentence), sentence);
    ASSERT_EQ(AUDIOREGION_GetNumDescendents(sentence), 3);
    AUDIOREGION *all[4] = {};
    ASSERT_EQ(AUDIOREGION_GetDescendents(sentence, all, 4), 3);
    // Descendants come depth first, so the sound follows its own parent before the second word.
    EXPECT_EQ(std::vector<AUDIOREGION *>(all, all + 3), (std::vector<AUDIOREGION *>{first, sound, second}));
    // A two-slot buffer receives only the first two, and the call returns that count.
    EXPECT_EQ(AUDIOREGION_GetDescendents(sentence, all, 2), 2);
    EXPECT_EQ(share(second), Span(500, 500));   // thousandths of the parent
    EXPECT_EQ(share(sound), Span(250, 250));

    // Refused because sound already descends from sentence, so this link would make a loop.
    EXPECT_FALSE(AUDIOREGION_SetParent(sentence, sound));
    EXPECT_FALSE(AUDIOREGION_SetParent(sentence, sentence));
    TestHost other_host;
    RegionSet other(&other_host);
    // A parent held by a different set is refused, and the next line checks that the failed call
    // left the old parent in place.
    EXPECT_FALSE(AUDIOREGION_SetParent(sound, other.add(0.0, 9.0, 0, 0, nullptr, nullptr)));
    EXPECT_EQ(AUDIOREGION_GetParent(sound), first);
    // Detaching makes a top region again.
    ASSERT_TRUE(AUDIOREGION_SetParent(sound, nullptr));
    EXPECT_EQ(AUDIOREGION_TopParent(sound), sound);
    EXPECT_EQ(AUDIOREGION_GetNumDescendents(sentence), 2);

    // A child is cut to its parent; deep chains are bounded.
    Region *wide = set.add(1.0, 7.0, 1, 0, nullptr, nullptr);
    // wide asks for 1..7 s but is cut to the parent's 2..6 s, which is samples 16000..48000.
    ASSERT_TRUE(AUDIOREGION_SetParent(wide, sentence));
    EXPECT_EQ(span(wide), Span(16000, 48000));
    Region *parent = set.add(0.0, 10.0, 3, 0, nullptr, nullptr);
    int depth = 0;
    // Each new region is hung under the previous one until SetParent refuses; depth counts the
    // accepted links, and the 100 only stops the loop if a refusal never comes.
    for (Region *child; depth < 100; parent = child, ++depth)
        if (!AUDIOREGION_SetParent(child = set.add(0.0, 10.0, 3, 0, nullptr, nullptr), parent)) break;
    EXPECT_EQ(depth, RegionSet::kMaxDepth);
}

TEST_F(Nesting, ScalingAParentScalesItsDescendants)
{
    // Scaling stretches 2..6 s to 2..10 s, a factor of 2 about the parent's begin, so the sound's
    // 2.5..3 s becomes 3..4 s, samples 24000..32000.
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(sentence, 10.0, AUDIOREGION_CHANGE_SCALE));
    EXPECT_EQ(span(first), Span(16000, 48000));
    EXPECT_EQ(span(second), Span(48000, 80000));
    EXPECT_EQ(span(sound), Span(24000, 32000));
}

TEST_F(Nesting, MovingAParentEdgeCarriesOnlyTheChildAtThatEdge)
{
    // Only second ended at the parent's old end (6 s), so only its end follows to 7 s, sample
    // 56000; first keeps 16000..32000.
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(sentence, 7.0, 0));
    EXPECT_EQ(span(first), Span(16000, 32000));
    EXPECT_EQ(span(second), Span(32000, 56000));
    // Shrinking past a child cuts it; the one beyond shrinks to the edge.
    ASSERT_TRUE(AUDIOREGION_ChangeEnd(sentence, 3.0, 0));
    EXPECT_EQ(span(first), Span(16000, 24000));
    EXPECT_EQ(span(second), Span(24000, 24000));
    EXPECT_EQ(span(sound), Span(20000, 24000));
    // A child's edge cannot leave its parent.
    ASSERT_TRUE(AUDIOREGION_ChangeBegin(first, 0.0, 0));
    EXPECT_EQ(span(first), Span(16000, 24000));
}

TEST_F(Nesting, OffsetsCarryDescendantsAndStayInTheParent)
{
    // 8000 samples is one second, and every descendant moves with sentence, which is now
    // 24000..56000.
    ASSERT_TRUE(AUDIOREGION_Offset(sentence, 8000));
    EXPECT_EQ(span(first), Span(24000, 40000));
    EXPECT_EQ(span(sound), Span(28000, 32000));
    EXPECT_EQ(span(second), Span(40000, 56000));
    // Ten seconds are asked for, but the sound stops where its end meets first's end at 40000, so
    // it moves only 8000; the call still returns true.
    ASSERT_TRUE(AUDIOREGION_Offset(sound, 10 * 8000));
    EXPECT_EQ(span(sound), Span(36000, 40000));
    // A parent and its child in one move go once.
    ASSERT_TRUE(set.offset({sound, sentence}, -8000));
    EXPECT_EQ(span(sentence), Span(16000, 48000));
    EXPECT_EQ(span(sound), Span(28000, 32000));
}

TEST_F(Nesting, SharesFollowCutsAndTimesWrittenFromOutside)
{
    // Removing samples 16000..24000 shortens sentence from 4 s to 3 s, shifts second left by one
    // second, and deletes the sound, which lay wholly inside the cut.
    set.on_remove(2 * 8000, 8000);   // [2 s, 3 s)
    EXPECT_EQ(span(sentence), Span(16000, 40000));
    EXPECT_EQ(span(first), Span(16000, 24000));
    EXPECT_EQ(span(second), Span(24000, 40000));
    EXPECT_TRUE(AUDIOREGION_IsDeleted(sound));
    // second now begins 1 s into a 3 s parent and lasts 2 s, giving 333 and 667.
    EXPECT_EQ(share(second), Span(333, 667));
    // As an undo writes a saved state back into the records.
    second->begin = 4.0;
    second->length = 1.0;
    // Shares are stored rather than derived on each query, so after the fields are written
    // directly they must be recomputed: a begin of 4 s is 2 s into the parent (667), and 1 s of 3
    // s is 333.
    set.adjust_child_shares();
    EXPECT_EQ(share(second), Span(667, 333));
}

TEST_F(Nesting, DeletingAParentDeletesItsDescendantsAndCopiesAreOwnRegions)
{
    // Deleting first takes its descendant sound with it but not its sibling second; undeleting
    // first brings the sound back.
    ASSERT_TRUE(AUDIOREGION_DeleteEx(first, 0));
    EXPECT_TRUE(AUDIOREGION_IsDeleted(sound));
    EXPECT_FALSE(AUDIOREGION_IsDeleted(second));
    ASSERT_TRUE(AUDIOREGION_UndeleteEx(first, 0));
    EXPECT_FALSE(AUDIOREGION_IsDeleted(sound));

    TestHost copy_host;
    RegionSet copy(&copy_host);
    // The copy gets new objects. The copied sound is the only region on track 2, keeps its parent
    // chain up to a top region labelled sentence, and belongs to copy_host's signal; relabelling
    // it leaves the original's "w" unchanged.
    copy.copy_from(set);
    ASSERT_EQ(copy.size(), set.size());
    const std::vector<Region *> regions = copy.track_regions(2);
    ASSERT_EQ(regions.size(), 1u);
    Region *copied_sound = regions[0];
    EXPECT_NE(copied_sound, sound);
    EXPECT_STREQ(AUDIOREGION_GetLabel(AUDIOREGION_TopParent(copied_sound)), "sentence");
    EXPECT_EQ(AUDIOREGION_GetParentSignal(copied_sound), copy_host.region_signal());
    ASSERT_TRUE(AUDIOREGION_SetLabel(copied_sound, "changed"));
    EXPECT_STREQ(AUDIOREGION_GetLabel(sound), "w");
}

}  // namespace
