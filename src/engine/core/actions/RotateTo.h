#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Turns a node to `degrees` (clockwise positive) over `duration` seconds the shorter way round
/// (at most 180°), ending with the rotation exactly `degrees`.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    /// A to-action has no reverse: logs and returns null.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    /// The signed turn in (-180, 180] that takes `from` to an angle equal to `to` modulo 360.
    static float shortestTurn(float from, float to);

protected:
    RotateTo(float duration, float degrees);

private:
    float endAngle_ = 0.0f;
    float startAngle_ = 0.0f;
    float turn_ = 0.0f;
};

} // namespace engine
