// A region's label and comment.
#ifndef VELM_EDITOR_REGION_DIALOG_HPP
#define VELM_EDITOR_REGION_DIALOG_HPP

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace editor {

// Its fields are members rather than heap children, so label() and comment() can still read the
// edited text after the dialog has been closed, until it is destroyed.
class RegionDialog : public QDialog {
    Q_OBJECT

public:
    RegionDialog(const QString &label, const QString &comment, QWidget *parent = nullptr);

    QString label() const { return label_.text(); }
    QString comment() const { return comment_.toPlainText(); }

private:
    QLineEdit label_;
    QPlainTextEdit comment_;
};

} // namespace editor

#endif
