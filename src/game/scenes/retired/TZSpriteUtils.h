#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

/// Swaps the picture a sprite shows. Rectangles are in points of the texture. Main thread only.
class TZSpriteUtils {
public:
    /// The cached texture of `file` (loaded on first use), shown whole: (0, 0, width, height).
    static void replaceImage(engine::Sprite* sprite, const std::string& file);
    /// `texture` shown over (0, 0, width / x scale, height / y scale), so a scaled sprite keeps the
    /// texture's size on screen and shows its lower-left part.
    static void replaceTexture(engine::Sprite* sprite, engine::Texture* texture);
    /// The whole of `texture` in points; empty for null.
    static engine::Rect wholeTextureRect(const engine::Texture* texture);
};
