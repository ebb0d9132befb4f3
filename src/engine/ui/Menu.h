#pragma once

#include "engine/ui/MenuItem.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace engine {

/// Holds menu items (its children) and turns taps on them into activations: a touch that begins
/// on an enabled, visible item selects it; released on the same item it activates it; a touch that
/// moves off the item unselects it and activates nothing. Takes part in the one front-to-back
/// dispatch like every widget and claims only touches that begin on an item.
class Menu : public Widget {
public:
    /// A menu at (0, 0) with these items (null entries skipped).
    static Menu* create(const std::vector<MenuItem*>& items = {});

    void addItem(MenuItem* item);
    /// True when an enabled, visible item lies under `worldPoint`.
    bool hitTest(Vec2 worldPoint) const override;
    /// A scroll parent took the touch over: the selected item is let go without activating.
    void cancelPress() override;

protected:
    Menu() = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    MenuItem* itemAt(Vec2 worldPoint) const;

    RefPtr<MenuItem> selectedItem_;
    int touchId_ = -1;
};

} // namespace engine
