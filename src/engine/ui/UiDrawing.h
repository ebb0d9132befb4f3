#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Renderer;

/// Small drawing helpers the container widgets share.
class UiDrawing {
public:
    /// Fills (0, 0, size) of a node in `color`, its alpha scaled by `opacity` (0..255).
    static void fillRect(Renderer& renderer, const AffineTransform& nodeToWorld, Size size, Color4B color,
                         uint8_t opacity);
    /// The window-point box of (0, 0, size) under `nodeToWorld`.
    static Rect worldRect(const AffineTransform& nodeToWorld, Size size);
};

} // namespace engine
