/*
 * Carries a node's local rectangle into world space, either as a solid quad drawn with two
 * triangles or as its bounding box.
 */
#include "engine/ui/UiDrawing.h"

#include "engine/core/Renderer.h"

namespace engine {

void UiDrawing::fillRect(Renderer& renderer, const AffineTransform& nodeToWorld, Size size, Color4B color,
                         uint8_t opacity) {
    // Integer maths rounds down: alpha 128 at opacity 128 gives 16384 / 255 = 64, and alpha 1 at
    // opacity 254 gives 0, which draws nothing.
    color.a = static_cast<uint8_t>(color.a * opacity / 255);
    if (color.a == 0) {
        return;
    }
    Vec2 corners[4] = {nodeToWorld.apply({0, 0}), nodeToWorld.apply({size.width, 0}),
                       nodeToWorld.apply({size.width, size.height}), nodeToWorld.apply({0, size.height})};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    Vertex vertices[6];
    for (int i = 0; i < 6; ++i) {
        vertices[i] = Vertex{corners[order[i]], color, {0, 0}};
    }
    renderer.drawTriangles(nullptr, vertices, 6);
}

Rect UiDrawing::worldRect(const AffineTransform& nodeToWorld, Size size) {
    return nodeToWorld.applyToRect(Rect(0.0f, 0.0f, size.width, size.height));
}

} // namespace engine
