/*
 * A widget that owns one open document and stacks its time display and channel buttons above the
 * audio view. It drives playback and keeps the interface in step through the document's events.
 * Library notifications arrive as DocumentEvents signals: state and position changes are
 * re-emitted, the play cursor is followed, a destroyed player may restart a loop, a starting
 * player gets the channel gains, and a lost device is reported. stopping_ tells a deliberate stop
 * from the end of a range, so a loop restarts only after the latter. closeDocument detaches the
 * widgets before closing and reattaches them if the library refuses.
 */
#include "apps/editor/document_tab.hpp"

#include <algorithm>

#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "outside/signal/audiofx.h"
#include "sound/velmrecord.h"

namespace editor {

DocumentTab::DocumentTab(velm::Document doc, QWidget *parent) : QWidget(parent), doc_(std::move(doc))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->addWidget(&time_, 1);
    channels_ = new QHBoxLayout;
    top->addLayout(channels_);
    layout->addLayout(top);
    layout->addWidget(&view_, 1);
    // Events attach before the widgets receive the document; closeDocument lets go in the reverse
    // order.
    events_.attach(doc_.get());
    time_.setDocument(doc_.get());
    view_.setDocument(doc_.get());
    view_.setFocusPolicy(Qt::StrongFocus);
    // Focus given to the tab passes to the view, which takes focus both from clicks and from the
    // Tab key.
    setFocusProxy(&view_);

    connect(&events_, &velm::DocumentEvents::modifiedChanged, this, &DocumentTab::stateChanged);
    connect(&events_, &velm::DocumentEvents::saved, this, &DocumentTab::stateChanged);
    connect(&events_, &velm::DocumentEvents::undoStackChanged, this, &DocumentTab::stateChanged);
    connect(&events_, &velm::DocumentEvents::cursorMoved, this, &DocumentTab::positionChanged);
    connect(&events_, &velm::DocumentEvents::selectionChanged, this, &DocumentTab::positionChanged);
    connect(&events_, &velm::DocumentEvents::zoomed, this, &DocumentTab::positionChanged);
    connect(&events_, &velm::DocumentEvents::playCursorMoved, this, [this](qint64 sample) {
        VELMAUDIO doc = doc_.get();
        // The view moves only with following on and the play cursor outside the view. The end is
        // exclusive, so a sample equal to ViewEnd counts as outside.
        if (follow_ && (sample < VELMAUDIO_ViewBegin(doc) || sample >= VELMAUDIO_ViewEnd(doc)))
            VELMAUDIO_ZoomPlayCursor(doc);
    });
    // The player goes at the end of its range: a loop starts it again, once the library is out of its call.
    connect(&events_, &velm::DocumentEvents::playerDestroyed, this, [this] {
        // stop() and report_lost_device set stopping_, so a user stop or a lost device never
        // restarts playback. play_flags_ repeats the flags of the last play.
        if (looping_ && !stopping_) QTimer::singleShot(0, this, [this] { play(play_flags_); });
    });
    // The channel buttons apply as the player starts; a muted channel fades out over its first 50 ms.
    connect(&events_, &velm::DocumentEvents::aboutToHappen, this, [this](quint32 code, void *player, void *, bool *) {
        // Any other notification code is ignored.
        if (code == VELMPLAY_NOTIFY_START) apply_channel_gains(static_cast<VELMPLAYER>(player));
    });
    connect(&events_, &velm::DocumentEvents::deviceLost, this, &DocumentTab::report_lost_device);
    // stateChanged also fires on format changes, so the buttons follow the channel count; the
    // rebuild returns early when the count is unchanged.
    connect(this, &DocumentTab::stateChanged, this, &DocumentTab::rebuild_channel_buttons);
    rebuild_channel_buttons();
}

DocumentTab::~DocumentTab()
{
    closeDocument();
}

QString DocumentTab::filePath() const
{
    return VELMAUDIO_HasFileName(doc_.get()) ? QString::fromLocal8Bit(VELMAUDIO_GetFileName(doc_.get())) : QString();
}

QString DocumentTab::displayName() const
{
    if (!doc_) return {};
    return QFileInfo(QString::fromLocal8Bit(VELMAUDIO_GetFileName(doc_.get()))).fileName();
}

bool DocumentTab::play(uint32_t flags)
{
    // The flags are kept for a loop restart, and stopping_ is cleared so the next end of range may
    // loop.
    play_flags_ = flags;
    stopping_ = false;
    return VELMAUDIO_PlayStart(doc_.get(), flags, 0, 0) != 0;
}

void DocumentTab::stop()
{
    stopping_ = true;
    VELMAUDIO_PlayStop(doc_.get());
}

bool DocumentTab::channelPlays(int channel) const
{
    // muted_ has one bit per channel, so channels outside 0..31 never play; inside that range a
    // clear bit means the channel is heard.
    return channel >= 0 && channel < 32 && !(muted_ & (1u << channel));
}

void DocumentTab::setChannelPlays(int channel, bool on)
{
    if (channel < 0 || channel >= static_cast<int>(channel_buttons_.size())) return;
    // Sets or clears the channel's mute bit; muting channel 2 ORs in 0b100.
    muted_ = on ? muted_ & ~(1u << channel) : muted_ | (1u << channel);
    // When the call comes from the button's own toggle, the button is already in that state, so Qt
    // emits no second toggled signal.
    channel_buttons_[static_cast<size_t>(channel)]->setChecked(on);
    // A running player takes the new gain at once; otherwise apply_channel_gains sets it when the
    // next player starts.
    if (VELMPLAYER player = VELMAUDIO_Player(doc_.get())) VELMPLAY_SetChannelGain(player, channel, on ? 1.0 : 0.0);
}

QToolButton *DocumentTab::channelButton(int channel) const
{
    const bool known = channel >= 0 && channel < static_cast<int>(channel_buttons_.size());
    return known ? channel_buttons_[static_cast<size_t>(channel)] : nullptr;
}

// One button per channel the player can mute; a format change may add or take some.
void DocumentTab::rebuild_channel_buttons()
{
    // Capped at AUDIO_GAIN_CHANNELS, so a document with more channels gets buttons only for the
    // first ones.
    const int count = std::min<int>(doc_ ? VELMAUDIO_NumChannels(doc_.get()) : 0, AUDIO_GAIN_CHANNELS);
    // An unchanged count keeps the buttons as they are. The mute bits live in muted_ and survive a
    // rebuild, so new buttons start checked or not from them.
    if (count == static_cast<int>(channel_buttons_.size())) return;
    for (QToolButton *button : channel_buttons_) delete button;
    channel_buttons_.clear();
    for (int c = 0; c < count; ++c) {
        auto *button = new QToolButton(this);
        button->setText(QString::number(c + 1));
        button->setToolTip(QStringLiteral("Play channel %1").arg(c + 1));
        button->setCheckable(true);
        button->setChecked(channelPlays(c));
        connect(button, &QToolButton::toggled, this, [this, c](bool on) { setChannelPlays(c, on); });
        channels_->addWidget(button);
        channel_buttons_.push_back(button);
    }
}

void DocumentTab::apply_channel_gains(VELMPLAYER player) const
{
    // Only channels with a button get a gain: 1.0 when heard, 0.0 when muted.
    for (int c = 0; c < static_cast<int>(channel_buttons_.size()); ++c)
        VELMPLAY_SetChannelGain(player, c, channelPlays(c) ? 1.0 : 0.0);
}

// Inside the library's call the recorder is still the document's: the
// message tells a recording from playback, and the box waits for the call's end.
void DocumentTab::report_lost_device(const QString &name)
{
    // Marks the stop as deliberate, so the looping handler does not restart playback on the lost
    // device.
    stopping_ = true;
    const QString message = VELMAUDIO_IsRecording(doc_.get())
        ? QStringLiteral("The sound device \"%1\" is no longer available, so recording stopped. "
                         "Everything recorded until then is kept in the document.").arg(name)
        : QStringLiteral("The sound device \"%1\" is no longer available, so playback stopped.").arg(name);
    // The zero-delay timer shows the box from the event loop, after the library's call has
    // returned.
    QTimer::singleShot(0, this, [this, message] {
        QMessageBox::warning(this, QStringLiteral("Sound device lost"), message);
    });
}

bool DocumentTab::closeDocument()
{
    VELMAUDIO doc = doc_.get();
    if (!doc) return true;
    // Playback stops and the widgets let go before the library closes the document. A refused
    // close reattaches them in the constructor's order and leaves the tab usable.
    stop();
    view_.setDocument(nullptr);
    time_.setDocument(nullptr);
    events_.detach();
    if (doc_.close()) return true;
    events_.attach(doc);
    time_.setDocument(doc);
    view_.setDocument(doc);
    return false;
}

} // namespace editor
