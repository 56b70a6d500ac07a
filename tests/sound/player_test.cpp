// Playback through the virtual device: what is heard, the position, how it ends, what the document sees.
#include "player_support.hpp"

#include <sys/resource.h>

#include <csignal>

#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "edit/velmedit.h"
#include "edit/velmselection.h"

using namespace playtest;

namespace {

constexpr uint32_t kVisible = 0x200000;

// Starts a hand-made player and links it, so that the document's queries and Gone() see it.
bool StartLinked(VELMAUDIO doc, VELMPLAYER player)
{
    return player && VELMPLAY_Start(player) && VELMAUDIO_LinkPlayer(doc, player);
}

int CountTick(void *user)
{
    ++*static_cast<int *>(user);
    return 1;
}

::testing::AssertionResult SilentFrom(const std::vector<float> &played, size_t from)
{
    for (size_t i = from; i < played.size(); ++i)
        if (played[i] != 0.0f) return ::testing::AssertionFailure() << "sample " << i << " is " << played[i];
    return ::testing::AssertionSuccess();
}

// The device counts on past the data: the position rests exactly on the range's end until
// the stop, which leaves the cursor there.
TEST_F(PlayerTest, ThePositionRestsOnTheRangesEndUntilTheStop)
{
    soundtest::Setting move{"libvelm.playback.movecursoronstop", "1"};
    VELMAUDIO doc = Open(1, 1.0);
    const struct {
        int64_t begin, end, heard; // a negative begin: two blocks [1000, 2000) and [5000, end)
    } ranges[] = {{2000, 6000, 6000}, {6000, 8000, 8000}, {6000, 7999, 7999}, {6000, 9000, 8000}, {-1, 5500, 5500}};
    for (const auto &range : ranges) {
        VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
        ASSERT_NE(player, nullptr);
        int ticks = 0; // the player's own update would destroy it at the end
        ASSERT_TRUE(VELMPLAY_SetGUITimer(player, CountTick, &ticks));
        if (range.begin >= 0) {
            ASSERT_TRUE(VELMPLAY_SetPlayRange(player, range.begin, range.end));
        } else {
            ASSERT_TRUE(VELMPLAY_AddBlock(player, 1000, 2000, 0));
            ASSERT_TRUE(VELMPLAY_AddBlock(player, 5000, range.end, 0));
        }
        VELMAUDIO_SetCursorPosition(doc, 0);
        ASSERT_TRUE(StartLinked(doc, player));
        ASSERT_TRUE(soundtest::WaitFor([&] { return !VELMPLAY_IsPlaying(player); })) << range.end;
        EXPECT_EQ(VELMPLAY_PlayPosition(player), range.heard) << range.end;
        ASSERT_TRUE(VELMPLAY_Stop(player));
        EXPECT_EQ(VELMAUDIO_GetCursorPosition(doc), range.heard) << range.end;
        ASSERT_TRUE(VELMAUDIO_UnlinkPlayer(doc, player));
        ASSERT_TRUE(VELMPLAY_DestroyPlayer(player));
    }
}

TEST_F(PlayerTest, ModesChooseTheRangeAndTheViewEndsIt)
{
    VELMAUDIO doc = Open(1, 1.0);
    EXPECT_FALSE(VELMAUDIO_PlayStart(doc, 7, 0, 0));
    EXPECT_FALSE(VELMAUDIO_PlayStart(nullptr, VELMPLAY_MODE_LIMITS, 0, 0));

    // The range [2000, 4000) from or to a cursor inside it; a cursor on either edge leaves it whole.
    const struct {
        int64_t cursor;
        uint32_t side;
        int64_t begin, frames;
    } cases[] = {{3000, VELMPLAY_FROM_CURSOR, 3000, 1000}, {3000, VELMPLAY_TO_CURSOR, 2000, 1000},
                 {4000, VELMPLAY_FROM_CURSOR, 2000, 2000}, {2000, VELMPLAY_TO_CURSOR, 2000, 2000},
                 {2000, VELMPLAY_FROM_CURSOR, 2000, 2000}, {4000, VELMPLAY_TO_CURSOR, 2000, 2000}};
    for (const auto &c : cases) {
        VELMAUDIO_SetCursorPosition(doc, c.cursor);
        ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_RANGE | c.side, 2000, 4000));
        ASSERT_TRUE(Gone(doc));
        const std::vector<float> played = Played();
        EXPECT_TRUE(Holds(played, 0, Samples(doc, c.begin, c.frames))) << c.cursor << " " << c.side;
        EXPECT_TRUE(SilentFrom(played, static_cast<size_t>(c.frames))) << c.cursor << " " << c.side;
    }
    // Playing from the view stops past its right edge.
    soundtest::Setting slower{"libvelm.sound.virtual.speed", "4"};
    doc = Open(1, 4.0);
    events.codes.clear();
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 0, 8000));
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_FROM_VIEW, 0, 0));
    ASSERT_TRUE(Gone(doc));
    const std::vector<float> fromView = Played();
    EXPECT_TRUE(Holds(fromView, 0, Samples(doc, 0, 8000)));
    EXPECT_LT(fromView.size(), 32000u);
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_STOP), 1);
}

TEST_F(PlayerTest, WaitingAndRefusals)
{
    VELMAUDIO doc = Open(1, 4.0);
    events.refuse = VELMPLAY_NOTIFY_START;
    EXPECT_FALSE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    EXPECT_EQ(VELMAUDIO_Player(doc), nullptr);

    events.refuse = VELMPLAY_NOTIFY_PAUSE;
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    EXPECT_FALSE(VELMAUDIO_PlayPause(doc));
    EXPECT_EQ(VELMAUDIO_GetPlayStatus(doc), VELMPLAY_STATUS_PLAYING);

    events.refuse = VELMPLAY_NOTIFY_STOP;
    EXPECT_FALSE(VELMAUDIO_PlayStop(doc));
    // A running player that refuses to stop also keeps a new start away.
    EXPECT_FALSE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));

    events.refuse = 0;
    ASSERT_TRUE(VELMAUDIO_PlayPause(doc));
    events.refuse = VELMPLAY_NOTIFY_RESUME;
    EXPECT_FALSE(VELMAUDIO_PlayResume(doc));
    EXPECT_TRUE(VELMAUDIO_IsPaused(doc));

    events.refuse = 0;
    EXPECT_TRUE(VELMAUDIO_PlayStop(doc));
    EXPECT_FALSE(VELMAUDIO_PlayStop(doc));
    // Waiting runs the updates until the end.
    events.codes.clear();
    EXPECT_FALSE(VELMAUDIO_PlayWait(doc));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 0, 6000));
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_SELECTIONS, 0, 0));
    EXPECT_TRUE(VELMAUDIO_PlayWait(doc));
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_DESTROYED), 1);

    // A position handler's 0 ends the wait and leaves the player playing.
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    events.refuse = VELMPLAY_NOTIFY_POSITION;
    EXPECT_TRUE(VELMAUDIO_PlayWait(doc));
    EXPECT_NE(VELMAUDIO_Player(doc), nullptr);
    events.refuse = 0;
    EXPECT_TRUE(VELMAUDIO_PlayStop(doc));
}

TEST_F(PlayerTest, ClosingUnloadingOrAFormatChangeEndThePlayback)
{
    VELMAUDIO doc = Open(2, 4.0);
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMAUDIO_GetPlayCursorPosition(doc) > 1000; }));

    // A modified document asks first; refusing resumes the playback.
    ASSERT_TRUE(VELMAUDIO_AppendSilence(doc, 100, nullptr));
    events.refuse = 0x20009;
    EXPECT_FALSE(VELMAUDIO_Close(doc));
    EXPECT_EQ(VELMAUDIO_GetPlayStatus(doc), VELMPLAY_STATUS_PLAYING);
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_PAUSE), 1);
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_RESUME), 1);

    // Agreeing closes it under the running device thread's feet, safely, after playing its sound.
    const std::vector<float> start = Samples(doc, 0, 1000);
    events.refuse = 0;
    events.codes.clear();
    EXPECT_TRUE(VELMAUDIO_Close(doc));
    docs.clear();
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_DESTROYED), 1);
    EXPECT_TRUE(Holds(Played(), 0, start));
    doc = Open(2, 4.0);
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    events.refuse = VELMPLAY_NOTIFY_STOP;
    const _audio_format mono = AUDIO_InitFormat(kRate, 1, 16);
    // A player that refuses to stop keeps the format as it is.
    EXPECT_FALSE(VELMAUDIO_ChangeAudioFormat(doc, &mono, nullptr, nullptr, 0, 0, nullptr));
    EXPECT_EQ(VELMAUDIO_NumChannels(doc), 2);
    events.refuse = 0;
    EXPECT_TRUE(VELMAUDIO_ChangeAudioFormat(doc, &mono, nullptr, nullptr, 0, 0, nullptr));
    EXPECT_EQ(VELMAUDIO_NumChannels(doc), 1);

    // Unloading an unchanged document stops its playback too.
    doc = Open(1, 1.0);
    events.codes.clear();
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    VELMAUDIO_CloseEx(doc, 1);
    EXPECT_EQ(events.Count(VELMPLAY_NOTIFY_DESTROYED), 1);
}

TEST_F(PlayerTest, TheSelectionsPlayInTurnThenEndOrLoopAndMovesStopAtTheEnds)
{
    VELMAUDIO doc = Open(1, 1.0);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    EXPECT_FALSE(VELMPLAY_Goto(nullptr, 0));
    // The largest offsets land on the ends, whatever the position was.
    const struct {
        int64_t go, offset, back, from;
    } moves[] = {{3000, INT64_MAX, -1000, 7000}, {INT64_MIN, INT64_MIN, 2000, 2000}};
    for (const auto &m : moves) {
        VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
        ASSERT_TRUE(VELMPLAY_Goto(player, m.go));
        ASSERT_TRUE(VELMPLAY_Offset(player, m.offset));
        ASSERT_TRUE(VELMPLAY_Offset(player, m.back));
        ASSERT_TRUE(VELMPLAY_Start(player));
        ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_GetStatus(player) == 0; }));
        const std::vector<float> heard = Played();
        EXPECT_TRUE(Holds(heard, 0, Samples(doc, m.from, 8000 - m.from))) << m.from;
        EXPECT_TRUE(SilentFrom(heard, static_cast<size_t>(8000 - m.from))) << m.from;
    }

    // Following the view, the selections play in turn, then end or loop.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 1000, 2000));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 3000, 4000));
    const std::vector<float> first = Samples(doc, 1000, 1000), second = Samples(doc, 3000, 1000);
    ASSERT_TRUE(StartLinked(doc, VELMPLAY_CreatePlayer(doc, 0)));
    ASSERT_TRUE(Gone(doc));
    std::vector<float> played = Played();
    EXPECT_TRUE(Holds(played, 0, first));
    EXPECT_TRUE(Holds(played, 1000, second));
    EXPECT_TRUE(SilentFrom(played, 2000));

    soundtest::Setting loop{"libvelm.playback.looponaudioselection", "1"};
    events.positions.clear();
    ASSERT_TRUE(StartLinked(doc, VELMPLAY_CreatePlayer(doc, 0)));
    // Heard: the second chunk, then the first again.
    bool later = false;
    ASSERT_TRUE(soundtest::WaitFor([&] {
        for (int64_t p : events.positions) {
            if (p >= 3000) later = true;
            if (later && p < 2000) return true;
        }
        return false;
    }));
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
    for (int64_t p : events.positions) EXPECT_TRUE((p >= 1000 && p <= 2000) || (p >= 3000 && p <= 4000)) << p;
    played = Played();
    EXPECT_TRUE(Holds(played, 1000, second));
    EXPECT_TRUE(Holds(played, 2000, first));
}

TEST_F(PlayerTest, SpeedIsWholeAndLimitedAndTwoPlaysEverySecondSample)
{
    VELMAUDIO doc = Open(1, 60.0);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 240000));
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(StartLinked(doc, player));
    // The reader takes a new speed at its next read.
    const std::pair<float, float> asked[] = {{2.7f, 2.0f},     {0.5f, 1.0f}, {-0.5f, -1.0f}, {-40.0f, -32.0f},
                                             {-32.0f, -32.0f}, {0.0f, 1.0f}, {40.0f, 32.0f},  {32.0f, 32.0f}};
    for (auto [speed, taken] : asked) {
        ASSERT_TRUE(VELMPLAY_ChangeSpeed(player, speed));
        EXPECT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_GetSpeed(player) == taken; })) << speed;
    }
    EXPECT_FALSE(VELMPLAY_ChangeSpeed(player, NAN));
    doc = Open(1, 1.0);
    player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 6000, 2000));
    ASSERT_TRUE(VELMPLAY_ChangeSpeed(player, 2.0f));
    ASSERT_TRUE(StartLinked(doc, player));
    EXPECT_FALSE(VELMPLAY_SetPlayRange(player, 0, 100)); // the stream is open
    ASSERT_TRUE(Gone(doc));
    const std::vector<float> all = Samples(doc, 2000, 4000);
    std::vector<float> every_second;
    for (size_t i = 0; i < all.size(); i += 2) every_second.push_back(all[i]);
    const std::vector<float> played = Played();
    EXPECT_TRUE(Holds(played, 0, every_second));
    EXPECT_TRUE(SilentFrom(played, every_second.size()));
}

TEST_F(PlayerTest, ChannelGainsMutesAndEffectsChangeWhatIsHeard)
{
    VELMAUDIO doc = Open(2, 0.5);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 0, 2.0));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 0), 1.0);
    ASSERT_TRUE(VELMPLAY_SetMasterGain(player, 0.5));
    for (int c = 0; c < 6; ++c) EXPECT_EQ(VELMPLAY_GetChannelGain(player, c), 0.5);
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 5, 0.8));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 5), 0.5);
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 1, 0.25));
    for (int channel : {6, -1}) EXPECT_FALSE(VELMPLAY_SetChannelGain(player, channel, 0.0));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 6), 0.0);

    // A half master gain halves what is heard.
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 1, 0.5));
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 0, 1000));
    ASSERT_TRUE(StartLinked(doc, player));
    ASSERT_TRUE(Gone(doc));
    std::vector<float> half = Samples(doc, 0, 1000);
    for (float &x : half) x *= 0.5f;
    EXPECT_TRUE(Holds(Played(), 0, half));
    doc = Open(2, 1.0);
    player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 0, 4000));
    ASSERT_TRUE(VELMPLAY_SetChannelGain(player, 1, 0.0));
    ASSERT_TRUE(StartLinked(doc, player));
    ASSERT_TRUE(Gone(doc));
    const std::vector<float> played = Played(), stored = Samples(doc, 0, 4000);
    ASSERT_GE(played.size(), stored.size());
    const int fade = kRate / 20; // 50 ms
    for (int i = 0; i < 4000; ++i) {
        ASSERT_NEAR(played[2 * i], stored[2 * i], 1.5 / 32768) << i;
        const float right = played[2 * i + 1];
        if (i >= fade)
            ASSERT_EQ(right, 0.0f) << i;
        else
            ASSERT_LE(std::fabs(right), std::fabs(stored[2 * i + 1]) * (1.0 - double(i) / fade) + 2.0 / 32768) << i;
    }
    // Halfway through the fade the channel is still heard.
    float loudest = 0.0f;
    for (int i = fade / 4; i < fade / 2; ++i) loudest = std::max(loudest, std::fabs(played[2 * i + 1]));
    EXPECT_GT(loudest, 0.1f);

    // The document's channel mask mutes a running player's channels.
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, 0x10000));
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    player = VELMAUDIO_Player(doc);
    ASSERT_TRUE(VELMAUDIO_SetChannelMask(doc, 0x1));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 1), 0.0);
    ASSERT_TRUE(VELMAUDIO_SetChannelMask(doc, 0x3));
    EXPECT_EQ(VELMPLAY_GetChannelGain(player, 1), 1.0);
    EXPECT_TRUE(VELMAUDIO_PlayStop(doc));
    // An effect changes what is heard, also its rate.
    doc = Open(1, 1.0);
    player = VELMPLAY_CreatePlayer(doc, 0);
    EXPECT_FALSE(VELMPLAY_ChangeEffect(player, "nosuchstage[x=%d]", 1));
    // A path too wide to hold leaves the player without an effect.
    EXPECT_FALSE(VELMPLAY_ChangeEffect(player, "fmtconv[sr=%d,nc=%d]", 1000000, 64));
    EXPECT_EQ(VELMPLAY_GetOutputFormat(player).sampleRate, kRate);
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
    for (float &x : inverted) x = -x * std::pow(10.0f, -0.5f);
    EXPECT_TRUE(Holds(Played(), 0, inverted));
    doc = Open(1, 1.0, 200.0);
    player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_ChangeEffect(player, "fmtconv[sr=%d]", 2 * kRate));
    EXPECT_EQ(VELMPLAY_GetOutputFormat(player).sampleRate, 2 * kRate);
    ASSERT_TRUE(VELMPLAY_SetPlayRange(player, 0, 4000));
    ASSERT_TRUE(StartLinked(doc, player));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_PlayPosition(player) >= 2000; }));
    EXPECT_LE(VELMPLAY_PlayPosition(player), 4000); // positions are the document's samples
    ASSERT_TRUE(Gone(doc));
    int rate = 0;
    const std::vector<float> resampled = velmtest::read_audio(playedFile, &rate);
    EXPECT_EQ(rate, 2 * kRate);
    // The resampled tone keeps its level.
    float peak = 0.0f;
    for (size_t i = 1000; i < 6000 && i < resampled.size(); ++i) peak = std::max(peak, std::fabs(resampled[i]));
    EXPECT_NEAR(peak, 0.5f, 0.02f);
}

TEST_F(PlayerTest, AFilePlayerPlaysAFileAndMayGoWhileTheDeviceReads)
{
    const std::string path = dir.file("file.wav");
    const std::vector<float> tone = velmtest::sine(kRate, 2, 3000, 300.0, 0.4);
    ASSERT_TRUE(velmtest::write_audio(path, tone, kRate, 2));
    EXPECT_EQ(VELMPLAY_CreateFilePlayer(dir.file("missing.wav").c_str(), "AUTO", 0), nullptr);
    VELMPLAYER player = VELMPLAY_CreateFilePlayer(path.c_str(), "AUTO", 0);
    EXPECT_EQ(VELMPLAY_GetInputFormat(player).numChannels, 2);
    ASSERT_TRUE(VELMPLAY_Start(player));
    // The update timer destroys it once the file has played.
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMPLAY_GetStatus(player) == 0; }));
    const std::vector<float> played = Played();
    EXPECT_TRUE(Holds(played, 0, tone));
    EXPECT_TRUE(SilentFrom(played, tone.size()));
    // A long device buffer keeps the device thread reading the file while the player goes away.
    soundtest::Setting buffer{"libvelm.playback.osbuffersize", "4"};
    const std::string longPath = dir.file("long.wav");
    ASSERT_TRUE(velmtest::write_audio(longPath, velmtest::sine(kRate, 2, kRate * 40, 300.0, 0.4), kRate, 2));
    for (int round = 0; round < 8; ++round) {
        VELMPLAYER player = VELMPLAY_CreateFilePlayer(longPath.c_str(), "AUTO", 0);
        ASSERT_TRUE(VELMPLAY_Start(player));
        EXPECT_TRUE(VELMPLAY_DestroyPlayer(player));
        EXPECT_EQ(VELMPLAY_GetStatus(player), 0);
    }
}

TEST_F(PlayerTest, ADestroyedPlayerIsRefusedEvenByAHandler)
{
    VELMAUDIO doc = Open(1, 4.0);
    VELMPLAYER player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_Start(player));
    EXPECT_FALSE(VELMPLAY_Start(player));
    EXPECT_TRUE(VELMPLAY_DestroyPlayer(player));
    EXPECT_FALSE(VELMPLAY_DestroyPlayer(player));
    EXPECT_FALSE(VELMPLAY_Stop(player));
    EXPECT_EQ(VELMPLAY_PlayPosition(player), -1);
    EXPECT_FALSE(VELMAUDIO_LinkPlayer(doc, player));

    // A document links only its own player, and only one.
    VELMAUDIO other = Open(1, 1.0);
    VELMPLAYER mine = VELMPLAY_CreatePlayer(doc, 0), theirs = VELMPLAY_CreatePlayer(other, 0);
    EXPECT_FALSE(VELMAUDIO_LinkPlayer(doc, theirs));
    EXPECT_TRUE(VELMAUDIO_LinkPlayer(doc, mine));
    EXPECT_FALSE(VELMAUDIO_LinkPlayer(doc, mine));
    EXPECT_FALSE(VELMAUDIO_UnlinkPlayer(doc, theirs));
    EXPECT_TRUE(VELMAUDIO_UnlinkPlayer(doc, mine));
    EXPECT_EQ(VELMAUDIO_Player(doc), nullptr);
    // Players not linked anywhere go with their documents.
    EXPECT_TRUE(VELMAUDIO_Close(other));
    docs.pop_back();
    EXPECT_EQ(VELMPLAY_GetStatus(theirs), 0);
    EXPECT_EQ(VELMPLAY_GetStatus(mine), VELMPLAY_STATUS_CREATED);
    soundtest::Plugged test_device{"libvelm.sound.testdevice", "1"};
    doc = Open(1, 4.0);
    player = VELMPLAY_CreatePlayer(doc, 0);
    ASSERT_TRUE(VELMPLAY_Start(player));
    // The same device is kept; no device is refused.
    EXPECT_TRUE(VELMPLAY_ChangeDevice(player, "Virtual Device"));
    EXPECT_FALSE(VELMPLAY_ChangeDevice(player, nullptr));
    EXPECT_EQ(VELMPLAY_GetStatus(player), VELMPLAY_STATUS_PLAYING);
    ASSERT_TRUE(VELMPLAY_Stop(player));
    EXPECT_FALSE(VELMPLAY_ChangeDevice(player, "Audio IO Test Device"));
    EXPECT_EQ(VELMPLAY_GetStatus(player), VELMPLAY_STATUS_STOPPED);
    EXPECT_TRUE(VELMPLAY_DestroyPlayer(player));
    // Each call fails once its announcement, or the cursor move of a stop, took the player away.
    soundtest::Setting move{"libvelm.playback.movecursoronstop", "1"};
    doc = Open(1, 4.0);
    struct Doom {
        uint32_t code;
        VELMPLAYER player;
    } doom{0, nullptr};
    auto destroy = [](const BLNotifyEvent *event, void *user) {
        auto *d = static_cast<Doom *>(user);
        if (event->event == d->code) VELMPLAY_DestroyPlayer(d->player);
        return 1;
    };
    BLNOTIFY_AddHandler(VELMAUDIO_Dispatcher(doc), destroy, &doom);
    const uint32_t cursor_moved = 0x2001C;
    for (uint32_t code : {uint32_t{VELMPLAY_NOTIFY_START}, uint32_t{VELMPLAY_NOTIFY_PAUSE},
                          uint32_t{VELMPLAY_NOTIFY_RESUME}, uint32_t{VELMPLAY_NOTIFY_STOP}, cursor_moved}) {
        doom.code = 0;
        VELMPLAYER player = doom.player = VELMPLAY_CreatePlayer(doc, 0);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(code == VELMPLAY_NOTIFY_START || VELMPLAY_Start(player));
        ASSERT_TRUE(code != VELMPLAY_NOTIFY_RESUME || VELMPLAY_Pause(player));
        // Stopping away from the start moves the cursor, and so tells the shell.
        ASSERT_TRUE(code != cursor_moved || soundtest::WaitFor([&] { return VELMPLAY_PlayPosition(player) > 0; }));
        doom.code = code;
        const int result = code == VELMPLAY_NOTIFY_START    ? VELMPLAY_Start(player)
                           : code == VELMPLAY_NOTIFY_PAUSE  ? VELMPLAY_Pause(player)
                           : code == VELMPLAY_NOTIFY_RESUME ? VELMPLAY_Resume(player)
                                                            : VELMPLAY_Stop(player);
        EXPECT_EQ(result, code == cursor_moved ? 1 : 0) << code;
        EXPECT_EQ(VELMPLAY_GetStatus(player), 0) << code;
    }
    BLNOTIFY_DelHandler(VELMAUDIO_Dispatcher(doc), destroy, &doom);
}

TEST_F(PlayerTest, ThePlayCursorMovesOnlyForARunningPlayer)
{
    VELMAUDIO doc = Open(1, 8.0);
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 100), -1);
    EXPECT_EQ(VELMAUDIO_UpdatePlayCursorPosition(doc, 100), -1);
    EXPECT_FALSE(VELMAUDIO_ShowPlayCursor(doc));

    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, kVisible));
    ASSERT_TRUE(StartLinked(doc, VELMPLAY_CreatePlayer(doc, 0)));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMAUDIO_GetPlayCursorPosition(doc) > 1000; }));
    ASSERT_TRUE(VELMAUDIO_PlayPause(doc));
    const int64_t shown = VELMAUDIO_GetPlayCursorPosition(doc);
    events.playCursor.clear();

    // The user moves it: playback goes there, the document says so.
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 40000), shown);
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 40000), 0);
    EXPECT_EQ(VELMAUDIO_UpdatePlayCursorPosition(doc, 40000), 0);
    EXPECT_EQ(VELMAUDIO_UpdatePlayCursorPosition(doc, 1 << 30), 40000); // clamped to the end
    EXPECT_EQ(VELMAUDIO_GetPlayCursorPosition(doc), 64000);
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 40000), 64000);
    EXPECT_EQ(events.playCursor, (std::vector<int64_t>{40000, 64000, 40000}));

    ASSERT_TRUE(VELMAUDIO_PlayResume(doc));
    ASSERT_TRUE(soundtest::WaitFor([&] { return VELMAUDIO_GetPlayCursorPosition(doc) > 42000; }));
    EXPECT_LT(VELMAUDIO_GetPlayCursorPosition(doc), 64000);
    // The cursor the user moves takes the playback along.
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 10000));
    ASSERT_TRUE(soundtest::WaitFor([&] {
        const int64_t at = VELMAUDIO_GetPlayCursorPosition(doc);
        return at > 10000 && at < 40000;
    }));
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
    EXPECT_EQ(VELMAUDIO_SetPlayCursorPosition(doc, 100), -1);
    EXPECT_FALSE(VELMAUDIO_PlayCursorVisible(doc));
}

// Playback starts while a long compressed file is still decoded; the decode ends as without it.
TEST_F(PlayerTest, PlaysWhileTheFileIsDecoded)
{
    const std::string path = dir.file("long.flac");
    ASSERT_TRUE(velmtest::write_audio(path, velmtest::sine(kRate, 1, 70 * kRate), kRate, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    VELMAUDIO doc = VELMAUDIO_OpenEx(path.c_str(), "AUTO", VELMAUDIO_OPEN_DECODE_IN_BACKGROUND);
    ASSERT_NE(doc, nullptr);
    docs.push_back(doc);
    ASSERT_NE(VELMAUDIO_GetStatus(doc) & STATUS_DECODING, 0u);
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 0, 4000));
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_SELECTIONS, 0, 0));
    ASSERT_TRUE(Gone(doc));
    EXPECT_TRUE(soundtest::WaitFor([doc] { return !(VELMAUDIO_GetStatus(doc) & STATUS_BUSY); }));
    EXPECT_EQ(VELMAUDIO_NumSamples(doc), 70 * kRate);
    EXPECT_GE(Played().size(), 4000u);
}

// The virtual device's file takes no more, as on a full disk: playback stops with one event naming it.
TEST_F(PlayerTest, ALostDeviceStopsThePlaybackWithOneEvent)
{
    VELMAUDIO doc = Open(2, 1.0);
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto *old_handler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, old_limit.rlim_max};
    const bool gone = setrlimit(RLIMIT_FSIZE, &small) == 0 && VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0) &&
                      Gone(doc);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(gone);
    EXPECT_EQ(events.lostDevices, std::vector<std::string>{"Virtual Device"});
}

} // namespace
