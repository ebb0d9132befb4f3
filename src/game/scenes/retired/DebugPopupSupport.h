#pragma once

#include "engine/core/Geometry.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Label;
class Node;
} // namespace engine

/// The window parts the debug and retired popups share: a node at the screen centre with a 9-slice frame 30a
/// smaller, a title under the frame's top, a white divider, stage-select buttons and the corner close
/// button that squashes the window away. Every text is in the game's pixel font. Main thread only.
class DebugPopupSupport {
public:
    struct Window {
        engine::Node* node = nullptr;
        engine::Size frame; ///< the frame's size; the node's size less the margin when it has no picture
    };

    /// A window node of (W, height) at the screen centre, added to `owner`, with its frame.
    static Window addWindow(engine::Node* owner, float height);
    /// A label centred at (0, frame top − 1.5 × its height); returns it (null when the font fails).
    static engine::Label* addTitle(const Window& window, const std::string& text, float size);
    /// A white segment of radius 2 across the node less 24a each side, at height `y`.
    static void addDivider(const Window& window, float y);
    /// A 9-slice "stage_select.png" button (pressed "stage_select_selected.png") whose title has
    /// `titleSize` design points and `colour`; `action` runs when a touch on it ends.
    static engine::Button* makeStageButton(const engine::Size& size, const std::string& title,
                                           float titleSize, const engine::Color3B& colour,
                                           std::function<void()> action);
    /// "btn_cancel.png" in the node's top-right corner: "cancel.mp3", the squash, then `owner` removed.
    static engine::Button* addCloseButton(const Window& window, engine::Node* owner);
    /// The close animation without its sound: `window` squashed to zero height in 0.05 s, then `owner`
    /// removed (nothing when it is gone by then).
    static void squashAndRemove(engine::Node* window, engine::Node* owner);
    /// The height of `label`, 0 for null.
    static float heightOf(const engine::Label* label);
};
