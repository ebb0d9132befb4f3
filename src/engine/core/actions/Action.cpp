/*
 * Supplies the default action life cycle and the two ways of timing it. An interval action's
 * step() accumulates time and passes it to updateToTime(), which turns it into a fraction for
 * update(). An instant action skips that path and applies update(1) on its first step.
 * startWithTarget() resets the progress, so an instance can be run again.
 */
#include "engine/core/actions/Action.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace engine {

namespace {
constexpr const char* kLogTag = "actions";

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : type.name();
    // The demangler allocates the name with malloc; freeing null after a failure is harmless.
    std::free(name);
    return result;
}
} // namespace

// ---- Action ----

Action* Action::reverse() const {
    ENGINE_LOG_WARN(kLogTag, "%s has no reverse; returning null", readableTypeName(typeid(*this)).c_str());
    return nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

// ---- FiniteTimeAction ----

FiniteTimeAction* FiniteTimeAction::reverse() const {
    Action::reverse();
    return nullptr;
}

void FiniteTimeAction::setDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        ENGINE_LOG_WARN(kLogTag, "duration %f is not valid; using 0", static_cast<double>(seconds));
        seconds = 0.0f;
    }
    duration_ = seconds;
}

void FiniteTimeAction::updateToTime(double seconds) {
    double d = duration_;
    // Testing for zero duration first also keeps the division below from dividing by zero.
    if (d <= 0.0 || seconds >= d - kTimeEpsilon) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::max(0.0, seconds / d)));
}

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

ActionInterval* ActionInterval::reverse() const {
    Action::reverse();
    return nullptr;
}

bool ActionInterval::isDone() const {
    // Without the firstTick_ test, a zero-duration action would count as done before its state was
    // ever applied.
    return !firstTick_ && elapsed_ >= duration_ - kTimeEpsilon;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        // The first step shows the start state whatever dt the pass had.
        firstTick_ = false;
        elapsed_ = 0.0;
    } else if (dt > 0.0f) {
        // Time builds up in double. For a 1 s action stepped by 0.5 s, elapsed_ goes 0, 0.5, 1,
        // and isDone() turns true after the third step.
        elapsed_ += dt;
    }
    updateToTime(std::min(elapsed_, static_cast<double>(duration_)));
}

// ---- ActionInstant ----

ActionInstant* ActionInstant::reverse() const {
    Action::reverse();
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update(), so isDone() is already true while the action applies its effect.
    done_ = true;
    update(1.0f);
}

} // namespace engine
