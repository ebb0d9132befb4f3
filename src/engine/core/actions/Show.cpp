/*
 * Sets the target node visible in update, whatever the progress value, and does nothing when no
 * target is set.
 */
#include "engine/core/actions/Show.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Hide.h"

namespace engine {

Show* Show::create() {
    return autoreleased(new Show());
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

} // namespace engine
