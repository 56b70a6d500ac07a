/*
 * Keeps a progress callback and a cancel callback per thread. A ProgressReport copies them when it
 * is built, so later changes on that thread do not affect work already under way. advance reports
 * done/total capped at 0.99, finish reports 1.0, and tell passes on only a rise to a new whole
 * hundredth.
 */
#include "outside/signal/file/progress_internal.hpp"

#include <algorithm>

namespace velmsig {

namespace {

struct ThreadCallback {
    AUDIO_PROGRESS_CALLBACK callback = nullptr;
    void *user = nullptr;
};
thread_local ThreadCallback thread_callback;

struct ThreadCancel {
    AUDIO_CANCEL_CALLBACK callback = nullptr;
    void *user = nullptr;
};
thread_local ThreadCancel thread_cancel;

}  // namespace

ProgressReport::ProgressReport(int64_t total)
    : callback_(thread_callback.callback), user_(thread_callback.user), cancel_(thread_cancel.callback),
      cancel_user_(thread_cancel.user), total_(total)
{
}

bool ProgressReport::cancelled() const
{
    return cancel_ && cancel_(cancel_user_) != 0;
}

void ProgressReport::advance(int64_t done)
{
    if (!callback_ || total_ <= 0) return;
    tell(std::min(double(done) / double(total_), 0.99));
}

void ProgressReport::finish()
{
    if (callback_) tell(1.0);
}

void ProgressReport::tell(double fraction)
{
    // 505 of 1000 gives 50. A later 0.509 also gives 50 and is dropped.
    const int hundredths = int(fraction * 100.0);
    if (hundredths <= hundredths_) return;
    hundredths_ = hundredths;
    callback_(user_, fraction);
}

}  // namespace velmsig

extern "C" {

AUDIO_API int AUDIO_SetProgressCallback(AUDIO_PROGRESS_CALLBACK callback, void *user)
{
    // Clearing the callback also clears its user pointer.
    velmsig::thread_callback = {callback, callback ? user : nullptr};
    return 1;
}

AUDIO_API int AUDIO_SetCancelCallback(AUDIO_CANCEL_CALLBACK callback, void *user)
{
    velmsig::thread_cancel = {callback, callback ? user : nullptr};
    return 1;
}

}  // extern "C"
