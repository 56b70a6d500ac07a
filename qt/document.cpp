// The owning document handle.
#include "qt/document.h"

#include <utility>

namespace velm {

Document Document::open(const QString &path, const char *format)
{
    return Document(VELMAUDIO_Open(path.toUtf8().constData(), format ? format : "AUTO"));
}

Document &Document::operator=(Document &&other) noexcept
{
    if (this != &other) reset(other.release());
    return *this;
}

VELMAUDIO Document::release() noexcept
{
    return std::exchange(doc_, nullptr);
}

void Document::reset(VELMAUDIO doc) noexcept
{
    if (VELMAUDIO old = std::exchange(doc_, doc)) VELMAUDIO_Close(old);
}

} // namespace velm
