/*
 * velm::Document: owns one reference of an audio document and closes it
 * (VELMAUDIO_Close) when it goes.  Move-only.
 *
 * Closing a modified document's last reference sends VELMEVENT_CLOSE_MODIFIED;
 * when a handler refuses (or background work other than a decode holds the document), close()
 * and reset() give false and the handle keeps its reference, so the owner
 * can ask again later.  The destructor cannot be refused: close() first and
 * keep the handle while it gives false, or the document stays open with a
 * reference nobody holds (a warning is logged).
 */
#ifndef VELM_QT_DOCUMENT_H
#define VELM_QT_DOCUMENT_H

#include <QString>

#include "core/velmaudio.h"

namespace velm {

class Document {
public:
    Document() = default;
    // Takes over the caller's reference (null is allowed).
    explicit Document(VELMAUDIO doc) noexcept : doc_(doc) {}
    // Opens a file (VELMAUDIO_OpenEx with "AUTO" or the given format text,
    // and flags such as VELMAUDIO_OPEN_DECODE_IN_BACKGROUND); an empty handle
    // when it cannot be read (VELMAUDIO_GetLastError says why).
    static Document open(const QString &path, const char *format = "AUTO", int flags = 0);

    Document(Document &&other) noexcept : doc_(other.release()) {}
    // Closes the held document first; when that is refused, both handles stay as they were.
    Document &operator=(Document &&other) noexcept;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    ~Document();

    VELMAUDIO get() const noexcept { return doc_; }
    explicit operator bool() const noexcept { return doc_ != nullptr; }
    // Hands the reference back to the caller.
    VELMAUDIO release() noexcept;
    // Gives up the reference: true when the handle is empty now (the document
    // closed, or another reference keeps it open); false when the close was
    // refused and the handle still holds it.
    bool close() noexcept;
    // Closes the held document and holds doc instead; false when the close
    // was refused: the handle keeps its document and doc stays the caller's.
    bool reset(VELMAUDIO doc = nullptr) noexcept;

private:
    VELMAUDIO doc_ = nullptr;
};

} // namespace velm

#endif
