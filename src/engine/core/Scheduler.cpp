/*
 * Runs per-pass callbacks and timers grouped by target, an address used as a map key and never
 * dereferenced. Each target's TargetState, found through targets_, holds its entries, while flat
 * lists fix the order in which runUpdates() and runTimers() call them. Removal marks an entry
 * cancelled and detaches it from its state; compact() later drops it from the lists. Entries added
 * while their own kind of phase is running wait in a pending list until that phase ends, so
 * callbacks can change the schedule without disturbing the loop.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {
// Forgives rounding in summed float steps: three steps of 0.1f add up to about 7e-9 less than an
// interval of 0.3f, and without this slack the timer would fire a step late.
constexpr double kTimeEpsilon = 1e-6;

// A throwing callback is logged and stays scheduled, and the exception can't leave the phase with
// its in-phase flag still set.
template <class F> void callGuarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ENGINE_LOG_ERROR("scheduler", "%s threw: %s", what, e.what());
    } catch (...) {
        ENGINE_LOG_ERROR("scheduler", "%s threw an unknown exception", what);
    }
}

double nonNegative(float seconds, const char* what) {
    // The negated comparison also catches NaN, which fails every ordering test; infinity needs the
    // isfinite() check.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        ENGINE_LOG_WARN("scheduler", "%s of %g s counts as 0", what, static_cast<double>(seconds));
        return 0.0;
    }
    return seconds;
}
} // namespace

// State and entries point at each other through shared_ptr, so dropping a target must reset these
// members or neither side is freed. The paused flag lives only as long as the state: removing the
// last entry forgets it.
struct Scheduler::TargetState {
    bool paused = false;
    std::shared_ptr<UpdateEntry> update;
    std::shared_ptr<UpdateEntry> internalTick;
    std::vector<std::shared_ptr<Timer>> timers;

    bool empty() const { return !update && !internalTick && timers.empty(); }
};

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    int priority = 0;
    uint64_t sequence = 0;
    bool internal = false;
    bool cancelled = false;
    Callback callback;
    std::shared_ptr<TargetState> state;
};

struct Scheduler::Timer {
    const void* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0.0;
    double delay = 0.0;
    // Extra firings after the first: 0 fires once, 2 fires three times, and kRepeatForever never
    // runs out.
    unsigned repeat = 0;
    unsigned fired = 0;
    double elapsed = 0.0;
    // True until the first firing, which then waits for delay instead of interval.
    bool inDelay = false;
    bool cancelled = false;
    std::shared_ptr<TargetState> state;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Breaks the reference cycles between states and entries, which would otherwise outlive the
    // scheduler.
    unscheduleAll();
}

std::shared_ptr<Scheduler::TargetState> Scheduler::stateFor(const void* target, bool paused) {
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        // An existing state keeps its own pause flag; the paused argument counts only for a target
        // that has nothing scheduled yet.
        return it->second;
    }
    auto state = std::make_shared<TargetState>();
    state->paused = paused;
    targets_.emplace(target, state);
    return state;
}

Scheduler::TargetState* Scheduler::findState(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second.get();
}

void Scheduler::insertUpdate(std::vector<std::shared_ptr<UpdateEntry>>& list,
                             std::shared_ptr<UpdateEntry> entry) {
    // Lower priorities run first, equal ones in scheduling order. With priorities 0, 0, 5 listed,
    // a new 0 goes in third place, just before the 5.
    auto at = std::upper_bound(list.begin(), list.end(), entry, [](const auto& a, const auto& b) {
        if (a->priority != b->priority) {
            return a->priority < b->priority;
        }
        return a->sequence < b->sequence;
    });
    list.insert(at, std::move(entry));
}

void Scheduler::compact() {
    // Erasing during a phase would shift the entries under its index and skip some, so the request
    // stays set until a later call outside both phases.
    if (!needsCompact_ || inUpdatePhase_ || inTimerPhase_) {
        return;
    }
    auto gone = [](const auto& e) { return e->cancelled; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), gone), updates_.end());
    internalTicks_.erase(std::remove_if(internalTicks_.begin(), internalTicks_.end(), gone),
                         internalTicks_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), gone), timers_.end());
    pendingUpdates_.erase(std::remove_if(pendingUpdates_.begin(), pendingUpdates_.end(), gone),
                          pendingUpdates_.end());
    pendingTimers_.erase(std::remove_if(pendingTimers_.begin(), pendingTimers_.end(), gone),
                         pendingTimers_.end());
    needsCompact_ = false;
}

// ---- per-pass updates ---------------------------------------------------------------------

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, bool paused) {
    auto state = stateFor(target, paused);
    if (state->update) {
        // A target has one update at most. The old entry stops at once; its replacement, if made
        // during the update phase, first runs in the next pass.
        state->update->cancelled = true;
        needsCompact_ = true;
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->sequence = nextSequence_++;
    entry->callback = std::move(callback);
    entry->state = state;
    state->update = entry;
    if (inUpdatePhase_) {
        pendingUpdates_.push_back(entry);
    } else {
        insertUpdate(updates_, entry);
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second->update) {
        return;
    }
    it->second->update->cancelled = true;
    it->second->update.reset();
    needsCompact_ = true;
    if (it->second->empty()) {
        targets_.erase(it);
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    TargetState* state = findState(target);
    return state && state->update;
}

void Scheduler::scheduleInternalTick(const void* target, Callback callback, bool paused) {
    auto state = stateFor(target, paused);
    if (state->internalTick) {
        state->internalTick->cancelled = true;
        needsCompact_ = true;
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->sequence = nextSequence_++;
    entry->internal = true;
    entry->callback = std::move(callback);
    entry->state = state;
    state->internalTick = entry;
    if (inUpdatePhase_) {
        pendingUpdates_.push_back(entry);
    } else {
        internalTicks_.push_back(entry);
    }
}

void Scheduler::unscheduleInternalTick(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second->internalTick) {
        return;
    }
    it->second->internalTick->cancelled = true;
    it->second->internalTick.reset();
    needsCompact_ = true;
    if (it->second->empty()) {
        targets_.erase(it);
    }
}

// ---- timers -------------------------------------------------------------------------------

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    auto state = stateFor(target, paused);
    for (auto& existing : state->timers) {
        if (existing->key == key) {
            existing->cancelled = true;
            needsCompact_ = true;
            // Nulled here and erased after the loop, since erasing now would invalidate the
            // iteration.
            existing = nullptr;
        }
    }
    state->timers.erase(std::remove(state->timers.begin(), state->timers.end(), nullptr),
                        state->timers.end());

    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = nonNegative(interval, "a timer interval");
    timer->delay = nonNegative(delay, "a timer delay");
    timer->repeat = repeat;
    // Without a delay the first firing comes after one full interval.
    timer->inDelay = timer->delay > 0.0;
    timer->state = state;
    state->timers.push_back(timer);
    // A timer made by a timer callback gets no time from the current pass; one made by an update
    // goes straight into timers_.
    if (inTimerPhase_) {
        pendingTimers_.push_back(timer);
    } else {
        timers_.push_back(timer);
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    auto& timers = it->second->timers;
    for (auto t = timers.begin(); t != timers.end(); ++t) {
        if ((*t)->key == key) {
            (*t)->cancelled = true;
            timers.erase(t);
            needsCompact_ = true;
            // Keys are unique within a target because schedule() replaces a match, so one hit is
            // enough.
            break;
        }
    }
    if (it->second->empty()) {
        targets_.erase(it);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    TargetState* state = findState(target);
    if (!state) {
        return false;
    }
    // A timer making its final call already reads as not scheduled.
    return std::any_of(state->timers.begin(), state->timers.end(),
                       [&](const auto& t) { return t->key == key; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    TargetState& state = *it->second;
    if (state.update) {
        state.update->cancelled = true;
    }
    if (state.internalTick) {
        state.internalTick->cancelled = true;
    }
    for (auto& timer : state.timers) {
        timer->cancelled = true;
    }
    // Cleared before the erase: cancelled entries still in the lists hold this state, and it must
    // not hold them in return.
    state.update.reset();
    state.internalTick.reset();
    state.timers.clear();
    needsCompact_ = true;
    targets_.erase(it);
}

void Scheduler::unscheduleAll() {
    for (auto& [target, state] : targets_) {
        (void)target;
        if (state->update) {
            state->update->cancelled = true;
        }
        if (state->internalTick) {
            state->internalTick->cancelled = true;
        }
        for (auto& timer : state->timers) {
            timer->cancelled = true;
        }
        state->update.reset();
        state->internalTick.reset();
        state->timers.clear();
    }
    targets_.clear();
    needsCompact_ = true;
    // Does nothing when called from inside a callback; the running phase compacts once it ends.
    compact();
}

// ---- pause --------------------------------------------------------------------------------

void Scheduler::pauseTarget(const void* target) {
    // A target with nothing scheduled has no state, so pausing it is not remembered.
    if (TargetState* state = findState(target)) {
        state->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    if (TargetState* state = findState(target)) {
        state->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    TargetState* state = findState(target);
    return state && state->paused;
}

// ---- phases -------------------------------------------------------------------------------

void Scheduler::runUpdates(float dt, bool globallyPaused) {
    compact();
    inUpdatePhase_ = true;
    // Indexes, not iterators: nothing is added to these lists during the phase (adds wait in
    // pendingUpdates_), and cancelled entries are skipped until the compaction after it.
    for (size_t i = 0; i < internalTicks_.size(); ++i) {
        std::shared_ptr<UpdateEntry> entry = internalTicks_[i];
        // Both flags are read just before each call, so an earlier callback in the same pass can
        // still cancel or pause a later one.
        if (!entry->cancelled && !entry->state->paused) {
            callGuarded("an internal tick", [&] { entry->callback(dt); });
        }
    }
    // A global pause holds back ordinary updates only; the internal ticks above have already run.
    if (!globallyPaused) {
        for (size_t i = 0; i < updates_.size(); ++i) {
            std::shared_ptr<UpdateEntry> entry = updates_[i];
            if (!entry->cancelled && !entry->state->paused) {
                callGuarded("an update", [&] { entry->callback(dt); });
            }
        }
    }
    inUpdatePhase_ = false;
    std::vector<std::shared_ptr<UpdateEntry>> added;
    // The phase flag is down by now, so these join the live lists and first run in the next pass.
    added.swap(pendingUpdates_);
    for (auto& entry : added) {
        if (entry->cancelled) {
            continue;
        }
        if (entry->internal) {
            internalTicks_.push_back(entry);
        } else {
            insertUpdate(updates_, entry);
        }
    }
    compact();
}

void Scheduler::runTimers(float dt) {
    compact();
    inTimerPhase_ = true;
    const double step = dt;
    for (size_t i = 0; i < timers_.size(); ++i) {
        std::shared_ptr<Timer> timer = timers_[i];
        if (timer->cancelled || timer->state->paused) {
            continue;
        }
        timer->elapsed += step;
        // Fire once per whole interval elapsed, keeping the remainder; interval 0 fires once a pass.
        int firedThisPass = 0;
        // With a delay of 1, an interval of 0.5 and a step of 2, it fires three times: the delay
        // leaves 1, then two intervals leave 0. Both flags are tested again after each call,
        // because the callback may cancel or pause its own timer.
        while (!timer->cancelled && !timer->state->paused) {
            double due = timer->inDelay ? timer->delay : timer->interval;
            if (due <= 0.0) {
                // A zero interval is always due, so without this limit a timer that repeats
                // forever would never leave the loop.
                if (firedThisPass > 0) {
                    break;
                }
                timer->elapsed = 0.0;
            } else if (timer->elapsed + kTimeEpsilon < due) {
                break;
            } else {
                timer->elapsed -= due;
            }
            timer->inDelay = false;
            ++firedThisPass;
            ++timer->fired;
            bool last = timer->repeat != kRepeatForever && timer->fired > timer->repeat;
            if (last) {
                // Drop it before the call, so the call-back may schedule the same key again.
                unschedule(timer->key, timer->target);
            }
            // The callback gets the period it waited for, not the real step: 0.5 for an interval
            // of 0.5 even if the pass took 2. A zero interval gets the step.
            float since = due > 0.0 ? static_cast<float>(due) : dt;
            callGuarded("a timer", [&] { timer->callback(since); });
        }
    }
    inTimerPhase_ = false;
    for (auto& timer : pendingTimers_) {
        if (!timer->cancelled) {
            timers_.push_back(timer);
        }
    }
    pendingTimers_.clear();
    compact();
}

// ---- queries ------------------------------------------------------------------------------

size_t Scheduler::timerCount() const {
    size_t count = 0;
    for (const auto& [target, state] : targets_) {
        (void)target;
        // Counting through the states leaves out cancelled timers still in the list and includes
        // those waiting in pendingTimers_.
        count += state->timers.size();
    }
    return count;
}

size_t Scheduler::timerCountForTarget(const void* target) const {
    TargetState* state = findState(target);
    return state ? state->timers.size() : 0;
}

size_t Scheduler::updateCount() const {
    size_t count = 0;
    for (const auto& [target, state] : targets_) {
        (void)target;
        count += state->update ? 1 : 0;
    }
    return count;
}

} // namespace engine
