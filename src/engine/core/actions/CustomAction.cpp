/*
 * Turns the interval action's start, update and stop into the onStart, onUpdate and onStop hooks,
 * with started_ pairing each stop with a start.
 */
#include "engine/core/actions/CustomAction.h"

namespace engine {

CustomAction::CustomAction(float duration) {
    initWithDuration(duration);
}

CustomAction* CustomAction::reverse() const {
    Action::reverse();
    return nullptr;
}

void CustomAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    started_ = true;
    onStart(target);
}

void CustomAction::update(float t) {
    if (target_) {
        onUpdate(t);
    }
}

void CustomAction::stop() {
    if (started_) {
        // Cleared before the hook, so a stop() reached again from inside onStop doesn't run it
        // twice.
        started_ = false;
        onStop();
    }
    ActionInterval::stop();
}

void CustomAction::onStart(Node*) {}

void CustomAction::onStop() {}

} // namespace engine
