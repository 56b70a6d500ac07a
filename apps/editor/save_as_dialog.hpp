// The file type and its options for Save As, from the library's list of
// types it can write.
#ifndef VELM_EDITOR_SAVE_AS_DIALOG_HPP
#define VELM_EDITOR_SAVE_AS_DIALOG_HPP

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace editor {

class SaveAsDialog : public QDialog {
    Q_OBJECT

public:
    // Starts on the type that writes path's extension.
    explicit SaveAsDialog(const QString &path, QWidget *parent = nullptr);

    // The format text to save with, e.g. "FLAC[nbits=24]" or "OGG[quality=0.6]".
    QString formatText() const;

    // The name filters of the writable types for a file dialog.
    static QString nameFilters();
    // "*.wav *.flac ..." of every type the library reads.
    static QString readablePatterns();

private:
    void fill_codings();

    QComboBox *type_;
    QComboBox *coding_;
    QDoubleSpinBox *quality_;
};

} // namespace editor

#endif
