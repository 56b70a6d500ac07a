// The player itself: following the view's selections, speed, gains and
// their fade, effects, file players, waiting and the play cursor's moves.
#include "player_support.hpp"

#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "edit/velmselection.h"

using namespace playtest;

namespace {

// Draw option set by the tests whose playback follows the view's selections or whose play cursor
// is checked.
constexpr uint32_t kVisible = 0x200000;

// Starts a player made by hand and links it, so that the document's
// queries and Gone() see it.
bool StartLinked(VELMAUDIO doc, VELMPLAYER player)
{
    // Short-circuits: a null player is never started, and linking happens only after a successful
    // start, so a failed start leaves the document without a linked player.
    return player && VELMPLAY_Start(player) && VELMAUDIO_LinkPlayer(doc, player);
}

TEST_F(PlayerTest, LoopOnSelectionPlaysTheChunksInTurn)
{
    // Turns on looping over the audio selection for this test.
    soundtest::Setting loop{"libvelm.playback.looponaudioselection", "1"};
    VELMAUDIO doc = Open(1, 1.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    // Two separate selections, 1000–2000 and 3000–4000, with a gap between them.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 1000, 2000));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 3000, 4000));
    ASSERT_TRUE(StartLinked(doc, VELMPLAY_CreatePlayer(doc, 0)));
    // Heard: the second chunk, then the first again.
    bool second = false;
    // Passes once some position at 3000 or later is followed by one below 2000, which means the
    // second chunk played and playback wrapped back to the first.
    ASSERT_TRUE(soundtest::WaitFor([&] {
        for (int64_t p : events.positions) {
            if (p >= 3000) second = true;
            if (second && p < 2000) return true;
        }
        return false;
    }));
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
    // No reported position ever fell in the gap or outside the selections.
    for (int64_t p : events.positions) EXPECT_TRUE((p >= 1000 && p <= 2000) || (p >= 3000 && p <= 4000)) << p;

    // Played holds the chunks back to back: the first at 0, the second at 1000, the first again at
    // 2000, with no silence between them.
    const std::vector<float> played = Played();
    const std::vector<float> first = Samples(doc, 1000, 1000);
    EXPECT_TRUE(Holds(played, 0, first));
    EXPECT_TRUE(Holds(played, 1000, Samples(doc, 3000, 1000)));
    EXPECT_TRUE(Holds(played, 2000, first));
}

TEST_F(PlayerTest, WithoutLoopTheSelectionEndsThePlayback)
{
    VELMAUDIO doc = Open(1, 1.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 1000, 2000));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 3000, 4000));
    ASSERT_TRUE(StartLinked(doc, VELMPLAY_CreatePlayer(doc, 0)));
    // Without looping the player ends after the second chunk, so waiting for it to go ends.
    ASSERT_TRUE(Gone(doc));
    const std::vector<float> played = Played();
    EXPECT_TRUE(Holds(played, 0, Samples(doc, 1000, 1000)));
    EXPECT_TRUE(Holds(played, 1000, Samples(doc, 3000, 1000)));
    // Everything after the two chunks, from 2000 on, is silence.
    for (size_t i = 2000; i < played.size(); ++i) ASSERT_EQ(played[i], 0.0f) << i;
}

TEST_F(PlayerTest, SpeedIsWholeAndLimited)
{
    VELMAUDIO doc = Open(1, 60.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    // 240000 lies well inside the document, so reading backwards at a negative speed has samples
    // to read.
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 240000));
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(VELMPLAY_GetSpeed(player), 1.0f);
    ASSERT_TRUE(StartLinked(doc, player));
    // The reader takes a new speed at its next read.
    const std::pair<float, float> asked[] = {{2.7f, 2.0f}, {0.5f, 1.0f}, {-0.5f, -1.0f}, {-40.0f, -32.0f},
                                             {0.0f, 1.0f}, {40.0f, 32.0f}};
    // Each pair is an asked speed and the speed taken. Fractions are cut toward zero (2.7 gives
    // 2); magnitudes below 1 become 1 with their sign (0.5 gives 1, −0.5 gives −1); zero gives 1;
    // and ±40 is held to ±32.
    for (auto [speed, taken] : asked) {
        ASSERT_TRUE(VELMPLAY_ChangeSpeed(player, speed));
        // GetSpeed reports the speed taken, not the one asked.
        EXPECT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_GetSpeed(player) == taken; })) << speed;
    }
    // NaN is refused, as is a null player, and GetSpeed on null gives 0.
    EXPECT_FALSE(VELMPLAY_ChangeSpeed(player, NAN));
    EXPECT_FALSE(VELMPLAY_ChangeSpeed(nullptr, 2.0f));
    EXPECT_EQ(VELMPLAY_GetSpeed(nullptr), 0.0f);
}

TEST_F(PlayerTest, SpeedTwoPlaysEverySecondSample)
{
    VELMAUDIO doc = Open(1, 1.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    // The bounds come larger first; the expected samples show playback covers 2000 to 6000.
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 6000, 2000));
    ASSERT_TRUE(VELMPLAY_ChangeSpeed(player, 2.0f));
    ASSERT_TRUE(StartLinked(doc, player));
    EXPECT_FALSE(VELMPLAY_SetPlayRange(player, 0, 100)); // the stream is open
    ASSERT_TRUE(Gone(doc));
    const std::vector<float> all = Samples(doc, 2000, 4000);
    std::vector<float> every_second;
    // At speed 2 each played sample is every second stored one, so 4000 stored samples give 2000
    // played.
    for (size_t i = 0; i < all.size(); i += 2) every_second.push_back(all[i]);
    const std::vector<float> played = Played();
    EXPECT_TRUE(Holds(played, 0, every_second));
    // After those 2000 samples, only silence.
    for (size_t i = every_second.size(); i < played.size(); ++i) ASSERT_EQ(played[i], 0.0f) << i;
}

TEST_F(PlayerTest, ChannelGainsStayUnderTheMasterGain)
{
    VELMAUDIO doc = Open(2, 0.5);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_NE(player, nullptr);
    // Six channel gains, all 1 by default, even on a two-channel document.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(VELMPLAY_GetChannelGain(player, c), 1.0);
    // A channel gain above the master is held to it: 2.0 under a master of 1 reads back as 1.
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 0, 2.0));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 0), 1.0);
    ASSERT_TRUE(VELMPLAY_SetMasterGain(player, 0.5));
    // Lowering the master to 0.5 pulls every channel down to it. A later 0.8 is held to 0.5 too,
    // while 0.25 stays as set.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(VELMPLAY_GetChannelGain(player, c), 0.5);
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 5, 0.8));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 5), 0.5);
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 1, 0.25));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 1), 0.25);
    // Channels 6 and −1 are out of range and refused. Reading channel 6, or any channel of a null
    // player, gives 0.
    EXPECT_FALSE(VELMPLAY_SetChannelGain(player, 6, 0.0));
    EXPECT_FALSE(VELMPLAY_SetChannelGain(player, -1, 0.0));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 6), 0.0);
    EXPECT_EQ(VELMPLAY_GetChannelGain(nullptr, 0), 0.0);

    // A half master gain halves what is heard.
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 1, 0.5));
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 0, 1000));
    ASSERT_TRUE(StartLinked(doc, player));
    ASSERT_TRUE(Gone(doc));
    std::vector<float> half = Samples(doc, 0, 1000);
    for (float &x : half) x *= 0.5f;
    EXPECT_TRUE(Holds(Played(), 0, half));
}

TEST_F(PlayerTest, AMutedChannelFallsSilentWithinFiftyMilliseconds)
{
    VELMAUDIO doc = Open(2, 1.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 0, 4000));
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 1, 0.0));
    ASSERT_TRUE(StartLinked(doc, player));
    ASSERT_TRUE(Gone(doc));
    // Played is interleaved: frame i has its left sample at 2i and its right at 2i + 1.
    const std::vector<float> played = Played(), stored = Samples(doc, 0, 4000);
    ASSERT_GE(played.size(), stored.size());
    const int fade = kRate / 20; // 50 ms
    for (int i = 0; i < 4000; ++i) {
        // The untouched left channel matches within 1.5 of a 16-bit step.
        ASSERT_NEAR(played[2 * i], stored[2 * i], 1.5 / 32768) << i;
        const float right = played[2 * i + 1];
        // From the fade's end on, the right channel is exactly zero. Before that it stays under a
        // linear ramp from full to nothing, plus two 16-bit steps; at i = fade / 2 the bound is
        // half the stored magnitude.
        if (i >= fade)
            ASSERT_EQ(right, 0.0f) << i;
        else
            ASSERT_LE(std::fabs(right), std::fabs(stored[2 * i + 1]) * (1.0 - double(i) / fade) + 2.0 / 32768) << i;
    }
    // Halfway through the fade the channel is still heard.
    float loudest = 0.0f;
    // The fade is not a cut: between a quarter and a half of it, the right channel still peaks
    // above 0.1.
    for (int i = fade / 4; i < fade / 2; ++i) loudest = std::max(loudest, std::fabs(played[2 * i + 1]));
    EXPECT_GT(loudest, 0.1f);
}

TEST_F(PlayerTest, TheChannelMaskMutesThePlayersChannels)
{
    VELMAUDIO doc = Open(2, 4.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, 0x10000));
    // Starting through the document creates its player, which VELMAUDIO_Player then returns.
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    VELMPLAYER player = VELMAUDIO_Player(doc);
    // Mask 0x1 leaves channel 0 at gain 1 and sets channel 1 to 0; 0x3 brings channel 1 back to 1.
    ASSERT_TRUE(VELMAUDIO_SetChannelMask(doc, 0x1));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 0), 1.0);
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 1), 0.0);
    ASSERT_TRUE(VELMAUDIO_SetChannelMask(doc, 0x3));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 1), 1.0);
    EXPECT_TRUE(VELMAUDIO_PlayStop(doc));
}

TEST_F(PlayerTest, AnEffectChangesWhatIsHeard)
{
    VELMAUDIO doc = Open(1, 1.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    // An unknown stage name is refused.
    EXPECT_FALSE(VELMPLAY_ChangeEffect(player, "nosuchstage[x=%d]", 1));
    // A path too wide to hold leaves the player without an effect.
    EXPECT_FALSE(VELMPLAY_ChangeEffect(player, "fmtconv[sr=%d,nc=%d]", 1000000, 64));
    EXPECT_EQ(VELMPLAY_GetOutputFormat(player).sampleRate, kRate);
    EXPECT_EQ(VELMPLAY_GetOutputFormat(player).numChannels, 1);
    // The second change reconfigures the first one's path.
    ASSERT_TRUE(VELMPLAY_ChangeEffect(player, "amplify[factor=%d]", 3));
    // A stage that needs the whole stream cannot play.
    EXPECT_FALSE(VELMPLAY_ChangeEffect(player, "%s", "loudness"));
    // An LV2 plug-in plays too: mda's Overdrive without drive is a gain (here -10 dB).
    ASSERT_TRUE(VELMPLAY_ChangeEffect(player, "%s", "invert:lv2[uri=http://drobilla.net/plugins/mda/Overdrive,drive=0,output=0.25]"));
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 0, 2000));
    ASSERT_TRUE(StartLinked(doc, player));
    ASSERT_TRUE(Gone(doc));
    std::vector<float> inverted = Samples(doc, 0, 2000);
    // -10 dB is a factor of 10^(−10/20) = 10^−0.5 ≈ 0.316, applied to the inverted samples. No
    // factor of 3 appears, so amplify is no longer in the path.
    for (float &x : inverted) x = -x * std::pow(10.0f, -0.5f);
    EXPECT_TRUE(Holds(Played(), 0, inverted));
}

TEST_F(PlayerTest, AnEffectThatChangesTheRateReachesTheDevice)
{
    VELMAUDIO doc = Open(1, 1.0, 200.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    // The input format keeps the document's rate, while the output rate doubles.
    EXPECT_EQ(VELMPLAY_GetInputFormat(player).sampleRate, kRate);
    ASSERT_TRUE(VELMPLAY_ChangeEffect(player, "fmtconv[sr=%d]", 2 * kRate));
    EXPECT_EQ(VELMPLAY_GetOutputFormat(player).sampleRate, 2 * kRate);
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 0, 4000));
    ASSERT_TRUE(StartLinked(doc, player));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_PlayPosition(player) >= 2000; }));
    EXPECT_LE(VELMPLAY_PlayPosition(player), 4000); // positions are the document's samples
    ASSERT_TRUE(Gone(doc));
    int rate = 0;
    // The file written for playback carries the doubled rate.
    const std::vector<float> played = velmtest::read_audio(playedFile, &rate);
    EXPECT_EQ(rate, 2 * kRate);
    // The resampled tone keeps its level.
    float peak = 0.0f;
    // The peak over samples 1000–6000 of the played file, away from its start, must stay at 0.5
    // within 0.02.
    for (size_t i = 1000; i < 6000 && i < played.size(); ++i) peak = std::max(peak, std::fabs(played[i]));
    EXPECT_NEAR(peak, 0.5f, 0.02f);
    // A null player reports zero rate and zero channels for both formats.
    EXPECT_EQ(VELMPLAY_GetOutputFormat(nullptr).sampleRate, 0);
    EXPECT_EQ(VELMPLAY_GetInputFormat(nullptr).numChannels, 0);
}

TEST_F(PlayerTest, AFilePlayerPlaysAFile)
{
    const std::string path = dir.file("file.wav");
    const std::vector<float> tone = velmtest::sine(kRate, 2, 3000, 300.0, 0.4);
    ASSERT_TRUE(velmtest::write_audio(path, tone, kRate, 2));
    // A missing file and a null path both yield no player.
    EXPECT_EQ(VELMPLAY_CreateFilePlayer(dir.file("missing.wav").c_str(), "AUTO", 0), nullptr);
    EXPECT_EQ(VELMPLAY_CreateFilePlayer(nullptr, "AUTO", 0), nullptr);
    VELMPLAYER player = VELMPLAY_CreateFilePlayer(path.c_str(), "AUTO", 0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(VELMPLAY_GetInputFormat(player).numChannels, 2);
    ASSERT_TRUE(VELMPLAY_Start(player));
    // The update timer destroys it once the file has played.
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_GetStatus(player) == 0; }));
    const std::vector<float> played = Played();
    ASSERT_GE(played.size(), tone.size());
    // Each played sample is within 1.5 of a 16-bit step of the written tone.
    for (size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(played[i], tone[i], 1.5 / 32768) << i;
}

TEST_F(PlayerTest, AFilePlayerDestroyedWhileTheDeviceReadsLetsTheDeviceFinishFirst)
{
    // A long device buffer keeps the device thread reading the file while
    // the player goes away.
    soundtest::Setting buffer{"libvelm.playback.osbuffersize", "4"};
    const std::string path = dir.file("long.wav");
    // 40 seconds of tone, far longer than any round lasts.
    ASSERT_TRUE(velmtest::write_audio(path, velmtest::sine(kRate, 2, kRate * 40, 300.0, 0.4), kRate, 2));
    // Eight rounds of create, start and immediate destroy. Each destroy must succeed and leave the
    // status at 0 at once.
    for (int round = 0; round < 8; ++round) {
        VELMPLAYER player = VELMPLAY_CreateFilePlayer(path.c_str(), "AUTO", 0);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(VELMPLAY_Start(player));
        EXPECT_TRUE(VELMPLAY_DestroyPlayer(player));
        EXPECT_EQ(VELMPLAY_GetStatus(player), 0);
    }
}

TEST_F(PlayerTest, WaitingRunsTheUpdatesUntilTheEnd)
{
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    // With no player, waiting returns false at once.
    EXPECT_FALSE(VELMAUDIO_PlayWait(doc));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 0, 6000));
    // Plays the 0–6000 selection. The wait returns only once the player is destroyed, so exactly
    // one destroy notification has been seen.
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_SELECTIONS, 0, 0));
    EXPECT_TRUE(VELMAUDIO_PlayWait(doc));
    EXPECT_EQ(VELMAUDIO_Player(doc), nullptr);
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_DESTROYED), 1);
    EXPECT_TRUE(Holds(Played(), 0, Samples(doc, 0, 6000)));

    // A position handler's 0 ends the wait and leaves the player playing.
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    // From here the fixture's handler answers position events with 0.
    events.refuse = VELMPLAY_NOTIFY_POSITION;
    EXPECT_TRUE(VELMAUDIO_PlayWait(doc));
    EXPECT_NE(VELMAUDIO_Player(doc), nullptr);
    events.refuse = 0;
    EXPECT_TRUE(VELMAUDIO_PlayStop(doc));
}

// Never advanced: it is passed only to the SetGUITimer call that is refused.
int ticks = 0;
// GUI timer callback: counts ticks through the pointer it was registered with and returns 1.
int CountTick(void *user)
{
    ++*static_cast<int *>(user);
    return 1;
}

TEST_F(PlayerTest, TheUpdateCanBeReplacedBeforeTheStart)
{
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    int count = 0;
    // Set before the start, the callback is taken. After the start the same call is refused, so
    // ticks stays 0.
    ASSERT_TRUE(VELMPLAY_SetGUITimer(player, CountTick, &count));
    ASSERT_TRUE(StartLinked(doc, player));
    EXPECT_FALSE(VELMPLAY_SetGUITimer(player, CountTick, &ticks));
    // At least three ticks reach the counter registered first.
    ASSERT_TRUE(soundtest::WaitFor([&] { return count >= 3; }));
    // The shell's callback replaced the player's own update.
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_POSITION), 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(VELMAUDIO_PlayStop(doc));
}

TEST_F(PlayerTest, ADestroyedPlayerIsRefused)
{
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    // A second start on a running player is refused.
    ASSERT_TRUE(VELMPLAY_Start(player));
    EXPECT_FALSE(VELMPLAY_Start(player));
    // After destroy every call on the handle is refused: a second destroy, stop and linking. The
    // play position reads −1.
    EXPECT_TRUE(VELMPLAY_DestroyPlayer(player));
    EXPECT_FALSE(VELMPLAY_DestroyPlayer(player));
    EXPECT_FALSE(VELMPLAY_Stop(player));
    EXPECT_EQ(VELMPLAY_PlayPosition(player), -1);
    // A null document yields no player.
    EXPECT_EQ(VELMPLAY_CreatePlayer(nullptr, 0), nullptr);
    EXPECT_FALSE(VELMAUDIO_LinkPlayer(doc, player));

    // A document links only its own player, and only one.
    VELMAUDIO other = Open(1, 1.0);
    ASSERT_NE(other, nullptr);
    VELMPLAYER mine = VELMPLAY_CreatePlayer(doc, 0), theirs = VELMPLAY_CreatePlayer(other, 0);
    // A player made for another document can be neither linked nor unlinked here, and linking
    // one's own player a second time fails.
    EXPECT_FALSE(VELMAUDIO_LinkPlayer(doc, theirs));
    EXPECT_TRUE(VELMAUDIO_LinkPlayer(doc, mine));
    EXPECT_FALSE(VELMAUDIO_LinkPlayer(doc, mine));
    EXPECT_FALSE(VELMAUDIO_UnlinkPlayer(doc, theirs));
    EXPECT_EQ(VELMAUDIO_Player(doc), mine);
    // Unlinking clears the document's player.
    EXPECT_TRUE(VELMAUDIO_UnlinkPlayer(doc, mine));
    EXPECT_EQ(VELMAUDIO_Player(doc), nullptr);
    // Players not linked anywhere go with their documents.
    EXPECT_EQ(VELMPLAY_GetStatus(theirs), VELMPLAY_STATUS_CREATED);
    EXPECT_TRUE(VELMAUDIO_Close(other));
    docs.pop_back();
    EXPECT_EQ(VELMPLAY_GetStatus(theirs), 0);
    EXPECT_EQ(VELMPLAY_GetStatus(mine), VELMPLAY_STATUS_CREATED);
    // Null players are refused for mask and device changes.
    EXPECT_FALSE(VELMPLAY_SetChannelMask(nullptr, 0x3));
    EXPECT_FALSE(VELMPLAY_ChangeDevice(nullptr, "Virtual Device"));
}

TEST_F(PlayerTest, AHandlerMayDestroyThePlayerItIsToldAbout)
{
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    // Holds the event code that should destroy the player; 0 disarms it.
    struct Doom {
        uint32_t code;
    } doom{0};
    // Destroys the player named in data1 when the event's code matches, and returns 1 for every
    // event.
    auto destroy = [](const BLNotifyEvent *event, void *user) {
        if (event->event == static_cast<Doom *>(user)->code)
            VELMPLAY_DestroyPlayer(static_cast<VELMPLAYER>(event->data1));
        return 1;
    };
    BLNOTIFY_AddHandler(VELMAUDIO_Dispatcher(doc), destroy, &doom);
    // Each call fails once its announcement took the player away.
    for (uint32_t code : {VELMPLAY_NOTIFY_START, VELMPLAY_NOTIFY_PAUSE, VELMPLAY_NOTIFY_RESUME, VELMPLAY_NOTIFY_STOP}) {
        // Disarmed while the player is created and brought to the state the call needs, so those
        // earlier steps cannot destroy it.
        doom.code = 0;
        VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
        ASSERT_NE(player, nullptr);
        // Pause and stop need a started player; resume also needs a paused one.
        if (code != VELMPLAY_NOTIFY_START) ASSERT_TRUE(VELMPLAY_Start(player));
        if (code == VELMPLAY_NOTIFY_RESUME) ASSERT_TRUE(VELMPLAY_Pause(player));
        doom.code = code;
        const int result = code == VELMPLAY_NOTIFY_START   ? VELMPLAY_Start(player)
                           : code == VELMPLAY_NOTIFY_PAUSE ? VELMPLAY_Pause(player)
                           : code == VELMPLAY_NOTIFY_RESUME ? VELMPLAY_Resume(player)
                                                            : VELMPLAY_Stop(player);
        // Each call returns 0, and the player is gone because the handler for its announcement
        // destroyed it.
        EXPECT_EQ(result, 0) << code;
        EXPECT_EQ(VELMPLAY_GetStatus(player), 0) << code;
    }
    BLNOTIFY_DelHandler(VELMAUDIO_Dispatcher(doc), destroy, &doom);
}

TEST_F(PlayerTest, AHandlerOfTheCursorMovedByStopMayDestroyThePlayer)
{
    // With this setting, stopping moves the edit cursor.
    soundtest::Setting move{"libvelm.playback.movecursoronstop", "1"};
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(VELMPLAY_Start(player));
    // Stopping away from the start moves the cursor, and so tells the shell.
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_PlayPosition(player) > 0; }));
    auto destroy = [](const BLNotifyEvent *event, void *user) {
        // Destroys the player passed as user when the cursor-move event arrives, which happens in
        // the middle of Stop.
        if (event->event == 0x2001C) VELMPLAY_DestroyPlayer(static_cast<VELMPLAYER>(user));
        return 1;
    };
    BLNOTIFY_AddHandler(VELMAUDIO_Dispatcher(doc), destroy, player);
    // Stop still reports success although the player is gone by the time it returns.
    EXPECT_TRUE(VELMPLAY_Stop(player));
    EXPECT_EQ(VELMPLAY_GetStatus(player), 0);
    BLNOTIFY_DelHandler(VELMAUDIO_Dispatcher(doc), destroy, player);
}

TEST_F(PlayerTest, AStoppedPlayerIsNotRestartedOnAnotherDevice)
{
    soundtest::Plugged test_device{"libvelm.sound.testdevice", "1"};
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_Start(player));
    ASSERT_TRUE(VELMPLAY_Stop(player));
    // A stopped player is refused a device change and stays stopped rather than starting again.
    EXPECT_FALSE(VELMPLAY_ChangeDevice(player, "Audio IO Test Device"));
    EXPECT_EQ(VELMPLAY_GetStatus(player), VELMPLAY_STATUS_STOPPED);
    EXPECT_FALSE(VELMPLAY_IsPlaying(player));
    EXPECT_TRUE(VELMPLAY_DestroyPlayer(player));
}

TEST_F(PlayerTest, MovesBeyondTheEndsStopThere)
{
    VELMAUDIO doc = Open(1, 1.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(VELMPLAY_Goto(nullptr, 0));
    EXPECT_FALSE(VELMPLAY_Offset(nullptr, 0));
    // The largest offsets land on the ends, whatever the position was.
    ASSERT_TRUE(VELMPLAY_Goto(player, 3000));
    ASSERT_TRUE(VELMPLAY_Offset(player, INT64_MAX));
    ASSERT_TRUE(VELMPLAY_Offset(player, -1000));
    ASSERT_TRUE(VELMPLAY_Start(player));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_GetStatus(player) == 0; }));
    EXPECT_TRUE(Holds(Played(), 0, Samples(doc, 7000, 1000)));

    player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_NE(player, nullptr);
    // INT64_MIN, both as a Goto and as an Offset, is held at 0. Adding 2000 then starts playback
    // at 2000, and it runs to 8000: 6000 samples.
    ASSERT_TRUE(VELMPLAY_Goto(player, INT64_MIN));
    ASSERT_TRUE(VELMPLAY_Offset(player, INT64_MIN));
    ASSERT_TRUE(VELMPLAY_Offset(player, 2000));
    ASSERT_TRUE(VELMPLAY_Start(player));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_GetStatus(player) == 0; }));
    EXPECT_TRUE(Holds(Played(), 0, Samples(doc, 2000, 6000)));
}

TEST_F(PlayerTest, TheSameDeviceIsKept)
{
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    VELMPLAYER player = VELMAUDIO_Player(doc);
    // Changing to the device already in use succeeds and keeps the player playing; a null name is
    // refused.
    EXPECT_TRUE(VELMPLAY_ChangeDevice(player, "Virtual Device"));
    EXPECT_FALSE(VELMPLAY_ChangeDevice(player, nullptr));
    EXPECT_EQ(VELMPLAY_GetStatus(player), VELMPLAY_STATUS_PLAYING);
    EXPECT_TRUE(VELMAUDIO_PlayStop(doc));
}

TEST_F(PlayerTest, ThePlayCursorMovesOnlyForARunningPlayer)
{
    VELMAUDIO doc = Open(1, 8.0);
    ASSERT_NE(doc, nullptr);
    // With no player, both setters return −1 and the cursor cannot be shown.
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 100), -1);
    EXPECT_EQ(VELMAUDIO_UpdatePlayCursorPosition(doc, 100), -1);
    EXPECT_FALSE(VELMAUDIO_ShowPlayCursor(doc));

    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    ASSERT_TRUE(StartLinked(doc, VELMPLAY_CreatePlayer(doc, 0)));
    // Waits for the cursor to pass 1000, then pauses so it holds still.
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMAUDIO_GetPlayCursorPosition(doc) > 1000; }));
    ASSERT_TRUE(VELMAUDIO_PlayPause(doc));
    const int64_t shown = VELMAUDIO_GetPlayCursorPosition(doc);
    events.playCursor.clear();

    // The user moves it: playback goes there, the document says so.
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 40000), shown);
    EXPECT_EQ(VELMAUDIO_GetPlayCursorPosition(doc), 40000);
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 40000), 0);
    EXPECT_EQ(VELMAUDIO_UpdatePlayCursorPosition(doc, 40000), 0);
    // Update also returns the previous position and clamps: 1 << 30 lands on 64000, the end of
    // this document.
    EXPECT_EQ(VELMAUDIO_UpdatePlayCursorPosition(doc, 1 << 30), 40000); // clamped to the end
    EXPECT_EQ(VELMAUDIO_GetPlayCursorPosition(doc), 64000);
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 40000), 64000);
    // Only the three real moves were announced, in order; the two calls that moved nothing added
    // no event.
    EXPECT_EQ(events.playCursor, (std::vector<int64_t>{40000, 64000, 40000}));

    ASSERT_TRUE(VELMAUDIO_PlayResume(doc));
    // Resumed from 40000, playback passes 42000 but has not yet reached the end.
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMAUDIO_GetPlayCursorPosition(doc) > 42000; }));
    EXPECT_LT(VELMAUDIO_GetPlayCursorPosition(doc), 64000);
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
    // After the stop, setting the cursor is refused again and the cursor is hidden.
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 100), -1);
    EXPECT_FALSE(VELMAUDIO_PlayCursorVisible(doc));
}

TEST_F(PlayerTest, PlaybackFollowsTheCursorTheUserMoves)
{
    VELMAUDIO doc = Open(1, 8.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    ASSERT_TRUE(StartLinked(doc, VELMPLAY_CreatePlayer(doc, 0)));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMAUDIO_GetPlayCursorPosition(doc) > 1000; }));
    // Still under 30000, so the jump to 50000 is a real move forward.
    ASSERT_LT(VELMAUDIO_GetPlayCursorPosition(doc), 30000);
    // Moving the edit cursor while playing moves playback too, which then passes 50000.
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 50000));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMAUDIO_GetPlayCursorPosition(doc) > 50000; }));
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
}

TEST_F(PlayerTest, KeptCursorsAreNeverShown)
{
    VELMAUDIO doc = Open(1, 4.0);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS | VELMPLAY_KEEP_CURSORS, 0, 0));
    const int updates = events.Count(VELMPLAY_NOTIFY_POSITION);
    // Waits for three more position updates, so the player has been running for a while.
    ASSERT_TRUE(soundtest::WaitFor([&] { return events.Count(VELMPLAY_NOTIFY_POSITION) >= updates + 3; }));
    // The play cursor stays hidden and cannot be set, and event 0x2001D is never sent.
    EXPECT_FALSE(VELMAUDIO_PlayCursorVisible(doc));
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 100), -1);
    EXPECT_EQ(events.Count(0x2001D), 0);
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
}

} // namespace
