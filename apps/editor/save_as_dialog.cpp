/*
 * Lists the signal library's writable file types, leaving out links and raw files, in a combo box
 * whose items carry the library's format index. Choosing a type refills the sample codings,
 * without the companded ones, and enables quality only for lossy types. formatText() turns the
 * current choice into the library's format text. The two static helpers build file dialog filters
 * from the same list of types.
 */
#include "apps/editor/save_as_dialog.hpp"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>

#include "apps/editor/dialog_buttons.hpp"
#include "outside/signal/audioformat.h"

namespace editor {

namespace {

bool writable(const AUDIO_FORMAT_DESCR *descr)
{
    // Links and headerless files need more than a file name to be read back.
    return descr && (descr->flags & AUDIO_DESCR_WRITE) && descr->containerKind != AUDIO_CONTAINER_LINK &&
           descr->containerKind != AUDIO_CONTAINER_RAW;
}

// Codings a format text can name by its depth (the companded ones cannot).
bool nameable(const AUDIO_FORMAT_ENTRY &entry)
{
    return entry.audioFormatKind != AUDIO_FORMAT_ULAW && entry.audioFormatKind != AUDIO_FORMAT_ALAW;
}

QStringList extensions(const AUDIO_FORMAT_DESCR *descr)
{
    // Splits the comma-separated list and drops empty pieces, so "wav,," gives just "wav".
    return QString::fromUtf8(descr->extensions).split(',', Qt::SkipEmptyParts);
}

QString patterns(const AUDIO_FORMAT_DESCR *descr)
{
    QStringList out;
    // For example, the extensions "aif,aiff" give "*.aif *.aiff".
    for (const QString &extension : extensions(descr)) out << QStringLiteral("*.") + extension;
    return out.join(' ');
}

} // namespace

SaveAsDialog::SaveAsDialog(const QString &path, QWidget *parent)
    : QDialog(parent), type_(new QComboBox), coding_(new QComboBox), quality_(new QDoubleSpinBox)
{
    setWindowTitle(QStringLiteral("Save As"));
    // The suffix is lower-cased and then compared case-sensitively, so "Take.WAV" matches a type
    // that lists "wav".
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (int i = 0; i < AUDIO_NumFormatDescrs(); ++i) {
        const AUDIO_FORMAT_DESCR *descr = AUDIO_GetFormatDescrByIndex(i);
        if (!writable(descr)) continue;
        // The item data is the library's index, not the combo row: unwritable types are skipped,
        // so rows and indexes differ.
        type_->addItem(QString::fromUtf8(descr->label), i);
        // When several types list the suffix, the last one wins. When none does, the first item
        // added stays current.
        if (extensions(descr).contains(suffix)) type_->setCurrentIndex(type_->count() - 1);
    }
    quality_->setRange(0.0, 1.0);
    quality_->setSingleStep(0.1);
    quality_->setValue(0.6);
    // Called once by hand because the signal is connected only afterwards, so setting the current
    // type above never triggered it.
    fill_codings();
    connect(type_, &QComboBox::currentIndexChanged, this, &SaveAsDialog::fill_codings);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("File type:"), type_);
    form->addRow(QStringLiteral("Samples:"), coding_);
    form->addRow(QStringLiteral("Quality:"), quality_);
    add_dialog_buttons(this, form, QDialogButtonBox::Save | QDialogButtonBox::Cancel);
}

void SaveAsDialog::fill_codings()
{
    coding_->clear();
    // With no writable types at all, currentData() is invalid and toInt() yields 0; the null check
    // guards the descriptor lookup.
    const AUDIO_FORMAT_DESCR *descr = AUDIO_GetFormatDescrByIndex(type_->currentData().toInt());
    if (!descr) return;
    for (int i = 0; i < descr->numEntries; ++i)
        if (nameable(descr->entries[i])) coding_->addItem(QString::fromUtf8(descr->entries[i].label), i);
    quality_->setEnabled(descr->flags & AUDIO_DESCR_LOSSY);
}

QString SaveAsDialog::formatText() const
{
    const AUDIO_FORMAT_DESCR *descr = AUDIO_GetFormatDescrByIndex(type_->currentData().toInt());
    // When there is no coding to name, for example a type whose only entries are companded, the
    // text falls back to "AUTO".
    if (!descr || coding_->currentIndex() < 0) return QStringLiteral("AUTO");
    const AUDIO_FORMAT_ENTRY &entry = descr->entries[coding_->currentData().toInt()];
    const QString name = QString::fromUtf8(entry.name);
    // Lossy types carry the quality instead of a depth: entry "OGG" at 0.6 gives
    // "OGG[quality=0.6]".
    if (descr->flags & AUDIO_DESCR_LOSSY) return QStringLiteral("%1[quality=%2]").arg(name).arg(quality_->value());
    // Entry "FLAC" with 24 bits gives "FLAC[nbits=24]"; a depth of zero or less leaves the bare
    // name.
    if (entry.bitsPerSample > 0) return QStringLiteral("%1[nbits=%2]").arg(name).arg(entry.bitsPerSample);
    return name;
}

QString SaveAsDialog::nameFilters()
{
    QStringList filters;
    for (int i = 0; i < AUDIO_NumFormatDescrs(); ++i) {
        const AUDIO_FORMAT_DESCR *descr = AUDIO_GetFormatDescrByIndex(i);
        if (!writable(descr)) continue;
        // Each filter is "label (*.ext ...)", and they are joined with ";;", the separator Qt file
        // dialogs split filters on.
        filters << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(descr->label), patterns(descr));
    }
    return filters.join(QStringLiteral(";;"));
}

QString SaveAsDialog::readablePatterns()
{
    QStringList all;
    for (int i = 0; i < AUDIO_NumFormatDescrs(); ++i) {
        const AUDIO_FORMAT_DESCR *descr = AUDIO_GetFormatDescrByIndex(i);
        // Unlike nameFilters(), this takes every readable type, links and raw files included, but
        // skips types with no extensions, which would add no pattern.
        if (descr && (descr->flags & AUDIO_DESCR_READ) && descr->extensions && *descr->extensions)
            all << patterns(descr);
    }
    return all.join(' ');
}

} // namespace editor
