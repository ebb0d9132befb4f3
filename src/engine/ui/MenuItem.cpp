/*
 * Runs a menu item's call-back when it is activated while enabled.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (!finishCreate(item, item->init())) {
        return nullptr;
    }
    item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (enabled_) {
        invokeCallback();
    }
}

void MenuItem::invokeCallback() {
    // The reference and the copied function keep both alive if the call-back removes the item or
    // sets another call-back.
    RefPtr<MenuItem> keepAlive(this);
    if (Callback callback = callback_) {
        callback(this);
    }
}

} // namespace engine
