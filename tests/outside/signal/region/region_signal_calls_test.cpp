// The AUDIOSIGNAL_ region calls on the library's signals, and regions in the WAV files they are saved to.
#include <string>

#include "outside/signal/audio.h"
#include "tests/outside/base/base_test_support.h"
#include "tests/outside/signal/region/region_test_support.hpp"

namespace {

// A document-like parent: track requests answered as the region tests' host does, anything else accepted.
struct Document : TestHost {
    // Only the two codes that TestHost::region_request answers, track number by name and track
    // label, are passed on. parent must be the Document given to SetParentObject, as the cast
    // assumes.
    static int callback(void *parent, int code, void *data1, void *data2)
    {
        auto *doc = static_cast<Document *>(parent);
        return code == 0x10025 || code == 0x10026 ? doc->region_request(uint32_t(code), data1, data2) : 1;
    }
};

// Ten seconds of silence at 8000 Hz, its parent a Document.
class SignalRegions : public ::testing::Test {
protected:
    // format is declared before signal because signal is built from &format during member
    // initialisation; 80000 frames is ten seconds.
    AUDIO_FORMAT format = AUDIO_InitFormat(8000, 1, 16);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_CreateSilence(&format, 80000);
    Document doc;
    ScratchDir dir;

    void SetUp() override
    {
        // Clearing the last error here lets each test read only the errors of its own calls.
        ASSERT_TRUE(AUDIOSIGNAL_SetParentObject(signal, &doc, Document::callback));
        AUDIOSIGNAL_ResetLastError();
    }
    void TearDown() override { AUDIOSIGNAL_Destroy(signal); }

    AUDIOREGION *add(double begin, double end, int track = 0, const char *label = nullptr)
    {
        return AUDIOSIGNAL_AddRegionToTrackEx(signal, 0, begin, end, label, nullptr, track);
    }
};

TEST_F(SignalRegions, NullSignalsAndBadArgumentsFailAddingChangesTheSignalUnlessQuiet)
{
    // A null signal gives null and leaves BAD_ARGUMENT as the last error.
    EXPECT_EQ(AUDIOSIGNAL_AddRegionToTrackEx(nullptr, 0, 0, 1, "x", nullptr, 0), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);

    // Adding changes the signal unless quiet, and keeps only region flags.
    ASSERT_TRUE(AUDIOSIGNAL_ResetChanges(signal));
    // Of the flags passed, the test checks that read-only is kept, which makes CanDelete false.
    AUDIOREGION *r =
        AUDIOSIGNAL_AddRegionToTrackEx(signal, 0x08 | 0x20 | 0x40 | AUDIOREGION_FLAG_READONLY, 1.0, 2.0, "a", "b", 2);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(AUDIOREGION_IsDeleted(r) || AUDIOREGION_CanDelete(r));
    // Adding marks both the region and the signal as changed.
    EXPECT_TRUE(AUDIOREGION_IsChanged(r) && AUDIOSIGNAL_HasChanges(signal));
    ASSERT_TRUE(AUDIOSIGNAL_ResetChanges(signal));
    ASSERT_NE(AUDIOSIGNAL_AddRegionToTrackEx(signal, AUDIOREGION_ADD_QUIET, 3.0, 4.0, "q", nullptr, 2), nullptr);
    EXPECT_FALSE(AUDIOSIGNAL_HasChanges(signal));
    // Track 16 is refused.
    EXPECT_EQ(AUDIOSIGNAL_AddRegionToTrackEx(signal, 0, 3.0, 4.0, nullptr, nullptr, 16), nullptr);
}

TEST_F(SignalRegions, CountingAtTheEdgesAndSelectingPerTrack)
{
    AUDIOREGION *a = add(1.0, 2.0, 0), *b = add(4.0, 5.0, 1), *c = add(4.5, 9.0, 1), *d = add(0.0, 0.5, 2);
    AUDIOREGION_DeleteEx(d, 0);
    // A window touching a region's end or begin shows it; one sample less does not.
    EXPECT_EQ(AUDIOSIGNAL_CountVisibleRegions(signal, 16000, 32000), 2);
    EXPECT_EQ(AUDIOSIGNAL_CountVisibleRegions(signal, 16001, 31999), 0);

    AUDIOREGION *found[4] = {};
    for (AUDIOREGION *r : {a, b, c}) AUDIOREGION_Select(r);
    EXPECT_EQ(AUDIOSIGNAL_CountSelectedRegionsOfTrack(signal, 1), 2);
    // The selected regions come back in time order, b then c.
    ASSERT_EQ(AUDIOSIGNAL_GetSelectedRegions(signal, 1, found, 4), 2);
    EXPECT_EQ(found[1], c);
    ASSERT_TRUE(AUDIOSIGNAL_UnselectAllRegionsOfTrack(signal, 1));
    // After track 1 is unselected, only a on track 0 is still selected; -1 counts every track.
    EXPECT_EQ(AUDIOSIGNAL_CountSelectedRegionsOfTrack(signal, -1), 1);
    ASSERT_TRUE(AUDIOSIGNAL_UnselectAllRegions(signal));
    EXPECT_FALSE(AUDIOREGION_IsSelected(a));
    EXPECT_EQ(AUDIOSIGNAL_CountSelectedRegionsOfTrack(signal, 99), 0);
}

TEST_F(SignalRegions, WalkingATrack)
{
    AUDIOREGION *a = add(1.0, 2.0, 1), *other = add(1.5, 2.5, 0), *b = add(3.0, 4.0, 1), *c = add(5.0, 6.0, 1);
    EXPECT_EQ(AUDIOSIGNAL_FindFirstRegion(signal, 1), a);
    EXPECT_EQ(AUDIOSIGNAL_FindLastRegion(signal, 1), c);
    // Track -1 means every track, so the earliest region, a, is first.
    EXPECT_EQ(AUDIOSIGNAL_FindFirstRegion(signal, -1), a);
    EXPECT_EQ(AUDIOSIGNAL_FindLastRegion(signal, 7), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_FindNextRegion(signal, a), b);
    EXPECT_EQ(AUDIOSIGNAL_FindPrevRegion(signal, c), b);
    EXPECT_EQ(AUDIOSIGNAL_FindPrevRegion(signal, a), nullptr);
    // other is on track 0, where nothing follows it.
    EXPECT_EQ(AUDIOSIGNAL_FindNextRegion(signal, other), nullptr);
    // A deleted region is stepped over, and still finds its neighbours.
    AUDIOREGION_DeleteEx(b, 0);
    EXPECT_EQ(AUDIOSIGNAL_FindNextRegion(signal, a), c);
    // Asked from the deleted b, the next live region is still c.
    EXPECT_EQ(AUDIOSIGNAL_FindNextRegion(signal, b), c);
    AUDIOREGION copy = *a;
    // A copy that the signal does not hold, with a's place and track, still gives c.
    EXPECT_EQ(AUDIOSIGNAL_FindNextRegion(signal, &copy), c);
    AUDIOSIGNAL *foreign = AUDIOSIGNAL_CreateSilence(&format, 8000);
    EXPECT_EQ(AUDIOSIGNAL_FindNextRegion(foreign, a), nullptr);
    AUDIOSIGNAL_Destroy(foreign);
}

TEST_F(SignalRegions, FindingByPlaceAndTextAndMovingTheSelected)
{
    add(1.0, 2.0, 1, "one");
    AUDIOREGION *two = add(3.0, 4.0, 1, "two"), *wide = add(0.0, 10.0, 2, "all");
    // one and two are on track 1 at 8000..16000 and 24000..32000, and wide on track 2 spans all
    // 80000 samples. Both two and wide overlap 20000..25000, and wide is the one returned; match
    // 42 finds nothing.
    const struct {
        int64_t begin, end;
        const char *label, *comment;
        int track, match;
        AUDIOREGION *found;
    } finds[] = {{24000, 32000, nullptr, nullptr, 1, AUDIOREGION_MATCH_EXACT, two},
                 {24000, 32001, nullptr, nullptr, 1, AUDIOREGION_MATCH_EXACT, nullptr},
                 {20000, 25000, nullptr, nullptr, -1, AUDIOREGION_MATCH_OVERLAP, wide},
                 {20000, 40000, nullptr, nullptr, -1, AUDIOREGION_MATCH_INSIDE, two},
                 {25000, 26000, nullptr, nullptr, 1, AUDIOREGION_MATCH_CONTAINS, two},
                 {0, -1, "two", nullptr, -1, 0, two},
                 {0, -1, "two", "no comment", -1, 0, nullptr},
                 {0, 10, nullptr, nullptr, -1, 42, nullptr}};
    for (const auto &f : finds)
        EXPECT_EQ(AUDIOSIGNAL_FindRegion(signal, f.begin, f.end, f.label, f.comment, f.track, f.match), f.found)
            << f.begin << ".." << f.end << " " << f.match;

    ASSERT_TRUE(AUDIOSIGNAL_DeleteAllRegions(signal));
    AUDIOREGION *a = add(1.0, 2.0, 1), *b = add(3.0, 4.0, 1), *c = add(5.0, 6.0, 1), *d = add(5.0, 6.0, 0);
    for (AUDIOREGION *r : {a, c, d}) AUDIOREGION_Select(r);
    // Only selected regions on track 1 move: a and c shift 4000 samples earlier, while b
    // (unselected) and d (on track 0) stay.
    ASSERT_TRUE(AUDIOSIGNAL_OffsetRegions(signal, -4000, 1, AUDIOREGION_IsSelected));
    EXPECT_EQ(std::vector<Span>({span(a), span(b), span(c), span(d)}),
              std::vector<Span>({{4000, 12000}, {24000, 32000}, {36000, 44000}, {40000, 48000}}));
    // Limited by the first region reaching the start.
    ASSERT_TRUE(AUDIOSIGNAL_OffsetRegions(signal, -80000, 1, AUDIOREGION_IsSelected));
    EXPECT_EQ(span(a), Span(0, 8000));
    EXPECT_EQ(span(c), Span(32000, 40000));
    // There are no regions on track 5, so nothing moves and the call returns false.
    EXPECT_FALSE(AUDIOSIGNAL_OffsetRegions(signal, 100, 5, nullptr));
}

TEST_F(SignalRegions, RegionFilesThroughTheSignal)
{
    const std::string labels = dir.file("in.txt");
    write_bytes(labels, "1\t2\tgood\nbroken line\n3\t4\talso good\n");
    {
        LogCapture log;
        // The bracketed option puts the labels on the words track. The broken second line is
        // skipped with one log message naming it, and the read still returns 1.
        EXPECT_EQ(AUDIOSIGNAL_ReadRegions(signal, labels.c_str(), "LABELS[track=words]"), 1);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_NE(log.messages[0].text.find("line 2"), std::string::npos);
    }
    // doc numbered words as 1, and the count takes a bit mask of tracks.
    EXPECT_EQ(AUDIOSIGNAL_CountRegions(signal, 0, 0, AUDIOREGION_TRACK_BIT(doc.tracks["words"]), 0, nullptr), 2);

    const std::string own = dir.file("out.vrgn");
    ASSERT_EQ(AUDIOSIGNAL_WriteRegions(signal, own.c_str(), "AUTO"), 1);
    // The library's own format records the track name together with its number.
    EXPECT_NE(read_bytes(own).find("track\t1\twords"), std::string::npos);

    // An unknown format name writes nothing, returns 0 and sets BAD_FORMAT_STRING.
    EXPECT_EQ(AUDIOSIGNAL_WriteRegions(signal, own.c_str(), "MIDI"), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_FORMAT_STRING);
}

TEST_F(SignalRegions, CuesInTheSavedWaveFile)
{
    // Regions written into an already saved WAV file come back when the file is reopened.
    const std::string path = dir.file("take.wav");
    ASSERT_TRUE(AUDIOSIGNAL_Save(signal, path.c_str(), "WAVE"));
    add(0.25, 0.25, 0, "cue");
    add(1.0, 1.5, 0, "range");
    ASSERT_EQ(AUDIOSIGNAL_WriteRegions(signal, path.c_str(), "AUTO"), 1);

    AUDIOSIGNAL *opened = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
    ASSERT_EQ(AUDIOSIGNAL_ReadRegions(opened, path.c_str(), "WAVE"), 1);
    EXPECT_EQ(AUDIOSIGNAL_CountRegions(opened, 0, 0, 0, 0, nullptr), 2);
    AUDIOREGION *range = AUDIOSIGNAL_FindRegion(opened, 0, -1, "range", nullptr, -1, 0);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(span(range), Span(8000, 12000));
    AUDIOSIGNAL_Destroy(opened);
}

}  // namespace
