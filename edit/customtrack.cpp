// The document's table of custom tracks.
#include "edit/velmcustomtrack.h"

#include <cstring>

#include "core/document_internal.hpp"

namespace {

// Compares at most VELM_TRACKNAME_SIZE characters, so two identifiers that agree in that many
// leading characters count as the same track.
bool same_identifier(const VELMCUSTOMTRACK &slot, const char *identifier)
{
    return std::strncmp(slot.name, identifier, VELM_TRACKNAME_SIZE) == 0;
}

// A linear scan over the first customTrackCount slots that skips unused ones. It returns the
// position, not the id, and -1 when doc or identifier is null or nothing matches.
int find_position(VELMAUDIO doc, const char *identifier)
{
    if (!doc || !identifier) return -1;
    for (int i = 0; i < doc->customTrackCount; ++i)
        if (doc->customTracks[i].inUse && same_identifier(doc->customTracks[i], identifier)) return i;
    return -1;
}

} // namespace

int VELMAUDIO_AddCustomTrack(VELMAUDIO doc, const char *identifier)
{
    if (!doc || !identifier) return -1;
    const int found = find_position(doc, identifier);
    // Adding an identifier that is already present is not an error: it returns the existing
    // track's id and changes nothing.
    if (found >= 0) return doc->customTracks[found].id;
    // Returns -1 once the table is full.
    if (doc->customTrackCount >= VELM_MAX_CUSTOM_TRACKS) return -1;
    // Takes the next free slot at the end of the table. The slot keeps whatever id it already
    // carries; this function never assigns one.
    VELMCUSTOMTRACK &slot = doc->customTracks[doc->customTrackCount++];
    slot.inUse = 1;
    velm::copy_text(slot.name, sizeof slot.name, identifier);
    // Returns the slot's id, not its position.
    return slot.id;
}

int VELMAUDIO_RemoveCustomTrack(VELMAUDIO doc, const char *identifier)
{
    // Reports 0 when the table is empty or its first slot is unused.
    if (!doc || doc->customTrackCount == 0 || !doc->customTracks[0].inUse) return 0;
    const int position = find_position(doc, identifier);
    if (position < 0) return 0;
    const int last = --doc->customTrackCount;
    // Removal swaps the last used slot into the freed position, then parks the cleared slot, id
    // included, just past the new end. Ids travel with their slots, so the next add reuses that
    // id. Positions are not stable: removing position 1 of 4 moves the track at position 3 to
    // position 1.
    VELMCUSTOMTRACK freed = doc->customTracks[position];
    freed.inUse = 0;
    freed.name[0] = '\0';
    if (position != last) doc->customTracks[position] = doc->customTracks[last];
    doc->customTracks[last] = freed;
    return 1;
}

int VELMAUDIO_FindCustomTrackId(VELMAUDIO doc, const char *identifier)
{
    const int position = find_position(doc, identifier);
    return position >= 0 ? doc->customTracks[position].id : -1;
}

int VELMAUDIO_ExistCustomTrack(VELMAUDIO doc, const char *identifier)
{
    return find_position(doc, identifier) >= 0 ? 1 : 0;
}

int VELMAUDIO_CustomTrackPosition(VELMAUDIO doc, const char *identifier)
{
    return find_position(doc, identifier);
}

// Searches by id rather than position, returning that track's stored name, or null when no used
// slot has that id.
const char *VELMAUDIO_GetCustomTrackUniqId(VELMAUDIO doc, int track)
{
    if (!doc) return nullptr;
    for (int i = 0; i < doc->customTrackCount; ++i)
        if (doc->customTracks[i].inUse && doc->customTracks[i].id == track) return doc->customTracks[i].name;
    return nullptr;
}

int VELMAUDIO_NumCustomTracks(VELMAUDIO doc)
{
    return doc ? doc->customTrackCount : 0;
}

const VELMCUSTOMTRACK *VELMAUDIO_CustomTrackInPosition(VELMAUDIO doc, int position)
{
    // Positions run from 0 to customTrackCount - 1; anything else gives null.
    if (!doc || position < 0 || position >= doc->customTrackCount) return nullptr;
    return &doc->customTracks[position];
}

const char *VELMAUDIO_CustomTrackIdentifierInPosition(VELMAUDIO doc, int position)
{
    const VELMCUSTOMTRACK *slot = VELMAUDIO_CustomTrackInPosition(doc, position);
    return slot ? slot->name : nullptr;
}
