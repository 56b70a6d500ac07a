// The document's draw entry points: when to render, and the locking and
// re-entrancy rules around the renderer.
#include <cstring>

#include "core/document_internal.hpp"
#include "core/startup_internal.hpp"
#include "core/velmconfig.h"
#include "render/view/velmdraw.h"

namespace {

// The signal's read access and the drawing mark for the length of one draw.
class DrawSession {
public:
    // Read access is only tried, never waited for; the drawing mark is set only when it was taken,
    // so a failed try leaves the document untouched.
    explicit DrawSession(VELMAUDIO doc)
        : doc_(doc), signal_(doc->signal), held_(AUDIOSIGNAL_TryReadAccess(signal_) != 0)
    {
        if (held_) doc_->drawing = 1;
    }
    // Settings are deactivated and the mark cleared before the access is released; closing the
    // document comes last so nothing of it is used afterwards.
    ~DrawSession()
    {
        if (!held_) return;
        VELMAUDIO_DeactivateSettings(doc_);
        doc_->drawing = 0;
        // The one taken: a handler may have given the document another signal meanwhile.
        AUDIOSIGNAL_ReleaseReadAccess(signal_);
        if (doc_->closeAfterDraw) velm::close_document(doc_);
    }
    DrawSession(const DrawSession &) = delete;
    DrawSession &operator=(const DrawSession &) = delete;
    bool held() const { return held_; }

private:
    VELMAUDIO doc_;
    AUDIOSIGNAL *signal_;
    bool held_;
};

} // namespace

// Draws only when the visual state changed; answers 1 also when nothing needed drawing.
int VELMAUDIO_Draw(VELMCANVAS canvas, VELMAUDIO doc, _VELMRECT *changed)
{
    if (!doc || !doc->signal || !canvas) return 0;
    // The renderer is created on the first draw.
    if (!doc->renderer) doc->renderer = VELMDRAW_Create(doc);
    if (!doc->renderer) return 0;
    // Checked before the session is made, so a nested call neither takes the lock nor clears the
    // outer call's drawing mark.
    if (doc->drawing) {
        BLDEBUG_Warning(-1, "VELMAUDIO_Draw: Recursive call to VELMAUDIO_Draw!");
        return 0;
    }
    DrawSession session(doc);
    // With the signal locked the call answers 0 so the caller can draw later; the session's
    // destructor then does nothing.
    if (!session.held()) {
        BLDEBUG_Log(0, "VELMAUDIO_Draw: Audio Signal Object locked ... re-scheduling draw!");
        return 0;
    }
    int width = 0, height = 0;
    VELMCANVAS_GetDimension(canvas, &width, &height);
    // Property 0 is the width and 1 the height of the canvas.
    VELMAUDIO_SetDrawProperty(doc, 0, width);
    VELMAUDIO_SetDrawProperty(doc, 1, height);
    if (VELMAUDIO_ActivateSettings(doc)) VELMDRAW_UpdateConfig(doc->renderer);
    VELMCONFIG_ApplyStateConfiguration(doc, doc->state);

    // No visual change: the changed rectangle is zeroed and the call succeeds without drawing.
    if (!(doc->state->status & STATUS_VISUAL_CHANGED)) {
        if (changed) std::memset(changed, 0, sizeof *changed);
        return 1;
    }
    // A handler refusing the before-draw event, or a close requested meanwhile, cancels the draw;
    // the session still releases the access and closes.
    if (!BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_BEFORE_DRAW, nullptr, nullptr) || doc->closeAfterDraw) return 0;
    const int result = VELMDRAW_UpdateDraw(doc->renderer, canvas, doc->state, changed);
    // Visual changes are cleared only after a successful draw, so a failed one stays pending; the
    // drawn event is sent either way.
    if (result) VELMSTATE_ResetVisualChanges(doc);
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_DRAWN, nullptr, nullptr);
    return result;
}

// A redraw is needed without a renderer, without a frame rectangle or with a pending change;
// otherwise only when the canvas size differs from the last drawn size.
int VELMAUDIO_RedrawNeeded(VELMCANVAS canvas, VELMAUDIO doc)
{
    if (!doc) return 0;
    const bool pending = doc->state && (doc->state->status & STATUS_VISUAL_CHANGED);
    _VELMRECT frame;
    if (!doc->renderer || !VELMDRAW_GetDrawAreaRect(doc->renderer, VELMDRAW_AREA_FRAME, &frame) || pending) return 1;
    if (!canvas) return 0;
    int width = 0, height = 0;
    VELMCANVAS_GetDimension(canvas, &width, &height);
    return width != doc->state->drawWidth || height != doc->state->drawHeight;
}

int VELMAUDIO_UpdateConfig(VELMAUDIO doc)
{
    if (!doc || !doc->renderer || !VELMDRAW_UpdateConfig(doc->renderer)) return 0;
    // After the renderer takes the new configuration, every part of the state is marked changed.
    return VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
}

int VELMAUDIO_GetDrawAreaRect(VELMAUDIO doc, int area, _VELMRECT *out)
{
    return doc && doc->renderer ? VELMDRAW_GetDrawAreaRect(doc->renderer, area, out) : 0;
}
