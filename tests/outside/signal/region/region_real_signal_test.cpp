// Regions on the signal library's own signals live in the WAV files the
// signals are saved to.
#include "tests/outside/signal/region/region_signal_support.hpp"

namespace {

using RealSignal = SignalTest;

TEST_F(RealSignal, CuesInTheSavedWaveFile)
{
    const std::string path = dir.file("take.wav");
    // The WAV file exists before any region is added, so the regions are written into it
    // afterwards.
    ASSERT_TRUE(AUDIOSIGNAL_Save(signal, path.c_str(), "WAVE"));
    add(0.25, 0.25, 0, "cue");
    add(1.0, 1.5, 0, "range");
    // WriteRegions returns 1 on success, as ReadRegions does below.
    ASSERT_EQ(AUDIOSIGNAL_WriteRegions(signal, path.c_str(), "AUTO"), 1);

    AUDIOSIGNAL *opened = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
    ASSERT_NE(opened, nullptr);
    // The reopened audio is still ten seconds at 8000 Hz.
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(opened), 80000);
    ASSERT_EQ(AUDIOSIGNAL_ReadRegions(opened, path.c_str(), "WAVE"), 1);
    EXPECT_EQ(AUDIOSIGNAL_CountRegions(opened, 0, 0, 0, 0, nullptr), 2);
    AUDIOREGION *range = AUDIOSIGNAL_FindRegion(opened, 0, -1, "range", nullptr, -1, 0);
    ASSERT_NE(range, nullptr);
    // 1.0..1.5 s at 8000 Hz is samples 8000..12000.
    EXPECT_EQ(span(range), Span(8000, 12000));
    AUDIOSIGNAL_Destroy(opened);
}

}  // namespace
