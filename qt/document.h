/*
 * velm::Document: owns one reference of an audio document and closes it
 * (VELMAUDIO_Close) when it goes.  Move-only.  Closing a modified document
 * sends VELMEVENT_CLOSE_MODIFIED; a handler that refuses keeps the document
 * open, and the handle lets go of it all the same.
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
    // Opens a file (VELMAUDIO_Open with "AUTO" or the given format text); an
    // empty handle when it cannot be read (VELMAUDIO_GetLastError says why).
    static Document open(const QString &path, const char *format = "AUTO");

    Document(Document &&other) noexcept : doc_(other.release()) {}
    Document &operator=(Document &&other) noexcept;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    ~Document() { reset(); }

    VELMAUDIO get() const noexcept { return doc_; }
    explicit operator bool() const noexcept { return doc_ != nullptr; }
    // Hands the reference back to the caller.
    VELMAUDIO release() noexcept;
    // Closes the held document and holds doc instead.
    void reset(VELMAUDIO doc = nullptr) noexcept;

private:
    VELMAUDIO doc_ = nullptr;
};

} // namespace velm

#endif
