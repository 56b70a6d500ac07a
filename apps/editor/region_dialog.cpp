#include "apps/editor/region_dialog.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>

namespace editor {

RegionDialog::RegionDialog(const QString &label, const QString &comment, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Region"));
    label_.setText(label);
    comment_.setPlainText(comment);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Label:"), &label_);
    form->addRow(QStringLiteral("Comment:"), &comment_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

} // namespace editor
