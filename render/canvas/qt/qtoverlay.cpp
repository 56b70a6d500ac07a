// The backing store under overlays: saved by the union of the areas, so the
// oldest saved pixels win, and restored in one copy.
#include "render/canvas/qt/qtcanvas_internal.h"

namespace velm::canvas::qt {

int _SaveOverlay(_VELMCANVASDATA *d, int x, int y, int width, int height)
{
    if (!Painting(d)) return 0;
    // Only the part not saved before is copied, so the oldest pixels win. For example, with
    // (0,0,10,10) already saved, a request for (5,0,10,10) copies just (10,0,5,10).
    QRegion fresh(SafeRect(x, y, width, height));
    if (d->saved_overlay) {
        fresh -= *d->saved_overlay;
        *d->saved_overlay += fresh;
    } else {
        d->saved_overlay = fresh;
    }
    // When drawing into the overlay itself, or when nothing new is covered, the area is recorded
    // but no pixels are copied.
    if (d->target == &d->overlay || fresh.isEmpty()) return 1;
    if (!StartPainter(d, Made(d, &d->overlay))) return 0;
    d->painter->setClipRegion(fresh);
    d->painter->setCompositionMode(QPainter::CompositionMode_Source);
    // Clipped to the fresh region, and in Source mode, so the overlay takes the exact target
    // pixels, alpha included.
    d->painter->drawPixmap(x, y, *d->target, x, y, width, height);
    return ResumeTarget(d);
}

int _GetOverlayRect(_VELMCANVASDATA *d, _VELMRECT *rect)
{
    if (!d || !d->saved_overlay || d->saved_overlay->isEmpty()) return 0;
    const QRect bounds = d->saved_overlay->boundingRect();
    rect->left = bounds.left();
    rect->top = bounds.top();
    rect->right = bounds.right();
    rect->bottom = bounds.bottom();
    // QRect's right and bottom are inclusive, so left 5 and right 14 give a width of 10.
    rect->width = rect->right + 1 - rect->left;
    rect->height = rect->bottom + 1 - rect->top;
    return 1;
}

int _RestoreOverlay(_VELMCANVASDATA *d)
{
    QPainter *painter = Painting(d);
    if (!painter) return 0;
    // Restoring with nothing saved succeeds and does nothing.
    if (!d->saved_overlay) return 1;
    const QRegion saved = *d->saved_overlay;
    // The saved region is forgotten before the copy, so the next save starts a new union.
    d->saved_overlay.reset();
    if (d->target == &d->overlay) return 1;
    const QRect bounds = saved.boundingRect();
    painter->save();
    painter->setClipRegion(saved);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    // The bounding rectangle is copied from the overlay back to the target, but the clip limits it
    // to the saved union. The painter's save and restore put its clip and composition mode back
    // afterwards.
    painter->drawPixmap(bounds.topLeft(), *Made(d, &d->overlay), bounds);
    painter->restore();
    return 1;
}

} // namespace velm::canvas::qt
