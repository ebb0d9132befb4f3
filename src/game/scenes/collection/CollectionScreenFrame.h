#pragma once

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

class TZButton;

/// The frame the collection screens share: the back button at the top-left corner and the white
/// title centred near the top. Main thread only; the elements belong to `screen`.
class CollectionScreenFrame {
public:
    /// "btn_back.png" at its natural size, top-left at the window's top-left, named "backButton";
    /// `onBack` runs on release.
    static TZButton* addBackButton(engine::Node* screen, std::function<void()> onBack);
    /// `text` at 38 points × the layout factor, centred at (W/2, `y`); null when no font can be made.
    static engine::Label* addTitle(engine::Node* screen, const std::string& text, const char* name, float y);
};
