// Rate, channels and sample coding: for a new document and for changing a
// document's format.
#ifndef VELM_EDITOR_FORMAT_DIALOG_HPP
#define VELM_EDITOR_FORMAT_DIALOG_HPP

#include <QDialog>

#include "outside/signal/audioformat.h"

class QComboBox;
class QSpinBox;

namespace editor {

class FormatDialog : public QDialog {
    Q_OBJECT

public:
    enum class Purpose { NewDocument, ChangeFormat };
    FormatDialog(Purpose purpose, const _audio_format &initial, QWidget *parent = nullptr);

    // Rate, channels and bits as chosen (bits 32 are floats).
    _audio_format format() const;
    // The quantizer type the change needs ("PCM16"...), or null to keep the
    // coding (always null for a new document).
    const char *quantizer() const;

private:
    QComboBox *rate_;
    QSpinBox *channels_;
    QComboBox *coding_;
    bool purpose_new_ = true;
};

} // namespace editor

#endif
