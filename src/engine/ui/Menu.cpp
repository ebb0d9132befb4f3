/*
 * Follows one finger at a time from press to release and activates the pressed item if the release
 * is still on it. Began stores the finger's id and the item under it. Move and end pass the touch
 * to the ancestors first, and a scrolling ancestor may answer through cancelPress, which empties
 * selectedItem_. An empty selectedItem_ with touchId_ still set therefore means a press that was
 * given up but is still being followed.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Touch.h"
#include "engine/ui/NodeHitTest.h"

namespace engine {

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!finishCreate(menu, menu->init())) {
        return nullptr;
    }
    for (MenuItem* item : items) {
        menu->addItem(item);
    }
    return menu;
}

void Menu::addItem(MenuItem* item) {
    if (item) {
        addChild(item);
    }
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    // Front-most first: later children draw on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && NodeHitTest::contains(*item, worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::hitTest(Vec2 worldPoint) const {
    return itemAt(worldPoint) != nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // -1 means no finger is followed, so a second finger is refused until the first ends or is
    // cancelled.
    if (touchId_ != -1 || !isTouchAcceptable(touch->getLocation())) {
        return false;
    }
    RefPtr<Menu> keepAlive(this);
    touchId_ = touch->getID();
    selectedItem_ = itemAt(touch->getLocation());
    selectedItem_->selected();
    propagateToAncestor(TouchEventType::BEGAN, touch);
    return true;
}

// touchId_ stays set, so the finger's later events still reach the ancestors and its release frees
// the menu for the next press.
void Menu::cancelPress() {
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_.reset();
    }
}

void Menu::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (touch->getID() != touchId_) {
        return;
    }
    RefPtr<Menu> keepAlive(this);
    propagateToAncestor(TouchEventType::MOVED, touch);
    if (!selectedItem_) {
        return;
    }
    if (itemAt(touch->getLocation()) != selectedItem_.get()) {
        // Moving off the item gives the tap up for good.
        selectedItem_->unselected();
        selectedItem_.reset();
    }
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (touch->getID() != touchId_) {
        return;
    }
    touchId_ = -1;
    RefPtr<Menu> keepAlive(this);
    propagateToAncestor(TouchEventType::ENDED, touch);
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_.reset();
    if (!item) {
        return;
    }
    // Unselected before activating: a toggle item shows its next item on activation, so
    // unselecting afterwards would miss the one that was held.
    item->unselected();
    if (itemAt(touch->getLocation()) == item.get() && isTouchAcceptable(touch->getLocation())) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    if (touch->getID() != touchId_) {
        return;
    }
    touchId_ = -1;
    RefPtr<Menu> keepAlive(this);
    propagateToAncestor(TouchEventType::CANCELED, touch);
    cancelPress();
}

} // namespace engine
