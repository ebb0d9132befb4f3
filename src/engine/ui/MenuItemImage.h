#pragma once

#include "engine/ui/MenuItem.h"

#include <string>

namespace engine {

class Sprite;

/// A menu item showing a picture: normal, selected (while held) and disabled, each optional except
/// the normal one; the content size is the normal picture's. Missing pictures draw the placeholder.
class MenuItemImage : public MenuItem {
public:
    /// File names through the search paths; "" means none.
    static MenuItemImage* create(const std::string& normal, const std::string& selected = "",
                                 const std::string& disabled = "", Callback callback = nullptr);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    Sprite* getNormalImage() const { return normal_; }

protected:
    MenuItemImage() = default;

private:
    void showState();

    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

} // namespace engine
