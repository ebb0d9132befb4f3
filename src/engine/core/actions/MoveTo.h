#pragma once

#include "engine/core/actions/MoveBy.h"

namespace engine {

/// Moves a node to `position` (parent space, points) over `duration` seconds, ending exactly there
/// unless something else moved the node meanwhile (then the difference is kept, as for MoveBy).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);

    MoveTo* clone() const override;
    /// A to-action has no reverse: logs and returns null.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    MoveTo(float duration, Vec2 position);
    Vec2 finalPosition() const override { return endPosition_; }

private:
    Vec2 endPosition_;
};

} // namespace engine
