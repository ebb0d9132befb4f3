/*
 * Combines a listener's own flags with its node's state; without a node, the flags alone decide.
 */
#include "engine/core/EventListener.h"

#include "engine/core/Node.h"

namespace engine {

bool EventListener::isActive() const {
    if (!enabled_ || !registered_) {
        return false;
    }
    return !node_ || (node_->isRunning() && !node_->isPaused());
}

} // namespace engine
