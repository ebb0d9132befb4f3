/*
 * Turns a fixed destination into a JumpBy delta at start time, leaving the hops and drift handling
 * to the base class.
 */
#include "engine/core/actions/JumpTo.h"

#include "engine/core/Node.h"

namespace engine {

JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : JumpBy(duration, Vec2(), height, jumps), endPosition_(position) {}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

JumpTo* JumpTo::clone() const {
    return create(duration_, endPosition_, height_, jumps_);
}

JumpTo* JumpTo::reverse() const {
    Action::reverse();
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs the start position the base call just recorded, so it must come second.
    delta_ = endPosition_ - startPosition_;
}

} // namespace engine
