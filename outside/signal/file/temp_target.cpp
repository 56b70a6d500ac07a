/*
 * Ends a save: sync() flushes and closes the temporary file, replace() renames it over the target,
 * and the destructor deletes the temporary file unless that rename succeeded.
 */
#include "outside/signal/file/temp_target_internal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "outside/signal/audioformat.h"
#include "outside/signal/file/lasterror_internal.hpp"

namespace velmsig {

TempTarget::~TempTarget()
{
    if (!committed_) unlink(temp_.c_str());
}

bool TempTarget::sync()
{
    // The descriptor is released only once fsync succeeds; a failed fsync leaves it open.
    return fsync(fd_.get()) == 0 && fd_.reset();
}

bool TempTarget::replace()
{
    if (rename(temp_.c_str(), target_.c_str()) != 0) {
        set_last_error(error_of_errno(errno, AUDIO_ERROR_WRITE));
        return false;
    }
    committed_ = true;
    // Makes the rename itself durable.
    const size_t slash = target_.rfind('/');
    // A target without a slash lives in the current folder; one like "/a.wav" lives in "/".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
    UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) fsync(folder.get());
    return true;
}

bool TargetWriter::fail()
{
    failed_ = true;
    set_last_error(AUDIO_ERROR_WRITE);
    return false;
}

bool TargetWriter::replace()
{
    if (!file_.replace()) failed_ = true;
    return !failed_;
}

}  // namespace velmsig
