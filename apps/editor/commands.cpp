/*
 * Free functions that carry out the editor's menu commands on the document of the window's current
 * tab. Most hand the work to one library call and report a zero result in a message box. Helpers
 * in the anonymous namespace find the current document, report refusals, create and empty custom
 * region tracks, and measure a peak level. Region commands put new regions on the tab's
 * regionTrack; newTrack and setCurrentTrack change that track, and deleteTrack sets it back to
 * "Regions". Process commands build an effect script string and pass it to MainWindow::transform,
 * which runs it on the tab.
 */
#include "apps/editor/commands.hpp"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <cmath>

#include "apps/editor/document_tab.hpp"
#include "apps/editor/format_dialog.hpp"
#include "apps/editor/main_window.hpp"
#include "apps/editor/region_dialog.hpp"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "core/velmtimeconv.h"
#include "core/velmstate.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmedit.h"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "render/view/velmdraw.h"
#include "sound/velmplay.h"
#include "sound/velmrecord.h"

namespace editor::commands {

namespace {

// The track imported regions go on, and new ones until the user picks another.
constexpr char kRegionTrack[] = "Regions";
// The import and export dialogs share this filter. Qt splits it at ";;", so the user can choose
// between the region formats and all files.
constexpr char kRegionFiles[] = "Region files (*.txt *.vrgn *.srt *.vtt *.wav);;All files (*)";

// Null when the window has no current tab; most commands then do nothing.
VELMAUDIO current(MainWindow &window)
{
    DocumentTab *tab = window.currentTab();
    return tab ? tab->document() : nullptr;
}

// Shows a modal information box titled "Not done". Callers return through it after a refusal, so
// the user sees one message per failed command.
void refused(MainWindow &window, const QString &what)
{
    QMessageBox::information(&window, QStringLiteral("Not done"), what);
}

// Turns a library call's int result into a bool and shows a refusal naming the label when the
// result is zero. For example, a zero from VELMAUDIO_Paste with the label "Paste" shows "Paste
// could not be done here." and answers false.
bool done(MainWindow &window, int result, const char *label)
{
    if (!result) refused(window, QStringLiteral("%1 could not be done here.").arg(QString::fromUtf8(label)));
    return result != 0;
}

// A region track, made and shown on first use.
void show_region_track(VELMAUDIO doc, const char *identifier)
{
    // An existing track returns here untouched, so a track the user hid stays hidden; only a track
    // added now is shown.
    if (VELMAUDIO_ExistCustomTrack(doc, identifier)) return;
    VELMAUDIO_AddCustomTrack(doc, identifier);
    VELMAUDIO_ShowCustomTrack(doc, identifier);
}

// The current track of a document that has it; null (after saying so) otherwise.
DocumentTab *tab_with_track(MainWindow &window)
{
    DocumentTab *tab = window.currentTab();
    if (!tab) return nullptr;
    // A tab whose regionTrack names no existing custom track counts as having none, as when no
    // region has been added to the default "Regions" track yet.
    if (VELMAUDIO_ExistCustomTrack(tab->document(), tab->regionTrack().toUtf8().constData())) return tab;
    refused(window, QStringLiteral("Add a region or a track first."));
    return nullptr;
}

// User names are labels; identifiers stay plain so they fit the settings keys.
QByteArray free_track_identifier(VELMAUDIO doc)
{
    // Tries track1, track2, ... and returns the first identifier not in use, so a number freed by
    // deleteTrack is taken again. The loop has no bound of its own; newTrack learns that the
    // document is full from VELMAUDIO_AddCustomTrack.
    for (int n = 1;; ++n) {
        const QByteArray identifier = "track" + QByteArray::number(n);
        if (!VELMAUDIO_ExistCustomTrack(doc, identifier.constData())) return identifier;
    }
}

int count_regions(VELMAUDIO doc, const char *identifier)
{
    // Walks the track from its first region through each next one; a track with no regions counts
    // zero.
    int count = 0;
    for (AUDIOREGION *region = VELMAUDIO_GetFirstRegion(doc, identifier); region;
         region = VELMAUDIO_GetNextRegion(doc, region))
        ++count;
    return count;
}

// Without this the regions would turn up on the next track given the freed number.
void delete_regions(VELMAUDIO doc, const char *identifier)
{
    AUDIOREGION *region = VELMAUDIO_GetFirstRegion(doc, identifier);
    while (region) {
        // The successor is fetched before the current region is deleted, so the walk never asks a
        // deleted region for its next.
        AUDIOREGION *next = VELMAUDIO_GetNextRegion(doc, region);
        VELMAUDIO_DeleteRegionEx(doc, region, VELMREGION_INTERNAL);
        region = next;
    }
}

// The region the cursor is in, when none is current or focused.
AUDIOREGION *target_region(VELMAUDIO doc)
{
    // A current region wins over a focused one, and either wins over the search at the cursor.
    if (AUDIOREGION *region = VELMAUDIO_GetCurrentRegion(doc)) return region;
    if (AUDIOREGION *region = VELMAUDIO_GetRegionOnFocus(doc)) return region;
    const int64_t cursor = VELMAUDIO_GetCursorPosition(doc);
    AUDIOREGION *found = nullptr;
    // Asks for at most one visible region over the one-sample span from cursor to cursor + 1;
    // found stays null when no region covers the cursor.
    VELMAUDIO_GetVisibleRegions(doc, cursor, cursor + 1, 0xFFFFu, 0, nullptr, &found, 1);
    return found;
}

// The largest magnitude of the active channels over the selections (or everything).
float peak(VELMAUDIO doc)
{
    AUDIOSIGNAL *signal = VELMAUDIO_GetAudioSignal(doc);
    const uint32_t active = VELMAUDIO_ActiveChannelMask(doc);
    const int chunks = VELMAUDIO_SelectionChunkCount(doc);
    float largest = 0.0f;
    // With no selection chunks the loop still runs once, over the whole document from sample 0 to
    // NumSamples.
    for (int chunk = 0; chunk < std::max(chunks, 1); ++chunk) {
        const int64_t begin = chunks ? VELMAUDIO_SelectionChunkBegin(doc, chunk) : 0;
        const int64_t end = chunks ? VELMAUDIO_SelectionChunkEnd(doc, chunk) : VELMAUDIO_NumSamples(doc);
        for (int channel = 0; channel < VELMAUDIO_NumChannels(doc); ++channel) {
            float low = 0.0f, high = 0.0f;
            // Channel n counts only when bit n of the active mask is set, so a mask of 0b10
            // measures channel 1 alone. A failed min/max call leaves largest unchanged. Both
            // extremes become magnitudes: a low of -0.8 and a high of 0.5 give 0.8.
            if ((active >> channel & 1u) && AUDIOSIGNAL_GetChannelMinMax(signal, channel, begin, end - begin, &low, &high))
                largest = std::max({largest, std::fabs(low), std::fabs(high)});
        }
    }
    return largest;
}

} // namespace

void cut(MainWindow &window)
{
    window.setClipboard(VELMAUDIO_Cut(current(window), "Cut"));
}

void copy(MainWindow &window)
{
    window.setClipboard(VELMAUDIO_Copy(current(window)));
}

void paste(MainWindow &window)
{
    // Pasting needs both a document and something on the window's clipboard; without either
    // nothing happens and nothing is reported.
    if (VELMAUDIO doc = current(window); doc && window.clipboard())
        done(window, VELMAUDIO_Paste(doc, window.clipboard(), "Paste"), "Paste");
}

void pasteMix(MainWindow &window)
{
    if (VELMAUDIO doc = current(window); doc && window.clipboard())
        done(window, VELMAUDIO_MixPaste(doc, window.clipboard(), 0, 1.0, "Paste Mix"), "Paste mix");
}

void insertSilence(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    if (!doc) return;
    bool ok = false;
    // The dialog allows 0.001 to 36000 seconds with three decimals and starts at one second.
    // VELMAUDIO_TimeToSample turns the accepted length into a sample count at the document's rate.
    const double seconds = QInputDialog::getDouble(&window, QStringLiteral("Insert Silence"),
                                                   QStringLiteral("Length (seconds):"), 1.0, 0.001, 36000.0, 3, &ok);
    if (ok) done(window, VELMAUDIO_PasteSilence(doc, VELMAUDIO_TimeToSample(doc, seconds), "Insert Silence"), "Insert silence");
}

void edit(MainWindow &window, int (*call)(VELMAUDIO, const char *), const char *label)
{
    VELMAUDIO doc = current(window);
    // Without a selection the call is never made and nothing is reported.
    if (doc && VELMAUDIO_HasSelection(doc)) done(window, call(doc, label), label);
}

void toggleSpectrogram(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    if (!doc) return;
    // XOR flips only the spectrogram bit of the draw-kind mask. If no lane is left, the waveform
    // is drawn instead, so the mask is never set to zero: spectrogram alone becomes waveform.
    const uint32_t kind = VELMAUDIO_GetDrawKindOption(doc) ^ VELMDRAW_LANE_SPECTROGRAM;
    VELMAUDIO_SetDrawKindOption(doc, kind ? kind : VELMDRAW_LANE_WAVEFORM);
}

void gain(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    if (!doc) return;
    bool ok = false;
    // The gain ranges from -96 to +48 dB with two decimals. It goes into the script as text, so -6
    // gives "amplify[db=-6]".
    const double db = QInputDialog::getDouble(&window, QStringLiteral("Gain"), QStringLiteral("Gain (dB):"), 0.0,
                                              -96.0, 48.0, 2, &ok);
    if (ok) effect(window, QStringLiteral("amplify[db=%1]").arg(db).toUtf8().constData(), "Gain");
}

void normalize(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    if (!doc) return;
    bool ok = false;
    const double level = QInputDialog::getDouble(&window, QStringLiteral("Normalize"),
                                                 QStringLiteral("Peak level (dBFS):"), -1.0, -96.0, 0.0, 2, &ok);
    if (!ok) return;
    // The peak is measured here, before the effect runs, and written into the script with nine
    // significant digits. A measured 0.5 with a level of -1 gives "normalize[peak=0.5,level=-1]".
    const float measured = peak(doc);
    // A zero peak leaves nothing to scale from, so it is refused and no script is built.
    if (measured <= 0.0f) return refused(window, QStringLiteral("Silence cannot be normalized."));
    effect(window, QStringLiteral("normalize[peak=%1,level=%2]").arg(measured, 0, 'g', 9).arg(level).toUtf8().constData(),
           "Normalize");
}

void effect(MainWindow &window, const char *script, const char *label)
{
    // Without a current tab the script is dropped silently; the window's transform runs it on the
    // tab.
    if (DocumentTab *tab = window.currentTab()) window.transform(*tab, script, label);
}

void removeDC(MainWindow &window)
{
    DocumentTab *tab = window.currentTab();
    if (!tab) return;
    char script[1100];
    // The library writes the DC-removal script into this buffer; a false answer leaves nothing to
    // run and is reported.
    if (!VELMAUDIO_RemoveDCEffect(tab->document(), script, sizeof script))
        return refused(window, QStringLiteral("Remove DC could not be done here."));
    window.transform(*tab, script, "Remove DC");
}

void changeFormat(MainWindow &window)
{
    DocumentTab *tab = window.currentTab();
    if (!tab) return;
    _audio_format format;
    // The dialog starts from the document's present format. On Accept the window converts to the
    // chosen format with the dialog's quantizer, which is null when the coding is kept.
    VELMAUDIO_GetSignalFormat(&format, tab->document());
    FormatDialog dialog(FormatDialog::Purpose::ChangeFormat, format, &window);
    if (dialog.exec() == QDialog::Accepted) window.changeFormat(*tab, dialog.format(), dialog.quantizer());
}

void playOrStop(MainWindow &window, uint32_t flags)
{
    DocumentTab *tab = window.currentTab();
    if (!tab) return;
    // A press while playing stops, so one key both starts and stops playback.
    if (VELMAUDIO_IsPlaying(tab->document())) return tab->stop();
    // The message depends on the cause: selections mode without a selection asks for one, and any
    // other failure points to the sound device.
    if (!tab->play(flags))
        refused(window, (flags & VELMPLAY_MODE_MASK) == VELMPLAY_MODE_SELECTIONS && !VELMAUDIO_HasSelection(tab->document())
                            ? QStringLiteral("Select something to play first.")
                            : QStringLiteral("Playback could not start: check the sound device in Preferences."));
}

void record(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    if (!doc) return;
    // A call while recording stops the recording, so the same command both starts and stops it.
    if (VELMAUDIO_IsRecording(doc)) {
        VELMAUDIO_RecordStop(doc);
        return;
    }
    if (!VELMAUDIO_RecordStart(doc, VELMRECORD_FLAG_UNDO, "Record"))
        refused(window, QStringLiteral("Recording could not start: check the sound device in Preferences."));
}

void moveCursor(MainWindow &window, int direction)
{
    VELMAUDIO doc = current(window);
    if (!doc) return;
    const int64_t cursor = VELMAUDIO_GetCursorPosition(doc);
    int64_t target = cursor;
    // A direction below -1 jumps to the start and one above 1 jumps to the end. -1 steps to the
    // previous position and 0 or 1 to the next one.
    if (direction < -1) target = 0;
    else if (direction > 1) target = VELMAUDIO_NumSamples(doc);
    else target = direction < 0 ? VELMAUDIO_GetPrevPosition(doc, cursor) : VELMAUDIO_GetNextPosition(doc, cursor);
    // The clamp keeps any target between 0 and NumSamples before the cursor moves and the view
    // scrolls to keep it in sight.
    VELMAUDIO_SetCursorPosition(doc, std::clamp<int64_t>(target, 0, VELMAUDIO_NumSamples(doc)));
    VELMAUDIO_ScrollToKeepCursorVisible(doc);
}

void addRegion(MainWindow &window)
{
    DocumentTab *tab = window.currentTab();
    if (!tab) return;
    VELMAUDIO doc = tab->document();
    if (!VELMAUDIO_HasSelection(doc)) return refused(window, QStringLiteral("Select the audio the region covers first."));
    // The proposed label numbers the region after every visible region in the document: with 3
    // already there it proposes "Region 4".
    const int count = VELMAUDIO_CountVisibleRegions(doc, 0, VELMAUDIO_NumSamples(doc), 0xFFFFu, 0, nullptr);
    RegionDialog dialog(QStringLiteral("Region %1").arg(count + 1), QString(), &window);
    if (dialog.exec() != QDialog::Accepted) return;
    const QByteArray track = tab->regionTrack().toUtf8();
    // The track is created and shown only after Accept, so a cancelled dialog leaves no empty
    // track behind.
    show_region_track(doc, track.constData());
    if (!VELMAUDIO_AddRegion(doc, track.constData(), dialog.label().toUtf8().constData(), dialog.comment().toUtf8().constData()))
        refused(window, QStringLiteral("The region could not be added."));
}

void editRegion(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    AUDIOREGION *region = target_region(doc);
    if (!region) return refused(window, QStringLiteral("Put the cursor in a region first."));
    // The dialog starts from the region's present label and comment; both are written back on
    // Accept, even when unchanged.
    RegionDialog dialog(QString::fromUtf8(VELMAUDIO_GetRegionLabel(doc, region)),
                        QString::fromUtf8(VELMAUDIO_GetRegionComment(doc, region)), &window);
    if (dialog.exec() != QDialog::Accepted) return;
    VELMAUDIO_SetRegionLabel(doc, region, dialog.label().toUtf8().constData());
    VELMAUDIO_SetRegionComment(doc, region, dialog.comment().toUtf8().constData());
}

void deleteRegion(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    // Selected regions are deleted together and take precedence over the region at the cursor.
    if (VELMAUDIO_CountSelectedRegions(doc, -1) > 0) {
        VELMAUDIO_DelSelectedRegions(doc);
        return;
    }
    AUDIOREGION *region = target_region(doc);
    if (!region) return refused(window, QStringLiteral("Put the cursor in a region first."));
    done(window, VELMAUDIO_DeleteRegionEx(doc, region, 0), "Delete region");
}

bool importRegions(MainWindow &window, const QString &path, bool keep_in_file)
{
    VELMAUDIO doc = current(window);
    if (!doc) return false;
    // The Regions track must exist before reading, because the format string sends every imported
    // region to that track.
    show_region_track(doc, kRegionTrack);
    const QByteArray name = path.toLocal8Bit();
    // Only a file the user chose to keep the regions in is written by Save.
    const bool read = keep_in_file ? VELMAUDIO_ReadRegions(doc, name.constData(), "AUTO[track=Regions]")
                                   : AUDIOSIGNAL_ReadRegions(VELMAUDIO_GetAudioSignal(doc), name.constData(),
                                                             "AUTO[track=Regions]");
    if (!read) refused(window, QStringLiteral("%1 holds no regions the editor can read.").arg(path));
    // The change notice is sent even when the read failed. The bool result serves callers that
    // pass a path directly.
    VELMSTATE_NotifyChanges(doc, 0);
    return read;
}

void importRegions(MainWindow &window, bool keep_in_file)
{
    // Checked first so no file dialog opens without a document.
    if (!current(window)) return;
    const QString title = keep_in_file ? QStringLiteral("Keep Regions in File") : QStringLiteral("Import Regions");
    const QString path = QFileDialog::getOpenFileName(&window, title, QString(), kRegionFiles);
    if (!path.isEmpty()) importRegions(window, path, keep_in_file);
}

void exportRegions(MainWindow &window)
{
    VELMAUDIO doc = current(window);
    if (!doc) return;
    const QString path = QFileDialog::getSaveFileName(&window, QStringLiteral("Export Regions"), QString(), kRegionFiles);
    // An empty path means the dialog was cancelled; only a failed write is reported.
    if (!path.isEmpty() && !VELMAUDIO_SaveRegionsAs(doc, path.toLocal8Bit().constData(), "AUTO"))
        refused(window, QStringLiteral("The regions could not be written to %1.").arg(path));
}

QString trackLabel(VELMAUDIO doc, const QString &identifier)
{
    const char *label = VELMAUDIO_CustomTrackLabel(doc, identifier.toUtf8().constData());
    // A null or empty label falls back to the identifier, so an unlabelled "track2" shows as
    // "track2".
    return label && *label ? QString::fromUtf8(label) : identifier;
}

bool newTrack(MainWindow &window, const QString &name)
{
    DocumentTab *tab = window.currentTab();
    if (!tab) return false;
    // A name passed in is used as it is. Otherwise the dialog's text is trimmed, and an empty
    // result from a cancel or a blank entry creates nothing.
    const QString label = name.isEmpty() ? QInputDialog::getText(&window, QStringLiteral("New Track"),
                                                                 QStringLiteral("Name:")).trimmed()
                                         : name;
    if (label.isEmpty()) return false;
    VELMAUDIO doc = tab->document();
    const QByteArray identifier = free_track_identifier(doc);
    // A negative answer means the document takes no more tracks; the message quotes
    // VELM_MAX_CUSTOM_TRACKS.
    if (VELMAUDIO_AddCustomTrack(doc, identifier.constData()) < 0) {
        refused(window, QStringLiteral("A document holds at most %1 tracks.").arg(VELM_MAX_CUSTOM_TRACKS));
        return false;
    }
    VELMAUDIO_SetCustomTrackLabel(doc, identifier.constData(), label.toUtf8().constData());
    VELMAUDIO_ShowCustomTrack(doc, identifier.constData());
    // The new track becomes the tab's current track, so the next Add Region puts its region there.
    tab->setRegionTrack(QString::fromUtf8(identifier));
    return true;
}

bool renameTrack(MainWindow &window, const QString &label)
{
    DocumentTab *tab = tab_with_track(window);
    if (!tab) return false;
    VELMAUDIO doc = tab->document();
    // The dialog starts with the label the user sees. Keeping it unchanged, like a blank name,
    // makes no library call and answers false.
    const QString old = trackLabel(doc, tab->regionTrack());
    const QString name = label.isEmpty() ? QInputDialog::getText(&window, QStringLiteral("Rename Track"),
                                                                 QStringLiteral("Name:"), QLineEdit::Normal, old).trimmed()
                                         : label;
    if (name.isEmpty() || name == old) return false;
    return done(window, VELMAUDIO_SetCustomTrackLabel(doc, tab->regionTrack().toUtf8().constData(),
                                                      name.toUtf8().constData()), "Rename track");
}

bool deleteTrack(MainWindow &window)
{
    DocumentTab *tab = tab_with_track(window);
    if (!tab) return false;
    VELMAUDIO doc = tab->document();
    const QByteArray identifier = tab->regionTrack().toUtf8();
    // A read-only track is refused before the user is asked anything.
    if (!VELMAUDIO_EditableCustomTrack(doc, identifier.constData())) {
        refused(window, QStringLiteral("The track is read-only."));
        return false;
    }
    // The library keeps no undo step for a track, so the user is asked.
    const QString question = QStringLiteral("Delete the track \u201c%1\u201d and its %2 regions? This cannot be undone.")
                                 .arg(trackLabel(doc, tab->regionTrack()))
                                 .arg(count_regions(doc, identifier.constData()));
    if (QMessageBox::question(&window, QStringLiteral("Delete Track"), question) != QMessageBox::Yes) return false;
    // Regions are deleted before their track. The tab then falls back to the Regions track, and
    // listeners are told of the change.
    delete_regions(doc, identifier.constData());
    VELMAUDIO_RemoveCustomTrack(doc, identifier.constData());
    tab->setRegionTrack(QString::fromLatin1(kRegionTrack));
    VELMSTATE_NotifyChanges(doc, 0);
    return true;
}

void setCurrentTrack(MainWindow &window, const QString &identifier)
{
    // The identifier is not checked here; if no track has it, addRegion's show_region_track
    // creates it with the next region.
    if (DocumentTab *tab = window.currentTab()) tab->setRegionTrack(identifier);
}

void showTrack(MainWindow &window, const QString &identifier, bool shown)
{
    VELMAUDIO doc = current(window);
    const QByteArray name = identifier.toUtf8();
    // Only the visibility changes; the track and its regions stay in the document.
    shown ? VELMAUDIO_ShowCustomTrack(doc, name.constData()) : VELMAUDIO_HideCustomTrack(doc, name.constData());
}

} // namespace editor::commands
