/*
 * Recomputes the colour on each update from the channels saved in startWithTarget, not from the
 * node's current colour, so clamping and rounding do not build up and colour changes made
 * elsewhere meanwhile are overwritten.
 */
#include "engine/core/actions/TintBy.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

TintBy::TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
    : deltaRed_(deltaRed), deltaGreen_(deltaGreen), deltaBlue_(deltaBlue) {
    initWithDuration(duration);
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return autoreleased(new TintBy(duration, deltaRed, deltaGreen, deltaBlue));
}

TintBy* TintBy::clone() const {
    return create(duration_, deltaRed_, deltaGreen_, deltaBlue_);
}

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-deltaRed_), static_cast<int16_t>(-deltaGreen_),
                  static_cast<int16_t>(-deltaBlue_));
}

uint8_t TintBy::channelAt(uint8_t from, int delta, float t) {
    // At the end the sum is done in integers, so no rounding enters. From 200 with delta 100, t
    // 0.5 gives 250, and t 1 gives 300, which the clamp brings to 255.
    long value =
        t >= 1.0f ? static_cast<long>(from) + delta : std::lround(from + delta * static_cast<double>(t));
    return static_cast<uint8_t>(std::clamp(value, 0L, 255L));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Color3B color = target->getColor();
    fromRed_ = color.r;
    fromGreen_ = color.g;
    fromBlue_ = color.b;
}

void TintBy::update(float t) {
    if (!target_) {
        return;
    }
    target_->setColor(Color3B(channelAt(fromRed_, deltaRed_, t), channelAt(fromGreen_, deltaGreen_, t),
                              channelAt(fromBlue_, deltaBlue_, t)));
}

} // namespace engine
