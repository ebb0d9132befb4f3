#pragma once

#include "engine/ui/MenuItem.h"

#include <vector>

namespace engine {

/// A menu item that cycles through N items (for instance an "on" and an "off" picture): a tap
/// shows the next one, then calls back; getSelectedIndex() then names the item now shown.
class MenuItemToggle : public MenuItem {
public:
    /// The items are retained as children; null entries are skipped.
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);

    /// Shows item `index` without calling back. Out of range: 0 (logged).
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;
    size_t itemCount() const { return items_.size(); }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    std::vector<MenuItem*> items_; // children
    int selectedIndex_ = 0;
};

} // namespace engine
