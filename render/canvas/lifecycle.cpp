// Creating, growing and destroying canvases; the Qt entry points.
#include "core/velmacckeys.h"
#include "outside/base/blbase.h"
#include "render/canvas/canvas_internal.h"
#include "render/canvas/qt/qtcanvas_internal.h"

#include <algorithm>
#include <atomic>
#include <new>

using velm::canvas::Call;
using Ops = _VELMCANVASOPS;

namespace {

// Canvases are never shorter than this: the view's fixed strips need it.
constexpr int kMinimumHeight = 80;

// The listeners are atomic, and each is read once into a local before it is called, so a listener
// set or cleared on another thread is never seen half-written or become null between the test and
// the call.
std::atomic<velm::canvas::DestroyListener> destroy_listener{nullptr};
std::atomic<velm::canvas::CreateListener> create_listener{nullptr};

} // namespace

void velm::canvas::SetDestroyListener(DestroyListener listener)
{
    destroy_listener = listener;
}

void velm::canvas::SetCreateListener(CreateListener listener)
{
    create_listener = listener;
}

VELMCANVAS VELMCANVAS_CreateCanvas(const _VELMCANVASOPS *ops, void *native, int width, int height)
{
    // A zero or negative size is refused here and never reaches the back-end's CreateCanvas.
    if (!ops || !ops->CreateCanvas || width <= 0 || height <= 0) return nullptr;
    _VELMCANVASDATA *data = ops->CreateCanvas(native, width, height);
    if (!data) return nullptr;
    // If this allocation fails, the back-end record just made is handed back to DestroyCanvas so
    // it is not leaked, and null is returned.
    auto *canvas = new (std::nothrow) _VELMCANVAS{width, height, native, ops, data};
    if (!canvas && ops->DestroyCanvas) ops->DestroyCanvas(data);
    return canvas;
}

VELMCANVAS VELMCANVAS_CreateCanvasQT(void *native, int width, int height)
{
    // The Qt operations table is built on the first call, so the first canvas also installs the
    // font substitutions.
    VELMCANVAS canvas = VELMCANVAS_CreateCanvas(&velm::canvas::qt::Operations(), native, width, height);
    if (!canvas) return nullptr;
    // The create listener is told only after a canvas has been made, and only on this Qt path;
    // VELMCANVAS_CreateCanvas alone never calls it.
    if (const velm::canvas::CreateListener listener = create_listener) listener();
    return canvas;
}

VELMCANVASIMAGE VELMCANVAS_LoadImageQT(const void *bytes, int64_t length)
{
    const _VELMCANVASOPS &ops = velm::canvas::qt::Operations();
    if (!bytes || length <= 0 || !ops.LoadImage) return nullptr;
    return ops.LoadImage(bytes, length);
}

int VELMCANVAS_DestroyCanvas(VELMCANVAS canvas)
{
    if (!canvas) return 0;
    // The destroy listener runs before the back-end record is destroyed, so it still sees a
    // complete canvas.
    if (const velm::canvas::DestroyListener listener = destroy_listener) listener(canvas);
    Call<&Ops::DestroyCanvas>(canvas, 0);
    delete canvas;
    return 1;
}

int VELMCANVAS_ResizeCanvas(VELMCANVAS canvas, int width, int height)
{
    if (!velm::canvas::Usable(canvas) || width <= 0 || height <= 0) return 0;
    // For example, a request for 640x50 becomes 640x80.
    height = std::max(height, kMinimumHeight);
    // The backing store only grows. For example, a canvas of 800x600 resized to 1024x400 gets a
    // new 1024x600 backing, and the back-end is then given 1024x400 as the visible size.
    if (width > canvas->width || height > canvas->height) {
        canvas->width = std::max(canvas->width, width);
        canvas->height = std::max(canvas->height, height);
        // The old record goes first, so its pixels are not carried over. If the new one cannot be
        // made, this returns 0 with data null and the larger width and height already stored.
        Call<&Ops::DestroyCanvas>(canvas, 0);
        canvas->data = canvas->ops->CreateCanvas ? canvas->ops->CreateCanvas(canvas->native, canvas->width, canvas->height)
                                                 : nullptr;
        if (!canvas->data) {
            BLDEBUG_TerminalError(-1, "VELMCANVAS_ResizeCanvas: Unable to create new canvas with dimensions = (%d,%d)",
                                  canvas->width, canvas->height);
            return 0;
        }
        BLDEBUG_Log(0, "VELMCANVAS_ResizeCanvas: Canvas resized (%d,%d)", canvas->width, canvas->height);
    }
    // This is reached whether or not the backing grew, and passes the raised height.
    return Call<&Ops::ResizeCanvas>(canvas, 0, width, height);
}

int VELMCANVAS_GetDisplayWidth(void)
{
    return BLUTILS_GetDisplayWidth();
}

int VELMCANVAS_GetDisplayHeight(void)
{
    return BLUTILS_GetDisplayHeight();
}

uint32_t VELMCANVAS_TranslateAccKeys(uint32_t keys)
{
    return VELMDEFINES_TranslateAccKeys(keys);
}
