/*
 * Checks a queue that takes tasks from several threads and runs them on whichever thread calls
 * drain(). A drain handles what was queued when it began, reports how many tasks that was, and
 * carries on past a task that throws. Closing the queue discards what is waiting and refuses later
 * posts.
 */
#include "engine/core/TaskQueue.h"

#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <vector>

namespace {

TEST(TaskQueue, TasksPostedDuringADrainWaitForTheNextDrain) {
    engine::TaskQueue queue;
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        queue.post([&] { order.push_back(3); });
    });
    queue.post([&] { order.push_back(2); });

    // The nested post is not in this count; a drain that ran until empty would return 3 and might
    // never end if tasks kept reposting.
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.drain(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(TaskQueue, ManyThreadsEachTaskRunsOnceInPostingOrderPerThread) {
    engine::TaskQueue queue;
    constexpr int kThreads = 8;
    constexpr int kTasks = 1000;
    std::map<int, std::vector<int>> seen; // only touched by the draining (main) thread
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&queue, &seen, t] {
            for (int i = 0; i < kTasks; ++i) {
                // The task merely records its number; it runs during the drain, so the map needs
                // no lock.
                queue.post([&seen, t, i] { seen[t].push_back(i); });
            }
        });
    }
    for (auto& th : threads) {
        // Joining first ensures that all 8000 posts are queued, so one drain sees them all.
        th.join();
    }
    queue.drain();
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads));
    for (auto& [thread, values] : seen) {
        ASSERT_EQ(values.size(), static_cast<size_t>(kTasks)) << "thread " << thread;
        for (int i = 0; i < kTasks; ++i) {
            // Value i at index i rules out loss, duplication and reordering within a thread; order
            // between threads is left open.
            ASSERT_EQ(values[i], i);
        }
    }
}

TEST(TaskQueue, AThrowingTaskDoesNotStopTheOthersAndAClosedQueueDropsPosts) {
    engine::TaskQueue queue;
    bool ranAfter = false;
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { ranAfter = true; });
    // The throwing task counts as handled, hence 2.
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_TRUE(ranAfter);

    queue.post([] {});
    // Drops the task posted just above: nothing is pending and the last drain returns 0.
    queue.close();
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_FALSE(queue.post([] {}));
    EXPECT_EQ(queue.drain(), 0);
}

} // namespace
