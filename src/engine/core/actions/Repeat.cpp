/*
 * Plays one inner action a fixed number of times by mapping elapsed seconds to a count of due
 * runs. updateToTime first finishes the runs that are due, then advances the one in progress. The
 * inner action may stop this one, so target_ is checked again after calls into it.
 */
#include "engine/core/actions/Repeat.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    // Multiplied in double so that a large count loses precision only in the final narrowing.
    initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        ENGINE_LOG_WARN("actions", "Repeat: null action; returning null");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat* Repeat::clone() const {
    // The copy gets its own inner action, since progress is kept in that instance.
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!back) {
        ENGINE_LOG_WARN("actions", "Repeat: the action has no reverse; returning null");
        return nullptr;
    }
    return create(back, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateToTime(static_cast<double>(t) * duration_);
}

void Repeat::updateToTime(double seconds) {
    if (times_ == 0) {
        return;
    }
    double length = inner_->getDuration();
    uint64_t due = times_;
    if (seconds < duration_ - kTimeEpsilon && length > 0.0) {
        // With 4 runs of 0.5 s, 1.2 s gives 2 due runs; the epsilon counts a run that rounding
        // left just short.
        due =
            std::min<uint64_t>(times_, static_cast<uint64_t>(std::floor((seconds + kTimeEpsilon) / length)));
    }
    // Holds the inner action alive through its own calls.
    RefPtr<FiniteTimeAction> inner = inner_;
    // Finish every run that is due by now.
    uint64_t finishedThisStep = 0;
    while (completed_ < due) {
        if (!target_) {
            return;
        }
        if (finishedThisStep == kMaxRunsPerStep) {
            ENGINE_LOG_WARN("actions", "Repeat: more than %llu runs due in one step; the rest are skipped",
                            static_cast<unsigned long long>(kMaxRunsPerStep));
            completed_ = due;
            break;
        }
        if (!innerRunning_) {
            inner->startWithTarget(target_);
            innerRunning_ = true;
        }
        inner->updateToTime(length);
        if (!target_) {
            return;
        }
        // Cleared before inner->stop(), so a stop() reaching this action from there does not stop
        // the inner one twice.
        innerRunning_ = false;
        ++completed_;
        ++finishedThisStep;
        inner->stop();
    }
    // Then advance the run in progress.
    if (completed_ < times_ && target_) {
        if (!innerRunning_) {
            inner->startWithTarget(target_);
            innerRunning_ = true;
        }
        // Time within the current run: 1.2 s less 2 runs of 0.5 s is 0.2 s.
        inner->updateToTime(std::max(0.0, seconds - static_cast<double>(completed_) * length));
    }
}

} // namespace engine
