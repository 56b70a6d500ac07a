/*
 * Shows a region's label in a one-line field and its comment in a multi-line field, both filled in
 * from the caller's values, as a two-row form with the shared dialog buttons.
 */
#include "apps/editor/region_dialog.hpp"

#include "apps/editor/dialog_buttons.hpp"

namespace editor {

RegionDialog::RegionDialog(const QString &label, const QString &comment, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Region"));
    label_.setText(label);
    comment_.setPlainText(comment);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Label:"), &label_);
    form->addRow(QStringLiteral("Comment:"), &comment_);
    add_dialog_buttons(this, form);
}

} // namespace editor
