// The play cursor as the view shows it, and the mute indicators that follow the renderer's layout.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>

#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "sound/sound_support.hpp"
#include "sound/velmplay.h"
#include "testaudio.hpp"
#include "image_compare.hpp"
#include "view_support.hpp"

namespace {

constexpr int kRate = 8000;

// Control bits of the first seven slots, two bits each, slot 0 lowest.
uint32_t indicators(VELMAUDIO doc)
{
    uint32_t bits = 0;
    for (int slot = 0; slot < 7; ++slot)
        for (uint32_t control = 1; control <= 2; ++control)
            if (VELMAUDIO_IsChannelControlVisible(doc, slot, control)) bits |= control << (2 * slot);
    return bits;
}

class PlayCursor : public ::testing::Test {
protected:
    // A document of speech-like sound; the test fails when it cannot be made.
    VELMAUDIO open(int channels)
    {
        const std::string path = dir.file("tone" + std::to_string(channels) + ".wav");
        VELMAUDIO doc = nullptr;
        if (velmtest::write_audio(path, viewtest::speech_like(kRate, channels, 1.0), kRate, channels))
            doc = VELMAUDIO_Open(path.c_str(), "AUTO");
        if (doc)
            docs.push_back(doc);
        else
            ADD_FAILURE() << "cannot open " << path;
        return doc;
    }
    void TearDown() override
    {
        for (VELMAUDIO doc : docs) VELMAUDIO_Close(doc);
    }

    velmtest::TempDir dir;
    std::vector<VELMAUDIO> docs;
};

TEST_F(PlayCursor, HiddenUntilPlayback)
{
    VELMAUDIO doc = open(1);
    EXPECT_EQ(VELMAUDIO_GetPlayCursorPosition(doc), -1);
    EXPECT_EQ(VELMAUDIO_PlayCursorVisible(doc), 0);
    EXPECT_EQ(VELMAUDIO_HidePlayCursor(doc), 1);
    EXPECT_EQ(VELMAUDIO_GetPlayCursorPosition(nullptr), -1);
}

TEST_F(PlayCursor, MuteIndicatorsFollowTheWaveformDisplays)
{
    viewtest::ensure_application();
    VELMAUDIO stereo = open(2), mono = open(1);
    viewtest::Canvas canvas(640, 400);
    for (VELMAUDIO doc : {stereo, mono}) {
        ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, 0x3 | 0x10000));
        ASSERT_TRUE(canvas.draw(doc));
    }

    // Stereo: the first channel's display shows indicator 1, the second's 2; other displays none.
    ASSERT_TRUE(VELMAUDIO_UpdateMuteChannelControlsVisibility(stereo, 1));
    EXPECT_EQ(indicators(stereo), 0x1u | (0x2u << 2));
    ASSERT_TRUE(VELMAUDIO_UpdateMuteChannelControlsVisibility(mono, 1));
    EXPECT_EQ(indicators(mono), 0x1u);

    // Nothing plays, so an unforced refresh takes every indicator away.
    ASSERT_TRUE(VELMAUDIO_UpdateMuteChannelControlsVisibility(stereo, 0));
    EXPECT_EQ(indicators(stereo), 0u);

    // With one active channel only its display carries indicator 1.
    ASSERT_TRUE(VELMAUDIO_SetChannelMask(stereo, 0x2));
    ASSERT_TRUE(canvas.draw(stereo));
    ASSERT_TRUE(VELMAUDIO_UpdateMuteChannelControlsVisibility(stereo, 1));
    EXPECT_EQ(indicators(stereo), 0x1u << 2);

    // Without waveform displays the indicators are left as they are.
    ASSERT_TRUE(VELMAUDIO_ClrDrawOption(stereo, 0x1));
    ASSERT_TRUE(canvas.draw(stereo));
    ASSERT_TRUE(VELMAUDIO_ChangeChannelControlVisibility(stereo, 3, 2, 1));
    ASSERT_TRUE(VELMAUDIO_UpdateMuteChannelControlsVisibility(stereo, 0));
    EXPECT_EQ(indicators(stereo), (0x1u << 2) | (0x2u << 6));
}

// Plays a document through the virtual device, held paused with the play cursor at a known sample.
class Playing : public PlayCursor {
protected:
    static void SetUpTestSuite() { VELMPLAY_Initialize(); }

    // With an application object the timers tick through Qt's event loop.
    bool play_paused(VELMAUDIO doc, int64_t at)
    {
        return VELMAUDIO_PlayStart(doc, 1, 0, 0) && soundtest::WaitFor([&] {
                   QCoreApplication::processEvents();
                   return VELMAUDIO_PlayCursorVisible(doc) != 0;
               }) &&
               VELMAUDIO_PlayPause(doc) && VELMAUDIO_SetPlayCursorPosition(doc, at) >= 0;
    }

    soundtest::Setting device{"libvelm.playback.devicename", "Virtual Device"};
    soundtest::Setting output{"libvelm.sound.virtual.playbackfile", dir.file("played.wav")};
};

TEST_F(Playing, GainButtonsFollowThePlayersGains)
{
    viewtest::ensure_application();
    VELMAUDIO doc = open(2);
    viewtest::Canvas canvas(640, 400);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, 0x1 | 0x10000));
    ASSERT_TRUE(canvas.draw(doc));
    const QImage still = canvas.output();
    // The gain buttons show each channel's gain.
    ASSERT_TRUE(play_paused(doc, 4000));
    VELMPLAYER player = VELMAUDIO_Player(doc);
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 0, 0.0));
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 1, 0.5));
    ASSERT_TRUE(VELMAUDIO_UpdateMuteChannelControlsVisibility(doc, 1));
    ASSERT_TRUE(canvas.draw(doc));
    // The buttons sit at the lanes' right ends: the first channel's at the top, the second's at the bottom.
    EXPECT_TRUE(velmtest::MatchesGolden(canvas.output(), "playing_gain_buttons"));

    // Stopped, the frame carries no buttons again.
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_EQ(velmtest::CountDifferences(canvas.output(), still), 0);
}

TEST_F(Playing, ThePlayCursorDrawsWhereTheUserPutsIt)
{
    viewtest::ensure_application();
    VELMAUDIO doc = open(1);
    viewtest::Canvas canvas(640, 400);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, 0x1));
    ASSERT_TRUE(play_paused(doc, 2000));
    ASSERT_TRUE(canvas.draw(doc));
    const QImage early = canvas.output();
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 6000), 2000);
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_GT(velmtest::CountDifferences(canvas.output(), early), 100);
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
}

} // namespace
