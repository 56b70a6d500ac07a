// What recording leaves in the signal: the captured frames at the record
// position, with what followed moved behind them.
#include "core/velmnavigation.h"
#include "recorder_support.hpp"

namespace {

using rectest::kCaptureFrames;
using rectest::kPcm16Tolerance;
using rectest::kRate;
using rectest::max_difference;

class RecordedSignal : public rectest::Recording {};

// The virtual device has no 12000 Hz: it records at a rate it has, and the
// recorder converts to the signal's.
TEST_F(RecordedSignal, ARateTheDeviceLacksIsConvertedAndTheRestMovesRight)
{
    constexpr int kSignalRate = 12000;
    const std::vector<float> original = velmtest::sine(kSignalRate, 2, 3000, 100.0, 0.3);
    VELMAUDIO doc = document(kSignalRate, 2, original);
    ASSERT_NE(doc, nullptr);
    VELMAUDIO_SetCursorPosition(doc, 1000);
    VELMRECORDER r = VELMAUDIO_RecordStart(doc, 0, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(VELMAUDIO_GetState(doc)->recordStart, 1000);
    const int64_t frames = kCaptureFrames * kSignalRate / kRate;
    ASSERT_TRUE(record_until(r, 1000 + frames + 1200));
    ASSERT_EQ(VELMAUDIO_RecordStop(doc), 1);
    // What followed the cursor moves behind the recording.
    const int64_t recorded = VELMAUDIO_NumSamples(doc) - 3000;
    std::vector<float> rest;
    for (size_t i = 2 * 1000; i < original.size(); i += 2) rest.push_back(original[i]);
    EXPECT_LE(max_difference(doc, 1000 + recorded, rest), kPcm16Tolerance);

    // Away from the ends, where the resamplers ring, both channels carry the
    // capture at the signal's rate.
    const std::vector<float> expected = rectest::swelling_sine(kSignalRate, 1, frames);
    const int64_t edge = kSignalRate / 100;
    const std::vector<float> middle(expected.begin() + edge, expected.end() - edge);
    EXPECT_LE(max_difference(doc, 1000 + edge, middle, 0), 0.01);
    EXPECT_LE(max_difference(doc, 1000 + edge, middle, 1), 0.01);
}

} // namespace
