/*
 * The dialog refreshes the library's sound device list, then fills one combo box with playback
 * devices and one with recording devices, preselecting each from its stored setting. Each item's
 * data is either "default" or the device name, and apply writes the selected data back under the
 * same two keys.
 */
#include "apps/editor/preferences_dialog.hpp"

#include "apps/editor/dialog_buttons.hpp"
#include "apps/editor/startup.hpp"
#include "sound/velmsound.h"

namespace editor {

namespace {

constexpr char kPlaybackKey[] = "libvelm.playback.devicename";
constexpr char kCaptureKey[] = "libvelm.record.devicename";

// "default" lets the system choose; then every device of the direction.
void fill(QComboBox &box, bool capture, const char *key)
{
    // "default" is always item 0, and also the fallback when the stored name is not among the
    // listed devices.
    box.addItem(QStringLiteral("System default"), QStringLiteral("default"));
    for (int i = 0; i < VelmSoundDeviceInfoCount; ++i) {
        const VELMSOUNDDEVICEINFO *info = VelmSoundDeviceInfoList[i];
        // Null entries and devices that do not support the requested direction are skipped.
        if (!info || !(capture ? info->capture : info->playback)) continue;
        const QString name = QString::fromUtf8(info->name);
        const QString description = QString::fromUtf8(info->description);
        // The label is "description (name)", or just the name when the description is empty or the
        // same as the name.
        box.addItem(description.isEmpty() || description == name ? name : QStringLiteral("%1 (%2)").arg(description, name),
                    name);
    }
    const int chosen = box.findData(text_setting(key, "default"));
    box.setCurrentIndex(chosen >= 0 ? chosen : 0);
}

} // namespace

PreferencesDialog::PreferencesDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Preferences"));
    // The device list is refreshed before either box is filled, so both show the current devices.
    VELMSOUND_UpdateDeviceList();
    fill(playback_, false, kPlaybackKey);
    fill(capture_, true, kCaptureKey);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Playback device:"), &playback_);
    form->addRow(QStringLiteral("Recording device:"), &capture_);
    add_dialog_buttons(this, form);
}

void PreferencesDialog::apply() const
{
    // What gets stored is the item's data (the device name or "default"), not the label shown.
    change_setting(kPlaybackKey, playback_.currentData().toString());
    change_setting(kCaptureKey, capture_.currentData().toString());
}

} // namespace editor
