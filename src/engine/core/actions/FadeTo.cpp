/*
 * Interpolates linearly between the opacity read at the start and a fixed end value. Reading it at
 * the start, not at creation, lets the fade continue from whatever an earlier action left.
 */
#include "engine/core/actions/FadeTo.h"

#include "engine/core/Node.h"

#include <cmath>

namespace engine {

FadeTo::FadeTo(float duration, uint8_t opacity) : endOpacity_(opacity) {
    initWithDuration(duration);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, endOpacity_);
}

FadeTo* FadeTo::reverse() const {
    Action::reverse();
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) {
        return;
    }
    if (t >= 1.0f) {
        target_->setOpacity(endOpacity_);
        return;
    }
    // Computed in float and rounded, since a plain cast would cut the fraction off: from 255 to 0
    // at t = 0.5 the value 127.5 gives 128.
    float value = startOpacity_ + (static_cast<float>(endOpacity_) - startOpacity_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

} // namespace engine
