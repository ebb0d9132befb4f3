#pragma once

#include "engine/core/actions/JumpBy.h"

namespace engine {

/// Jumps a node to `position` (parent space) over `duration` seconds, ending exactly there.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);

    JumpTo* clone() const override;
    /// A to-action has no reverse: logs and returns null.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    JumpTo(float duration, Vec2 position, float height, int jumps);
    Vec2 finalPosition() const override { return endPosition_; }

private:
    Vec2 endPosition_;
};

} // namespace engine
