/*
 * Builds a form of sample rate, channel count and sample coding, with the coding list chosen by
 * purpose. For a new document each coding entry carries its bit depth. For a format change it
 * carries its index in kChangeCodings, so quantizer can look up the name the change needs. format
 * reads the form back, and a change always reports 16 bits, leaving the coding to quantizer.
 */
#include "apps/editor/format_dialog.hpp"

#include <QComboBox>
#include <QIntValidator>
#include <QSpinBox>

#include "apps/editor/dialog_buttons.hpp"

namespace editor {

namespace {

struct Coding {
    const char *label;
    int bits;
    const char *quantizer; // for a format change; null keeps the coding
};

const Coding kNewCodings[] = {{"PCM 16-bit", 16, nullptr}, {"PCM 24-bit", 24, nullptr},
                              {"Float 32-bit", 32, nullptr}, {"PCM 8-bit", 8, nullptr}};
// The first entry keeps the document's coding; its null quantizer asks for no conversion.
const Coding kChangeCodings[] = {{"Keep the sample coding", 0, nullptr}, {"PCM 16-bit", 16, "PCM16"},
                                 {"PCM 24-bit", 24, "PCM24"}, {"PCM 8-bit", 8, "PCM8"}};
const int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000};

} // namespace

FormatDialog::FormatDialog(Purpose purpose, const _audio_format &initial, QWidget *parent)
    : QDialog(parent), rate_(new QComboBox), channels_(new QSpinBox), coding_(new QComboBox)
{
    setWindowTitle(purpose == Purpose::NewDocument ? QStringLiteral("New Document") : QStringLiteral("Change Format"));
    rate_->setEditable(true);
    // The rate box is editable and accepts any whole number from 1 to AUDIO_MAX_SAMPLE_RATE
    // besides the listed rates.
    rate_->setValidator(new QIntValidator(1, AUDIO_MAX_SAMPLE_RATE, rate_));
    for (int rate : kRates) rate_->addItem(QString::number(rate));
    // A format without a positive rate or channel count starts at 44100 Hz and two channels.
    rate_->setCurrentText(QString::number(initial.sampleRate > 0 ? initial.sampleRate : 44100));
    channels_->setRange(1, AUDIO_MAX_CHANNELS);
    channels_->setValue(initial.numChannels > 0 ? initial.numChannels : 2);
    if (purpose == Purpose::NewDocument)
        for (const Coding &coding : kNewCodings) coding_->addItem(QString::fromUtf8(coding.label), coding.bits);
    else
        for (int i = 0; i < int(std::size(kChangeCodings)); ++i)
            coding_->addItem(QString::fromUtf8(kChangeCodings[i].label), i);
    purpose_new_ = purpose == Purpose::NewDocument;

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Sample rate (Hz):"), rate_);
    form->addRow(QStringLiteral("Channels:"), channels_);
    form->addRow(QStringLiteral("Samples:"), coding_);
    add_dialog_buttons(this, form);
}

_audio_format FormatDialog::format() const
{
    // For a change the bits stay 16 whatever was picked: choosing PCM 24-bit yields 16 bits here
    // and "PCM24" from quantizer.
    const int bits = purpose_new_ ? coding_->currentData().toInt() : 16;
    return AUDIO_InitFormat(rate_->currentText().toInt(), channels_->value(), bits);
}

const char *FormatDialog::quantizer() const
{
    // The combo item's data is its index in kChangeCodings, so the chosen entry's quantizer comes
    // back directly.
    return purpose_new_ ? nullptr : kChangeCodings[coding_->currentData().toInt()].quantizer;
}

} // namespace editor
