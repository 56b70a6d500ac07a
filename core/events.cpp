// Document event handlers, the translation hook and the callback through
// which a signal talks back to its document.
#include <cstring>

#include "core/document_hooks.hpp"
#include "core/document_internal.hpp"
#include "core/startup_internal.hpp"

int VELMAUDIO_AddEventHandler(VELMAUDIO doc, BLNOTIFY_Handler handler, void *user)
{
    // No handler can be registered without a dispatcher; otherwise the result is the dispatcher's
    // own.
    if (!doc || !doc->dispatcher) return 0;
    return BLNOTIFY_AddHandler(doc->dispatcher, handler, user);
}

int VELMAUDIO_DelEventHandler(VELMAUDIO doc, BLNOTIFY_Handler handler, void *user)
{
    if (!doc || !doc->dispatcher) return 0;
    return BLNOTIFY_DelHandler(doc->dispatcher, handler, user);
}

BLNOTIFY VELMAUDIO_Dispatcher(VELMAUDIO doc)
{
    return doc ? doc->dispatcher : nullptr;
}

// Returns the same pointer it was given, untranslated.
const char *VELM_TranslateString(const char *text)
{
    return text;
}

namespace {

int track_id_request(VELMAUDIO doc, const char *name, int32_t *id)
{
    const velm::DocumentHooks &hooks = velm::document_hooks();
    if (!name || !id || !hooks.findCustomTrack || !hooks.addCustomTrack) return 0;
    // An existing track is reused and a new one is added only when the lookup finds none, so
    // repeated requests for one name give one id.
    int found = hooks.findCustomTrack(doc, name);
    if (found < 0) found = hooks.addCustomTrack(doc, name);
    // When adding fails too, the caller's id is left untouched and 0 is returned.
    if (found < 0) return 0;
    *id = found;
    return 1;
}

int track_label_changed(VELMAUDIO doc, const char *name, const char *label)
{
    // Labels go into the document's own settings, not the global registry. Without those settings,
    // or for a name that no in-use track holds, nothing is stored and 0 is returned.
    if (!doc->settings || !name) return 0;
    for (const VELMCUSTOMTRACK &t : doc->customTracks) {
        if (t.inUse && std::strncmp(t.name, name, VELM_TRACKNAME_SIZE) == 0)
            return BLSETTINGS_ChangeEx(doc->settings, "libvelm.customtrack.%s.label=%s", name, label ? label : "");
    }
    return 0;
}

int track_name_request(VELMAUDIO doc, const int32_t *number, char *name)
{
    if (!number || !name) return 0;
    for (const VELMCUSTOMTRACK &t : doc->customTracks) {
        if (t.inUse && t.id == *number) {
            // The name is cut to the signal library's track name size, which the caller's buffer
            // must hold.
            velm::copy_text(name, AUDIOSIGNAL_TRACKNAME_SIZE, t.name);
            return 1;
        }
    }
    return 0;
}

} // namespace

namespace velm {

int signal_callback(void *document, int code, void *data1, void *data2)
{
    // The signal passes back the document pointer it was given. Codes other than the three routed
    // here are answered with 1.
    auto doc = static_cast<VELMAUDIO>(document);
    if (!doc) return 0;
    switch (code) {
    case 0x10025: return track_id_request(doc, static_cast<const char *>(data1), static_cast<int32_t *>(data2));
    case 0x10026: return track_label_changed(doc, static_cast<const char *>(data1), static_cast<const char *>(data2));
    case 0x10027: return track_name_request(doc, static_cast<const int32_t *>(data1), static_cast<char *>(data2));
    default: return 1;
    }
}

} // namespace velm
