/*
 * Moves a node along a straight line with parabolic hops on top, writing an absolute position on
 * each update from the baseline startWithTarget records.
 */
#include "engine/core/actions/JumpBy.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <cmath>

namespace engine {

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : delta_(delta), height_(height), jumps_(jumps) {
    initWithDuration(duration);
    if (jumps_ < 0) {
        ENGINE_LOG_WARN("actions", "jump count %d is negative; using 0", jumps_);
        // Zero jumps keep the hop phase at 0, so no height is added.
        jumps_ = 0;
    }
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return create(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_);
}

float JumpBy::hopHeight(float t, float height, int jumps) {
    // With 2 jumps, t = 0.25 gives f = 0.5 and full height; t = 0.5 gives f = 0, back on the line.
    double phase = static_cast<double>(t) * jumps;
    double f = phase - std::floor(phase);
    return static_cast<float>(height * 4.0 * f * (1.0 - f));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
    drift_ = Vec2();
}

void JumpBy::update(float t) {
    if (!target_) {
        return;
    }
    // Movement by others since the last write is gathered here; otherwise the absolute position
    // set below would undo it.
    drift_ += target_->getPosition() - previousPosition_;
    Vec2 base;
    if (t >= 1.0f) {
        base = finalPosition();
    } else {
        base = startPosition_ + delta_ * t;
        base.y += hopHeight(t, height_, jumps_);
    }
    Vec2 next = base + drift_;
    target_->setPosition(next);
    previousPosition_ = next;
}

} // namespace engine
