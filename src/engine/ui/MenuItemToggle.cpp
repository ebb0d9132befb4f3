/*
 * Keeps a list of child items of which one is visible, and moves to the next on activation.
 * setSelectedIndex does the switching for creation, taps and outside callers, and it leaves
 * selectedIndex_ valid whenever the list is not empty. Taps call back through the toggle itself,
 * so the call-backs of the inner items are not run here.
 */
#include "engine/ui/MenuItemToggle.h"

#include "engine/core/Log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (!finishCreate(toggle, toggle->init())) {
        return nullptr;
    }
    toggle->setCallback(std::move(callback));
    for (MenuItem* item : items) {
        if (item) {
            toggle->items_.push_back(item);
            toggle->addChild(item);
        }
    }
    toggle->setSelectedIndex(0);
    return toggle;
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return items_.empty() ? nullptr : items_[static_cast<size_t>(selectedIndex_)];
}

void MenuItemToggle::setSelectedIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) {
        // Index 0 on an empty toggle is not logged, since creation without items asks for exactly
        // that.
        if (!items_.empty() || index != 0) {
            ENGINE_LOG_WARN("ui", "toggle item: index %d out of range 0..%d; showing 0", index,
                            static_cast<int>(items_.size()) - 1);
        }
        index = 0;
    }
    selectedIndex_ = index;
    for (size_t i = 0; i < items_.size(); ++i) {
        MenuItem* item = items_[i];
        item->setVisible(static_cast<int>(i) == index);
        if (static_cast<int>(i) == index) {
            // The toggle takes the size of what it shows; the item sits at its origin.
            setContentSize(item->getContentSize());
            item->setAnchorPoint({0.0f, 0.0f});
            item->setPosition(0.0f, 0.0f);
        }
    }
}

void MenuItemToggle::activate() {
    if (!isEnabled() || items_.empty()) {
        return;
    }
    RefPtr<MenuItemToggle> keepAlive(this);
    // Wraps around: with three items, index 2 goes to (2 + 1) % 3 = 0. The empty check above
    // prevents a modulo by zero.
    setSelectedIndex((selectedIndex_ + 1) % static_cast<int>(items_.size()));
    invokeCallback();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : items_) {
        // Hidden items are updated too, so they look right when shown later.
        item->setEnabled(enabled);
    }
}

} // namespace engine
