/*
 * Writes from + (to - from) * t into the target timer's percentage, so 20 to 80 at t = 0.25 gives
 * 35; ProgressTimer::setPercentage keeps the value in range.
 */
#include "engine/render/ProgressFromTo.h"

#include "engine/render/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->from_ = fromPercentage;
    action->to_ = toPercentage;
    return autoreleased(action);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Applies the from value at once, so the timer does not show its old percentage until the
    // first step.
    update(0.0f);
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        timer->setPercentage(from_ + (to_ - from_) * t);
    }
}

} // namespace engine
