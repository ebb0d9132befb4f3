/*
 * Stands in for a real backend by counting draws and handing out textures that hold just a size
 * and a key, while refusing the sizes a limited device would refuse.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine {

void NullRenderer::drawTriangles(const Texture* texture, const Vertex*, int vertexCount) {
    ++drawCalls_;
    // Whole triangles only: 7 vertices count as 2. Unlike drawCalls_, this total is not reset by
    // beginFrame.
    triangles_ += vertexCount / 3;
    lastTexture_ = texture;
}

RefPtr<Texture> NullRenderer::createTexture(int width, int height, const uint8_t*, const std::string& key) {
    if (width <= 0 || height <= 0 || width > maxTextureSize() || height > maxTextureSize()) {
        ENGINE_LOG_WARN("render", "texture '%s' of %dx%d refused", key.c_str(), width, height);
        return nullptr;
    }
    return RefPtr<Texture>::adopt(new NullTexture(width, height, key, false));
}

RefPtr<Texture> NullRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxTextureSize() || height > maxTextureSize()) {
        ENGINE_LOG_WARN("render", "render target of %dx%d refused", width, height);
        return nullptr;
    }
    return RefPtr<Texture>::adopt(new NullTexture(width, height, "", true));
}

bool NullRenderer::readPixels(const Texture*, int& width, int& height, std::vector<uint8_t>& rgba) {
    // The outputs are emptied so a caller's earlier contents cannot pass for pixels.
    width = 0;
    height = 0;
    rgba.clear();
    return false;
}

} // namespace engine
