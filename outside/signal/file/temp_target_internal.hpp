// A file written under a temporary name beside its target, then synced and
// renamed over it; removed unless that rename happened.
#pragma once

#include <string>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/file/unique_fd_internal.hpp"

namespace velmsig {

class TempTarget {
public:
    TempTarget(std::string target, std::string temp, UniqueFd fd)
        : target_(std::move(target)), temp_(std::move(temp)), fd_(std::move(fd)) {}
    ~TempTarget();
    TempTarget(const TempTarget &) = delete;
    TempTarget &operator=(const TempTarget &) = delete;

    int fd() const { return fd_.get(); }
    const std::string &temp() const { return temp_; }
    // Flushes the temporary file to the disk and closes it; false on failure.
    bool sync();
    // Renames the temporary file over the target and makes that durable;
    // false with the last error set.
    bool replace();

private:
    std::string target_, temp_;
    UniqueFd fd_;
    bool committed_ = false;
};

// A writer into a temporary target: the file, the container it reports and
// the mark that a step failed.
class TargetWriter : public FileWriter {
public:
    int container() const override { return container_; }

protected:
    TargetWriter(std::string target, std::string temp, UniqueFd fd, int container)
        : file_(std::move(target), std::move(temp), std::move(fd)), container_(container) {}
    // Marks the write failed with the last error AUDIO_ERROR_WRITE; false.
    bool fail();
    // The last step of a commit: the rename over the target; false (and
    // failed) with the last error set.
    bool replace();

    TempTarget file_;
    int container_;
    bool failed_ = false;
};

}  // namespace velmsig
