// One open document in its tab: the time display over the audio view.
#ifndef VELM_EDITOR_DOCUMENT_TAB_HPP
#define VELM_EDITOR_DOCUMENT_TAB_HPP

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

#include <vector>

#include "qt/audioview.h"
#include "qt/document.h"
#include "qt/documentevents.h"
#include "qt/timedisplay.h"
#include "sound/velmplay.h"

namespace editor {

class DocumentTab : public QWidget {
    Q_OBJECT

public:
    // Takes over doc (not null).
    explicit DocumentTab(velm::Document doc, QWidget *parent = nullptr);
    ~DocumentTab() override;

    VELMAUDIO document() const { return doc_.get(); }
    velm::AudioView &view() { return view_; }
    velm::TimeDisplay &time() { return time_; }
    velm::DocumentEvents &events() { return events_; }

    // The file's path; empty for a document that has never been saved.
    QString filePath() const;
    // The name shown on the tab and in the title.
    QString displayName() const;
    bool modified() const { return VELMAUDIO_HasChanges(doc_.get()) != 0; }
    // Where Save As proposes to write (a recovered document's original).
    QString suggestedPath() const { return suggested_.isEmpty() ? filePath() : suggested_; }
    void setSuggestedPath(const QString &path) { suggested_ = path; }

    // Lets go of the document: the widgets detach and it closes.  Ask the
    // user first; a close the library refuses keeps the tab whole (false).
    bool closeDocument();

    // Playback: flags as VELMAUDIO_PlayStart; with looping on, the same
    // range starts again when it ends.  Failures answer false.
    bool play(uint32_t flags);
    void stop();
    void setLooping(bool on) { looping_ = on; }
    // Keeps the play cursor inside the view while playing.
    void setFollowPlayCursor(bool on) { follow_ = on; }
    // The channel buttons: whether a channel is heard when this document
    // plays (at most the first six channels have one).
    bool channelPlays(int channel) const;
    void setChannelPlays(int channel, bool on);
    QToolButton *channelButton(int channel) const;

    // The custom track Add Region puts new regions on.
    QString regionTrack() const { return region_track_; }
    void setRegionTrack(const QString &identifier) { region_track_ = identifier; }

signals:
    // The name, modified state, format or length may have changed.
    void stateChanged();
    // The cursor, selection or view moved: the status line follows.
    void positionChanged();

private:
    void rebuild_channel_buttons();
    void apply_channel_gains(VELMPLAYER player) const;
    void report_lost_device(const QString &name);

    velm::Document doc_; // first in, last out: the widgets let go first
    velm::DocumentEvents events_;
    velm::TimeDisplay time_;
    velm::AudioView view_;
    QHBoxLayout *channels_ = nullptr; // owned by the layout
    std::vector<QToolButton *> channel_buttons_;
    uint32_t muted_ = 0; // bit per channel
    QString suggested_;
    QString region_track_ = QStringLiteral("Regions");
    uint32_t play_flags_ = 0;
    bool looping_ = false;
    bool follow_ = true;
    bool stopping_ = false;
};

} // namespace editor

#endif
