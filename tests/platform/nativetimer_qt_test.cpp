#include "platform/nativetimer.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// A test that never sees its ticks fails instead of hanging.
constexpr int kWatchdogMs = 20000;

class QtTimerDelivery : public ::testing::Test {
protected:
    int argc = 1;
    char name[8] = "timers";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// Ticks of timers made inside a QThread's event loop.
std::atomic<QThread *> ticked_on{nullptr};
std::atomic<int> worker_ticks{0};

void CountWorkerTick(void *, uint32_t, uintptr_t, uint32_t)
{
    ticked_on = QThread::currentThread();
    ++worker_ticks;
}

// A QThread running its event loop, and a way to run code inside it.
class WorkerLoop {
public:
    WorkerLoop()
    {
        context_.moveToThread(&thread_);
        thread_.start();
    }
    ~WorkerLoop() { Stop(); }

    QThread *Thread() { return &thread_; }

    uintptr_t StartTimer(VELMNATIVE_TimerProc proc)
    {
        uintptr_t id = 0;
        Run([&] { id = VELMNATIVE_SetTimer(nullptr, 0, 10, proc); });
        return id;
    }
    template <typename Function> void Post(Function function) { QMetaObject::invokeMethod(&context_, function); }
    // Returns once the worker's loop has handled everything posted before.
    template <typename Function> void Run(Function function)
    {
        QMetaObject::invokeMethod(&context_, function, Qt::BlockingQueuedConnection);
    }
    bool Stop()
    {
        thread_.quit();
        return thread_.wait(kWatchdogMs);
    }

private:
    QThread thread_;
    QObject context_;
};

TEST_F(QtTimerDelivery, QThreadTimersAreKilledFromAnyThread)
{
    // A timer outliving its thread can still be killed.
    {
        WorkerLoop ended;
        const uintptr_t id = ended.StartTimer(CountWorkerTick);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(ended.Stop());
        EXPECT_EQ(VELMNATIVE_PumpTimers(), 0);
        EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 1);
        EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 0);
    }
    // A kill from another thread stops a running QThread's timer.
    worker_ticks = 0;
    WorkerLoop worker;
    uintptr_t id = worker.StartTimer(CountWorkerTick);
    ASSERT_NE(id, 0u);
    std::promise<void> ticked;
    worker.Post([&] { // waits on the worker's loop for the first tick
        while (worker_ticks == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticked.set_value();
    });
    ticked.get_future().wait();
    EXPECT_EQ(ticked_on.load(), worker.Thread()); // ticks come on the timer's own thread

    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 1);
    const int ticks_at_kill = worker_ticks;
    // The stop posted by the kill runs before this returns.
    worker.Run([] {});
    ASSERT_TRUE(worker.Stop());
    EXPECT_EQ(worker_ticks.load(), ticks_at_kill);
    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 0);
}

} // namespace
