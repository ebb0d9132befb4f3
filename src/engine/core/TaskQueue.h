#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

/// A thread-safe FIFO of tasks for the main loop. Any thread may post; only the main thread drains.
/// Tasks posted while a drain runs wait for the next drain. After close() new posts are dropped
/// (and reported false) so that nothing reaches a loop that has shut down.
class TaskQueue {
public:
    using Task = std::function<void()>;

    /// Queue a task; returns false (task dropped) once the queue is closed.
    bool post(Task task);

    /// Run every task that was queued before this call, in posting order. Main thread only.
    /// Returns how many ran. A task that throws is caught and logged; the rest still run.
    int drain();

    /// Tasks waiting for the next drain.
    size_t pending() const;

    /// Refuse every later post and forget the pending tasks.
    void close();

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    bool closed_ = false;
};

} // namespace engine
