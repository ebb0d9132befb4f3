/*
 * Blends each channel between the colour read in startWithTarget and the end colour, so the node's
 * colour is sampled once per run and a clone samples its own.
 */
#include "engine/core/actions/TintTo.h"

#include "engine/core/Node.h"

#include <cmath>

namespace engine {

namespace {
uint8_t blendChannel(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}
} // namespace

TintTo::TintTo(float duration, const Color3B& color) : endColor_(color) {
    initWithDuration(duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::clone() const {
    return create(duration_, endColor_);
}

TintTo* TintTo::reverse() const {
    // Called for its logging; its result is dropped.
    Action::reverse();
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startColor_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) {
        return;
    }
    // Skips the blend, so t above 1 cannot overshoot.
    if (t >= 1.0f) {
        target_->setColor(endColor_);
        return;
    }
    target_->setColor(Color3B(blendChannel(startColor_.r, endColor_.r, t),
                              blendChannel(startColor_.g, endColor_.g, t),
                              blendChannel(startColor_.b, endColor_.b, t)));
}

} // namespace engine
