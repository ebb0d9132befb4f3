#include "engine/core/actions/Blink.h"

#include "engine/core/Node.h"

#include <cmath>

namespace engine {

namespace {
/// Ticks that land exactly on a half or whole slice belong to the part that starts there, whatever
/// the float rounding of t: the phase is nudged forward by this much.
constexpr double kSliceEpsilon = 1e-5;
} // namespace

Blink::Blink(float duration, int blinks) : blinks_(blinks) {
    initWithDuration(duration);
}

Blink* Blink::create(float duration, int blinks) {
    return autoreleased(new Blink(duration, blinks));
}

Blink* Blink::clone() const {
    return create(duration_, blinks_);
}

Blink* Blink::reverse() const {
    return clone();
}

bool Blink::isShownAt(float t, int blinks) {
    if (blinks <= 0) {
        return true;
    }
    double phase = static_cast<double>(t) * blinks + kSliceEpsilon;
    double f = phase - std::floor(phase);
    return f >= 0.5;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || blinks_ <= 0) {
        return;
    }
    if (t >= 1.0f) {
        // The last slice ends shown; stop() then puts back the visibility from the start.
        target_->setVisible(true);
        return;
    }
    target_->setVisible(isShownAt(t, blinks_));
}

void Blink::stop() {
    if (target_ && blinks_ > 0) {
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

} // namespace engine
