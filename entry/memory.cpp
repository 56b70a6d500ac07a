// A document's memory: its own, its signal's, its renderer's and its
// history's, and giving back what can be made again.
#include "core/velmqueries.h"

#include "core/document_internal.hpp"
#include "edit/velmundo.h"
#include "render/view/velmdraw.h"

int64_t VELMAUDIO_SizeInMemory(VELMAUDIO doc)
{
    if (!doc) return 0;
    int64_t total = BLMEM_SizeInMemory(doc->pool);
    if (doc->signal) total += AUDIOSIGNAL_SizeInMemory(doc->signal);
    if (doc->renderer) total += VELMDRAW_SizeInMemory(doc->renderer);
    total += VELMUNDO_SizeInMemory(doc);
    return total;
}

int VELMAUDIO_FreeMemory(VELMAUDIO doc)
{
    if (!doc) return 0;
    const int64_t before = VELMAUDIO_SizeInMemory(doc);
    int ok = doc->signal ? AUDIOSIGNAL_FreeDataMemory(doc->signal) : 1;
    if (doc->undo && !VELMUNDO_FreeMemory(doc)) ok = 0;
    // The renderer is made again at the next draw.
    if (doc->renderer && !doc->drawing) {
        VELMDRAW_Destroy(doc->renderer);
        doc->renderer = nullptr;
    }
    const int64_t after = VELMAUDIO_SizeInMemory(doc);
    BLDEBUG_Log(-1, "Size change: %lld -> %lld (%lld bytes freed)", static_cast<long long>(before),
                static_cast<long long>(after), static_cast<long long>(before - after));
    return ok ? 1 : 0;
}
