/*
 * Reuses BezierBy's motion by turning parent-space positions into offsets once the start is known.
 */
#include "engine/core/actions/BezierTo.h"

namespace engine {

BezierTo::BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config) {}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}

BezierTo* BezierTo::reverse() const {
    Action::reverse();
    return nullptr;
}

// Reads startPosition_, so it is valid only after BezierBy::startWithTarget has set it. From (10,
// 0), an end of (110, 0) becomes the offset (100, 0).
BezierConfig BezierTo::relativeConfig() const {
    return {config_.controlPoint1 - startPosition_, config_.controlPoint2 - startPosition_,
            config_.endPosition - startPosition_};
}

} // namespace engine
