// The sound devices for playback and recording, from the library's list.
#ifndef VELM_EDITOR_PREFERENCES_DIALOG_HPP
#define VELM_EDITOR_PREFERENCES_DIALOG_HPP

#include <QComboBox>
#include <QDialog>

namespace editor {

class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget *parent = nullptr);

    // Stores the chosen devices in the settings.
    void apply() const;

private:
    QComboBox playback_;
    QComboBox capture_;
};

} // namespace editor

#endif
