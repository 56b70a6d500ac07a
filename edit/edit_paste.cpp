// Edits that add audio: paste, mix paste and append.
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "core/startup_internal.hpp"
#include "edit/edit_internal.hpp"

namespace {

// Both undo records are taken, so a rollback after a partial paste restores regions and blocks
// together.
constexpr int kBoth = velm::kRecordRegions | velm::kRecordBlocks;

bool more_than_one_selection(VELMAUDIO doc)
{
    return doc->state->selections && doc->state->selections->next;
}

void tell_only_first_used(VELMAUDIO doc)
{
    // Tells the handlers that only the first of several selections is used.
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_PASTE_MULTIPLE, nullptr, nullptr);
}

// Opens a file as a signal for pasting or appending; null when it cannot.
AUDIOSIGNAL *open_source(VELMAUDIO doc, const char *file_name, const char *format)
{
    // The editability check happens here too, so a file is not opened for a document that would
    // refuse the edit.
    if (!doc || !doc->signal || !file_name || !format || !velm::editable_now(doc)) return nullptr;
    // The caller owns and destroys the opened signal.
    return AUDIOSIGNAL_OpenEx(file_name, format, 2, doc, velm::signal_callback);
}

// A silent signal of n frames in the document's format.
AUDIOSIGNAL *silence(VELMAUDIO doc, int64_t frames)
{
    // Returns null for zero or negative lengths.
    if (!doc || !doc->signal || frames <= 0 || !velm::editable_now(doc)) return nullptr;
    _audio_format format;
    VELMAUDIO_GetSignalFormat(&format, doc);
    return AUDIOSIGNAL_CreateSilence(&format, frames);
}

// Pastes the source at the end, keeps the view's width plus the new audio, selects the new audio.
int append_signal(VELMAUDIO doc, AUDIOSIGNAL *source)
{
    // Must follow a begin_edit, since every failure here is rolled back as the current undo step.
    const int64_t view = doc->state->viewEnd - doc->state->viewBegin;
    int64_t length = 0;
    // Passing the end marker as both begin and end pastes after the last sample; length receives
    // the number of samples added.
    if (!AUDIOSIGNAL_PasteEx(doc->signal, source, velm::kSeries, velm::kWholeSignal, velm::kWholeSignal, &length))
        return velm::roll_back(doc);
    const int64_t n = velm::sample_count(doc);
    // The view keeps its old width plus the new audio and ends at the signal's end. For a 400-wide
    // view, 1000 samples and 200 appended: n = 1200, the view becomes 600..1200, and 1000..1200 is
    // selected.
    if (!VELMAUDIO_Zoom(doc, n - view - length, n) || !VELMAUDIO_SelectAudio(doc, n - length, n))
        return velm::roll_back(doc);
    return velm::finish_edit(doc);
}

} // namespace

int VELMAUDIO_Paste(VELMAUDIO doc, AUDIOSIGNAL *source, const char *label)
{
    if (!doc || !doc->signal || !source || !velm::editable_now(doc)) return 0;
    const VELMSELECTION *first = doc->state->selections;
    const bool more = more_than_one_selection(doc);
    // With no selection the paste goes in at the cursor, and b equals e, so nothing is replaced.
    const int64_t b = first ? VELMSELECTION_GetBegin(doc, first) : doc->state->cursor.position;
    const int64_t e = first ? VELMSELECTION_GetEnd(doc, first) : b;
    if (!velm::begin_edit(doc, label, "paste", kBoth)) return 0;
    int64_t length = 0;
    // The source is not taken over; each caller that made it destroys it afterwards.
    if (!AUDIOSIGNAL_PasteEx(doc->signal, source, velm::kSeries, b, e, &length)) return velm::roll_back(doc);
    const VELMSTATE *s = doc->state;
    if (!first) {
        // An insert at the cursor widens the view by exactly the pasted length.
        if (!VELMAUDIO_Zoom(doc, s->viewBegin, s->viewEnd + length) || !VELMAUDIO_SelectAudio(doc, b, b + length))
            return velm::roll_back(doc);
    } else {
        if (!VELMAUDIO_SelectAudio(doc, b, b + length)) return velm::roll_back(doc);
        // doc->state is fetched again after selecting, so the zoom reads the view as it stands
        // then.
        s = doc->state;
        // The view changes by the net growth. For a selection of 100..300 replaced by 50 samples,
        // the view end moves back by 150.
        if (!VELMAUDIO_Zoom(doc, s->viewBegin, s->viewEnd + length - (e - b))) return velm::roll_back(doc);
        // The event is sent only after the paste succeeded on the first selection.
        if (more) tell_only_first_used(doc);
    }
    return velm::finish_edit(doc);
}

int VELMAUDIO_PasteSilence(VELMAUDIO doc, int64_t frames, const char *label)
{
    AUDIOSIGNAL *source = silence(doc, frames);
    if (!source) return 0;
    const int result = VELMAUDIO_Paste(doc, source, label);
    AUDIOSIGNAL_Destroy(source);
    return result;
}

int VELMAUDIO_PasteFromFile(VELMAUDIO doc, const char *file_name, const char *format, const char *label)
{
    AUDIOSIGNAL *source = open_source(doc, file_name, format);
    if (!source) return 0;
    const int result = VELMAUDIO_Paste(doc, source, label);
    AUDIOSIGNAL_Destroy(source);
    return result;
}

int VELMAUDIO_MixPaste(VELMAUDIO doc, AUDIOSIGNAL *source, int mode, double parameter, const char *label)
{
    if (!doc || !doc->signal || !source || !velm::editable_now(doc)) return 0;
    // Unlike a plain paste, a mix paste with several selections is refused outright after the
    // handlers are told.
    if (more_than_one_selection(doc)) {
        tell_only_first_used(doc);
        return 0;
    }
    const VELMSELECTION *first = doc->state->selections;
    const int64_t b = first ? VELMSELECTION_GetBegin(doc, first) : doc->state->cursor.position;
    const int64_t e = first ? VELMSELECTION_GetEnd(doc, first) : b;
    if (!velm::begin_edit(doc, label, "mix paste", kBoth)) return 0;
    int64_t length = 0;
    AUDIOSIGNAL *signal = doc->signal;
    switch (mode) {
    // Mode 0 mixes in at b with an empty target range, selects the mixed length, and widens the
    // view by it.
    case 0:
        AUDIOSIGNAL_MixPasteEx(signal, source, velm::kSeries, b, b, parameter, &length);
        VELMAUDIO_Zoom(doc, doc->state->viewBegin, doc->state->viewEnd + length);
        VELMAUDIO_SelectAudio(doc, b, b + length);
        break;
    case 1:
        // Mode 1 mixes over the selection, or, with none, over the source's length from the
        // cursor.
        if (first)
            AUDIOSIGNAL_MixPasteEx(signal, source, velm::kSeries, b, e, parameter, &length);
        else
            AUDIOSIGNAL_MixPasteEx(signal, source, velm::kSeries, b, b + AUDIOSIGNAL_NumSamples(source), parameter, &length);
        VELMAUDIO_SelectAudio(doc, b, b + length);
        break;
    case 2:
        // Mode 2 needs a selection. Without one, nothing is mixed, but the undo step already
        // pushed stays and the call still reports 1.
        if (!first) break;
        AUDIOSIGNAL_ClearEx(signal, velm::kSeries, b, e);
        // After the clear has opened the series, the mix continues it with flag 0.
        AUDIOSIGNAL_MixPasteEx(signal, source, 0, b, b, parameter, &length);
        VELMAUDIO_SelectAudio(doc, b, b + length);
        break;
    // Unknown modes change nothing but still finish the edit and report 1.
    default:
        break;
    }
    return velm::finish_edit(doc);
}

int VELMAUDIO_Append(VELMAUDIO doc, AUDIOSIGNAL *source, const char *label)
{
    if (!doc || !doc->signal || !source || !velm::editable_now(doc)) return 0;
    if (!velm::begin_edit(doc, label, "append", kBoth)) return 0;
    // The source stays the caller's; append_signal only reads from it.
    return append_signal(doc, source);
}

int VELMAUDIO_AppendFromFile(VELMAUDIO doc, const char *file_name, const char *format, const char *label)
{
    AUDIOSIGNAL *source = open_source(doc, file_name, format);
    if (!source) return 0;
    const int result = VELMAUDIO_Append(doc, source, label);
    AUDIOSIGNAL_Destroy(source);
    return result;
}

int VELMAUDIO_AppendSilence(VELMAUDIO doc, int64_t frames, const char *label)
{
    if (!doc || !doc->signal || frames <= 0 || !velm::editable_now(doc)) return 0;
    if (!velm::begin_edit(doc, label, "append", kBoth)) return 0;
    _audio_format format;
    VELMAUDIO_GetSignalFormat(&format, doc);
    // Silence is built by appending exactly frames samples to an empty signal in the document's
    // format. A short count destroys it and rolls back.
    AUDIOSIGNAL *temporary = AUDIOSIGNAL_NewEx(&format);
    if (!temporary || AUDIOSIGNAL_AppendSilence(temporary, frames) != frames) {
        AUDIOSIGNAL_Destroy(temporary);
        return velm::roll_back(doc);
    }
    const int result = append_signal(doc, temporary);
    // A failed destroy of the temporary makes the call report 0, even though the append itself has
    // already been finished.
    if (!AUDIOSIGNAL_Destroy(temporary)) return 0;
    return result;
}
