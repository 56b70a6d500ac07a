/*
 * Checks the BLTHREAD and mutex wrappers from outside. A worker started with BLTHREAD_AddThread
 * has finished once BLTHREAD_EndThread returns when asked to wait. Null handles are refused with 0
 * or null. A mutex lets its owner lock it again, while another thread can neither take it nor
 * release it. The mutex checks depend on their order: the owner locks twice, a second thread
 * fails, destroy fails while the lock is held, and two unlocks are needed before another thread
 * can lock it and destroy succeeds.
 */
#include "base_test_support.h"

#include <atomic>
#include <chrono>
#include <thread>

using Threads = BaseTest;

TEST_F(Threads, EndThreadJoinsTheWorkerAndMutexesHaveOwners)
{
    // Waiting joins the worker: it has finished once EndThread returns.
    static std::atomic<bool> finished{false};
    // The flag is static so the lambda can use it without capturing anything; the 20 ms sleep
    // means the flag would still be false if EndThread returned without joining.
    BLTHREAD t = BLTHREAD_AddThread(
        [](void *) -> void * {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
            return nullptr;
        },
        nullptr, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(BLTHREAD_EndThread(t, 1), 1);
    EXPECT_TRUE(finished);

    // Null arguments fail.
    EXPECT_EQ(BLTHREAD_AddThread(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(BLTHREAD_EndThread(nullptr, 1), 0);
    EXPECT_EQ(MutexLock(nullptr), 0);
    EXPECT_EQ(MutexTryLock(nullptr), 0);
    EXPECT_EQ(MutexUnlock(nullptr), 0);
    EXPECT_EQ(MutexDestroy(nullptr), 0);

    // A mutex's owner may lock it again; others must wait.
    BLMUTEX m = MutexInit();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MutexLock(m), 1);
    EXPECT_EQ(MutexTryLock(m), 1) << "the owner may take its lock again";
    int other_try = -1, other_unlock = -1;
    // A separate std::thread is not the owner; joining it before the check orders its writes to
    // other_try and other_unlock before they are read.
    std::thread([&] {
        other_try = MutexTryLock(m);
        other_unlock = MutexUnlock(m);
    }).join();
    EXPECT_EQ(std::make_pair(other_try, other_unlock), std::make_pair(0, 0)) << "only the owner may unlock";
    EXPECT_EQ(MutexDestroy(m), 0) << "a held lock is not destroyed";
    // Two unlocks match the Lock and the nested TryLock, so the third finds the count already at
    // zero.
    EXPECT_EQ(MutexUnlock(m), 1);
    EXPECT_EQ(MutexUnlock(m), 1);
    EXPECT_EQ(MutexUnlock(m), 0) << "nothing left to unlock";
    // Once the lock is fully released, another thread may take and release it, and only after that
    // does destroy succeed.
    std::thread([&] { other_try = MutexTryLock(m); MutexUnlock(m); }).join();
    EXPECT_EQ(other_try, 1);
    EXPECT_EQ(MutexDestroy(m), 1);
}
