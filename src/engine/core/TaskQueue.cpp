/*
 * Moves work from posting threads to the draining thread through one deque, with mutex_ guarding
 * both tasks_ and closed_. The drain swaps the deque out and runs it unlocked.
 */
#include "engine/core/TaskQueue.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine {

bool TaskQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        ENGINE_LOG_WARN("loop", "a task was posted after the main loop shut down; dropped");
        return false;
    }
    tasks_.push_back(std::move(task));
    return true;
}

int TaskQueue::drain() {
    // Take only what is queued now: tasks posted by these tasks wait for the next pass.
    std::deque<Task> batch;
    {
        // Holding the lock only for the swap lets a running task call post() or pending() without
        // deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    int ran = 0;
    for (Task& task : batch) {
        try {
            if (task) {
                task();
            }
        } catch (const std::exception& e) {
            ENGINE_LOG_ERROR("loop", "a posted task threw: %s", e.what());
        } catch (...) {
            ENGINE_LOG_ERROR("loop", "a posted task threw an unknown exception");
        }
        // Counts each entry taken, including an empty one or one that threw.
        ++ran;
    }
    return ran;
}

size_t TaskQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void TaskQueue::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    tasks_.clear();
}

} // namespace engine
