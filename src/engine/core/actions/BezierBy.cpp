/*
 * Evaluates a cubic curve relative to the start position and writes the result to the node on each
 * update. Starting the action fixes the origin and the relative control points. Each update then
 * adds whatever other code has moved the node since the last write, so several moves can run
 * together.
 */
#include "engine/core/actions/BezierBy.h"

#include "engine/core/Node.h"

namespace engine {

BezierBy::BezierBy(float duration, const BezierConfig& config) : config_(config) {
    initWithDuration(duration);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // Walk back from the end: the control points seen from the end, in reverse order.
    BezierConfig back;
    // With points (0, 50), (100, 50) and end (100, 0), the way back has points (0, 50), (-100, 50)
    // and end (-100, 0).
    back.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    back.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    back.endPosition = Vec2(-config_.endPosition.x, -config_.endPosition.y);
    return create(duration_, back);
}

// Sums the cubic Bernstein terms; the term of the start point is missing because that point is (0,
// 0). At t = 0.5 the weights are 0.375, 0.375 and 0.125.
Vec2 BezierBy::pointAt(float t, Vec2 c1, Vec2 c2, Vec2 end) {
    float u = 1.0f - t;
    float k1 = 3.0f * u * u * t;
    float k2 = 3.0f * u * t * t;
    float k3 = t * t * t;
    return Vec2(k1 * c1.x + k2 * c2.x + k3 * end.x, k1 * c1.y + k2 * c2.y + k3 * end.y);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
    drift_ = Vec2();
    // Must follow the capture of startPosition_, which BezierTo's override subtracts.
    relative_ = relativeConfig();
}

void BezierBy::update(float t) {
    if (!target_) {
        return;
    }
    // Any difference from the last written position came from elsewhere. If 50 was written and the
    // node is now at 53, drift grows by 3 and stays in all later positions.
    drift_ += target_->getPosition() - previousPosition_;
    Vec2 base = t >= 1.0f ? finalPosition()
                          : startPosition_ + pointAt(t, relative_.controlPoint1, relative_.controlPoint2,
                                                     relative_.endPosition);
    Vec2 next = base + drift_;
    target_->setPosition(next);
    previousPosition_ = next;
}

} // namespace engine
