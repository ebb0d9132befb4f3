#pragma once

#include "engine/core/actions/BezierBy.h"

namespace engine {

/// Moves a node along a cubic curve whose control points and end are positions in the parent's
/// space, ending exactly at `config.endPosition`.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    /// A to-action has no reverse: logs and returns null.
    BezierTo* reverse() const override;

protected:
    BezierTo(float duration, const BezierConfig& config);
    BezierConfig relativeConfig() const override;
    Vec2 finalPosition() const override { return config_.endPosition; }
};

} // namespace engine
