/*
 * Shows one of up to three child sprites to match the item's state. The overrides of selected,
 * unselected and setEnabled update the base class's flags first, because showState reads them back
 * through isSelected() and isEnabled(). Here selected_ is a sprite, not the base's flag.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {
Sprite* addPicture(Node* parent, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    Sprite* sprite = Sprite::create(name);
    if (!sprite) {
        return nullptr;
    }
    // A lower-left anchor lines the picture up with the item's rectangle, which starts at (0, 0).
    sprite->setAnchorPoint({0.0f, 0.0f});
    parent->addChild(sprite);
    return sprite;
}
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    if (!finishCreate(item, item->init())) {
        return nullptr;
    }
    item->setCallback(std::move(callback));
    item->normal_ = addPicture(item, normal);
    item->selected_ = addPicture(item, selected);
    item->disabled_ = addPicture(item, disabled);
    if (item->normal_) {
        item->setContentSize(item->normal_->getContentSize());
    }
    item->showState();
    return item;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showState();
}

void MenuItemImage::showState() {
    // The normal picture is the fallback: a disabled item without a disabled picture shows it even
    // while held.
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selected_) {
        shown = selected_;
    }
    for (Sprite* sprite : {normal_, selected_, disabled_}) {
        if (sprite) {
            sprite->setVisible(sprite == shown);
        }
    }
}

} // namespace engine
