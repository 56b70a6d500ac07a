/*
 * Serves libsndfile's callbacks with pread and pwrite at a position each object keeps, so the
 * descriptor's own offset is never moved. Positions count from base_. Readers asking for small
 * pieces are served from a read-ahead buffer, and writers grow length_ as they write past it.
 */
#include "outside/signal/file/vfile_internal.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velmsig {
namespace {

// Bytes a small read fetches at once; larger reads go straight to the file.
constexpr int64_t kAheadBytes = 64 * 1024;

}  // namespace

VirtualFile::VirtualFile(int fd, int64_t base, int64_t length, bool writable)
    : fd_(fd), base_(base), length_(std::max<int64_t>(0, length - base)), writable_(writable) {}

SF_VIRTUAL_IO *VirtualFile::io() {
    static SF_VIRTUAL_IO callbacks = {get_filelen, seek, read, write, tell};
    return &callbacks;
}

sf_count_t VirtualFile::get_filelen(void *self) { return static_cast<VirtualFile *>(self)->length_; }

sf_count_t VirtualFile::seek(sf_count_t offset, int whence, void *self) {
    auto *f = static_cast<VirtualFile *>(self);
    int64_t origin = whence == SEEK_CUR ? f->pos_ : whence == SEEK_END ? f->length_ : 0;
    // Rejects overflow and positions before the start; seeking past the end is allowed.
    if (offset > INT64_MAX - origin || origin + offset < 0) return -1;
    f->pos_ = origin + offset;
    return f->pos_;
}

int64_t VirtualFile::read_at(char *out, int64_t count, int64_t pos) {
    int64_t done = 0;
    while (done < count) {
        ssize_t n = pread(fd_, out + done, static_cast<size_t>(count - done), base_ + pos + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        // An n of 0 is end of file, so the read stops short without marking a failure.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

sf_count_t VirtualFile::read(void *ptr, sf_count_t count, void *self) {
    auto *f = static_cast<VirtualFile *>(self);
    if (count <= 0 || f->pos_ >= f->length_) return 0;
    count = std::min<int64_t>(count, f->length_ - f->pos_);
    auto *p = static_cast<char *>(ptr);
    sf_count_t done;
    // Writers read directly, since their writes never update a cached copy.
    if (f->writable_ || count >= kAheadBytes) {
        done = f->read_at(p, count, f->pos_);
    } else {
        const int64_t have = int64_t(f->ahead_.size());
        // Refills from pos_ when the request is not wholly inside the buffer; the second resize
        // trims the buffer to what the read actually fetched.
        if (f->pos_ < f->ahead_at_ || f->pos_ + count > f->ahead_at_ + have) {
            f->ahead_.resize(size_t(std::min(kAheadBytes, f->length_ - f->pos_)));
            f->ahead_.resize(size_t(f->read_at(f->ahead_.data(), int64_t(f->ahead_.size()), f->pos_)));
            f->ahead_at_ = f->pos_;
        }
        // After a short refill fewer bytes come back than asked: 100 asked with 40 fetched gives
        // 40.
        done = std::min<int64_t>(count, f->ahead_at_ + int64_t(f->ahead_.size()) - f->pos_);
        std::copy_n(f->ahead_.data() + (f->pos_ - f->ahead_at_), done, p);
    }
    f->pos_ += done;
    return done;
}

sf_count_t VirtualFile::write(const void *ptr, sf_count_t count, void *self) {
    auto *f = static_cast<VirtualFile *>(self);
    if (!f->writable_ || count <= 0) return 0;
    auto *p = static_cast<const char *>(ptr);
    sf_count_t done = 0;
    while (done < count) {
        ssize_t n = pwrite(f->fd_, p + done, static_cast<size_t>(count - done), f->base_ + f->pos_ + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            f->failed_ = true;
            break;
        }
        done += n;
    }
    f->pos_ += done;
    f->length_ = std::max(f->length_, f->pos_);
    return done;
}

sf_count_t VirtualFile::tell(void *self) { return static_cast<VirtualFile *>(self)->pos_; }

}  // namespace velmsig
