#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/actions/Action.h"

namespace engine {

/// Moves a node by `delta` over `duration` seconds in `jumps` equal hops of `height` points: x and y
/// move linearly, and y gets height × 4f(1 − f) on top, f being the fraction of the current hop.
/// Ends exactly at start + delta. Like MoveBy it stacks with other moves.
class JumpBy : public ActionInterval {
public:
    /// Negative jump counts become 0 (a plain move), logged.
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);

    JumpBy* clone() const override;
    /// A jump by -delta with the same height and count.
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    /// The hop above the straight line at progress t (0..1): height × 4f(1 − f), f = frac(t × jumps).
    static float hopHeight(float t, float height, int jumps);

protected:
    JumpBy(float duration, Vec2 delta, float height, int jumps);
    virtual Vec2 finalPosition() const { return startPosition_ + delta_; }

    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 0;
    Vec2 startPosition_;

private:
    Vec2 previousPosition_;
    Vec2 drift_;
};

} // namespace engine
