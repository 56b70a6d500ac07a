// Runs one piece of long work per document on a worker thread.  The worker
// only stores its progress and outcome; a timer on the document's thread
// reads them, sends the events and applies the result, so handlers never run
// on the worker.
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "core/background_internal.hpp"
#include "core/document_internal.hpp"
#include "core/startup_internal.hpp"
#include "core/velmbackground.h"
#include "core/velmtimer.h"
#include "outside/signal/audiosignal.h"

namespace {

constexpr uint32_t kTickMs = 50; // the progress events' pace
constexpr int kWorkerNice = 10;

struct Job {
    VELMAUDIO doc = nullptr;
    std::unique_ptr<velm::background::Task> task;
    std::unique_ptr<velm::background::Polled> polled; // instead of a task: no worker
    std::thread worker;
    VELMTIMER timer = nullptr;
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    bool succeeded = false; // written by the worker before ended
    int error = 0;          // the worker's signal library error
    int told = -1;          // the per mille last sent
};

std::mutex jobs_lock;
std::map<VELMAUDIO, std::unique_ptr<Job>> jobs;

Job *job_of(VELMAUDIO doc)
{
    std::lock_guard guard(jobs_lock);
    auto found = jobs.find(doc);
    return found == jobs.end() ? nullptr : found->second.get();
}

std::unique_ptr<Job> take_job(VELMAUDIO doc)
{
    std::lock_guard guard(jobs_lock);
    auto found = jobs.find(doc);
    if (found == jobs.end()) return nullptr;
    std::unique_ptr<Job> job = std::move(found->second);
    jobs.erase(found);
    return job;
}

void on_progress(void *user, double fraction)
{
    static_cast<Job *>(user)->permille.store(static_cast<int>(fraction * 1000.0));
}

int on_cancel(void *user)
{
    return static_cast<Job *>(user)->cancel.load() ? 1 : 0;
}

void work(Job *job)
{
    // Background work gives way to the shell's thread when the processor is short.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
    AUDIO_SetProgressCallback(on_progress, job);
    AUDIO_SetCancelCallback(on_cancel, job);
    AUDIOSIGNAL_ResetLastError();
    job->succeeded = job->task->run();
    job->error = job->succeeded ? 0 : AUDIOSIGNAL_GetLastError();
    AUDIO_SetProgressCallback(nullptr, nullptr);
    AUDIO_SetCancelCallback(nullptr, nullptr);
    job->ended.store(true);
}

// Asks the work to stop and waits for its threads.
void stop(Job &job)
{
    job.cancel.store(true);
    if (job.polled) job.polled->stop(job.doc);
    if (job.worker.joinable()) job.worker.join();
}

void send(VELMAUDIO doc, uint32_t code, int32_t value)
{
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, code, &value, nullptr);
}

// Ends doc's work on its own thread: the document is idle again before the
// result is applied (an applied format change is an edit) and before
// anyone hears of it.
int finish(VELMAUDIO doc)
{
    std::unique_ptr<Job> job = take_job(doc);
    if (!job) return 0;
    if (job->worker.joinable()) job->worker.join();
    VELMTIMER_KillTimer(job->timer);
    doc->state->status &= ~STATUS_BUSY;
    int32_t result = 0;
    if (job->succeeded) {
        result = job->polled || job->task->apply(doc) ? 1 : 0;
        if (!result && !AUDIOSIGNAL_GetLastError()) velm::set_layer_error(VELM_ERROR_OTHER);
    } else if (job->error & AUDIO_ERROR_CANCELLED) {
        result = -1;
        velm::set_layer_error(VELM_ERROR_CANCELLED);
    } else {
        velm::set_layer_error(velm::map_signal_error(job->error));
    }
    send(doc, VELMEVENT_BACKGROUND_FINISHED, result);
    return result;
}

// Brings in what polled work finished; an ended one is finished like a worker's.
void poll(Job *job)
{
    int permille = job->permille.load();
    AUDIOSIGNAL_ResetLastError();
    if (job->polled->poll(job->doc, permille, job->succeeded)) {
        job->permille.store(permille);
        return;
    }
    job->error = job->succeeded ? 0 : AUDIOSIGNAL_GetLastError();
    job->ended.store(true);
}

int tick(void *user)
{
    auto doc = static_cast<VELMAUDIO>(user);
    Job *job = job_of(doc);
    if (!job) return 0;
    if (job->polled) poll(job);
    if (job->ended.load()) return finish(doc);
    const int permille = job->permille.load();
    if (permille == job->told) return 1;
    job->told = permille;
    send(doc, VELMEVENT_BACKGROUND_PROGRESS, permille);
    return 1;
}

} // namespace

namespace velm::background {

// Runs the job's work for doc and marks doc busy.
static bool launch(VELMAUDIO doc, std::unique_ptr<Job> job)
{
    if (refuse_busy(doc)) return false;
    job->doc = doc;
    job->timer = VELMTIMER_CreateTimer(kTickMs, tick, doc);
    if (!job->timer) {
        set_layer_error(VELM_ERROR_OTHER);
        return false;
    }
    Job *running = job.get();
    {
        std::lock_guard guard(jobs_lock);
        jobs[doc] = std::move(job);
    }
    doc->state->status |= STATUS_BUSY;
    if (running->task) running->worker = std::thread(work, running);
    return true;
}

bool start(VELMAUDIO doc, std::unique_ptr<Task> task)
{
    auto job = std::make_unique<Job>();
    job->task = std::move(task);
    return launch(doc, std::move(job));
}

bool start(VELMAUDIO doc, std::unique_ptr<Polled> polled)
{
    auto job = std::make_unique<Job>();
    job->polled = std::move(polled);
    return launch(doc, std::move(job));
}

bool refuse_busy(VELMAUDIO doc)
{
    if (!doc || !(doc->state->status & STATUS_BUSY)) return false;
    set_layer_error(VELM_ERROR_BUSY);
    return true;
}

AUDIOSIGNAL *snapshot(VELMAUDIO doc)
{
    // A recording grows the signal the snapshot is taken from.
    if (doc->recorder) {
        set_layer_error(VELM_ERROR_BUSY);
        return nullptr;
    }
    AUDIOSIGNAL *copy = AUDIOSIGNAL_DuplicateEx(doc->signal, 0);
    if (!copy) set_layer_error(VELM_ERROR_OUT_OF_MEMORY);
    return copy;
}

void abandon(VELMAUDIO doc)
{
    std::unique_ptr<Job> job = take_job(doc);
    if (!job) return;
    stop(*job);
    VELMTIMER_KillTimer(job->timer);
    doc->state->status &= ~STATUS_BUSY;
}

} // namespace velm::background

int VELMAUDIO_CancelBackgroundWork(VELMAUDIO doc)
{
    Job *job = doc ? job_of(doc) : nullptr;
    if (!job) return 0;
    stop(*job);
    if (job->polled) poll(job);
    return finish(doc) == -1 ? 1 : 0;
}

int VELMAUDIO_BackgroundProgress(VELMAUDIO doc)
{
    Job *job = doc ? job_of(doc) : nullptr;
    return job ? job->permille.load() : -1;
}
