/*
 * Aims MoveBy at a fixed point by working out the delta when the action starts.
 */
#include "engine/core/actions/MoveTo.h"

#include "engine/core/Node.h"

namespace engine {

MoveTo::MoveTo(float duration, Vec2 position) : MoveBy(duration, Vec2()), endPosition_(position) {}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const {
    return create(duration_, endPosition_);
}

MoveTo* MoveTo::reverse() const {
    Action::reverse();
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Recomputed on each start, so a restarted move covers the distance left from wherever the
    // node is then.
    delta_ = endPosition_ - startPosition_;
}

} // namespace engine
