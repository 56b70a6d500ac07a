// A stereo document drawn on an offscreen canvas, for the pointer tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "control/velmcontrol.h"
#include "control/velminput.h"
#include "core/document_internal.hpp"
#include "edit/velmcustomtrack.h"
#include "render/view/drawer_internal.hpp"
#include "render/view/view_support.hpp"

class DrawnView : public ::testing::Test {
protected:
    // Opens seconds of speech at 8000 Hz, adds and shows the track "words"
    // (and "default" when asked) and draws with the view flags.
    void open(int height, uint32_t flags, double seconds, bool show_default = false)
    {
        canvas = std::make_unique<viewtest::Canvas>(800, height);
        doc = viewtest::open_audio(dir.file("a.wav"), viewtest::speech_like(8000, 2, seconds), 8000, 2);
        ASSERT_GE(VELMAUDIO_AddCustomTrack(doc, "words"), 0);
        ASSERT_TRUE(!show_default || VELMAUDIO_ShowCustomTrack(doc, "default"));
        ASSERT_TRUE(VELMAUDIO_ShowCustomTrack(doc, "words"));
        draw(flags);
    }
    void TearDown() override
    {
        if (doc) VELMAUDIO_Close(doc);
    }
    void draw(uint32_t flags)
    {
        VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(flags));
        draw();
    }
    void draw() { ASSERT_TRUE(canvas->draw(doc)); }
    VELMDRAW drawer() const { return doc->renderer; }
    const velm::view::Lane &lane(int i) const { return drawer()->lanes[static_cast<size_t>(i)]; }
    int64_t sample_at(int x) const
    {
        return static_cast<int64_t>(std::floor(VELMDRAW_ConvertDisplayXtoRealX(drawer(), x - drawer()->display.left)));
    }
    // Grabs the middle of a handle, whose object code is given, and moves it
    // dx columns; the button stays held.
    void grab_and_move(const _VELMRECT &handle, uint32_t object, int dx)
    {
        const int x = mid_x(handle), y = mid_y(handle);
        ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x, y, 0));
        ASSERT_EQ(VELMCONTROL_GetMouseOverObject(drawer()), object);
        ASSERT_TRUE(VELMAUDIO_MouseDown(doc, x, y, 0x20));
        ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x + dx, y, 0x20));
    }
    // Presses at (x0, y0), moves half way and on to (x1, y1) and releases there.
    void drag(int x0, int y0, int x1, int y1, uint32_t flags)
    {
        ASSERT_TRUE(VELMAUDIO_MouseDown(doc, x0, y0, flags));
        ASSERT_TRUE(VELMAUDIO_MouseMove(doc, (x0 + x1) / 2, (y0 + y1) / 2, flags));
        ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x1, y1, flags));
        ASSERT_TRUE(VELMAUDIO_MouseUp(doc, x1, y1, flags));
    }
    static int mid_x(const _VELMRECT &r) { return r.left + r.width / 2; }
    static int mid_y(const _VELMRECT &r) { return r.top + r.height / 2; }

    velmtest::TempDir dir;
    std::unique_ptr<viewtest::Canvas> canvas;
    VELMAUDIO doc = nullptr;
};
