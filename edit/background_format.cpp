// The document's format change on a worker thread: the worker converts a
// duplicate of the signal, and the result replaces the signal as one undo
// step once it is done.
#include <cstdio>
#include <string>

#include "core/background_internal.hpp"
#include "core/startup_internal.hpp"
#include "core/velmbackground.h"
#include "core/velmqueries.h"
#include "edit/edit_internal.hpp"

namespace {

class FormatTask final : public velm::background::Task {
public:
    // Takes ownership of snapshot, a duplicate of the document's signal. rate_changes and
    // file_cannot_hold choose the extra steps that apply takes after the swap.
    FormatTask(AUDIOSIGNAL *snapshot, std::string effect, bool rate_changes, bool file_cannot_hold)
        : snapshot_(snapshot), effect_(std::move(effect)), rate_changes_(rate_changes),
          file_cannot_hold_(file_cannot_hold)
    {
    }
    // Destroys the snapshot and any result still held. Once apply has handed result_ over, result_
    // is null.
    ~FormatTask() override
    {
        AUDIOSIGNAL_Destroy(result_);
        AUDIOSIGNAL_Destroy(snapshot_);
    }

    // Runs on the worker. It converts the snapshot into a new signal held in result_, and returns
    // false when the transform yields none.
    bool run() override
    {
        result_ = AUDIOSIGNAL_ApplyTransform(snapshot_, effect_.c_str());
        return result_ != nullptr;
    }

    // Runs once the conversion is done. Sound is stopped first, then the view times in seconds are
    // read while the old rate still holds, so they can be put back after the swap.
    bool apply(VELMAUDIO doc) override
    {
        if (!velm::stop_sound_for_format(doc)) return false;
        const velm::ViewTimes times = velm::view_times(doc);
        AUDIOSIGNAL *fresh = result_;
        // result_ is cleared before install_signal because install_signal owns fresh from here on,
        // destroying it itself on failure; without this the destructor would destroy it a second
        // time.
        result_ = nullptr;
        if (!velm::install_signal(doc, fresh, "Change Audio Format")) return false;
        // Runs only after a successful swap, when ask_format_change found that the bound file
        // cannot hold the new format.
        if (file_cannot_hold_) velm::unbind_file_for_format(doc);
        // Only a rate change moves sample positions. For example, going from 44100 to 48000 Hz, a
        // cursor at 1.5 s moves from sample 66150 to 72000 but stays at 1.5 s.
        if (rate_changes_) velm::restore_view_times(doc, times);
        return true;
    }

private:
    AUDIOSIGNAL *snapshot_;
    AUDIOSIGNAL *result_ = nullptr;
    std::string effect_;
    bool rate_changes_;
    bool file_cannot_hold_;
};

} // namespace

int VELMAUDIO_StartChangeFormat(VELMAUDIO doc, const _audio_format *format)
{
    // Rejects a missing document or format, a rate or channel count of zero or less, and more
    // channels than a signal can carry.
    if (!doc || !format || format->sampleRate <= 0 || format->numChannels <= 0 ||
        format->numChannels > AUDIOSIGNAL_MAX_CHANNELS)
        return 0;
    if (velm::background::refuse_busy(doc) || !VELMAUDIO_Editable(doc)) return 0;
    // A recording grows the signal the snapshot was taken from.
    if (doc->recorder) {
        velm::set_layer_error(VELM_ERROR_BUSY);
        return 0;
    }
    _audio_format current;
    VELMAUDIO_GetSignalFormat(&current, doc);
    _audio_format wanted = *format;
    // With the same rate and channel count there is nothing to convert: the handlers get
    // VELMEVENT_FORMAT_UNCHANGED with the current format, and 0 reports that no task started.
    if (current.sampleRate == wanted.sampleRate && current.numChannels == wanted.numChannels) {
        BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_FORMAT_UNCHANGED, &current, nullptr);
        return 0;
    }
    bool file_cannot_hold = false;
    if (!velm::ask_format_change(doc, wanted, current, file_cannot_hold)) return 0;
    char effect[64];
    // The effect string names the target format; for example, 48000 Hz with 2 channels gives
    // "fmtconv[sr=48000,nc=2]".
    std::snprintf(effect, sizeof effect, "fmtconv[sr=%d,nc=%d]", wanted.sampleRate, wanted.numChannels);
    AUDIOSIGNAL *snapshot = velm::background::snapshot(doc);
    if (!snapshot) return 0;
    // rate_changes is true only when the rate differs, so a change of channel count alone leaves
    // the view times untouched.
    auto task = std::make_unique<FormatTask>(snapshot, effect, wanted.sampleRate != current.sampleRate, file_cannot_hold);
    return velm::background::start(doc, std::move(task)) ? 1 : 0;
}
