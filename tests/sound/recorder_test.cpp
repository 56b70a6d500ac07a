// What recording leaves in the signal, and how the shell starts, follows, vetoes, stops and ends one.
#include "core/velmnavigation.h"
#include "edit/velmedit.h"
#include "edit/velmundo.h"
#include "recorder_support.hpp"

#include <atomic>

namespace {

using rectest::EventProbe;
using rectest::kCaptureFrames;
using rectest::kPcm16Tolerance;
using rectest::kRate;
using rectest::max_difference;
using rectest::Recording;

// The virtual device has no 12000 Hz: it records at a rate it has, and the
// recorder converts to the signal's; what followed moves behind the capture.
TEST_F(Recording, ARateTheDeviceLacksIsConvertedAndTheRestMovesRight)
{
    constexpr int kSignalRate = 12000;
    const std::vector<float> original = velmtest::sine(kSignalRate, 2, 3000, 100.0, 0.3);
    VELMAUDIO doc = document(kSignalRate, 2, original);
    VELMAUDIO_SetCursorPosition(doc, 1000);
    VELMRECORDER r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_NE(r, nullptr);
    const int64_t frames = kCaptureFrames * kSignalRate / kRate;
    ASSERT_TRUE(record_until(r, 1000 + frames + 1200));
    ASSERT_EQ(VELMAUDIO_RecordStop(doc), 1);
    // What followed the cursor moves behind the recording.
    const int64_t recorded = VELMAUDIO_NumSamples(doc) - 3000;
    std::vector<float> rest;
    for (size_t i = 2 * 1000; i < original.size(); i += 2) rest.push_back(original[i]);
    EXPECT_LE(max_difference(doc, 1000 + recorded, rest), kPcm16Tolerance);

    // Away from the ends, where the resamplers ring, both channels carry the capture at the signal's rate.
    const std::vector<float> expected = rectest::swelling_sine(kSignalRate, 1, frames);
    const int64_t edge = kSignalRate / 100;
    const std::vector<float> middle(expected.begin() + edge, expected.end() - edge);
    EXPECT_LE(max_difference(doc, 1000 + edge, middle, 0), 0.01);
    EXPECT_LE(max_difference(doc, 1000 + edge, middle, 1), 0.01);
}

class RecordControl : public rectest::Recording {
protected:
    static constexpr int64_t kLength = 200000;

    // A 25 s document with the cursor at its end and the view on [0, view_end].
    VELMAUDIO long_document(int64_t view_end)
    {
        VELMAUDIO doc = document(kRate, 1, velmtest::sine(kRate, 1, kLength));
        if (!doc) return nullptr;
        VELMAUDIO_SetCursorPosition(doc, kLength);
        return VELMAUDIO_Zoom(doc, 0, view_end) ? doc : nullptr;
    }
};

// A slow caller: the clock's first reading after arm() takes 100 ms, as for a held-up starting thread.
struct SlowClock {
    static inline std::atomic<bool> armed{false};
    SlowClock() { VELMNATIVE_SetClock(now, nullptr); }
    ~SlowClock() { VELMNATIVE_SetClock(nullptr, nullptr); }
    void arm() { armed = true; }
    static uint64_t now(void *)
    {
        if (armed.exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count());
    }
};

TEST_F(RecordControl, TheViewFollowsTheRecordingOrPositionEventsAreSentInstead)
{
    VELMAUDIO doc = long_document(1000);
    ASSERT_NE(doc, nullptr);
    EventProbe positions(doc, VELMRECORD_NOTIFY_POSITION);
    SlowClock slow;
    slow.arm();
    VELMRECORDER r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(positions.positions.at(0), kLength);
    const VELMSTATE *state = VELMAUDIO_GetState(doc);
    // A view shorter than ten seconds widens to ten at the start.
    EXPECT_EQ(state->viewBegin, 0);
    EXPECT_EQ(state->viewEnd, 10 * kRate);
    ASSERT_TRUE(soundtest::WaitFor([state] { return state->recordPosition > kLength + 1000; }));
    // The window (30 s by default) is wider than the document: all of it shows.
    EXPECT_EQ(state->viewBegin, 0);
    EXPECT_EQ(state->viewEnd, state->recordPosition);
    EXPECT_GE(positions.count, 2); // the start, then the updates
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);

    // A window of exactly ten seconds ends at the record position.
    soundtest::Setting window{"libvelm.record.viewwindowtime", "10"};
    ASSERT_NE(VELMAUDIO_RecordStart(doc, 0, nullptr), nullptr);
    const int64_t start = state->recordStart;
    ASSERT_TRUE(soundtest::WaitFor([state, start] { return state->recordPosition > start + 1000; }));
    EXPECT_EQ(state->viewEnd, state->recordPosition);
    EXPECT_EQ(state->viewBegin, state->recordPosition - 10 * kRate);
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
}

TEST_F(RecordControl, TheShellMayTakeOverTheTimerAndAPositionHandlerMayStop)
{
    VELMAUDIO doc = document(kRate, 1);
    VELMRECORDER r = VELMRECORD_CreateRecorder(doc, 0, 0);
    ASSERT_NE(r, nullptr);
    int ticks = 0;
    auto tick = [](void *user) { return ++*static_cast<int *>(user); };
    ASSERT_EQ(VELMRECORD_SetGUITimer(r, tick, &ticks), 1);
    ASSERT_EQ(VELMRECORD_Start(r, nullptr), 1);
    EXPECT_EQ(VELMRECORD_SetGUITimer(r, nullptr, nullptr), 0);
    ASSERT_TRUE(soundtest::WaitFor([&ticks] { return ticks >= 2; }));
    // The recorder's own update no longer runs: the range stays at its start.
    EXPECT_EQ(VELMAUDIO_GetState(doc)->recordPosition, 0);
    EXPECT_GT(VELMRECORD_RecordPosition(r), 0);
    EXPECT_EQ(VELMRECORD_Stop(r), 1);
    EXPECT_EQ(VELMRECORD_DestroyRecorder(r), 1);
    // The shell may end the recording from the position event the timer sends.
    for (uint32_t flags : {0u, VELMRECORD_FLAG_NOTIFY_POSITION}) {
        VELMAUDIO doc = document(kRate, 1);
        auto stop = [](const BLNotifyEvent *event, void *user) {
            if (event->event == VELMRECORD_NOTIFY_POSITION && *static_cast<const int64_t *>(event->data1) > 0)
                VELMAUDIO_RecordStop(static_cast<VELMAUDIO>(user));
            return 1;
        };
        BLNOTIFY_AddHandler(VELMAUDIO_Dispatcher(doc), stop, doc);
        const int64_t view_end = VELMAUDIO_GetState(doc)->viewEnd;
        ASSERT_NE(VELMAUDIO_RecordStart(doc, flags, nullptr), nullptr);
        EXPECT_TRUE(soundtest::WaitFor([doc] { return !VELMAUDIO_IsRecording(doc); })) << flags;
        // With position events asked for, the view stays where it is.
        if (flags) {
            EXPECT_EQ(VELMAUDIO_GetState(doc)->viewEnd, view_end);
        }
        EXPECT_GT(VELMAUDIO_NumSamples(doc), 0) << flags;
        pump();
    }
}

// A vetoed start records nothing, a vetoed stop keeps recording.
TEST_F(RecordControl, VetoesAreObeyed)
{
    VELMAUDIO doc = document(kRate, 1, velmtest::sine(kRate, 1, 1000));
    {
        EventProbe refuse(doc, VELMRECORD_NOTIFY_START, 0);
        EventProbe destroyed(doc, VELMRECORD_NOTIFY_DESTROYED);
        EXPECT_EQ(VELMAUDIO_RecordStart(doc, VELMRECORD_FLAG_UNDO, "Record"), nullptr);
        EXPECT_EQ(refuse.count, 1);
        EXPECT_EQ(destroyed.count, 1);
        EXPECT_EQ(VELMUNDO_Count(doc), 0);
        pump();
        EXPECT_EQ(VELMAUDIO_NumSamples(doc), 1000);
        EXPECT_EQ(VELMAUDIO_GetState(doc)->recordStart, -1);
    }
    VELMRECORDER r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_NE(r, nullptr);
    {
        EventProbe refuse(doc, VELMRECORD_NOTIFY_STOP, 0);
        EXPECT_EQ(VELMAUDIO_RecordStop(doc), 0);
        EXPECT_EQ(refuse.data1[0], static_cast<void *>(r));
        // Nor can a new start replace it.
        EXPECT_EQ(VELMAUDIO_RecordStart(doc, 0, nullptr), nullptr);
        // A format change that cannot stop the recording does not happen.
        _audio_format wider{kRate, 2, 16, 0, 0};
        EXPECT_EQ(VELMAUDIO_ChangeAudioFormat(doc, &wider, nullptr, nullptr, 0, 0, nullptr), 0);
        EXPECT_EQ(AUDIOSIGNAL_NumChannels(VELMAUDIO_GetAudioSignal(doc)), 1);
    }
    EXPECT_TRUE(record_until(r, VELMRECORD_RecordPosition(r) + 1000));
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
}

TEST_F(RecordControl, UndoUnloadFinalizeOrCloseEndTheRecording)
{
    VELMAUDIO doc = document(kRate, 1, velmtest::sine(kRate, 1, 1000));
    VELMRECORDER r = VELMAUDIO_RecordStart(doc, VELMRECORD_FLAG_UNDO, "Record");
    ASSERT_TRUE(record_until(r, 2000));
    ASSERT_EQ(VELMAUDIO_Undo(doc), 1);
    EXPECT_EQ(VELMAUDIO_GetState(doc)->recordStart, -1);
    pump();
    EXPECT_EQ(VELMAUDIO_NumSamples(doc), 1000);

    r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_TRUE(record_until(r, 3000));
    // The document now has changes and stays loaded.
    EXPECT_EQ(VELMAUDIO_CloseEx(doc, 1), 0);
    EXPECT_EQ(VELMAUDIO_IsRecording(doc), 0);
    EXPECT_EQ(VELMAUDIO_IsOpen(doc), 1);
    int64_t length = VELMAUDIO_NumSamples(doc);
    pump();
    EXPECT_EQ(VELMAUDIO_NumSamples(doc), length);

    r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_TRUE(record_until(r, length + 1000));
    VELMRECORD_Finalize();
    EXPECT_EQ(VELMAUDIO_IsRecording(doc), 0);
    EXPECT_EQ(VELMRECORD_DestroyRecorder(r), 0);
    length = VELMAUDIO_NumSamples(doc);
    pump();
    EXPECT_EQ(VELMAUDIO_NumSamples(doc), length);
    VELMRECORD_Initialize();
}

TEST_F(RecordControl, ADocumentHasOneRecorder)
{
    VELMAUDIO doc = document(kRate, 1);
    EventProbe destroyed(doc, VELMRECORD_NOTIFY_DESTROYED);
    VELMRECORDER first = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(VELMAUDIO_RecordStart(doc, 0, nullptr), nullptr);
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_EQ(destroyed.data1[0], static_cast<void *>(first));

    VELMRECORDER spare = VELMRECORD_CreateRecorder(doc, 0, 0);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(VELMAUDIO_LinkRecorder(doc, spare), 0);
    EXPECT_EQ(VELMAUDIO_UnlinkRecorder(doc, spare), 0);
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 0);
    // A linked recorder that never started is released by the stop.
    EXPECT_EQ(VELMAUDIO_LinkRecorder(doc, spare), 1);
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
    EXPECT_EQ(VELMRECORD_DestroyRecorder(spare), 0);
}

TEST_F(RecordControl, AbsurdBufferTimesAreBoundedPauseIsRefusedAndAFailedDeviceChangeStops)
{
    VELMAUDIO doc = document(kRate, 1);
    for (const char *time : {"1e9", "-1", "nan"}) {
        BLSETTINGS_ChangeEx(nullptr, "libvelm.record.osbuffersize=%s", time);
        VELMRECORDER r = VELMAUDIO_RecordStart(doc, 0, nullptr);
        ASSERT_NE(r, nullptr) << time;
        EXPECT_TRUE(record_until(r, 1000)) << time;
        EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
    }
    BLSETTINGS_DeleteEx(nullptr, "libvelm.record.osbuffersize");
    // Pausing and effects are refused, and the recording goes on.
    VELMRECORDER r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(VELMRECORD_ChangeDevice(r, "Virtual Device"), 1);
    EXPECT_EQ(VELMRECORD_Pause(r), 0);
    EXPECT_TRUE(record_until(r, VELMRECORD_RecordPosition(r) + 1000));
    EXPECT_EQ(VELMRECORD_Resume(r), 0);
    EXPECT_EQ(VELMRECORD_AddEffect(r, "invert"), 0);
    EXPECT_EQ(VELMRECORD_RemoveEffect(r, "invert"), 0);
    EXPECT_EQ(VELMRECORD_CreateFileRecorder(dir.file("x.wav").c_str(), "WAVE"), nullptr);
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
    // A test device offering only 50 Hz, too slow for one frame per buffer time: its stream cannot open.
    soundtest::Setting buffer{"libvelm.record.osbuffersize", "0.005"};
    soundtest::Setting formats{"libvelm.sound.test.captureformats", std::to_string(0x41300000)};
    soundtest::Setting rate{"libvelm.sound.test.maxrate", "50"};
    soundtest::Plugged test_device{"libvelm.sound.testdevice", "1"};
    doc = document(kRate, 1);
    r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_TRUE(record_until(r, 1000));
    EXPECT_EQ(VELMRECORD_ChangeDevice(r, "Audio IO Test Device"), 0);
    EXPECT_EQ(VELMRECORD_IsRecording(r), 0);
    // What was recorded stays, and the document can record again.
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
    EXPECT_GE(VELMAUDIO_NumSamples(doc), 1000);
    EXPECT_NE(VELMAUDIO_RecordStart(doc, 0, nullptr), nullptr);
    EXPECT_EQ(VELMAUDIO_RecordStop(doc), 1);
}

TEST_F(RecordControl, RefusedRequests)
{
    VELMAUDIO doc = document(kRate, 1);
    VELMRECORDER r = VELMRECORD_CreateRecorder(doc, VELMRECORD_FLAG_SILENT_DESTROY, 0);
    ASSERT_NE(r, nullptr);
    EventProbe destroyed(doc, VELMRECORD_NOTIFY_DESTROYED);
    EXPECT_EQ(VELMRECORD_RecordPosition(r), -1);
    EXPECT_EQ(VELMRECORD_Stop(r), 0);
    EXPECT_EQ(VELMRECORD_ChangeDevice(r, "Virtual Device"), 0);
    EXPECT_EQ(VELMRECORD_DestroyRecorder(r), 1);
    EXPECT_EQ(VELMRECORD_DestroyRecorder(r), 0);
    EXPECT_EQ(destroyed.count, 0);
    // A destroyed recorder's handle is refused like a null one.
    EXPECT_EQ(VELMRECORD_GetStatus(r), VELMRECORD_STATUS_CLOSED);
    EXPECT_EQ(VELMRECORD_IsRecording(r), 0);
    EXPECT_EQ(VELMRECORD_Start(r, nullptr), 0);
    EXPECT_EQ(VELMRECORD_SetGUITimer(r, nullptr, nullptr), 0);

    VELMAUDIO_SetEditable(doc, 0);
    EXPECT_EQ(VELMAUDIO_RecordStart(doc, 0, nullptr), nullptr);
    VELMAUDIO link = VELMAUDIO_CreateUnresolvedLink();
    EXPECT_EQ(VELMAUDIO_RecordStart(link, 0, nullptr), nullptr);
    EXPECT_EQ(VELMAUDIO_SetStartRecordPosition(link, 0), 0);
    VELMAUDIO_Close(link);

    EXPECT_EQ(VELMAUDIO_RecordStart(nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(VELMRECORD_Start(nullptr, "x"), 0);
}

// The test device vanishes after 1234 frames: they stay, one event names it, and undo takes them out.
TEST_F(RecordControl, ALostDeviceEndsTheRecordingKeepingWhatItCaptured)
{
    const std::vector<int16_t> tone = soundtest::Tone(kRate, 1, 0.5, 700.0);
    const std::string path = dir.file("vanishing.wav");
    ASSERT_TRUE(soundtest::WritePcm16(path, tone, kRate, 1));
    soundtest::Plugged test_device{"libvelm.sound.testdevice", "1"};
    soundtest::Setting capture{"libvelm.sound.test.capturefile", path}, vanish{"libvelm.sound.test.vanishafter", "1234"},
        name{"libvelm.record.devicename", "Audio IO Test Device"};
    VELMAUDIO doc = document(kRate, 1, velmtest::sine(kRate, 1, 2000));
    const std::vector<float> before = rectest::channel(doc, 0, 0, 2000);
    EventProbe lost(doc, VELMEVENT_DEVICE_LOST);
    ASSERT_NE(VELMAUDIO_RecordStart(doc, VELMRECORD_FLAG_UNDO, "Record"), nullptr);
    ASSERT_TRUE(soundtest::WaitFor([doc] { return !VELMAUDIO_IsRecording(doc); }));
    EXPECT_EQ(lost.names, std::vector<std::string>{"Audio IO Test Device"});
    std::vector<float> expected(tone.begin(), tone.begin() + 1234);
    for (float &x : expected) x /= 32768.0f;
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(rectest::channel(doc, 0, 0, VELMAUDIO_NumSamples(doc)), expected);
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_EQ(rectest::channel(doc, 0, 0, VELMAUDIO_NumSamples(doc)), before);
}

} // namespace
