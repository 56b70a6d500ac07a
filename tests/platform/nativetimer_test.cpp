#include "platform/manualclock.h"
#include "platform/nativetimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Tick {
    uintptr_t id;
    uint32_t time_ms;
};

// Timer procs get no user value, so the tests share one journal.
std::mutex journal_lock;
std::vector<Tick> journal;
std::function<void(uintptr_t)> on_tick;

void RecordingProc(void *, uint32_t, uintptr_t id, uint32_t time_ms)
{
    {
        std::lock_guard guard(journal_lock);
        journal.push_back({id, time_ms});
    }
    if (on_tick) on_tick(id);
}

int TicksOf(uintptr_t id)
{
    std::lock_guard guard(journal_lock);
    int count = 0;
    for (const Tick &tick : journal) count += tick.id == id;
    return count;
}

uintptr_t Start(uint32_t ms) { return VELMNATIVE_SetTimer(nullptr, 0, ms, RecordingProc); }

class NativeTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        on_tick = nullptr;
    }
    void TearDown() override { on_tick = nullptr; }
    // Advances the clock, then pumps; the number of ticks delivered.
    int After(uint64_t ms)
    {
        clock.Advance(ms);
        return VELMNATIVE_PumpTimers();
    }

    ManualClock clock;
};

// A late timer fires once and restarts, a zero interval becomes the minimum, due timers fire in order made.
TEST_F(NativeTimer, LateShortAndSimultaneousTimers)
{
    uintptr_t id = Start(50);
    EXPECT_EQ(After(10 * 50 + 20), 1);
    EXPECT_EQ(After(49), 0);
    EXPECT_EQ(After(1), 1);
    VELMNATIVE_KillTimer(nullptr, id);

    id = Start(0);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(After(VELMNATIVE_TIMER_MINIMUM_MS - 1), 0);
    EXPECT_EQ(After(1), 1);
    VELMNATIVE_KillTimer(nullptr, id);

    journal.clear();
    const uintptr_t first = Start(30), second = Start(20);
    EXPECT_EQ(After(30), 2);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].id, first);
    EXPECT_EQ(journal[1].id, second);
    VELMNATIVE_KillTimer(nullptr, first);
    VELMNATIVE_KillTimer(nullptr, second);
}

TEST_F(NativeTimer, StaleIdsAndOneTooMany)
{
    uintptr_t id = Start(10);
    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 1);
    // A new timer never takes a killed one's id, so a stale kill misses.
    uintptr_t next = Start(10);
    EXPECT_NE(next, id);
    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 0);
    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, next), 1);

    std::vector<uintptr_t> ids;
    for (int i = 0; i < VELMNATIVE_MAX_TIMERS; ++i) {
        ids.push_back(Start(1000));
        ASSERT_NE(ids.back(), 0u) << i;
    }
    EXPECT_EQ(Start(1000), 0u);
    for (uintptr_t each : ids) EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, each), 1);
    id = Start(1000);
    EXPECT_NE(id, 0u);
    VELMNATIVE_KillTimer(nullptr, id);
}

TEST_F(NativeTimer, CallbacksKillAndStartTimers)
{
    uintptr_t self_killing = Start(10), killer = Start(10), victim = Start(10);
    int nested_pump = -1, victim_kills = 0;
    on_tick = [&](uintptr_t id) {
        if (id == self_killing) {
            nested_pump = VELMNATIVE_PumpTimers();
            EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 1);
        } else if (id == killer) {
            victim_kills += VELMNATIVE_KillTimer(nullptr, victim);
        }
    };
    // The nested pump sees the other two due timers, the killer kills the victim, the outer pump skips both.
    EXPECT_EQ(After(10), 1);
    EXPECT_EQ(nested_pump, 1);
    EXPECT_EQ(After(10), 1);
    EXPECT_EQ(TicksOf(self_killing), 1);
    EXPECT_EQ(TicksOf(killer), 2);
    EXPECT_EQ(TicksOf(victim), 0);
    EXPECT_EQ(victim_kills, 1);
    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, killer), 1);

}

TEST_F(NativeTimer, ClockChangeRestartsIntervalsFromTheNewTime)
{
    uintptr_t id = Start(40);
    {
        ManualClock earlier(100);
        EXPECT_EQ(VELMNATIVE_PumpTimers(), 0);
        earlier.Advance(39);
        EXPECT_EQ(VELMNATIVE_PumpTimers(), 0);
        earlier.Advance(1);
        EXPECT_EQ(VELMNATIVE_PumpTimers(), 1);
        EXPECT_EQ(journal.back().time_ms, 140u);
    }
    // Back on the monotonic clock the interval starts afresh: nothing is due.
    EXPECT_EQ(VELMNATIVE_PumpTimers(), 0);
    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, id), 1);
}

TEST_F(NativeTimer, KillsWaitForCallbacks)
{
    // A kill from another thread waits for the running callback.
    std::atomic<bool> callback_finished{false};
    std::promise<void> entered, killed;
    std::promise<uintptr_t> made;
    on_tick = [&](uintptr_t) {
        entered.set_value();
        // Long enough that a kill which did not wait would return first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        callback_finished = true;
    };
    std::thread owner([&] {
        made.set_value(Start(10));
        EXPECT_EQ(After(10), 1);
        killed.get_future().wait();
        EXPECT_EQ(After(10), 0);
    });
    const uintptr_t killed_id = made.get_future().get();
    entered.get_future().wait();
    EXPECT_EQ(VELMNATIVE_KillTimer(nullptr, killed_id), 1);
    EXPECT_TRUE(callback_finished);
    killed.set_value();
    owner.join();
    EXPECT_EQ(TicksOf(killed_id), 1);
}

} // namespace
