// Edits that work in place over the selections, and whole-signal changes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/background_internal.hpp"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "core/velmtimeconv.h"
#include "core/document_hooks.hpp"
#include "edit/edit_internal.hpp"

namespace {

// Runs op over each selection (or once over the whole signal) as one undo
// step; the selections follow a change of length.
template <typename Op>
int over_selections(VELMAUDIO doc, const char *label, const char *fallback, Op op)
{
    // Opens an undo step that records the touched sample blocks; if it cannot be opened, the call
    // returns 0 and op never runs.
    if (!velm::begin_edit(doc, label, fallback, velm::kRecordBlocks)) return 0;
    // The ranges are taken before op runs, so reselect later receives the bounds they had before
    // the edit.
    std::vector<velm::Range> ranges = velm::selection_ranges(doc);
    // The length is read first so that a change can be detected afterwards; an edit that keeps the
    // length leaves the selections as they are.
    const int64_t before = velm::sample_count(doc);
    // If op fails on any range, the whole step is undone through roll_back, and roll_back's result
    // is returned.
    if (!velm::over_ranges(doc->signal, ranges, op)) return velm::roll_back(doc);
    if (velm::sample_count(doc) != before) velm::reselect(doc, ranges);
    return velm::finish_edit(doc);
}

// A null or empty name, or the word NOCHANGES, counts as keeping the quantizer, and
// ChangeAudioFormat then adds no quantizer stage to its effect text.
bool quantizer_unchanged(const char *quantizer)
{
    return !quantizer || !*quantizer || std::strcmp(quantizer, "NOCHANGES") == 0;
}

} // namespace

int VELMAUDIO_Reverse(VELMAUDIO doc, const char *label)
{
    // over_ranges calls the lambda once per range with a flag and that range's begin and end
    // sample; the lambda turns the nonzero result of the signal call into true.
    return over_selections(doc, label, "Reverse", [doc](int flag, int64_t b, int64_t e) {
        return AUDIOSIGNAL_ReverseEx(doc->signal, flag, b, e) != 0;
    });
}

int VELMAUDIO_Silence(VELMAUDIO doc, const char *label)
{
    return over_selections(doc, label, "Silence", [doc](int flag, int64_t b, int64_t e) {
        return AUDIOSIGNAL_SilenceEx(doc->signal, flag, b, e) != 0;
    });
}

int VELMAUDIO_TransformSelection(VELMAUDIO doc, const char *effect, const char *label)
{
    // A null effect is refused before any undo step is opened.
    if (!effect) return 0;
    return over_selections(doc, label, "FX Transform", [doc, effect](int flag, int64_t b, int64_t e) {
        return AUDIOSIGNAL_ApplyEffectEx(doc->signal, flag, b, e, effect) != 0;
    });
}

int VELMAUDIO_RemoveDCEffect(VELMAUDIO doc, char *effect, int size)
{
    // Only builds an effect text for TransformSelection and changes no samples; effect must be a
    // writable buffer of size bytes.
    if (!doc || !doc->signal || !VELMAUDIO_Editable(doc) || !effect || size <= 0) return 0;
    // The mean is taken over the selection length, or over the whole signal when the selection is
    // empty; an empty signal returns 0.
    int64_t length = VELMAUDIO_SelectionLength(doc);
    if (length <= 0) length = velm::sample_count(doc);
    if (length <= 0) return 0;
    const int channels = VELMAUDIO_NumActiveChannels(doc);
    // Each active channel gets one offset, minus its sample sum divided by length: a sum of 500
    // over 1000 samples gives -0.5, which cancels a mean of 0.5.
    std::vector<double> offsets(static_cast<size_t>(channels));
    for (int i = 0; i < channels; ++i)
        offsets[static_cast<size_t>(i)] = -VELMAUDIO_GetChannelSamplesSum(doc, i) / static_cast<double>(length);
    char vector[1024];
    // The offsets are written into a 1024-byte text; if the conversion reports failure, the call
    // returns 0.
    if (BLSTRING_SetDoubleVectorToString(offsets.data(), channels, vector, sizeof vector) < 0) return 0;
    // The result reads GAIN[offsets=...]; snprintf's count is compared with size, so a text that
    // was cut short returns 0 and is not used.
    const int written = std::snprintf(effect, static_cast<size_t>(size), "GAIN[offsets=%s]", vector);
    return written >= 0 && written < size ? 1 : 0;
}

int VELMAUDIO_RemoveDC(VELMAUDIO doc, const char *label)
{
    // 1100 bytes hold the 1024-byte offsets text plus the GAIN[offsets=] wrapper and its closing
    // bracket.
    char effect[1100];
    if (!VELMAUDIO_RemoveDCEffect(doc, effect, sizeof effect)) return 0;
    // The gain runs through TransformSelection, so it becomes one undo step, labelled Remove DC
    // unless the caller gives a label.
    return VELMAUDIO_TransformSelection(doc, effect, label ? label : "Remove DC");
}

int VELMAUDIO_SetSampleRate(VELMAUDIO doc, int32_t rate, const char *label)
{
    // Besides the null checks, a rate of zero or below, or a busy background task, refuses the
    // change.
    if (!doc || !doc->signal || rate <= 0 || velm::background::refuse_busy(doc)) return 0;
    const int previous = AUDIOSIGNAL_SampleRate(doc->signal);
    // Setting the rate the signal already has succeeds without adding an undo step.
    if (previous == rate) return 1;
    // The script holds the previous rate and is pushed before the signal changes, so a failed
    // change can be undone through roll_back; if adding or pushing fails, the script is destroyed
    // here and the rate stays.
    VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(label ? label : "Set Sample Rate", doc->state);
    if (!VELMUNDO_AddSetSampleRate(script, previous) || !VELMUNDO_PushUndoScript(doc, script)) {
        VELMUNDO_DestroyUndoScript(script);
        return 0;
    }
    if (!AUDIOSIGNAL_SetSampleRate(doc->signal, rate)) return velm::roll_back(doc);
    // The change is announced with an empty change mask.
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_SwapChannels(VELMAUDIO doc, const char *label)
{
    // Only a signal with exactly two channels can be swapped; any other count returns 0 before a
    // script is made.
    if (!doc || !doc->signal || AUDIOSIGNAL_NumChannels(doc->signal) != 2 || velm::background::refuse_busy(doc)) return 0;
    VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(label ? label : "Swap Channels", doc->state);
    if (!VELMUNDO_AddSwapChannels(script) || !VELMUNDO_PushUndoScript(doc, script)) {
        VELMUNDO_DestroyUndoScript(script);
        return 0;
    }
    if (!AUDIOSIGNAL_SwapChannels(doc->signal)) return velm::roll_back(doc);
    // All channel data trades places, so the change is announced with the everything mask.
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
    return 1;
}

int VELMAUDIO_Transform(VELMAUDIO doc, const char *effect, const char *label)
{
    if (!doc || !doc->signal || !effect || velm::background::refuse_busy(doc) || !VELMAUDIO_Editable(doc)) return 0;
    // The effect produces a new signal instead of editing in place; if it fails, the document
    // keeps its current signal.
    AUDIOSIGNAL *fresh = AUDIOSIGNAL_ApplyTransform(doc->signal, effect);
    if (!fresh) return 0;
    // install_signal takes fresh over and destroys it itself on failure, so it is not freed here.
    return velm::install_signal(doc, fresh, label ? label : "FX Trasnform");
}

namespace velm {

int install_signal(VELMAUDIO doc, AUDIOSIGNAL *fresh, const char *label)
{
    // Without a script, nothing else refers to fresh, so it is destroyed here.
    VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(label, doc->state);
    if (!script) {
        AUDIOSIGNAL_Destroy(fresh);
        return 0;
    }
    // The swap happens first because SetAudioSignal returns the signal it displaced, and that is
    // what the script records for undo.
    AUDIOSIGNAL *earlier = VELMAUDIO_SetAudioSignal(doc, fresh);
    VELMUNDO_ReplaceSignal(script, earlier);
    if (!VELMUNDO_PushUndoScript(doc, script)) {
        // If the push fails, the earlier signal is put back; the swap then returns fresh, which is
        // destroyed.
        AUDIOSIGNAL_Destroy(VELMAUDIO_SetAudioSignal(doc, earlier));
        return 0;
    }
    return finish_edit(doc);
}

bool ask_format_change(VELMAUDIO doc, _audio_format &wanted, _audio_format &current, bool &file_cannot_hold)
{
    // file_cannot_hold is set when the wanted format is not compatible with the file's format
    // capabilities.
    file_cannot_hold = !AUDIO_IsCompatible(&wanted, doc->formatCapabilities);
    // A format the file can hold goes ahead at once; otherwise the listeners of the
    // before-format-change event decide, and a zero answer cancels.
    return !file_cannot_hold ||
           BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_BEFORE_FORMAT_CHANGE, &wanted, &current) != 0;
}

bool stop_sound_for_format(VELMAUDIO doc)
{
    // Recording stops (frames recorded during the conversion would be lost
    // from its result), then playback (a player reads in the old format); a
    // refused stop leaves the format as it is.
    const auto format_changing = velm::document_hooks().formatChanging;
    // When no hook is set, the format change goes ahead.
    return !format_changing || format_changing(doc);
}

void unbind_file_for_format(VELMAUDIO doc)
{
    // After listeners have agreed to a format the file cannot hold, the document is cut off from
    // its file: the capabilities take a fixed mask and the has-file status bit is cleared.
    doc->formatCapabilities = 0x7FFFFF00u;
    doc->state->status &= ~STATUS_HAS_FILE;
}

ViewTimes view_times(VELMAUDIO doc)
{
    // Cursor and view are kept as times rather than samples, so they can be mapped back after the
    // sample rate has changed.
    return {VELMAUDIO_SampleToTime(doc, doc->state->cursor.position),
            VELMAUDIO_SampleToTime(doc, doc->state->viewBegin), VELMAUDIO_SampleToTime(doc, doc->state->viewEnd)};
}

int restore_view_times(VELMAUDIO doc, const ViewTimes &times)
{
    VELMAUDIO_SetCursorPosition(doc, VELMAUDIO_TimeToSample(doc, times.cursor));
    // The spectral zoom is reset before the view is restored, and its result becomes the return
    // value.
    const int spectral = VELMAUDIO_ZoomSpectralReset(doc);
    VELMAUDIO_Zoom(doc, VELMAUDIO_TimeToSample(doc, times.view_begin), VELMAUDIO_TimeToSample(doc, times.view_end));
    return spectral;
}

} // namespace velm

int VELMAUDIO_ChangeAudioFormat(VELMAUDIO doc, const _audio_format *format, const char *quantizer,
                                const double *gains, int rows, int columns, const char *label)
{
    if (!doc || !format || velm::background::refuse_busy(doc) || !VELMAUDIO_Editable(doc)) return 0;
    _audio_format current;
    VELMAUDIO_GetSignalFormat(&current, doc);
    _audio_format wanted = *format;
    const bool same_quantizer = quantizer_unchanged(quantizer);
    // Only the rate, the channel count and the quantizer are compared; when all three match,
    // listeners get the unchanged event and the call returns 1 without an undo step.
    if (current.sampleRate == wanted.sampleRate && current.numChannels == wanted.numChannels && same_quantizer) {
        BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_FORMAT_UNCHANGED, &current, nullptr);
        return 1;
    }
    bool file_cannot_hold = false;
    if (!velm::ask_format_change(doc, wanted, current, file_cannot_hold)) return 0;
    // The file is cut off only after the listeners have accepted the change.
    if (file_cannot_hold) velm::unbind_file_for_format(doc);
    // The view is captured while the old signal and its rate are still in place.
    const velm::ViewTimes times = velm::view_times(doc);

    std::string effect(512, '\0');
    char matrix[256] = "";
    // The gains form a rows by columns matrix, written as text into 256 bytes; a failed conversion
    // returns 0 before any sound is stopped.
    if (gains && BLSTRING_SetDoubleMatrixToString(gains, rows, columns, matrix, sizeof matrix) < 0) return 0;
    const std::string mix = gains ? std::string(",mixergains=") + matrix : std::string();
    const std::string quant = same_quantizer ? std::string() : std::string(":quantizer[type=") + quantizer + "]";
    // For 48000 Hz, 2 channels, no gains and quantizer q, the text reads
    // fmtconv[sr=48000,nc=2]:quantizer[type=q]; gains add ,mixergains= and the matrix inside the
    // first brackets.
    const int n = std::snprintf(effect.data(), effect.size(), "fmtconv[sr=%d,nc=%d%s]%s", wanted.sampleRate,
                                wanted.numChannels, mix.c_str(), quant.c_str());
    // A negative count, or one that fills the 512-byte buffer, means the text was cut, and the
    // change is abandoned.
    if (n < 0 || static_cast<size_t>(n) >= effect.size()) return 0;
    // Shrinks the string to the written length, dropping the trailing zero bytes.
    effect.resize(static_cast<size_t>(n));
    // Sound is stopped only once the effect text is known to be complete, and a refused stop ends
    // the call before the signal changes.
    if (!velm::stop_sound_for_format(doc)) return 0;
    if (!VELMAUDIO_Transform(doc, effect.c_str(), label ? label : "Change Audio Format")) return 0;
    // With the same rate, sample positions still match their times, so the view needs no restoring
    // and the call returns 1.
    if (wanted.sampleRate == current.sampleRate) return 1;
    return velm::restore_view_times(doc, times);
}
