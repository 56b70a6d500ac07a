// Audio documents: creation, binding to files, loading, saving, reverting,
// unloading and closing, with reference counting.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/background_internal.hpp"
#include "core/document_hooks.hpp"
#include "core/document_internal.hpp"
#include "core/startup_internal.hpp"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "outside/signal/audioregion.h"
#include "outside/signal/audiosignal.h"

// Declared ahead because dispose_document, before it, drops the reference through it.
static int release_reference(VELMAUDIO doc);

namespace {

// Shared by every document, never reset and read without a lock.
int untitled_counter = 1;

// The object registry disposes of documents still open at shut-down, having
// already forgotten them.
int dispose_document(void *doc)
{
    // Background work is abandoned before the registry's reference is dropped, so no decode
    // outlives the document.
    velm::background::abandon(static_cast<VELMAUDIO>(doc));
    return release_reference(static_cast<VELMAUDIO>(doc));
}

// Each document owns a memory pool holding its record, so disposing the pool in close_document
// frees the record too. Starts with one reference and editable options; if any part fails,
// close_document tears down whatever was made. On success the state configuration is applied and a
// "default" custom track is added when the hook exists.
VELMAUDIO create_record()
{
    BLMEM pool = BLMEM_CreateMemDescrEx("VELMAUDIO Data Memory", 0, 8);
    if (!pool) return nullptr;
    auto *doc = static_cast<VELMAUDIO>(BLMEM_New(pool, sizeof(_VELMAUDIO)));
    if (!doc) {
        BLMEM_DisposeMemDescr(pool);
        return nullptr;
    }
    doc->pool = pool;
    doc->state = VELMSTATE_Create();
    doc->formatCapabilities = 0x7FFFFF00u;
    doc->dispatcher = BLNOTIFY_CreateDispatcher(doc);
    doc->settings = BLSETTINGS_Create();
    doc->references = 1;
    doc->referenceLock = MutexInit();
    // Each custom track's id is its index in the array.
    for (int i = 0; i < VELM_MAX_CUSTOM_TRACKS; ++i) doc->customTracks[i].id = i;
    doc->options = OPTION_EDITABLE;
    // Checked only after all parts were attempted, so close_document receives a mix of made and
    // null parts.
    if (!doc->state || !doc->dispatcher || !doc->settings || !doc->referenceLock) {
        velm::close_document(doc);
        return nullptr;
    }
    VELMCONFIG_ApplyStateConfiguration(doc, doc->state);
    if (auto add_track = velm::document_hooks().addCustomTrack) add_track(doc, "default");
    return doc;
}

// The first call gives "untitled", the next "untitled 2", then "untitled 3", for the life of the
// process.
void name_untitled(VELMAUDIO doc)
{
    const int n = untitled_counter++;
    if (n == 1)
        velm::copy_text(doc->fileName, sizeof doc->fileName, "untitled");
    else
        std::snprintf(doc->fileName, sizeof doc->fileName, "untitled %d", n);
}

void reset_view(VELMAUDIO doc)
{
    // Limits are reset before the full zoom so that the zoom works within fresh limits; the cursor
    // then goes to sample 0.
    VELMAUDIO_ResetZoomLimits(doc);
    VELMAUDIO_ZoomFullReset(doc);
    VELMAUDIO_SetCursorPosition(doc, 0);
}

// Names, binds and stamps a new document, resets its view, notifies everything and registers it
// last. A fresh signal starts with equal saved and change stamps, so it is unmodified; one from an
// existing signal gets saved stamp 0, which differs unless the change stamp is itself 0.
VELMAUDIO finish_new(VELMAUDIO doc, AUDIOSIGNAL *signal, bool from_signal)
{
    name_untitled(doc);
    VELMAUDIO_SetAudioSignal(doc, signal);
    doc->state->changeStamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    doc->savedStamp = from_signal ? 0 : doc->state->changeStamp;
    doc->fileStamp = 0;
    reset_view(doc);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
    RegisterObject(doc, 0, dispose_document);
    return doc;
}

// A file whose container is a settings document keeps the document's settings.
void bind_settings_to_file(VELMAUDIO doc, bool fresh)
{
    // A fresh bind drops the current settings so the file's own are rebuilt; otherwise the
    // existing object is kept and only re-pointed at the file.
    if (fresh && doc->settings) {
        BLSETTINGS_Destroy(doc->settings);
        doc->settings = nullptr;
        doc->settingsActive = 0;
    }
    if (!doc->settings) doc->settings = BLSETTINGS_Create();
    // Binds to the document's file name with the "ini" kind; fails quietly if no settings object
    // could be made.
    if (doc->settings) BLSETTINGS_SetConfigFileEx(doc->settings, doc->fileName, "ini");
}

bool is_settings_document(AUDIOSIGNAL *signal)
{
    _audio_format format;
    return AUDIOSIGNAL_GetFormat(signal, &format) && format.containerKind == AUDIO_CONTAINER_LINK;
}

// Replaces the first "AUTO" of a format text, keeping the text within its buffer.
void replace_auto(char *text, size_t size, const char *name)
{
    // Example: "AUTO 16" with name "PCM" becomes "PCM 16"; the result is cut to size by copy_text.
    char *at = std::strstr(text, "AUTO");
    if (!at || !name) return;
    std::string replaced(text, static_cast<size_t>(at - text));
    replaced += name;
    // Skips the four characters of "AUTO".
    replaced += at + 4;
    velm::copy_text(text, size, replaced.c_str());
}

// Puts the detected format's name in place of "AUTO" and notes what the file can hold.
void adopt_file_format(VELMAUDIO doc, AUDIOSIGNAL *signal, bool rename_auto)
{
    _audio_format format;
    if (!AUDIOSIGNAL_GetFormat(signal, &format)) return;
    int index = 0;
    const AUDIO_FORMAT_DESCR *descr = AUDIO_GetFormatDescr(&format, &index);
    if (!descr) return;
    // The index from AUDIO_GetFormatDescr is used only when it lies within the descriptor's
    // entries.
    if (rename_auto && index >= 0 && index < descr->numEntries)
        replace_auto(doc->fileFormat, sizeof doc->fileFormat, descr->entries[index].name);
    // Masked to the same bits as the value create_record starts with.
    doc->formatCapabilities = descr->flags & 0x7FFFFF00u;
}

void send_global(uint32_t code, VELMAUDIO doc, void *data)
{
    // No dispatcher: the event goes out globally, with the document as first data.
    BLNOTIFY_SendEvent(nullptr, nullptr, 0, code, doc, data);
}

} // namespace

namespace velm {

// Does nothing for a null buffer or zero size; null text writes an empty string; snprintf
// truncates and always terminates.
void copy_text(char *buffer, size_t size, const char *text)
{
    if (!buffer || size == 0) return;
    if (!text) text = "";
    std::snprintf(buffer, size, "%s", text);
}

// Tears a document down in a fixed order: background work, registration (so VELMAUDIO_Reference
// and VELMAUDIO_CloseEx refuse the handle), players, dispatcher, renderer, signal, state, history,
// settings, lock, and the pool last since the record lives in it. It always returns 1; the handle
// must not be used afterwards.
int close_document(VELMAUDIO doc)
{
    background::abandon(doc);
    UnRegisterObject(doc);
    // No player may read the document once it is gone; a closing document
    // takes its players with it, unasked.
    const DocumentHooks &hooks = document_hooks();
    if (hooks.destroyPlayers) hooks.destroyPlayers(doc);
    if (doc->dispatcher) {
        BLNOTIFY_DestroyDispatcher(doc->dispatcher);
        doc->dispatcher = nullptr;
    }
    // The hook is called even when no renderer exists.
    if (hooks.destroyRenderer) hooks.destroyRenderer(doc->renderer);
    doc->renderer = nullptr;
    if (doc->signal) AUDIOSIGNAL_Destroy(doc->signal);
    if (doc->state) VELMSTATE_Destroy(doc->state);
    if (hooks.destroyHistory) hooks.destroyHistory(doc);
    if (doc->settings) {
        if (doc->settingsActive) BLSETTINGS_Remove(doc->settings);
        BLSETTINGS_Destroy(doc->settings);
    }
    if (doc->referenceLock) MutexDestroy(doc->referenceLock);
    BLMEM_DisposeMemDescr(doc->pool);
    return 1;
}

} // namespace velm

VELMAUDIO VELMAUDIO_New(const _audio_format *format)
{
    // The signal is made first and destroyed again if the record cannot be created.
    if (!format) return nullptr;
    AUDIOSIGNAL *signal = AUDIOSIGNAL_New(format);
    if (!signal) return nullptr;
    VELMAUDIO doc = create_record();
    if (!doc) {
        AUDIOSIGNAL_Destroy(signal);
        return nullptr;
    }
    return finish_new(doc, signal, false);
}

VELMAUDIO VELMAUDIO_NewFromSignal(AUDIOSIGNAL *signal, int duplicate)
{
    if (!signal) return nullptr;
    // Without duplicate the document takes the caller's signal; on a failed record that signal is
    // left to the caller.
    AUDIOSIGNAL *own = duplicate ? AUDIOSIGNAL_DuplicateEx(signal, 0) : signal;
    if (!own) return nullptr;
    VELMAUDIO doc = create_record();
    if (!doc) {
        if (duplicate) AUDIOSIGNAL_Destroy(own);
        return nullptr;
    }
    return finish_new(doc, own, true);
}

// A registered document with no signal, marked as an unresolved link until VELMAUDIO_Link gives it
// a file.
VELMAUDIO VELMAUDIO_CreateUnresolvedLink(void)
{
    VELMAUDIO doc = create_record();
    if (!doc) return nullptr;
    doc->state->status |= STATUS_UNRESOLVED_LINK;
    // Passing null still runs the release and replace hooks, with no previous signal.
    VELMAUDIO_SetAudioSignal(doc, nullptr);
    RegisterObject(doc, 0, dispose_document);
    return doc;
}

int VELMAUDIO_Link(VELMAUDIO doc, const char *file_name, const char *format)
{
    // Only an unresolved link without a signal can be linked, and only once.
    if (!doc || !file_name || !format || doc->signal || !(doc->state->status & STATUS_UNRESOLVED_LINK)) return 0;
    velm::copy_text(doc->fileName, sizeof doc->fileName, file_name);
    velm::copy_text(doc->fileFormat, sizeof doc->fileFormat, format);
    // The link becomes a bound but unloaded file, ready for open_link.
    doc->state->status = (doc->state->status | STATUS_HAS_FILE | STATUS_NOT_LOADED) & ~STATUS_UNRESOLVED_LINK;
    doc->fileStamp = BLUTIL_GetFileTime(doc->fileName, 2);
    send_global(VELMEVENT_FILE_LINKED, doc, &doc->state->fileId);
    return 1;
}

VELMAUDIO VELMAUDIO_CreateLink(const char *file_name, const char *format)
{
    if (!file_name || !format) return nullptr;
    VELMAUDIO doc = VELMAUDIO_CreateUnresolvedLink();
    if (!doc) return nullptr;
    // A failed link is closed directly, not through the reference count.
    if (!VELMAUDIO_Link(doc, file_name, format)) {
        velm::close_document(doc);
        return nullptr;
    }
    return doc;
}

// Loads an unloaded linked file into the document; both the has-file and not-loaded flags must be
// set. Returns 1 on success, 0 on any refusal or failure.
static int open_link(VELMAUDIO doc, int flags)
{
    if (!doc || doc->signal) return 0;
    VELMSTATE *state = doc->state;
    if ((state->status & (STATUS_HAS_FILE | STATUS_NOT_LOADED)) != (STATUS_HAS_FILE | STATUS_NOT_LOADED)) return 0;

    // Busy while opening, cleared on both the failure and success paths.
    state->status |= STATUS_BUSY;
    // Base flags 3, as in VELMAUDIO_RevertToSaved, plus background decoding when asked for.
    const int signal_flags = 3 | (flags & VELMAUDIO_OPEN_DECODE_IN_BACKGROUND ? AUDIOSIGNAL_OPEN_IN_BACKGROUND : 0);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(doc->fileName, doc->fileFormat, signal_flags, doc, velm::signal_callback);
    // A regions file that cannot be read discards the opened signal, so the open fails as a whole.
    if (signal && (state->status & STATUS_HAS_REGIONS_FILE) &&
        AUDIOSIGNAL_ReadRegions(signal, doc->regionsFileName, doc->regionsFileFormat) != 1) {
        AUDIOSIGNAL_Destroy(signal);
        signal = nullptr;
    }
    if (!signal) {
        // The flags stay has-file and not-loaded, so the same document can be opened again.
        velm::set_last_error(velm::map_signal_error(AUDIOSIGNAL_GetLastError()));
        state->status &= ~STATUS_BUSY;
        send_global(VELMEVENT_FILE_LOAD_FAILED, doc, nullptr);
        return 0;
    }

    VELMAUDIO_SetAudioSignal(doc, signal);
    // Keeps the current settings object and re-points it at the file.
    if (is_settings_document(signal)) bind_settings_to_file(doc, false);
    adopt_file_format(doc, signal, true);
    state = doc->state;
    // Equal stamps mark the freshly loaded document as unmodified.
    state->changeStamp = doc->savedStamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    doc->fileStamp = AUDIOSIGNAL_GetTimeStamp(signal, 2);
    reset_view(doc);
    if (doc->settings) {
        // Options from the second key are decoded on top of those from the first.
        doc->options = VELMDEFINES_DecodeVelmOptions(doc->options, BLSETTINGS_GetStringEx(doc->settings, "velm.link.options"));
        doc->options = VELMDEFINES_DecodeVelmOptions(doc->options, BLSETTINGS_GetStringEx(doc->settings, "velm.link.velmoptions"));
    }
    _audio_format format;
    if (AUDIOSIGNAL_GetFormat(signal, &format) && format.bitsPerSample > 16) VELMAUDIO_SetDrawProperty(doc, 3, 3);
    // Flags are cleared before the background decode starts and before any event goes out.
    doc->state->status &= ~(STATUS_NOT_LOADED | STATUS_BUSY);
    velm::background::start_decode(doc);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
    send_global(VELMEVENT_FILE_LOADED, doc, nullptr);
    send_global(VELMEVENT_FILE_OPENED, doc, &doc->state->fileId);
    if (!(doc->options & OPTION_HIDE_FROM_RECENT)) send_global(VELMEVENT_FILE_RECENT_OPENED, doc, nullptr);
    return 1;
}

int VELMAUDIO_OpenLink(VELMAUDIO doc)
{
    return open_link(doc, 0);
}

VELMAUDIO VELMAUDIO_Open(const char *file_name, const char *format)
{
    return VELMAUDIO_OpenEx(file_name, format, 0);
}

// Creates the link and loads it; a failed load closes the document directly.
VELMAUDIO VELMAUDIO_OpenEx(const char *file_name, const char *format, int flags)
{
    VELMAUDIO doc = VELMAUDIO_CreateLink(file_name, format);
    if (!doc) return nullptr;
    if (!open_link(doc, flags)) {
        velm::close_document(doc);
        return nullptr;
    }
    return doc;
}

int VELMAUDIO_CanOpen(const char *file_name, const char *format, int flags)
{
    if (AUDIOSIGNAL_CanOpen(file_name, format, flags)) return 1;
    // On failure the signal layer's error is mapped and stored as the last error.
    velm::set_last_error(velm::map_signal_error(AUDIOSIGNAL_GetLastError()));
    return 0;
}

VELMAUDIO VELMAUDIO_Reference(VELMAUDIO doc)
{
    // Neither a stale handle nor a document closed while it draws can be held again.
    if (!doc || !IsRegisteredObject(doc) || doc->closeAfterDraw) return nullptr;
    // The count changes under referenceLock, the same lock release_reference uses.
    MutexLock(doc->referenceLock);
    ++doc->references;
    MutexUnlock(doc->referenceLock);
    return doc;
}

int VELMAUDIO_Close(VELMAUDIO doc)
{
    return VELMAUDIO_CloseEx(doc, 0);
}

// Drops one reference and, at zero, stops recordings, asks about unsaved changes and tears the
// document down. Returns 0 while the document lives on, 1 when teardown waits for a draw,
// otherwise close_document's result. Example: one reference, unmodified, not drawing: the count
// reaches 0 and the document is closed.
static int release_reference(VELMAUDIO doc)
{
    MutexLock(doc->referenceLock);
    // A close from a close-query handler only gives back a reference taken
    // meanwhile; the close being asked decides alone.
    const bool nested = doc->closeQuery;
    // A nested call never takes the count below 0 and always returns 0.
    if (!nested || doc->references > 0) --doc->references;
    const int left = doc->references;
    MutexUnlock(doc->referenceLock);
    if (nested || left >= 1) return 0;

    const velm::DocumentHooks &hooks = velm::document_hooks();
    // Stopped first, so that what was recorded counts as a change below.
    if (hooks.endRecordings) hooks.endRecordings(doc);
    // The question whether to close a modified document is asked in silence.
    const bool paused = hooks.pausePlayback && hooks.pausePlayback(doc);
    if (doc->state->status & STATUS_MODIFIED) {
        doc->closeQuery = 1;
        const int answer = BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_CLOSE_MODIFIED, doc, nullptr);
        doc->closeQuery = 0;
        MutexLock(doc->referenceLock);
        // An answer of 1 lets the close go on; any other answer restores the reference dropped
        // above.
        if (answer != 1) ++doc->references;
        // A handler that took a reference keeps the document alive.
        const bool kept = doc->references >= 1;
        MutexUnlock(doc->referenceLock);
        if (kept) {
            // Playback resumes only if this call paused it.
            if (paused && hooks.resumePlayback) hooks.resumePlayback(doc);
            return 0;
        }
    }
    // Closed from a handler of a draw: the draw is still using the document.
    if (doc->drawing) {
        // Returns 1 without tearing down; from here VELMAUDIO_Reference refuses the handle.
        doc->closeAfterDraw = 1;
        return 1;
    }
    return velm::close_document(doc);
}

// Frees the signal, players, renderer, history and settings of a saved document but keeps the
// record and file binding for open_link. Recordings end before the checks; it returns 0 whether it
// unloads or refuses.
static int unload(VELMAUDIO doc)
{
    const velm::DocumentHooks &hooks = velm::document_hooks();
    if (hooks.endRecordings) hooks.endRecordings(doc);
    VELMSTATE *state = doc->state;
    if (!(state->status & STATUS_HAS_FILE) || (state->status & STATUS_MODIFIED) || doc->drawing) return 0;
    // The background decode is abandoned, not finished.
    velm::background::abandon(doc); // a decode still running: the file stays as it is
    if (hooks.destroyPlayers) hooks.destroyPlayers(doc);
    if (hooks.destroyRenderer) hooks.destroyRenderer(doc->renderer);
    doc->renderer = nullptr;
    // Detaches the signal and destroys the previous one returned.
    if (doc->signal) AUDIOSIGNAL_Destroy(VELMAUDIO_SetAudioSignal(doc, nullptr));
    if (hooks.destroyHistory) hooks.destroyHistory(doc);
    if (doc->settings) {
        if (doc->settingsActive) BLSETTINGS_Remove(doc->settings);
        BLSETTINGS_Destroy(doc->settings);
        doc->settings = nullptr;
        doc->settingsActive = 0;
    }
    doc->fileStamp = BLUTIL_GetFileTime(doc->fileName, 2);
    // Replaces the whole status, leaving only has-file and not-loaded.
    state->status = STATUS_HAS_FILE | STATUS_NOT_LOADED;
    return 0;
}

int VELMAUDIO_CloseEx(VELMAUDIO doc, int mode)
{
    // A live document is registered until its teardown: a stale handle is refused unread.
    if (!doc || !IsRegisteredObject(doc)) return 0;
    // A decode gives way to a close (the last reference's ends it); other work refuses.
    if (!(doc->state->status & STATUS_DECODING) && velm::background::refuse_busy(doc)) return 0;
    // Mode 0 drops a reference, mode 1 unloads; any other mode returns 0.
    if (mode == 0) return release_reference(doc);
    if (mode == 1) return unload(doc);
    return 0;
}

namespace velm {

// Makes the document the owner of a just-saved file: name and format, capabilities, unmodified
// state, file stamp and save events.
void adopt_saved_file(VELMAUDIO doc, const char *file_name, const char *format)
{
    // Copies are skipped when the document's own buffer is passed, as VELMAUDIO_Save does, since
    // snprintf cannot copy a buffer onto itself.
    if (file_name != doc->fileName) velm::copy_text(doc->fileName, sizeof doc->fileName, file_name);
    if (format != doc->fileFormat) velm::copy_text(doc->fileFormat, sizeof doc->fileFormat, format);
    // With rename_auto false, an "AUTO" in the format text stays.
    adopt_file_format(doc, doc->signal, false);
    doc->state->status |= STATUS_HAS_FILE;
    VELMSTATE_ResetChanges(doc);
    doc->fileStamp = AUDIOSIGNAL_GetTimeStamp(doc->signal, 2);
    // The document's own listeners hear of the save first, then the global ones.
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_SAVED, doc->fileName, doc->fileFormat);
    send_global(VELMEVENT_FILE_SAVED, doc, &doc->state->fileId);
    if (!(doc->options & OPTION_HIDE_FROM_RECENT)) send_global(VELMEVENT_FILE_RECENT_SAVED, doc, nullptr);
}

int save_regions_file(VELMAUDIO doc)
{
    const auto save_regions = velm::document_hooks().saveRegions;
    // Returns 1 when there is no regions file, no hook, or the hook succeeds.
    return !(doc->state->status & STATUS_HAS_REGIONS_FILE) || !save_regions || save_regions(doc) ? 1 : 0;
}

} // namespace velm

int VELMAUDIO_SaveAs(VELMAUDIO doc, const char *file_name, const char *format)
{
    if (!doc || !doc->signal || !file_name || !format || velm::background::refuse_busy(doc)) return 0;
    if (!AUDIOSIGNAL_Save(doc->signal, file_name, format)) return 0;
    // The document takes the new name and format and becomes unmodified.
    velm::adopt_saved_file(doc, file_name, format);
    return 1;
}

int VELMAUDIO_Save(VELMAUDIO doc)
{
    if (!doc || !doc->signal || !(doc->state->status & STATUS_HAS_FILE) || velm::background::refuse_busy(doc)) return 0;
    // A separate regions file is written only after the audio was saved, and a
    // failed audio save is reported as a failure whatever the regions do.
    return VELMAUDIO_SaveAs(doc, doc->fileName, doc->fileFormat) && velm::save_regions_file(doc) ? 1 : 0;
}

int VELMAUDIO_SaveCopyAs(VELMAUDIO doc, const char *file_name, const char *format)
{
    if (!doc || !doc->signal || !file_name || !format || velm::background::refuse_busy(doc)) return 0;
    // The document's name, status and stamps stay as they are.
    return AUDIOSIGNAL_Save(doc->signal, file_name, format) ? 1 : 0;
}

int VELMAUDIO_RevertToSaved(VELMAUDIO doc)
{
    // A draw holds the signal's read access and is drawing it: it stays until the draw ends.
    if (!doc || !doc->signal || doc->drawing || !(doc->state->status & STATUS_HAS_FILE)) return 0;
    if (velm::background::refuse_busy(doc)) return 0;
    // The file is reopened first; if that fails the current signal stays and nothing changes.
    AUDIOSIGNAL *fresh = AUDIOSIGNAL_OpenEx(doc->fileName, doc->fileFormat, 3, doc, velm::signal_callback);
    if (!fresh) return 0;
    // The fresh signal replaces the old one before anything tied to the old one is cleared.
    AUDIOSIGNAL *old = VELMAUDIO_SetAudioSignal(doc, fresh);
    // A fresh bind: settings are rebuilt from the file as saved.
    if (is_settings_document(fresh)) bind_settings_to_file(doc, true);
    // The history and the region snapshots were written against the dropped
    // signal: its block lists and region records.  None of it applies to the
    // file as saved, and undoing into it would reach freed regions.
    if (auto destroy_history = velm::document_hooks().destroyHistory) destroy_history(doc);
    // Cached region copies point into the old signal, so they are cleared before it is destroyed.
    doc->state->focusedRegion = doc->state->focusedTopParent = doc->state->currentRegion = VELMREGIONCOPY{};
    AUDIOSIGNAL_Destroy(old);
    VELMSTATE_ResetChanges(doc);
    reset_view(doc);
    doc->state->changeStamp = doc->savedStamp = AUDIOSIGNAL_GetTimeStamp(fresh, 0);
    doc->fileStamp = AUDIOSIGNAL_GetTimeStamp(fresh, 2);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
    send_global(VELMEVENT_FILE_OPENED, doc, &doc->state->fileId);
    return 1;
}

// Detaches the previous signal and attaches the new one, calling the released hook before the
// detach and the replaced hook before the attach. The previous signal is returned, not destroyed;
// the caller decides its fate.
AUDIOSIGNAL *VELMAUDIO_SetAudioSignal(VELMAUDIO doc, AUDIOSIGNAL *signal)
{
    if (!doc) return nullptr;
    AUDIOSIGNAL *previous = doc->signal;
    const velm::DocumentHooks &hooks = velm::document_hooks();
    // A signal the document lets go of may be freed next: nothing may record into it.
    if (hooks.signalReleased) hooks.signalReleased(previous);
    if (previous) AUDIOSIGNAL_SetParentObject(previous, nullptr, nullptr);
    if (hooks.signalReplaced) hooks.signalReplaced(doc, signal);
    if (signal) AUDIOSIGNAL_SetParentObject(signal, doc, velm::signal_callback);
    return previous;
}

AUDIOSIGNAL *VELMAUDIO_GetAudioSignal(VELMAUDIO doc)
{
    return doc ? doc->signal : nullptr;
}

VELMSTATE *VELMAUDIO_GetState(VELMAUDIO doc)
{
    return doc ? doc->state : nullptr;
}

uint32_t VELMAUDIO_GetStatus(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->status : 0;
}

int VELMAUDIO_HasActionInProgress(VELMAUDIO doc)
{
    return doc && doc->state && (doc->state->status & STATUS_BUSY) ? 1 : 0;
}

int VELMAUDIO_IsOpen(VELMAUDIO doc)
{
    // Open means a signal is present and the not-loaded flag is clear.
    return doc && doc->signal && !(doc->state->status & STATUS_NOT_LOADED) ? 1 : 0;
}

const char *VELMAUDIO_GetFileName(VELMAUDIO doc)
{
    // Returns the document's own buffer, valid only while the document lives.
    return doc ? doc->fileName : nullptr;
}

const char *VELMAUDIO_GetFileFormatString(VELMAUDIO doc)
{
    return doc ? doc->fileFormat : nullptr;
}
