/*
 * Drives the timer table with a manual clock: the fixture advances the clock and pumps native
 * timers, and each timer's callback counts into the Probe its user value points to. The tests
 * check firing at the interval, catch-up after a stall, kills made from inside a callback, and the
 * slot limit with the lowest free slot reused first.
 */
#include "core/velmtimer.h"
#include "platform/manualclock.h"
#include "platform/nativetimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// What one timer does on a tick; the timer's user value points to it.
struct Probe {
    int ticks = 0;
    std::function<void()> action;
};

int CountTick(void *user)
{
    auto *probe = static_cast<Probe *>(user);
    ++probe->ticks;
    if (probe->action) probe->action();
    return 0; // ignored: the timer keeps running
}

class VelmTimer : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Kills every handle the fixture created; a handle already freed gives 0.
        for (VELMTIMER timer : live) VELMTIMER_KillTimer(timer);
    }

    VELMTIMER Create(uint32_t interval_ms, Probe *probe)
    {
        VELMTIMER timer = VELMTIMER_CreateTimer(interval_ms, CountTick, probe);
        if (timer) live.push_back(timer);
        return timer;
    }
    // Moves the manual clock forward, then pumps so timers that are due fire.
    void After(uint64_t ms)
    {
        clock.Advance(ms);
        VELMNATIVE_PumpTimers();
    }

    ManualClock clock;
    std::vector<VELMTIMER> live;
};

TEST_F(VelmTimer, CallsEveryIntervalAndAOneShotKillsItselfAndAnother)
{
    Probe probe;
    ASSERT_NE(Create(33, &probe), nullptr);
    After(32);
    EXPECT_EQ(probe.ticks, 0);
    After(1);
    EXPECT_EQ(probe.ticks, 1);
    // A long stall is caught up with one tick.
    After(33 * 20);
    // A further pump at the same time adds no tick, so 660 ms of stall count as one.
    VELMNATIVE_PumpTimers();
    EXPECT_EQ(probe.ticks, 2);
    Probe one_shot, other;
    VELMTIMER one_shot_timer = Create(50, &one_shot);
    VELMTIMER other_timer = Create(50, &other);
    int kills = 0;
    one_shot.action = [&] {
        kills += VELMTIMER_KillTimer(one_shot_timer);
        kills += VELMTIMER_KillTimer(other_timer);
    };
    // At the first 50 ms pump the one-shot kills itself and the other timer; both kills return 1,
    // and the other never runs.
    for (int i = 0; i < 3; ++i) After(50);
    EXPECT_EQ(one_shot.ticks, 1);
    EXPECT_EQ(other.ticks, 0);
    EXPECT_EQ(kills, 2);
}

TEST_F(VelmTimer, ThirtySlotsThenRefusalAndLowestFreeSlotReused)
{
    Probe probe;
    std::set<VELMTIMER> handles;
    for (int i = 0; i < VELMTIMER_MAX_TIMERS; ++i) {
        VELMTIMER timer = Create(100, &probe);
        ASSERT_NE(timer, nullptr) << i;
        handles.insert(timer);
    }
    EXPECT_EQ(handles.size(), size_t(VELMTIMER_MAX_TIMERS));
    EXPECT_EQ(VELMTIMER_CreateTimer(100, CountTick, &probe), nullptr);

    EXPECT_EQ(VELMTIMER_KillTimer(live[20]), 1);
    EXPECT_EQ(VELMTIMER_KillTimer(live[5]), 1);
    EXPECT_EQ(VELMTIMER_KillTimer(live[5]), 0);
    EXPECT_EQ(VELMTIMER_KillTimer(nullptr), 0);
    // Slots 5 and 20 were freed in the order 20, 5; new timers still take 5 first.
    EXPECT_EQ(VELMTIMER_CreateTimer(100, CountTick, &probe), live[5]);
    EXPECT_EQ(VELMTIMER_CreateTimer(100, CountTick, &probe), live[20]);
    EXPECT_EQ(VELMTIMER_CreateTimer(100, CountTick, &probe), nullptr);

    // The 28 remaining old timers and the two reused slots each tick once.
    After(100);
    EXPECT_EQ(probe.ticks, VELMTIMER_MAX_TIMERS);
}

} // namespace
