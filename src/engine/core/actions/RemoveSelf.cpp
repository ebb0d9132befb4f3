/*
 * Detaches the target node from its parent in a single update, passing on the chosen cleanup flag.
 */
#include "engine/core/actions/RemoveSelf.h"

#include "engine/core/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

RemoveSelf* RemoveSelf::reverse() const {
    return clone();
}

void RemoveSelf::update(float) {
    // A node without a parent is left alone.
    if (target_ && target_->getParent()) {
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

} // namespace engine
