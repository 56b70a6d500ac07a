// Regions at the document level: focus, selection, undoable edits and region files.
#include "core/velmaudio.h"
#include "core/velmnavigation.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmedit.h"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"
#include "testaudio.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// A 10 s document at 1 kHz with a "words" track.
struct Regions : ::testing::Test {
    // Later tests use words as the track id for the "words" track.
    VELMAUDIO doc = nullptr;
    int words = -1;
    void SetUp() override
    {
        const _audio_format f = AUDIO_InitFormat(1000, 1, 16);
        // 10000 silent mono samples at 1000 Hz, i.e. 10 s, with samples and milliseconds
        // coinciding.
        doc = VELMAUDIO_NewFromSignal(AUDIOSIGNAL_CreateSilence(&f, 10000), 0);
        ASSERT_NE(doc, nullptr);
        words = VELMAUDIO_AddCustomTrack(doc, "words");
        ASSERT_GE(words, 0);
    }
    void TearDown() override { VELMAUDIO_Close(doc); }
    // Creates a region on "words" by name and passes flags through unchanged, so callers can mix
    // region bits with VELMREGION_ options.
    AUDIOREGION *create(int64_t b, int64_t e, const char *label, int flags = 0)
    {
        return VELMAUDIO_CreateRegionEx(doc, "words", b, e, label, nullptr, flags);
    }
};

} // namespace

TEST_F(Regions, AddingOverSelectionsAndMergedCreationsCountUndoSteps)
{
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 100, 200));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 400, 500));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 800, 900));
    // A null label over three chunks creates one region per chunk; the region returned is the one
    // on the last chunk, 800 to 900, labelled "undef".
    AUDIOREGION *last = VELMAUDIO_AddRegion(doc, "words", nullptr, nullptr);
    EXPECT_STREQ(VELMAUDIO_GetRegionLabel(doc, last), "undef");
    EXPECT_EQ(VELMAUDIO_GetRegionBeginSample(doc, last), 800);
    // All three creations form a single step labelled "Add Region".
    EXPECT_EQ(VELMUNDO_Count(doc), 1);
    EXPECT_STREQ(VELMAUDIO_NextUndoLabel(doc), "Add Region");
    // Fetched before the undo, while the first region is still live.
    AUDIOREGION *first = VELMAUDIO_GetFirstRegion(doc, "words");
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    // After the undo the regions are flagged deleted rather than gone, so both pointers can still
    // be queried.
    EXPECT_TRUE(VELMAUDIO_IsRegionDeleted(doc, last));
    EXPECT_TRUE(VELMAUDIO_IsRegionDeleted(doc, first));
    // This step discards the redo step, bringing the count to 1.
    ASSERT_NE(create(0, 100, "a"), nullptr);
    // VELMREGION_MERGE_UNDO folds a creation into the previous step, so three creations still
    // count as one step.
    ASSERT_NE(create(200, 300, "b", VELMREGION_MERGE_UNDO), nullptr);
    ASSERT_NE(create(400, 500, "c", VELMREGION_MERGE_UNDO), nullptr);
    EXPECT_EQ(VELMUNDO_Count(doc), 1);
    // VELMREGION_NO_UNDO creates a region without recording any step.
    ASSERT_NE(create(600, 700, "d", VELMREGION_NO_UNDO), nullptr);
    EXPECT_EQ(VELMUNDO_Count(doc), 1);
    // An unknown track name gives null.
    EXPECT_EQ(VELMAUDIO_CreateRegionEx(doc, "nosuchtrack", 0, 10, "x", nullptr, 0), nullptr);
}

TEST_F(Regions, LabelsAndEdgesUndoAndCreationKeepsTheBits)
{
    AUDIOREGION *r = create(1000, 2000, "hello");
    // The comment and the label are separate steps, so one undo reverts only the label.
    ASSERT_TRUE(VELMAUDIO_SetRegionComment(doc, r, "a note"));
    ASSERT_TRUE(VELMAUDIO_SetRegionLabel(doc, r, "bye"));
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_STREQ(VELMAUDIO_GetRegionLabel(doc, r), "hello");

    // Region edges are given in seconds: 3.0 s at 1 kHz is sample 3000, and the region ends at 2.0
    // s before the change and after the undo.
    ASSERT_TRUE(VELMAUDIO_ChangeRegionEnd(doc, r, 3.0, 0));
    EXPECT_STREQ(VELMAUDIO_NextUndoLabel(doc), "Change Region End");
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_DOUBLE_EQ(VELMAUDIO_GetRegionEnd(doc, r), 2.0);
    // Creation keeps the caller's region bits.
    AUDIOREGION *temporary = create(0, 100, "t", AUDIOREGION_FLAG_TEMPORARY);
    AUDIOREGION *hidden = create(200, 300, "h", AUDIOREGION_FLAG_HIDETEXT);
    // A region bit and a VELMREGION_ option can share one flags word.
    AUDIOREGION *locked = create(400, 500, "r", AUDIOREGION_FLAG_READONLY | VELMREGION_NO_UNDO);
    ASSERT_TRUE(temporary && hidden && locked);
    EXPECT_TRUE(VELMAUDIO_IsRegionTemporary(doc, temporary));
    EXPECT_TRUE(VELMAUDIO_IsRegionTextHide(doc, hidden));
    EXPECT_TRUE(VELMAUDIO_IsRegionReadOnly(doc, locked));
}

TEST_F(Regions, MovingTheFocusedRegionScrollsTheViewAndReadOnlyTracksRefuse)
{
    // The region spans 1700 to 1800 inside a view of 1000 to 2000.
    AUDIOREGION *r = create(1700, 1800, "moving");
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 1000, 2000));
    // OffsetRegions below moves the region that has the focus.
    ASSERT_TRUE(VELMAUDIO_SetFocusOnRegion(doc, r));
    // Reaching the view's edge exactly needs no scroll; one sample more does.
    const struct {
        int64_t offset, begin, viewBegin;
    } moves[] = {{200, 1900, 1000}, {1, 1901, 1001}, {299, 2200, 1300}, {-900, 1300, 1300}, {-1, 1299, 1299}};
    for (const auto &m : moves) {
        ASSERT_TRUE(VELMAUDIO_OffsetRegions(doc, m.offset));
        EXPECT_EQ(VELMAUDIO_GetRegionBeginSample(doc, r), m.begin) << m.offset;
        EXPECT_EQ(VELMAUDIO_ViewBegin(doc), m.viewBegin) << m.offset;
    }
    // Each offset is its own step: one undo moves the region back only from 1299 to 1300.
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_EQ(VELMAUDIO_GetRegionBeginSample(doc, r), 1300);
    ASSERT_TRUE(VELMAUDIO_SetFocusOnRegion(doc, nullptr));
    EXPECT_EQ(VELMAUDIO_GetRegionOnFocus(doc), nullptr);
    // A read-only track refuses everything but internal calls.
    AUDIOREGION *fixed = create(1000, 2000, "fixed");
    ASSERT_TRUE(VELMAUDIO_SetCustomTrackReadOnly(doc, "words", 1));
    // Taken so the check below shows that refused edits recorded no step.
    const int steps = VELMUNDO_Count(doc);
    EXPECT_FALSE(VELMAUDIO_SetRegionLabel(doc, fixed, "changed"));
    EXPECT_FALSE(VELMAUDIO_ChangeRegionBegin(doc, fixed, 0.5, 0));
    EXPECT_FALSE(VELMAUDIO_DeleteRegionEx(doc, fixed, 0));
    EXPECT_EQ(VELMUNDO_Count(doc), steps);
    EXPECT_TRUE(VELMAUDIO_DeleteRegionEx(doc, fixed, VELMREGION_INTERNAL)); // internal calls pass
    EXPECT_TRUE(VELMAUDIO_IsRegionDeleted(doc, fixed));
}

TEST_F(Regions, SelectingWalksAndDeletesOnlyEditableVisibleTracks)
{
    AUDIOREGION *a = create(100, 200, "a");
    AUDIOREGION *b = create(300, 400, "b");
    AUDIOREGION *c = create(500, 600, "c");
    EXPECT_FALSE(VELMAUDIO_SelectRegions(doc, c, VELMAUDIO_GetLastRegion(doc, "words"))); // nothing after c
    ASSERT_TRUE(VELMAUDIO_SelectRegion(doc, a));
    // Extends the selection from a through b to the last region, c, which becomes the current
    // region.
    ASSERT_TRUE(VELMAUDIO_SelectToLastRegion(doc, nullptr));
    EXPECT_EQ(VELMAUDIO_CountSelectedRegions(doc, words), 3);
    EXPECT_EQ(VELMAUDIO_GetCurrentRegion(doc), c);

    // The track is hidden: nothing may be deleted from it, and that is no failure.
    EXPECT_TRUE(VELMAUDIO_DelSelectedRegions(doc));
    EXPECT_FALSE(VELMAUDIO_IsRegionDeleted(doc, b));
    // Only once the track is shown does the deletion actually remove regions, and it clears the
    // current region.
    ASSERT_TRUE(VELMAUDIO_ShowCustomTrack(doc, "words"));
    EXPECT_TRUE(VELMAUDIO_DelSelectedRegions(doc));
    EXPECT_TRUE(VELMAUDIO_IsRegionDeleted(doc, b));
    EXPECT_EQ(VELMAUDIO_GetCurrentRegion(doc), nullptr);
    // One undo restores the deleted regions, so the deletion was a single step.
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_FALSE(VELMAUDIO_IsRegionDeleted(doc, b));
}

TEST_F(Regions, TheOwnRegionFileKeepsTrackNames)
{
    velmtest::TempDir dir;
    // The library's own region file keeps added track names.
    ASSERT_NE(create(100, 200, "w"), nullptr);
    const std::string own = dir.file("marks.vrgn");
    // Saves in the library's own "VRGN" format.
    ASSERT_TRUE(VELMAUDIO_SaveRegionsAs(doc, own.c_str(), "VRGN"));

    const _audio_format f = AUDIO_InitFormat(1000, 1, 16);
    // This document has no "words" track of its own, so the track found below can only come from
    // the file.
    VELMAUDIO other = VELMAUDIO_NewFromSignal(AUDIOSIGNAL_CreateSilence(&f, 10000), 0);
    ASSERT_TRUE(VELMAUDIO_ReadRegions(other, own.c_str(), "VRGN"));
    const int track = VELMAUDIO_FindCustomTrackId(other, "words");
    AUDIOREGION *read = VELMAUDIO_GetFirstRegion(other, "words");
    EXPECT_TRUE(read && VELMAUDIO_GetRegionTrackId(other, read) == track);
    VELMAUDIO_Close(other);
}

TEST_F(Regions, SubtitleFilesAndMalformedOnesThatLeaveTheDocumentAlone)
{
    velmtest::TempDir dir;
    const std::string vtt = dir.file("cues.vtt"), bad = dir.file("bad.srt");
    // A WebVTT cue from 1 s to 2 s whose text spans two lines.
    std::ofstream(vtt) << "WEBVTT\n\n00:01.000 --> 00:02.000\nfirst\nline two\n";
    // An SRT cue whose end time cannot be parsed.
    std::ofstream(bad) << "1\n00:00:03,000 --> soon\nbroken\n";
    EXPECT_FALSE(VELMAUDIO_ReadRegions(doc, bad.c_str(), "AUTO"));
    EXPECT_FALSE(VELMAUDIO_GetStatus(doc) & STATUS_HAS_REGIONS_FILE); // a save would have overwritten it
    // A successful read binds the document to this file, and the save below writes back to it.
    ASSERT_TRUE(VELMAUDIO_ReadRegions(doc, vtt.c_str(), "AUTO"));
    // A failing read of the bad file leaves the one region from the cue in place and keeps the
    // binding to the WebVTT file.
    EXPECT_FALSE(VELMAUDIO_ReadRegions(doc, bad.c_str(), "SRT"));
    ASSERT_EQ(AUDIOSIGNAL_CountRegions(VELMAUDIO_GetAudioSignal(doc), 0, 0, 0, 0, nullptr), 1);
    AUDIOREGION *only = AUDIOSIGNAL_FindFirstRegion(VELMAUDIO_GetAudioSignal(doc), -1);
    // The cue's two text lines become one label joined by a newline.
    EXPECT_STREQ(VELMAUDIO_GetRegionLabel(doc, only), "first\nline two");
    ASSERT_TRUE(VELMAUDIO_SaveRegions(doc));
    // The written file spells out hours in each timestamp and closes the cue with a blank line.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(vtt).rdbuf()), {}),
              "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nfirst\nline two\n\n");
}

// Regions bound to another WAV, or to a file that became audio: saves keep the edit and that file's audio.
TEST(RegionFileBinding, SaveNeverWritesRegionsOverAudioAndNullsFail)
{
    velmtest::TempDir dir;
    // take.bwf receives 8000 samples at 8000 Hz, i.e. 1 s of mono audio.
    const std::string take = dir.file("take.bwf"), marks = dir.file("marks.txt");
    ASSERT_TRUE(velmtest::write_audio(take, velmtest::sine(8000, 1, 8000), 8000, 1));
    std::ofstream(marks) << "0.1\t0.2\tfirst\n";
    VELMAUDIO doc = VELMAUDIO_Open(take.c_str(), "AUTO");
    // Reads regions from the audio file itself, so the regions are bound to a file that holds
    // audio.
    ASSERT_TRUE(doc && VELMAUDIO_ReadRegions(doc, take.c_str(), "AUTO"));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 0, 4000) && VELMAUDIO_Trim(doc, "Trim"));
    // The save writes the trimmed audio, so the file now holds 4000 samples.
    EXPECT_TRUE(VELMAUDIO_Save(doc));
    EXPECT_EQ(velmtest::read_audio(take).size(), 4000u);
    // Rebinds the regions to marks.txt, which holds one tab-separated label line.
    ASSERT_TRUE(VELMAUDIO_ReadRegions(doc, marks.c_str(), "LABELS"));
    // Overwrites the bound region file with 800 samples of audio.
    ASSERT_TRUE(velmtest::write_audio(marks, velmtest::sine(8000, 1, 800), 8000, 1));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 0, 2000) && VELMAUDIO_Trim(doc, "Trim"));
    // The save fails even though the audio of take.bwf is written: 2000 samples land there, while
    // marks.txt keeps its 800 samples.
    EXPECT_FALSE(VELMAUDIO_Save(doc)); // the audio is written, the regions refused
    EXPECT_EQ(velmtest::read_audio(take).size(), 2000u);
    EXPECT_EQ(velmtest::read_audio(marks).size(), 800u);
    VELMAUDIO_Close(doc);
    EXPECT_EQ(VELMAUDIO_AddRegion(nullptr, "x", nullptr, nullptr), nullptr);
}

