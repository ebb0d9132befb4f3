#pragma once

#include "engine/core/Layer.h"

namespace engine {

/// A layer filled with one colour: two triangles covering its content rectangle.
///
/// The colour's alpha becomes the node's opacity. setOpacity() replaces that alpha and setColor()
/// keeps it: create({0, 0, 0, 0}) then setOpacity(230) draws black at 230. Children are not faded
/// with it (opacity does not cascade unless enabled).
class LayerColor : public Layer {
public:
    /// Full window; autoreleased; null on failure.
    static LayerColor* create(const Color4B& color);
    /// `width` × `height` points.
    static LayerColor* create(const Color4B& color, float width, float height);
    /// Transparent black, full window.
    static LayerColor* create();

    bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

} // namespace engine
