#include "engine/core/actions/Follow.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

Follow::Follow(Node* followed) : followed_(followed), followedHold_(followed) {}

Follow* Follow::create(Node* followed) {
    if (!followed) {
        ENGINE_LOG_WARN("actions", "Follow: null node to follow; returning null");
        return nullptr;
    }
    return autoreleased(new Follow(followed));
}

Follow* Follow::clone() const {
    return create(followed_);
}

bool Follow::isDone() const {
    return !followed_->isRunning();
}

void Follow::step(float) {
    // A followed node that left the scene has no place on screen; the action ends right after.
    if (!target_ || !followed_->isRunning()) {
        return;
    }
    Node* followedParent = followed_->getParent();
    Vec2 followedWorld = followedParent ? followedParent->convertToWorldSpace(followed_->getPosition())
                                        : followed_->getPosition();
    Size window = Director::getInstance()->getWinSize();
    Vec2 centreWorld(window.width * 0.5f, window.height * 0.5f);
    // Shift the follower by the gap between the window centre and the followed node, measured in
    // the follower's parent space; for a layer at the scene's origin this puts the follower at
    // (half window - the followed node's position in the follower's space).
    Node* holder = target_->getParent();
    Vec2 followedInHolder = holder ? holder->convertToNodeSpace(followedWorld) : followedWorld;
    Vec2 centreInHolder = holder ? holder->convertToNodeSpace(centreWorld) : centreWorld;
    target_->setPosition(target_->getPosition() + (centreInHolder - followedInHolder));
}

} // namespace engine
