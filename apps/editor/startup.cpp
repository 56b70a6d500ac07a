/*
 * Brings the library up in a fixed order: core first, then the settings file, playback, recording
 * and the catalogue. stop_library() takes them down in the reverse order. The setting helpers pass
 * the key and the default through format strings to the library's settings calls, always with a
 * null first argument.
 */
#include "apps/editor/startup.hpp"

#include <QDir>
#include <QStandardPaths>

#include "core/velmaudio.h"
#include "persist/velmdb.h"
#include "sound/velmplay.h"
#include "sound/velmrecord.h"

namespace editor {

QString data_folder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also succeeds when the folder already exists. Its result is not checked, so the path
    // is returned even if the folder could not be made.
    QDir().mkpath(folder);
    return folder;
}

void start_library()
{
    VELM_Initialize();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    // A damaged ini is reported by the library and the defaults apply.
    BLSETTINGS_SetConfigFileEx(nullptr, QDir(config).filePath("velm-editor.ini").toLocal8Bit().constData(), "ini");
    VELMPLAY_Initialize();
    VELMRECORD_Initialize();
    // Without a catalogue the editor works on; only Open Recent stays empty.
    VELMDB_OpenDatabase(QDir(data_folder()).filePath("catalog.db").toLocal8Bit().constData());
}

void stop_library()
{
    VELMDB_CloseDatabase();
    VELMRECORD_Finalize();
    VELMPLAY_Finalize();
    VELM_Finalize();
}

int int_setting(const char *key, int fallback)
{
    return BLSETTINGS_GetIntEx(nullptr, "%s=[%d]", key, fallback);
}

QString text_setting(const char *key, const char *fallback)
{
    return QString::fromUtf8(BLSETTINGS_GetStringEx(nullptr, "%s=[%s]", key, fallback));
}

void change_setting(const char *key, const QString &value)
{
    BLSETTINGS_ChangeEx(nullptr, "%s=%s", key, value.toUtf8().constData());
}

} // namespace editor
