/*
 * Looks up the Director afresh on each call instead of caching its renderer or scale, so a change
 * there shows in the next call.
 */
#include "engine/render/RenderContext.h"

#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"

namespace engine {

namespace {
NullRenderer& fallback() {
    static NullRenderer renderer;
    return renderer;
}
} // namespace

Renderer& RenderContext::renderer() {
    if (Director* director = Director::getInstanceIfExists()) {
        if (Renderer* r = director->getRenderer()) {
            return *r;
        }
    }
    return fallback();
}

bool RenderContext::isFallbackRenderer() {
    // Compares addresses, which works because fallback() returns the same static object each time.
    return &renderer() == &fallback();
}

float RenderContext::contentScale() {
    Director* director = Director::getInstanceIfExists();
    float scale = director ? director->getContentScaleFactor() : 1.0f;
    // Zero, negative and NaN scales become 1, which keeps the division in pointsPerPixel valid.
    return scale > 0.0f ? scale : 1.0f;
}

float RenderContext::pointsPerPixel(const Texture* texture) {
    if (texture && texture->isRenderTarget()) {
        return 1.0f;
    }
    return 1.0f / contentScale();
}

} // namespace engine
