// Starting and stopping the library for the editor: sound, the per-user
// settings ini and the file catalogue, all under the user's folders.
#ifndef VELM_EDITOR_STARTUP_HPP
#define VELM_EDITOR_STARTUP_HPP

#include <QString>

namespace editor {

// The per-user data folder (catalogue, recovery files); created when missing.
QString data_folder();

// Starts the library, playback and recording, reads the settings ini and
// opens the catalogue.  Needs the QApplication (and its name) first.
void start_library();
// The reverse of start_library.
void stop_library();

// A setting by its full key ("editor.recovery.interval"), with a default.
int int_setting(const char *key, int fallback);
QString text_setting(const char *key, const char *fallback);
// Stores "key=value" (full key: "libvelm.playback.devicename").
void change_setting(const char *key, const QString &value);

} // namespace editor

#endif
