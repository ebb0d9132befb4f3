/*
 * Turns a node by a relative angle, measured from the rotation it had when the action started.
 */
#include "engine/core/actions/RotateBy.h"

#include "engine/core/Node.h"

namespace engine {

RotateBy::RotateBy(float duration, float degrees) : turn_(degrees) {
    initWithDuration(duration);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return create(duration_, turn_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -turn_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_) {
        return;
    }
    // Computed from the start angle instead of added per step, so rounding does not build up; t is
    // capped at 1.
    target_->setRotation(startAngle_ + turn_ * (t >= 1.0f ? 1.0f : t));
}

} // namespace engine
