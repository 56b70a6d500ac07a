// Zooming to and limiting the view by the selection.
#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "edit/velmselection.h"

int VELMAUDIO_ZoomSelection(VELMAUDIO doc)
{
    // Zooming needs only that a selection exists, while the limits below need a selection length
    // of at least 1.
    if (!VELMAUDIO_HasSelection(doc) || !doc->signal) return 0;
    return VELMAUDIO_Zoom(doc, VELMAUDIO_SelectionBegin(doc), VELMAUDIO_SelectionEnd(doc));
}

int VELMAUDIO_SetZoomLimitsToSelection(VELMAUDIO doc)
{
    if (!doc || !doc->signal || VELMAUDIO_SelectionLength(doc) < 1) return 0;
    return VELMAUDIO_SetZoomLimits(doc, VELMAUDIO_SelectionBegin(doc), VELMAUDIO_SelectionEnd(doc));
}

int64_t VELMAUDIO_GetAnchorChangedPosition(VELMAUDIO doc)
{
    // Answers the anchor of the selection being made, exactly as VELMAUDIO_GetSelectingAnchor
    // gives it.
    return VELMAUDIO_GetSelectingAnchor(doc);
}
