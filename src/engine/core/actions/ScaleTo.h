#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Scales a node from its scale at the start to (scaleX, scaleY) over `duration` seconds, ending
/// exactly there. Zero scales are fine (a (1, 0) squash hides a window's height).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    /// A to-action has no reverse: logs and returns null.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    float endScaleX_ = 1.0f;
    float endScaleY_ = 1.0f;
    float startScaleX_ = 1.0f;
    float startScaleY_ = 1.0f;
};

} // namespace engine
