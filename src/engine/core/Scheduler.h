#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Per-pass updates and timers, for nodes (which wrap these calls) or any plain object used as a
/// target key (the scheduler never dereferences a target).
///
/// Within a pass the Director runs runUpdates() then runTimers(). Updates run by priority (lower
/// first, ties in the order they were scheduled). Work added while its own phase runs waits for the
/// next pass; anything unscheduled never runs again, even later in the same phase. Time is counted
/// in double seconds with a 1e-6 s tolerance, so 90 passes of 1/60 s are exactly 1.5 s and a 0.02 s
/// timer fires 50 times in 60 passes. A call-back that throws is caught and logged.
///
/// Pausing a target stops its update, internal tick and timers; global pause is the Director's
/// (it skips runUpdates/runTimers but still runs internal ticks). Main thread only.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- per-pass updates ------------------------------------------------------------------
    /// One update per target; scheduling a target again replaces its call-back and priority.
    void scheduleUpdate(const void* target, int priority, Callback callback, bool paused);
    /// For a plain object with an `update(float)` member; unschedule it explicitly.
    template <class T> void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(
            static_cast<const void*>(target), priority, [target](float dt) { target->update(dt); }, paused);
    }
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// An engine-internal tick that keeps running during the global pause (widgets' drag, pinch and
    /// bounce over a paused stage). Runs before the normal updates; stops with target pause.
    void scheduleInternalTick(const void* target, Callback callback, bool paused);
    void unscheduleInternalTick(const void* target);

    // ---- timers ----------------------------------------------------------------------------
    /// A timer under `key` for `target`: first call after `delay` s, then one call every `interval`
    /// s (once per whole interval elapsed, remainder kept; interval 0 = every pass), `repeat` more
    /// times (repeat + 1 calls in all; kRepeatForever never ends). The call-back gets the seconds
    /// since its previous call. Negative values count as 0 (logged). An existing key is replaced.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    /// Forever, every `interval` s.
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    /// Unknown key: no-op. Safe inside the timer's own call-back.
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    /// Drops the target's update, internal tick and timers, and forgets its pause state.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    // ---- pause -----------------------------------------------------------------------------
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // ---- the Director's phases -------------------------------------------------------------
    /// Internal ticks, then (unless `globallyPaused`) the per-pass updates.
    void runUpdates(float dt, bool globallyPaused = false);
    void runTimers(float dt);
    /// runUpdates then runTimers (for callers that do not need the phases apart).
    void update(float dt) {
        runUpdates(dt);
        runTimers(dt);
    }

    // ---- queries ---------------------------------------------------------------------------
    size_t timerCount() const;
    size_t timerCountForTarget(const void* target) const;
    size_t updateCount() const;

private:
    struct TargetState;
    struct UpdateEntry;
    struct Timer;

    std::shared_ptr<TargetState> stateFor(const void* target, bool paused);
    TargetState* findState(const void* target) const;
    void insertUpdate(std::vector<std::shared_ptr<UpdateEntry>>& list, std::shared_ptr<UpdateEntry> entry);
    void compact();

    std::unordered_map<const void*, std::shared_ptr<TargetState>> targets_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<std::shared_ptr<UpdateEntry>> internalTicks_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::shared_ptr<Timer>> pendingTimers_;
    bool inUpdatePhase_ = false;
    bool inTimerPhase_ = false;
    bool needsCompact_ = false;
    uint64_t nextSequence_ = 0;
};

} // namespace engine
