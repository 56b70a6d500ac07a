/*
 * Checks the notification dispatcher. Listener copies every event it receives and can add its name
 * to a shared journal, so a test can read the order of calls. Reentrant's handlers add, remove or
 * destroy registrations while an event is being delivered. The tests expect a send to call the
 * dispatcher's handlers in registration order and then the default handlers. A send answers 0 once
 * any handler refuses, and 1 when there are no handlers. Changes made during delivery apply at
 * once for removals and from the next event for additions.
 */
#include "base_test_support.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A handler that records what it saw and answers as told.
struct Listener {
    std::string name;
    // The value Handle returns: 0 acts as a refusal, and another value such as 7 can come back out
    // of a send.
    int answer = 1;
    // Shared among several listeners so that one test can read the order of all calls; left null
    // when order does not matter.
    std::vector<std::string> *journal = nullptr;
    std::vector<BLNotifyEvent> seen;

    static int Handle(const BLNotifyEvent *event, void *user)
    {
        auto *self = static_cast<Listener *>(user);
        // Keeps a copy of the event rather than the borrowed pointer, so its fields can still be
        // checked after the send returns.
        self->seen.push_back(*event);
        if (self->journal) self->journal->push_back(self->name);
        return self->answer;
    }
};

} // namespace

using Notify = BaseTest;

TEST_F(Notify, HandlersSeeTheEventInOrderThenTheDefaults)
{
    std::vector<std::string> journal;
    int owner = 0, payload1 = 1, payload2 = 2;
    Listener first{"first", 1, &journal}, second{"second", 1, &journal}, fallback{"default", 1, &journal};
    BLNOTIFY d = BLNOTIFY_CreateDispatcher(&owner);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &first), 1);
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &second), 1);
    // Default handlers are registered without a dispatcher, and below they run for both this
    // dispatcher and the global one.
    EXPECT_EQ(BLNOTIFY_AddDefaultHandler(Listener::Handle, &fallback), 1);

    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20024, &payload1, &payload2), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "default"}));
    ASSERT_EQ(first.seen.size(), 1u);
    const BLNotifyEvent &e = first.seen[0];
    // A handler sees the event number, both data pointers, the dispatcher that sent the event and
    // the owner passed at creation.
    EXPECT_EQ(std::make_tuple(e.event, e.data1, e.data2, e.dispatcher, e.owner),
              std::make_tuple(0x20024u, static_cast<void *>(&payload1), static_cast<void *>(&payload2), d,
                              static_cast<void *>(&owner)));

    // The global dispatcher reaches its own handlers and the default ones only.
    Listener global{"global", 1, &journal};
    // A null dispatcher stands for the global one, both when adding a handler and when sending.
    BLNOTIFY_AddHandler(nullptr, Listener::Handle, &global);
    journal.clear();
    EXPECT_EQ(BLNOTIFY_SendEvent(nullptr, nullptr, 0, 0x20003, nullptr, nullptr), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"global", "default"}));
    // Events sent through the global dispatcher carry a null owner.
    EXPECT_EQ(fallback.seen.back().owner, nullptr);
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 1);
}

TEST_F(Notify, FirstRefusalIsTheAnswerEveryHandlerStillRunsAndRegistrationRules)
{
    BLNOTIFY d = BLNOTIFY_CreateDispatcher(nullptr);
    Listener agree{"agree", 1}, veto{"veto", 0}, odd{"odd", 7};
    BLNOTIFY_AddHandler(d, Listener::Handle, &agree);
    BLNOTIFY_AddHandler(d, Listener::Handle, &veto);
    BLNOTIFY_AddDefaultHandler(Listener::Handle, &odd);
    // veto answers 0, so the send answers 0, even though odd still runs after it and answers 7.
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x2000B, nullptr, nullptr), 0);
    EXPECT_EQ(odd.seen.size(), 1u) << "handlers after a refusal still see the event";
    BLNOTIFY_DelHandler(d, Listener::Handle, &veto);
    // With the refusal gone, the send returns 7, the value odd answered.
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20009, nullptr, nullptr), 7);
    // With no handler at all, nobody refused.
    BLNOTIFY_DelHandler(d, Listener::Handle, &agree);
    BLNOTIFY_DelDefaultHandler(Listener::Handle, &odd);
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20009, nullptr, nullptr), 1);
    BLNOTIFY_DestroyDispatcher(d);

    d = BLNOTIFY_CreateDispatcher(nullptr);
    Listener a{"a"};
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &a), 1);
    // The same function and user pair is added a second time; the single delivery below shows it
    // was stored only once.
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &a), 1) << "a pair is kept once";
    BLNOTIFY_SendEvent(d, nullptr, 0, 1, nullptr, nullptr);
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(BLNOTIFY_DelHandler(d, Listener::Handle, &a), 1);
    // The pair is already gone, so the second delete finds nothing.
    EXPECT_EQ(BLNOTIFY_DelHandler(d, Listener::Handle, &a), 0);
    EXPECT_EQ(BLNOTIFY_AddHandler(d, nullptr, &a), 0);
    EXPECT_EQ(BLNOTIFY_AddDefaultHandler(nullptr, nullptr), 0);
    EXPECT_EQ(BLNOTIFY_DelDefaultHandler(Listener::Handle, &a), 0);
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 1);
    // The stale handle is refused rather than used, and so are the add and the send that follow.
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 0) << "a destroyed dispatcher is refused";
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &a), 0);
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 1, nullptr, nullptr), 0);
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(nullptr), 0);
}

namespace {

// Handlers that change the registrations while an event is delivered.
struct Reentrant {
    BLNOTIFY dispatcher = nullptr;
    Listener added{"added"}, removed{"removed"};
    int calls = 0;

    // Deletes its own registration while it is being called; the test expects it to run on the
    // first event only.
    static int RemoveItself(const BLNotifyEvent *event, void *user)
    {
        ++static_cast<Reentrant *>(user)->calls;
        BLNOTIFY_DelHandler(event->dispatcher, RemoveItself, user);
        return 1;
    }
    // Changes other registrations during delivery: it adds added, which is not yet registered on
    // the first event, and removes removed, which comes later in the order.
    static int AddAndRemoveOthers(const BLNotifyEvent *event, void *user)
    {
        auto *self = static_cast<Reentrant *>(user);
        ++self->calls;
        BLNOTIFY_AddHandler(event->dispatcher, Listener::Handle, &self->added);
        BLNOTIFY_DelHandler(event->dispatcher, Listener::Handle, &self->removed);
        return 1;
    }
    // Destroys the dispatcher that is delivering the event, then refuses.
    static int DestroyDispatcher(const BLNotifyEvent *event, void *user)
    {
        ++static_cast<Reentrant *>(user)->calls;
        BLNOTIFY_DestroyDispatcher(event->dispatcher);
        return 0;
    }
};

} // namespace

TEST_F(Notify, HandlersMayChangeRegistrationsDuringDelivery)
{
    Reentrant r;
    r.dispatcher = BLNOTIFY_CreateDispatcher(nullptr);
    BLNOTIFY_AddHandler(r.dispatcher, Reentrant::RemoveItself, &r);
    BLNOTIFY_AddHandler(r.dispatcher, Reentrant::AddAndRemoveOthers, &r);
    BLNOTIFY_AddHandler(r.dispatcher, Listener::Handle, &r.removed);

    // Call order is RemoveItself, then AddAndRemoveOthers, then removed. By its turn removed is
    // gone, so only the two Reentrant handlers count.
    EXPECT_EQ(BLNOTIFY_SendEvent(r.dispatcher, nullptr, 0, 1, nullptr, nullptr), 1);
    EXPECT_EQ(r.calls, 2);
    EXPECT_TRUE(r.removed.seen.empty()) << "removed before its turn: skipped";
    EXPECT_TRUE(r.added.seen.empty()) << "added during delivery: from the next event on";

    // On the second event RemoveItself is gone and AddAndRemoveOthers runs again (calls becomes
    // 3). Its repeated add of added is kept once, and added now gets its first event.
    EXPECT_EQ(BLNOTIFY_SendEvent(r.dispatcher, nullptr, 0, 2, nullptr, nullptr), 1);
    EXPECT_EQ(r.calls, 3) << "the self-removing handler ran once";
    EXPECT_EQ(r.added.seen.size(), 1u);
    BLNOTIFY_DestroyDispatcher(r.dispatcher);
}

TEST_F(Notify, AHandlerMayDestroyItsDispatcherAndFinalizeForgetsHandlers)
{
    Reentrant r;
    Listener after{"after"}, fallback{"default"};
    BLNOTIFY d = BLNOTIFY_CreateDispatcher(nullptr);
    BLNOTIFY_AddHandler(d, Reentrant::DestroyDispatcher, &r);
    BLNOTIFY_AddHandler(d, Listener::Handle, &after);
    BLNOTIFY_AddDefaultHandler(Listener::Handle, &fallback);
    // The destroying handler answers 0, so the send refuses. after is never called because it went
    // with the dispatcher, yet the default handler still runs.
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20009, nullptr, nullptr), 0);
    EXPECT_TRUE(after.seen.empty()) << "the dispatcher's handlers went with it";
    EXPECT_EQ(fallback.seen.size(), 1u);
    // d was already destroyed during delivery, so a second destroy is refused.
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 0);

    Listener global{"global"};
    BLNOTIFY_AddHandler(nullptr, Listener::Handle, &global);
    // Finalize drops the global dispatcher's handlers. Because fallback's count stays at 1, the
    // default handlers are dropped as well.
    BLCORE_Finalize();
    BLNOTIFY_SendEvent(nullptr, nullptr, 0, 1, nullptr, nullptr);
    EXPECT_TRUE(global.seen.empty());
    EXPECT_EQ(fallback.seen.size(), 1u);
}
