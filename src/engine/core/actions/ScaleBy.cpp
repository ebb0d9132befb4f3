/*
 * Reuses ScaleTo's interpolation by turning the factors into absolute end scales when the action
 * starts.
 */
#include "engine/core/actions/ScaleBy.h"

#include "engine/core/Log.h"

namespace engine {

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

ScaleBy* ScaleBy::clone() const {
    // Copies the factors, because the inherited end scales are overwritten at each start.
    return create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    if (factorX_ == 0.0f || factorY_ == 0.0f) {
        ENGINE_LOG_WARN("actions", "a scale by 0 has no reverse; returning null");
        return nullptr;
    }
    return create(duration_, 1.0f / factorX_, 1.0f / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base call that reads the start scale; a scale of 2 with factor 1.5 ends at
    // 3.
    endScaleX_ = startScaleX_ * factorX_;
    endScaleY_ = startScaleY_ * factorY_;
}

} // namespace engine
