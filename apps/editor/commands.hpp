// The editor's commands on the current document, each through the
// library's own call (which applies it to every selection).  A command
// without a document does nothing; one the library refuses says so once.
#ifndef VELM_EDITOR_COMMANDS_HPP
#define VELM_EDITOR_COMMANDS_HPP

#include <QString>

#include "core/velmaudio.h"

namespace editor {

class DocumentTab;
class MainWindow;

namespace commands {

// Edit.
void cut(MainWindow &window);
void copy(MainWindow &window);
void paste(MainWindow &window);
void pasteMix(MainWindow &window);
void insertSilence(MainWindow &window);
// Runs one of the library's plain edits (VELMAUDIO_Trim, _Clear, ...);
// each works on the selections and does nothing without one.
void edit(MainWindow &window, int (*call)(VELMAUDIO, const char *), const char *label);

// View.
void toggleSpectrogram(MainWindow &window);

// Process.
void gain(MainWindow &window);
void normalize(MainWindow &window);
// An effect script over the selections (or everything).
void effect(MainWindow &window, const char *script, const char *label);
// Removes the DC offset measured now, in the background as the effects run.
void removeDC(MainWindow &window);
void changeFormat(MainWindow &window);

// Transport.
void playOrStop(MainWindow &window, uint32_t flags);
void record(MainWindow &window);
void moveCursor(MainWindow &window, int direction);

// Regions.
void addRegion(MainWindow &window);
void editRegion(MainWindow &window);
void deleteRegion(MainWindow &window);
// Adds the regions of a file (chosen in a dialog); only with keep_in_file
// does the document keep its regions there (Save writes them to it).
void importRegions(MainWindow &window, bool keep_in_file);
bool importRegions(MainWindow &window, const QString &path, bool keep_in_file);
void exportRegions(MainWindow &window);

// Custom tracks.  New regions go on the document's current track, a new
// track becomes current; without a name the user is asked for one.
bool newTrack(MainWindow &window, const QString &name = QString());
bool renameTrack(MainWindow &window, const QString &label = QString());
// Removes the current track with its regions, after asking (no undo step).
bool deleteTrack(MainWindow &window);
void setCurrentTrack(MainWindow &window, const QString &identifier);
void showTrack(MainWindow &window, const QString &identifier, bool shown);
// The name the user sees for a track: its label, else its identifier.
QString trackLabel(VELMAUDIO doc, const QString &identifier);

} // namespace commands

} // namespace editor

#endif
