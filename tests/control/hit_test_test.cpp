// The object under the pointer on a drawn stereo view with both lane kinds; the
// quick box and the scale-range selections on a document's view state, the
// notifications they send, and the accelerator keys' translation.
#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "control/velmacckeys.h"

#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "core/velmutil.h"
#include "drawn_view.hpp"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "render/view/velmoverlays.h"
#include "sound/sound_support.hpp"
#include "sound/velmplay.h"

namespace {

constexpr uint32_t kBothKindsNavigator = 0x3 | 0x4000;

_VELMRECT rect(int left, int top, int width, int height)
{
    _VELMRECT r{};
    return *VELMUTIL_DefineRect(&r, left, top, width, height);
}

struct Seen {
    uint32_t code, old;
};

// Records each change of the object under the pointer; optionally rewrites it.
struct Listener {
    std::vector<Seen> seen;
    uint32_t rewrite = 0;
    static int handle(const BLNotifyEvent *e, void *user)
    {
        auto *self = static_cast<Listener *>(user);
        if (e->event != 0x20032) return 1;
        auto *code = static_cast<uint32_t *>(e->data1);
        self->seen.push_back({*code, *static_cast<uint32_t *>(e->data2)});
        if (self->rewrite) *code = self->rewrite;
        return 1;
    }
};

class HitTest : public DrawnView {
protected:
    void SetUp() override
    {
        open(520, kBothKindsNavigator, 1.0, true);
        ASSERT_NE(drawer(), nullptr);
        ASSERT_TRUE(VELMAUDIO_AddEventHandler(doc, Listener::handle, &listener));
    }
    uint32_t at(int x, int y)
    {
        EXPECT_TRUE(VELMCONTROL_SetPointer(drawer(), x, y));
        return VELMCONTROL_GetMouseOverObject(drawer());
    }
    // A column of a lane clear of its channel buttons.
    int lane_x(int i) const { return lane(i).area.left + 20; }
    // The region entry the code at a point names, if any.
    const AUDIOREGION *region_at(int x, int y)
    {
        const velm::view::RegionLayer &layer = drawer()->regionLayer;
        const uint32_t code = at(x, y);
        const auto index = static_cast<int>(code & 0xFFFu);
        return (code & 0x70000u) && index < layer.count ? layer.entries[index].region : nullptr;
    }
    AUDIOREGION *add(int64_t begin, int64_t end, const char *label = nullptr)
    {
        return VELMAUDIO_CreateRegionEx(doc, "words", begin, end, label, nullptr, VELMREGION_NO_UNDO);
    }

    Listener listener;
};

// Every laid-out object, to the exact row and column of its edges.
TEST_F(HitTest, EdgesOfTheLaidOutObjects)
{
    for (int i = 0; i < 4; ++i) {
        const _VELMRECT &a = lane(i).area;
        const int band = a.height * 3 / 10;
        const uint32_t plain = 0x3000u | static_cast<uint32_t>(i), marked = plain | 0x100000u;
        const bool top = lane(i).channel == 0;
        EXPECT_EQ(at(lane_x(i), top ? a.top + band - 1 : a.bottom - band + 1), marked) << i;
        EXPECT_EQ(at(lane_x(i), top ? a.top + band : a.bottom - band), plain) << i;
        const _VELMRECT &s = lane(i).vertScale;
        const uint32_t scale = 0x4200u | static_cast<uint32_t>(i);
        EXPECT_EQ(at(mid_x(s), s.top + 13), scale | 0x4400u) << i;
        EXPECT_EQ(at(mid_x(s), s.top + 14), scale) << i;
    }
    // Lane 4 and up are the navigator.
    EXPECT_EQ(at(lane_x(4), mid_y(lane(4).area)) & 0xFFFF000u, 0x400000u);

    const _VELMRECT &h = drawer()->horzScale;
    EXPECT_EQ(at(h.left + 29, mid_y(h)), 0x4500u);
    EXPECT_EQ(at(h.left + 30, mid_y(h)), 0x4100u);
    EXPECT_EQ(at(-100000, 1 << 30), 0u);

    ASSERT_EQ(drawer()->dividers.count, 1);
    const _VELMRECT &d = drawer()->dividers.rect[0];
    const int x = lane_x(0);
    // The rows around the strip belong to the lanes too; the strip's index replaces the lane's.
    EXPECT_EQ(at(x, d.top - 2) & 0x200FFFu, 0x200000u);
    EXPECT_EQ(at(x, d.top - 3), 0x103001u);

    int shown = 0;
    for (uint32_t t = 0; t < VELM_MAX_CUSTOM_TRACKS; ++t) {
        if (!drawer()->trackShown[t]) continue;
        ++shown;
        EXPECT_EQ(at(mid_x(drawer()->trackAreas[t]), mid_y(drawer()->trackAreas[t])), 0x8000u | t) << t;
    }
    EXPECT_EQ(shown, 2);
    draw(kBothKindsNavigator | 0x800);
    EXPECT_EQ(at(mid_x(h), mid_y(h)), 0x4100u); // the scale moved up under the lanes

    draw(kBothKindsNavigator | 0x8000 | 0x40000);
    for (uint32_t i = 0; i < 3; ++i) {
        const _VELMRECT &b = drawer()->buttons[i].rect;
        EXPECT_EQ(at(mid_x(b), mid_y(b)), 0x80000u | i) << i;
    }
    const _VELMRECT &z = drawer()->zoomButton;
    EXPECT_EQ(at(mid_x(z), mid_y(z)), 0x800000u);
    EXPECT_EQ(at(z.left - 3, mid_y(z)), 0x400000u);
}

TEST_F(HitTest, ChannelBandsFollowTheButtonsWhilePlaying)
{
    const _VELMRECT &first = lane(0).buttons[0], &second = lane(0).buttons[1];
    ASSERT_TRUE(VELMAUDIO_ChangeChannelControlVisibility(doc, 0, 2, 1));
    EXPECT_EQ(at(mid_x(second), mid_y(second)), 0x2000001u); // the second button of lane 0 names channel 1
    EXPECT_EQ(at(mid_x(first), mid_y(first)), 0x103000u);
    ASSERT_TRUE(VELMAUDIO_ChangeChannelControlVisibility(doc, 0, 1, 1));
    EXPECT_EQ(at(mid_x(first), mid_y(first)), 0x2100000u); // in channel 0's band, which stays marked
    for (int control : {1, 2}) ASSERT_TRUE(VELMAUDIO_ChangeChannelControlVisibility(doc, 0, control, 0));

    soundtest::Setting device{"libvelm.playback.devicename", "Virtual Device"};
    soundtest::Setting output{"libvelm.sound.virtual.playbackfile", dir.file("played.wav")};
    VELMPLAY_Initialize();
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    ASSERT_TRUE(VELMAUDIO_PlayPause(doc));
    const _VELMRECT &a = lane(0).area;
    ASSERT_TRUE(VELMAUDIO_ChangeChannelControlVisibility(doc, 0, 1, 1));
    EXPECT_EQ(at(lane_x(0), a.top + 59), 0x103000u);
    EXPECT_EQ(at(lane_x(0), a.top + 60), 0x3000u);
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc)); // stopped, the plain band is back
    EXPECT_EQ(at(lane_x(0), a.top + 59), 0x3000u);
}

TEST_F(HitTest, NavigatorBoxSlidersZoomLimitsAndDraggableSelection)
{
    const _VELMRECT strip = drawer()->navigator;
    auto &layout = drawer()->overlay;
    _VELMRECT &box = layout.navigatorBox;
    box = rect(strip.left + strip.width / 3, strip.top + 3, strip.width / 3, strip.height - 6);
    int y = mid_y(box);
    EXPECT_EQ(at(strip.left + 4, y), 0x400000u);
    for (int dx : {0, 2}) EXPECT_EQ(at(box.left + dx, y), 0x400002u);
    for (int dx : {1, 2}) EXPECT_EQ(at(box.left + box.width - dx, y), 0x400003u);
    EXPECT_EQ(at(mid_x(box), y), 0x400000u);
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 1000, 3000));
    EXPECT_EQ(at(mid_x(box), y), 0x400001u);

    const _VELMRECT &a = lane(0).area;
    layout.cursorSliders[0] = rect(a.left + 100, a.top, 11, 12);
    layout.cursorSliders[1] = rect(a.left + 105, a.top + 6, 11, 12);
    drawer()->state->cursor.shown = 0;
    EXPECT_EQ(at(a.left + 106, a.top + 2), 0x103000u); // neither cursor shown
    drawer()->state->cursor.shown = 1;
    drawer()->state->playCursor.shown = 1;
    EXPECT_EQ(at(a.left + 106, a.top + 2), 0x8000400u);
    EXPECT_EQ(at(a.left + 106, a.top + 8), 0x8000401u); // the play cursor's handle wins
    drawer()->state->playCursor.shown = 0;

    y = mid_y(a);
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 0, 8000));
    // A selection is draggable under the modifier only.
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 2000, 4000));
    const int x = a.left + static_cast<int>(VELMDRAW_ConvertRealXtoDisplayX(drawer(), 3000));
    velm::control::Interaction &c = drawer()->control;
    c.audioDragActive = 1;
    EXPECT_EQ(at(x, y), 0x3000u);
    c.keyState = 4;
    EXPECT_EQ(at(x, y), 0x4003000u);
    c.audioDragActive = 0;
    c.keyState = 0;
    // Zoom-limit zones at both ends, and their handles once the control shows.
    ASSERT_TRUE(VELMAUDIO_SetZoomLimits(doc, 2000, 6000));
    EXPECT_EQ(at(a.left + 2, y), 0x1003000u);
    EXPECT_EQ(at(a.right - 2, y), 0x1003000u);
    EXPECT_EQ(at(mid_x(a), y), 0x3000u);
    layout.zoomLimitHandles[0] = rect(a.left, a.top, 9, a.height);
    EXPECT_EQ(at(a.left + 2, y), 0x1003000u); // handles need the control shown
    ASSERT_TRUE(VELMAUDIO_ChangeControlVisibility(doc, 2, 1));
    EXPECT_EQ(at(a.left + 2, y), 0x1003100u);
    layout.zoomLimitHandles[1] = rect(a.right - 8, a.top, 9, a.height);
    EXPECT_EQ(at(a.right - 2, y), 0x1003200u);
}

TEST_F(HitTest, RegionsInsideCustomTracks)
{
    int track = 0;
    while (!drawer()->trackShown[static_cast<size_t>(track)]) ++track;
    const _VELMRECT &t = drawer()->trackAreas[static_cast<size_t>(track)];
    AUDIOREGION *gone = add(100, 900, "gone"), *kept = add(7500, 7900, "kept");
    ASSERT_TRUE(gone && kept);
    ASSERT_TRUE(VELMAUDIO_DeleteRegionEx(doc, gone, 0));
    // Both entries cover the same pixels; the deleted one is passed over.
    const _VELMRECT both = rect(t.left + 100, t.top, 60, t.height);
    velm::view::RegionEntry entries[2] = {{.area = both, .region = gone}, {.area = both, .region = kept}};
    drawer()->regionLayer.entries = entries;
    drawer()->regionLayer.count = drawer()->regionLayer.capacity = 2;
    const int y = mid_y(t);
    EXPECT_EQ(at(t.left + 130, y), 0x18001u);
    EXPECT_EQ(at(t.left + 100, y), 0x28001u);
    EXPECT_EQ(at(t.left + 159, y), 0x48001u);
    EXPECT_EQ(at(t.left + 170, y), 0x8000u | static_cast<uint32_t>(track));
    drawer()->regionLayer = velm::view::RegionLayer{};

    // A region nested in another is drawn over it and found there.
    AUDIOREGION *parent = add(1000, 7000, "sentence"), *child = add(3000, 5000, "word");
    ASSERT_TRUE(parent && child);
    ASSERT_TRUE(AUDIOREGION_SetParent(child, parent));
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
    draw(kBothKindsNavigator);
    _VELMRECT inner{}, outer{};
    ASSERT_TRUE(VELMAUDIO_GetRegionDrawRect(doc, child, &inner));
    ASSERT_TRUE(VELMAUDIO_GetRegionDrawRect(doc, parent, &outer));
    EXPECT_EQ(region_at(inner.left, mid_y(inner)), child);
    EXPECT_EQ(region_at(outer.left + 20, mid_y(outer)), parent);

    // After a revert to the saved file no old region is found, even before the next frame.
    const int x = mid_x(inner), ry = mid_y(inner);
    ASSERT_TRUE(VELMAUDIO_RevertToSaved(doc));
    EXPECT_EQ(at(x, ry) & 0x70000u, 0u);
}

// Past the code's 12 bits of entry index no region is reported as another.
TEST_F(HitTest, RegionCodeNeverNamesAnotherRegion)
{
    constexpr int kRegions = 4200;
    for (int i = 0; i < kRegions; ++i) ASSERT_NE(add(i, i + 1), nullptr);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
    draw(kBothKindsNavigator);
    const velm::view::RegionLayer &layer = drawer()->regionLayer;
    ASSERT_EQ(layer.count, kRegions);
    const _VELMRECT &t = drawer()->trackAreas[static_cast<size_t>(VELMAUDIO_FindCustomTrackId(doc, "words"))];
    int found = 0;
    for (int x = t.left; x <= t.right; ++x) {
        const uint32_t code = at(x, mid_y(t));
        if (!(code & 0x70000u)) continue;
        ++found;
        const auto index = static_cast<int>(code & 0xFFFu);
        ASSERT_LT(index, layer.count) << x;
        const _VELMRECT &area = layer.entries[index].area;
        EXPECT_TRUE(x >= area.left && x <= area.right) << x << " names entry " << index;
    }
    EXPECT_GT(found, 0);
}

TEST_F(HitTest, ChangesAreAnnouncedOnceWhileNoButtonIsHeld)
{
    const _VELMRECT &a = lane(1).area, &h = drawer()->horzScale;
    listener.seen.clear();
    at(lane_x(1), mid_y(a));
    at(lane_x(1) + 5, mid_y(a)); // the same object: nothing new
    ASSERT_EQ(listener.seen.size(), 1u);
    at(mid_x(h), mid_y(h));
    // A handler's rewrite is what is kept.
    listener.rewrite = 0x77u;
    EXPECT_EQ(at(lane_x(1), mid_y(a)), 0x77u);
    listener.rewrite = 0;
    // A held button keeps the code fresh but quiet.
    drawer()->control.buttonReleased = 0;
    const size_t count = listener.seen.size();
    EXPECT_EQ(at(mid_x(h), mid_y(h)), 0x4100u);
    EXPECT_EQ(listener.seen.size(), count);
    drawer()->control.buttonReleased = 1;

    // Every draw refreshes the code: now the pixel lies over a spectrogram.
    EXPECT_EQ(at(lane_x(0), mid_y(lane(0).area)), 0x3000u);
    draw(0x2 | 0x4000);
    EXPECT_EQ(VELMCONTROL_GetMouseOverObject(drawer()) & 0xFFFFFu, 0x3002u);
}

int record(const BLNotifyEvent *e, void *user)
{
    static_cast<std::vector<uint32_t> *>(user)->push_back(e->event);
    return 1;
}

class QuickBox : public DrawnView {
protected:
    void SetUp() override
    {
        open(300, 0x1, 1.0);
        ASSERT_TRUE(VELMAUDIO_AddEventHandler(doc, record, &events));
    }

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

    std::vector<uint32_t> events;
};

// The size counts both corners' pixels, turns negative up and left, and stays in range.
TEST_F(QuickBox, SizeEdges)
{
    ASSERT_TRUE(VELMAUDIO_StartQuickBox(doc, 120, 40));
    for (const auto &[x, y, width, height] : {std::array{150, 90, 31, 51}, {100, 30, -19, -9}, {120, 40, 1, 1}}) {
        ASSERT_TRUE(VELMAUDIO_UpdateQuickBox(doc, x, y));
        EXPECT_EQ(box_size(), std::pair(width, height)) << x;
    }
    ASSERT_TRUE(VELMAUDIO_StartQuickBox(doc, INT_MIN, INT_MAX));
    ASSERT_TRUE(VELMAUDIO_UpdateQuickBox(doc, INT_MAX, INT_MIN));
    EXPECT_EQ(box_size(), std::pair(INT_MAX, INT_MIN));
}

TEST_F(QuickBox, ScaleRangeSelectionsAndNullDocuments)
{
    const std::array<double, 4> before = ranges();
    ASSERT_TRUE(VELMAUDIO_StartVerticalScaleSelection(doc, 0.25));
    EXPECT_EQ(ranges(), (std::array{0.25, 0.25, before[2], before[3]}));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(VELMAUDIO_EndVerticalScaleSelection(doc, -0.5));
    EXPECT_EQ(ranges(), (std::array{0.25, -0.5, before[2], before[3]}));
    EXPECT_EQ(count(0x20024), 1u);
    // Each range is left alone by the other.
    ASSERT_TRUE(VELMAUDIO_StartSpecScaleSelection(doc, 1200.0));
    EXPECT_EQ(ranges(), (std::array{0.25, -0.5, 1200.0, 1200.0}));
    EXPECT_EQ(count(0x20024), 1u);
    ASSERT_TRUE(VELMAUDIO_EndSpecScaleSelection(doc, 300.0));
    EXPECT_EQ(ranges(), (std::array{0.25, -0.5, 1200.0, 300.0}));
    EXPECT_EQ(count(0x20024), 2u);
    EXPECT_EQ(VELMAUDIO_StartQuickBox(nullptr, 1, 2), 0);
}

// Each entry translates the shell's bits the same way; bits combine, unknown ones give nothing.
TEST(AccKeys, TheEntriesTranslateTheShellBits)
{
    for (const auto &[keys, flags] : {std::pair{0x09u, 0x22u}, {0x14u, 0x48u}, {0x20u, 0x05u}, {0x7Fu, 0xEFu},
                                      {0x80000000u, 0u}}) {
        EXPECT_EQ(VELMDEFINES_TranslateAccKeys(keys), flags) << keys;
        EXPECT_EQ(VELMCANVAS_TranslateAccKeys(keys), flags) << keys;
        EXPECT_EQ(VELMAUDIO_TranslateAccKeys(keys), flags) << keys;
    }
}

} // namespace
