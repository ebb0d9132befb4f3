/*
 * Registers one swallowing touch listener at the owner's place in the scene graph. The reference
 * kept to it doubles as the on/off state, so repeated calls change nothing.
 */
#include "game/talk/ModalTouchListener.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

void ModalTouchListener::enable(BeganHandler onBegan) {
    if (listener_) {
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [handler = std::move(onBegan)](engine::Touch*, engine::Event*) {
        if (handler) {
            handler();
        }
        // Swallowing applies to claimed touches, so the touch is claimed even without a handler.
        return true;
    };
    listener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  owner_);
}

void ModalTouchListener::disable() {
    if (!listener_) {
        return;
    }
    // At shutdown the director may already be gone, and this must not create it again.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListener(listener_.get());
    }
    listener_ = nullptr;
}
