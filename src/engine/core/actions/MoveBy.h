#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/actions/Action.h"

namespace engine {

/// Moves a node by `delta` points over `duration` seconds. Moves stack: when something else moves
/// the node meanwhile (code, another move, a jump), this move carries on from where it was put.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);

    MoveBy* clone() const override;
    /// A move by -delta over the same time.
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, Vec2 delta);
    /// Where the move ends when nothing else moved the node (exact at t = 1).
    virtual Vec2 finalPosition() const { return startPosition_ + delta_; }

    Vec2 delta_;
    Vec2 startPosition_;

private:
    Vec2 previousPosition_;
    /// Displacement applied by others since the start.
    Vec2 drift_;
};

} // namespace engine
