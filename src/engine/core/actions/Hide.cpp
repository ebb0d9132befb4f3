/*
 * Hides the node in a single update and keeps no earlier visibility, so its reverse is a plain
 * Show.
 */
#include "engine/core/actions/Hide.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Show.h"

namespace engine {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

} // namespace engine
