/*
 * Restarts an inner action endlessly, driven by step() rather than by a fraction of a total
 * duration. Elapsed time gathers in runElapsed_, and finishRun() closes a run and opens the next
 * each time a full length has passed. The inner action may stop this one along the way, which ends
 * the step.
 */
#include "engine/core/actions/RepeatForever.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
/// Runs of a short action that may finish in one step (a very long dt); more are dropped.
constexpr int kMaxRunsPerStep = 1000;
} // namespace

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("actions", "RepeatForever: null action; returning null");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!back) {
        ENGINE_LOG_WARN("actions", "RepeatForever: the action has no reverse; returning null");
        return nullptr;
    }
    return create(back);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    runElapsed_ = 0.0;
    completed_ = 0;
    firstTick_ = true;
    // The first run opens here, so finishRun() can assume a run is in progress.
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void RepeatForever::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

bool RepeatForever::finishRun() {
    RefPtr<FiniteTimeAction> inner = inner_;
    inner->updateToTime(inner->getDuration());
    // A null target means the inner action's last update stopped this one, so it must not be
    // restarted.
    if (!target_) {
        return false;
    }
    innerRunning_ = false;
    inner->stop();
    ++completed_;
    if (!target_) {
        return false;
    }
    inner->startWithTarget(target_);
    innerRunning_ = true;
    return true;
}

void RepeatForever::step(float dt) {
    if (firstTick_) {
        // The first step's dt is not counted, so the first run begins at time 0.
        firstTick_ = false;
    } else if (dt > 0.0f) {
        runElapsed_ += dt;
    }
    double length = inner_->getDuration();
    if (length <= 0.0) {
        // A zero-length run: exactly once per step.
        finishRun();
        return;
    }
    int runs = 0;
    while (runElapsed_ >= length - kTimeEpsilon) {
        if (!finishRun()) {
            return;
        }
        // The remainder carries over to keep the rhythm: 1.2 s with 0.5 s runs finishes two and
        // leaves 0.2 s.
        runElapsed_ = std::max(0.0, runElapsed_ - length);
        if (++runs == kMaxRunsPerStep) {
            runElapsed_ = 0.0;
            break;
        }
    }
    inner_->updateToTime(runElapsed_);
}

} // namespace engine
