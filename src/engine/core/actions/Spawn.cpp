/*
 * Drives several child actions from one clock: update turns progress into seconds, and
 * updateToTime hands that time to each child not yet finished. finished_ runs parallel to
 * children_ and records which have ended, so a child is stopped once per run, either at its own
 * end or by stop. startWithTarget must come first, since it clears those marks and starts the
 * children.
 */
#include "engine/core/actions/Spawn.h"

#include "engine/core/Log.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Sequence.h"

#include <algorithm>
#include <limits>

namespace engine {

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> children) : children_(std::move(children)) {
    float longest = 0.0f;
    for (const auto& child : children_) {
        longest = std::max(longest, child->getDuration());
    }
    finished_.assign(children_.size(), false);
    initWithDuration(longest);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto children = collectChildActions(actions, "Spawn");
    if (children.empty()) {
        ENGINE_LOG_WARN("actions", "Spawn: no actions given; returning null");
        return nullptr;
    }
    return autoreleased(new Spawn(std::move(children)));
}

Spawn* Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& child : children_) {
        copies.emplace_back(child->clone());
    }
    return autoreleased(new Spawn(std::move(copies)));
}

Spawn* Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (const auto& child : children_) {
        FiniteTimeAction* back = child->reverse();
        if (!back) {
            ENGINE_LOG_WARN("actions", "Spawn: a child has no reverse; returning null");
            return nullptr;
        }
        // With children of 1 s and 3 s, the first waits 3 - 1 = 2 s before its reverse runs, and
        // the longest gets no delay.
        float wait = duration_ - child->getDuration();
        if (wait > 0.0f) {
            back = Sequence::create({DelayTime::create(wait), back});
        }
        reversed.emplace_back(back);
    }
    return autoreleased(new Spawn(std::move(reversed)));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(children_.size(), false);
    for (const auto& child : children_) {
        child->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            children_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateToTime(static_cast<double>(t) * duration_);
}

void Spawn::updateToTime(double seconds) {
    // At the end every child finishes, whatever rounding the summed float durations carry.
    if (seconds >= duration_ - kTimeEpsilon) {
        // Infinity lies past every child's length, so the loop below takes the finishing path for
        // all of them.
        seconds = std::numeric_limits<double>::infinity();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        // A child's update can stop this spawn, for example from a call-back, so the target is
        // tested again before each child.
        if (!target_) {
            return;
        }
        if (finished_[i]) {
            continue;
        }
        // Keeps the child alive while its own update and stop run.
        RefPtr<FiniteTimeAction> child = children_[i];
        double length = child->getDuration();
        if (seconds < length - kTimeEpsilon) {
            child->updateToTime(seconds);
            continue;
        }
        // The child gets exactly its own length first, so it reaches its end state before the
        // stop. At 1.5 s, a 1 s child gets 1 and ends, while a 3 s child gets 1.5.
        child->updateToTime(length);
        if (!target_) {
            return;
        }
        // Marked before the stop, so that stopping the spawn from inside it skips this child.
        finished_[i] = true;
        child->stop();
    }
}

} // namespace engine
