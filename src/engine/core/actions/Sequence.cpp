/*
 * Runs child actions one after another on a single timeline. The constructor fixes each child's
 * start time, and updateToTime walks forward from current_, finishing the children whose time has
 * passed and advancing the one in progress. Children are started lazily, just before their first
 * update, so each reads the node as its predecessors left it. A child may stop the whole sequence,
 * so target_ is checked around those calls.
 */
#include "engine/core/actions/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

// Shared helper that turns raw pointers into owned children, dropping nulls; owner is just the
// name shown in the log.
std::vector<RefPtr<FiniteTimeAction>> collectChildActions(const std::vector<FiniteTimeAction*>& actions,
                                                          const char* owner) {
    std::vector<RefPtr<FiniteTimeAction>> children;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            ENGINE_LOG_WARN("actions", "%s: null action skipped", owner);
            continue;
        }
        bool seen =
            std::any_of(children.begin(), children.end(), [&](const auto& c) { return c.get() == action; });
        // One instance cannot hold two progress states; the repeat gets its own copy.
        children.emplace_back(seen ? action->clone() : action);
    }
    return children;
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> children) : children_(std::move(children)) {
    double total = 0.0;
    for (const auto& child : children_) {
        // Durations 1, 0.5 and 2 give start times 0, 1 and 1.5 and a total of 3.5.
        startTimes_.push_back(total);
        total += child->getDuration();
    }
    initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto children = collectChildActions(actions, "Sequence");
    if (children.empty()) {
        ENGINE_LOG_WARN("actions", "Sequence: no actions given; returning null");
        return nullptr;
    }
    return autoreleased(new Sequence(std::move(children)));
}

Sequence* Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& child : children_) {
        copies.emplace_back(child->clone());
    }
    return autoreleased(new Sequence(std::move(copies)));
}

Sequence* Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    // Walks backwards so that the last child's reverse runs first; one child without a reverse
    // fails the whole call.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) {
            ENGINE_LOG_WARN("actions", "Sequence: a child has no reverse; returning null");
            return nullptr;
        }
        reversed.emplace_back(back);
    }
    return autoreleased(new Sequence(std::move(reversed)));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    childRunning_ = false;
}

void Sequence::stop() {
    // Just the child in progress needs stopping: earlier ones were stopped as they finished, later
    // ones never started.
    if (childRunning_ && current_ < children_.size()) {
        childRunning_ = false;
        children_[current_]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    updateToTime(static_cast<double>(t) * duration_);
}

void Sequence::updateToTime(double seconds) {
    // At the end every child finishes, whatever rounding the summed float durations carry.
    if (seconds >= duration_ - kTimeEpsilon) {
        // Infinity fails the "still running" test below for each child, so the loop goes through
        // to the last one.
        seconds = std::numeric_limits<double>::infinity();
    }
    while (current_ < children_.size()) {
        // A child may have stopped this sequence (its node was cleaned up): nothing more runs.
        if (!target_) {
            return;
        }
        // Keep the child alive through its own call, whatever it does to this sequence.
        RefPtr<FiniteTimeAction> child = children_[current_];
        if (!childRunning_) {
            child->startWithTarget(target_);
            childRunning_ = true;
        }
        double start = startTimes_[current_];
        double length = child->getDuration();
        if (seconds < start + length - kTimeEpsilon) {
            // With the durations above, a jump to 1.6 s finishes two children and puts the third
            // at 0.1 s. The clamp covers a child entered slightly early through the epsilon.
            child->updateToTime(std::max(0.0, seconds - start));
            return;
        }
        // Brings the child to its exact end before the next one starts, even when a long step
        // jumped past it.
        child->updateToTime(length);
        if (!target_) {
            return;
        }
        // State moves on before child->stop(), so a stop() of this sequence from inside that call
        // does not stop the same child again.
        childRunning_ = false;
        ++current_;
        child->stop();
    }
}

} // namespace engine
