// Long document work on a worker thread, its outcome applied on the
// document's own thread.  Private to the library.
#ifndef VELM_BACKGROUND_INTERNAL_HPP
#define VELM_BACKGROUND_INTERNAL_HPP

#include <memory>

#include "core/velmaudio.h"

namespace velm::background {

// One piece of work.  run() is called on the worker thread and touches only
// what the task was given when it was made (a snapshot of the signal, never
// the document); apply() is called on the document's thread after a
// successful run() and puts the result in place.
class Task {
public:
    virtual ~Task() = default;
    // False on failure, the signal library's last error saying why
    // (AUDIO_ERROR_CANCELLED when its cancel callback stopped the work).
    virtual bool run() = 0;
    // False when the result could not be put in place; the document is then
    // as it was.
    virtual bool apply(VELMAUDIO doc) = 0;
};

// Work done by threads of the signal library (the decode of a file after
// its open), brought into the document on its own thread instead of run on
// a worker.
class Polled {
public:
    virtual ~Polled() = default;
    // Called at every tick: brings in what the threads finished, with its
    // events.  True while they work on, with the per mille done; false once
    // the work ended, succeeded telling how (else the signal library's last
    // error says why).
    virtual bool poll(VELMAUDIO doc, int &permille, bool &succeeded) = 0;
    // Stops the threads and waits for them; a poll afterwards ends the work.
    virtual void stop(VELMAUDIO doc) = 0;
};

// Starts the task for doc and marks doc busy; false (VELM_ERROR_BUSY) when
// doc already runs work.
bool start(VELMAUDIO doc, std::unique_ptr<Task> task);
bool start(VELMAUDIO doc, std::unique_ptr<Polled> polled);

// Starts bringing in the decode of doc's signal, opened with
// AUDIOSIGNAL_OPEN_IN_BACKGROUND (nothing to do when it is whole already).
bool start_decode(VELMAUDIO doc);

// True, with the last error VELM_ERROR_BUSY, while doc runs work: the caller
// refuses what it was asked.
bool refuse_busy(VELMAUDIO doc);

// A duplicate of doc's signal, sharing its blocks, for work to read; null
// while doc records (VELM_ERROR_BUSY) or when memory is short.
AUDIOSIGNAL *snapshot(VELMAUDIO doc);

// Stops doc's work and waits for its worker without telling anyone: for a
// document being torn down.
void abandon(VELMAUDIO doc);

} // namespace velm::background

#endif
