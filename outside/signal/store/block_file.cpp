/*
 * Keeps chunk samples in one process-wide temporary file made of slots, each one chunk of floats
 * long. store() takes a freed slot or extends the file by one slot, then writes with pwrite.
 * load() reads any byte range of a slot with pread. release() frees the slot's disk space and puts
 * the slot on the free list. Only the slot bookkeeping is under the lock, since positioned reads
 * and writes do not use the descriptor's shared offset.
 */
#include "outside/signal/store/block_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "outside/signal/store/chunk.hpp"
#include "outside/signal/store/store_config.hpp"

namespace velmsig {

namespace {

// Slot s begins at byte s * kSlotBytes, so every slot can hold a full chunk of floats.
constexpr int64_t kSlotBytes = kChunkFrames * int64_t(sizeof(float));

// An unnamed file: nothing is left behind whatever way the process ends.
int open_hidden_file(const std::string &folder)
{
#ifdef O_TMPFILE
    // O_TMPFILE gives a file with no name. Where that fails, a named file is made and unlinked at
    // once.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string pattern = folder + "/velm-blocks-XXXXXX";
    int fd2 = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd2 >= 0) ::unlink(pattern.c_str());
    return fd2;
}

// Moves all of size bytes with pread or pwrite, going on after short transfers.
template <typename Transfer>
bool transfer_all(Transfer transfer, int fd, char *data, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t n = transfer(fd, data, size, at);
        // A read or write that a signal interrupted is retried. A transfer of 0 bytes counts as a
        // failure, so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

}  // namespace

BlockFile *BlockFile::instance()
{
    // The static is set once, even with several threads calling. A failure is kept as null, so
    // later calls do not try again.
    static BlockFile *file = [] {
        int fd = open_hidden_file(cache_folder());
        return fd >= 0 ? new BlockFile(fd) : nullptr;
    }();
    return file;
}

BlockFile::~BlockFile()
{
    ::close(fd_);
}

int64_t BlockFile::store(const void *data, int64_t bytes)
{
    if (bytes < 0 || bytes > kSlotBytes) return -1;
    int64_t slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (free_.empty()) {
            slot = slots_++;
        } else {
            slot = free_.back();
            free_.pop_back();
        }
    }
    auto write = [](int fd, const char *data, size_t size, off_t at) { return ::pwrite(fd, data, size, at); };
    if (!transfer_all(write, fd_, static_cast<char *>(const_cast<void *>(data)), size_t(bytes),
                      off_t(slot * kSlotBytes))) {
        // A failed write returns the slot to the free list before reporting -1.
        release(slot);
        return -1;
    }
    return slot;
}

bool BlockFile::load(int64_t slot, int64_t offset, int64_t bytes, void *out) const
{
    return transfer_all(::pread, fd_, static_cast<char *>(out), size_t(bytes), off_t(slot * kSlotBytes + offset));
}

void BlockFile::release(int64_t slot)
{
    // The disk space goes back at once; the slot is used again later.
    ::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(slot * kSlotBytes), off_t(kSlotBytes));
    std::lock_guard<std::mutex> guard(lock_);
    free_.push_back(slot);
}

}  // namespace velmsig
