#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Turns a node by `degrees` (clockwise positive, any size) over `duration` seconds.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    /// A turn by -degrees.
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, float degrees);

private:
    float turn_ = 0.0f;
    float startAngle_ = 0.0f;
};

} // namespace engine
