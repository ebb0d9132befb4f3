#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/actions/Action.h"

namespace engine {

/// The control points and end of a cubic curve. For BezierBy they are offsets from the start; for
/// BezierTo positions in the parent's space.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/// Moves a node along a cubic Bézier curve starting at its position, over `duration` seconds,
/// ending exactly at start + endPosition. Stacks with other moves like MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    /// The same curve walked backwards, relative to its end.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    /// The curve from (0, 0) through c1 and c2 to end at progress t; exactly `end` at t = 1.
    static Vec2 pointAt(float t, Vec2 c1, Vec2 c2, Vec2 end);

protected:
    BezierBy(float duration, const BezierConfig& config);
    /// Offsets from the start, set when the action starts (BezierTo converts its positions).
    virtual BezierConfig relativeConfig() const { return config_; }
    virtual Vec2 finalPosition() const { return startPosition_ + config_.endPosition; }

    BezierConfig config_;
    Vec2 startPosition_;

private:
    BezierConfig relative_;
    Vec2 previousPosition_;
    Vec2 drift_;
};

} // namespace engine
