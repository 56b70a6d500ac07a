// The OK and Cancel row every dialog of the editor ends with.
#ifndef VELM_EDITOR_DIALOG_BUTTONS_HPP
#define VELM_EDITOR_DIALOG_BUTTONS_HPP

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace editor {

inline void add_dialog_buttons(QDialog *dialog, QFormLayout *form,
                               QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok |
                                                                           QDialogButtonBox::Cancel)
{
    auto *box = new QDialogButtonBox(buttons);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    form->addRow(box);
}

} // namespace editor

#endif
