/*
 * Interpolates both scale axes from the values read at start to fixed end values, which derived
 * classes may replace after the base startWithTarget.
 */
#include "engine/core/actions/ScaleTo.h"

#include "engine/core/Node.h"

namespace engine {

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : endScaleX_(scaleX), endScaleY_(scaleY) {
    initWithDuration(duration);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endScaleX_, endScaleY_);
}

ScaleTo* ScaleTo::reverse() const {
    Action::reverse();
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) {
        return;
    }
    if (t >= 1.0f) {
        // Writes the end values directly, so rounding in the interpolation cannot leave the scale
        // slightly off.
        target_->setScale(endScaleX_, endScaleY_);
        return;
    }
    // From 1 to 3, t = 0.25 gives 1.5. The result is absolute, so scale changes made by others
    // meanwhile are overwritten.
    target_->setScale(startScaleX_ + (endScaleX_ - startScaleX_) * t,
                      startScaleY_ + (endScaleY_ - startScaleY_) * t);
}

} // namespace engine
