#pragma once

#include "engine/core/Node.h"

namespace engine {

/// A full-window grouping node (a screen's content, an overlay, a popup). It sits by its lower-left
/// corner and has the window's size; it takes no input by itself: add listeners to it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace engine
