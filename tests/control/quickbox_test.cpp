// The quick box and the scale-range selections on a document's view state,
// the notifications they send, and the accelerator keys' translation.
#include <algorithm>
#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "control/velmacckeys.h"
#include "control/velmcontrol.h"
#include "core/velmaudio.h"
#include "render/canvas/velmcanvas.h"
#include "testaudio.hpp"

namespace {

// Appends each event code to the vector passed as `user` and returns 1, so it never refuses
// anything.
int record(const BLNotifyEvent *e, void *user)
{
    static_cast<std::vector<uint32_t> *>(user)->push_back(e->event);
    return 1;
}

class QuickBox : public ::testing::Test {
protected:
    // The tone is 8000 frames at 8000 Hz, one second of mono. The handler is added only after the
    // open, so the open's own events are not recorded and `events` starts empty.
    void SetUp() override
    {
        const std::string path = dir.file("a.wav");
        ASSERT_TRUE(velmtest::write_audio(path, velmtest::sine(8000, 1, 8000), 8000, 1));
        doc = VELMAUDIO_Open(path.c_str(), "AUTO");
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(VELMAUDIO_AddEventHandler(doc, record, &events));
    }
    // If SetUp stopped before the open succeeded, `doc` is still null, and the C test shows that
    // Close answers null with 0.
    void TearDown() override { VELMAUDIO_Close(doc); }

    // Reads width and height straight from the document's state, as the last start or update left
    // them.
    std::pair<int, int> box_size() const
    {
        const VELMQUICKBOX &box = VELMAUDIO_GetState(doc)->quickBox;
        return {box.width, box.height};
    }
    // The vertical and spectral ranges, each from start to end.
    std::array<double, 4> ranges() const
    {
        const VELMSTATE *s = VELMAUDIO_GetState(doc);
        return {s->vertSelectionStart, s->vertSelectionEnd, s->spectralSelectionStart, s->spectralSelectionEnd};
    }
    size_t count(uint32_t code) const { return static_cast<size_t>(std::count(events.begin(), events.end(), code)); }

    velmtest::TempDir dir;
    VELMAUDIO doc = nullptr;
    std::vector<uint32_t> events;
};

// The size counts both corners' pixels, turns negative up and left, and stays in range.
TEST_F(QuickBox, SizeEdges)
{
    ASSERT_TRUE(VELMAUDIO_StartQuickBox(doc, 120, 40));
    // Each update measures from the start corner (120, 40), not from the previous update. For
    // example, (150, 90) gives 150 - 120 + 1 = 31 and 90 - 40 + 1 = 51; (100, 30) gives -20 + 1 =
    // -19 and -10 + 1 = -9; the start point itself gives 1 by 1.
    for (const auto &[x, y, width, height] : {std::array{150, 90, 31, 51}, {100, 30, -19, -9}, {120, 40, 1, 1}}) {
        ASSERT_TRUE(VELMAUDIO_UpdateQuickBox(doc, x, y));
        EXPECT_EQ(box_size(), std::pair(width, height)) << x;
    }
    // The true differences here do not fit in an int, since INT_MAX - INT_MIN + 1 is 2^32. The
    // expected result is INT_MAX wide and INT_MIN high, so the size is clamped rather than
    // wrapped.
    ASSERT_TRUE(VELMAUDIO_StartQuickBox(doc, INT_MIN, INT_MAX));
    ASSERT_TRUE(VELMAUDIO_UpdateQuickBox(doc, INT_MAX, INT_MIN));
    EXPECT_EQ(box_size(), std::pair(INT_MAX, INT_MIN));
}

TEST_F(QuickBox, ScaleRangeSelectionsAndNullDocuments)
{
    // Kept so the vertical calls below can be shown to leave the spectral pair untouched.
    const std::array<double, 4> before = ranges();
    ASSERT_TRUE(VELMAUDIO_StartVerticalScaleSelection(doc, 0.25));
    EXPECT_EQ(ranges(), (std::array{0.25, 0.25, before[2], before[3]}));
    // Starting a selection sets both ends to the value and sends nothing.
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(VELMAUDIO_EndVerticalScaleSelection(doc, -0.5));
    // The end is stored as given even when it lies below the start; nothing reorders the pair.
    EXPECT_EQ(ranges(), (std::array{0.25, -0.5, before[2], before[3]}));
    // Ending the selection sends 0x20024 exactly once.
    EXPECT_EQ(count(0x20024), 1u);
    // Each range is left alone by the other.
    ASSERT_TRUE(VELMAUDIO_StartSpecScaleSelection(doc, 1200.0));
    EXPECT_EQ(ranges(), (std::array{0.25, -0.5, 1200.0, 1200.0}));
    // The spectral start, like the vertical one, sends no notification.
    EXPECT_EQ(count(0x20024), 1u);
    ASSERT_TRUE(VELMAUDIO_EndSpecScaleSelection(doc, 300.0));
    EXPECT_EQ(ranges(), (std::array{0.25, -0.5, 1200.0, 300.0}));
    // The spectral end sends the same code as the vertical end, so the count reaches 2.
    EXPECT_EQ(count(0x20024), 2u);
    // Every call returns 0 for a null document instead of touching state.
    EXPECT_EQ(VELMAUDIO_StartQuickBox(nullptr, 1, 2), 0);
    EXPECT_EQ(VELMAUDIO_UpdateQuickBox(nullptr, 1, 2), 0);
    EXPECT_EQ(VELMAUDIO_ClearQuickBox(nullptr), 0);
    EXPECT_EQ(VELMAUDIO_StartVerticalScaleSelection(nullptr, 1.0), 0);
    EXPECT_EQ(VELMAUDIO_EndVerticalScaleSelection(nullptr, 1.0), 0);
    EXPECT_EQ(VELMAUDIO_StartSpecScaleSelection(nullptr, 1.0), 0);
    EXPECT_EQ(VELMAUDIO_EndSpecScaleSelection(nullptr, 1.0), 0);
}

// Each entry translates the shell's bits the same way; bits combine, unknown ones give nothing.
TEST(AccKeys, TheEntriesTranslateTheShellBits)
{
    // Each row is checked against all three translators, which must agree. 0x7F sets all seven low
    // bits and yields 0xEF, which contains the union of the three single-bit rows' results (0x22 |
    // 0x48 | 0x05). An unknown high bit gives 0.
    for (const auto &[keys, flags] : {std::pair{0x09u, 0x22u}, {0x14u, 0x48u}, {0x20u, 0x05u}, {0x7Fu, 0xEFu},
                                      {0x80000000u, 0u}}) {
        EXPECT_EQ(VELMDEFINES_TranslateAccKeys(keys), flags) << keys;
        EXPECT_EQ(VELMCANVAS_TranslateAccKeys(keys), flags) << keys;
        EXPECT_EQ(VELMAUDIO_TranslateAccKeys(keys), flags) << keys;
    }
}

} // namespace
