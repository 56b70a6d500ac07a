// The frame every undoable edit shares.
#ifndef VELM_EDIT_INTERNAL_HPP
#define VELM_EDIT_INTERNAL_HPP

#include <functional>
#include <utility>
#include <vector>

#include "core/document_internal.hpp"
#include "edit/velmedit.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"

namespace velm {

constexpr int kSeries = 0x400;
constexpr int64_t kWholeSignal = AUDIOSIGNAL_END;

enum EditRecords { kRecordBlocks = 1, kRecordRegions = 2 };

// True when doc takes an edit now; false when it is read-only, and false with
// the last error VELM_ERROR_BUSY while background work runs.
bool editable_now(VELMAUDIO doc);

// Records and pushes the undo script of an edit (regions first, then blocks);
// false when the document may not be edited or the script cannot be pushed.
bool begin_edit(VELMAUDIO doc, const char *label, const char *fallback, int records, bool check_editable = true);

// Rolls a half-done edit back; always 0.
int roll_back(VELMAUDIO doc);

// Brings the view back within the signal and asks for a full repaint.
int finish_edit(VELMAUDIO doc);

// Pulls the window and the edit cursor back inside a signal that shrank.
void correct_view_state(VELMAUDIO doc);

int64_t sample_count(VELMAUDIO doc);

using Range = std::pair<int64_t, int64_t>;
// The document's selections, in order; empty when nothing is selected.
std::vector<Range> selection_ranges(VELMAUDIO doc);
// Runs op(flag, begin, end) over each range of signal (or once over all of
// it when there is none), the series flag on the first call.  An op that
// changes a range's length moves the later ranges along, and each range ends
// up over its new length.  False as soon as an op fails.
bool over_ranges(AUDIOSIGNAL *signal, std::vector<Range> &ranges,
                 const std::function<bool(int flag, int64_t begin, int64_t end)> &op);
// Makes the ranges the document's selections again.
void reselect(VELMAUDIO doc, const std::vector<Range> &ranges);

// Makes fresh the document's signal as one undo step labelled label (the old
// signal kept by the step); 0, fresh destroyed, when the step cannot be made.
int install_signal(VELMAUDIO doc, AUDIOSIGNAL *fresh, const char *label);

// Asks the handlers about a format the bound file cannot hold (file_cannot_hold
// set then); false when one refuses.
bool ask_format_change(VELMAUDIO doc, _audio_format &wanted, _audio_format &current, bool &file_cannot_hold);
// Ends recording and playback before a format change; false when refused.
bool stop_sound_for_format(VELMAUDIO doc);
// The document no longer claims a file that cannot hold its new format.
void unbind_file_for_format(VELMAUDIO doc);

// The cursor and window in seconds, kept across a rate change.
struct ViewTimes {
    double cursor, view_begin, view_end;
};
ViewTimes view_times(VELMAUDIO doc);
// Puts them back at the new rate and resets the spectral zoom; its result.
int restore_view_times(VELMAUDIO doc, const ViewTimes &times);

} // namespace velm

#endif
