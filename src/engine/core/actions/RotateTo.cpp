/*
 * Turns a node to an absolute angle, choosing the direction at start time from the rotation it has
 * then.
 */
#include "engine/core/actions/RotateTo.h"

#include "engine/core/Node.h"

#include <cmath>

namespace engine {

RotateTo::RotateTo(float duration, float degrees) : endAngle_(degrees) {
    initWithDuration(duration);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const {
    return create(duration_, endAngle_);
}

RotateTo* RotateTo::reverse() const {
    Action::reverse();
    return nullptr;
}

float RotateTo::shortestTurn(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes +20; from 10 to 350 it is 340, which
    // becomes -20.
    double turn = std::fmod(static_cast<double>(to) - from, 360.0);
    if (turn > 180.0) {
        turn -= 360.0;
    } else if (turn <= -180.0) {
        turn += 360.0;
    }
    return static_cast<float>(turn);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
    turn_ = shortestTurn(startAngle_, endAngle_);
}

void RotateTo::update(float t) {
    if (!target_) {
        return;
    }
    // The last write uses the requested angle itself: going from 350 to 10 approaches 370 but ends
    // at 10.
    target_->setRotation(t >= 1.0f ? endAngle_ : startAngle_ + turn_ * t);
}

} // namespace engine
