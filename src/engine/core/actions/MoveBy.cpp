/*
 * Slides a node in a straight line, recomputing its position from the recorded start on each
 * update and adding the displacement others caused.
 */
#include "engine/core/actions/MoveBy.h"

#include "engine/core/Node.h"

namespace engine {

MoveBy::MoveBy(float duration, Vec2 delta) : delta_(delta) {
    initWithDuration(duration);
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, Vec2(-delta_.x, -delta_.y));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
    drift_ = Vec2();
}

void MoveBy::update(float t) {
    if (!target_) {
        return;
    }
    // If the last write was x = 10 and the node is now at 13, drift grows by 3 and stays in later
    // positions.
    drift_ += target_->getPosition() - previousPosition_;
    Vec2 base = t >= 1.0f ? finalPosition() : startPosition_ + delta_ * t;
    Vec2 next = base + drift_;
    target_->setPosition(next);
    previousPosition_ = next;
}

} // namespace engine
