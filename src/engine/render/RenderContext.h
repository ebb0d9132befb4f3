#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Renderer;
class Texture;

/// Where render-module objects find the renderer that makes their textures and the content scale
/// that turns picture pixels into points. Main thread only.
class RenderContext {
public:
    /// The current Director's renderer; a process-wide null renderer when there is none, so
    /// textures (sizes only) can always be made.
    static Renderer& renderer();
    /// True when renderer() is the fallback null renderer.
    static bool isFallbackRenderer();
    /// Picture pixels per point (the Director's content scale factor; 1 without a Director).
    static float contentScale();
    /// Points per pixel for `texture`: 1 for render targets, 1 / contentScale() for pictures.
    static float pointsPerPixel(const Texture* texture);
};

} // namespace engine
