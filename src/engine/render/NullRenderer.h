#pragma once

#include "engine/core/AppIdentity.h"
#include "engine/core/Renderer.h"

#include <string>
#include <vector>

namespace engine {

/// A texture that only knows its size (null backend).
class NullTexture : public Texture {
public:
    NullTexture(int width, int height, std::string key, bool target)
        : width_(width), height_(height), key_(std::move(key)), target_(target) {}
    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }
    const std::string& key() const override { return key_; }
    bool isRenderTarget() const override { return target_; }

private:
    int width_;
    int height_;
    std::string key_;
    bool target_;
};

/// The renderer that draws nothing: textures carry sizes only and pixels cannot be read. Logic
/// tests and label metrics run on it. It counts draw calls and triangles so tests can see what
/// would have been drawn. Main thread only.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(Size frameSize = AppIdentity::current().frameSize) : frameSize_(frameSize) {}

    Size frameSize() const override { return frameSize_; }
    void beginFrame(Color4B) override { drawCalls_ = 0; }
    void endFrame() override {}
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount) override;
    void pushClipRect(const Rect&) override {}
    void popClipRect() override {}
    void pushRenderTarget(Texture*, Color4B) override {}
    void popRenderTarget() override {}
    RefPtr<Texture> createTexture(int width, int height, const uint8_t* rgba,
                                  const std::string& key) override;
    RefPtr<Texture> createRenderTarget(int width, int height) override;
    bool readPixels(const Texture*, int& width, int& height, std::vector<uint8_t>& rgba) override;
    long drawCallCount() const override { return drawCalls_; }

    /// Triangles drawn since construction.
    long triangleCount() const { return triangles_; }
    /// The texture of the last draw (null for solid colour).
    const Texture* lastTexture() const { return lastTexture_; }

private:
    Size frameSize_;
    long drawCalls_ = 0;
    long triangles_ = 0;
    const Texture* lastTexture_ = nullptr;
};

} // namespace engine
