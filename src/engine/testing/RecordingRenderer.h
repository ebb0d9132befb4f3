#pragma once

#include "engine/core/AppIdentity.h"
#include "engine/core/Renderer.h"

#include <vector>

namespace engine {

/// A Renderer that draws nothing and remembers what it was asked to draw, for tests of the
/// traversal. Textures it makes carry only their size and key. Reads no pixels.
class RecordingRenderer : public Renderer {
public:
    struct DrawCall {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
    };

    explicit RecordingRenderer(Size frameSize = AppIdentity::current().frameSize) : frameSize_(frameSize) {}

    Size frameSize() const override { return frameSize_; }
    void beginFrame(Color4B clearColor) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount) override;
    void pushClipRect(const Rect& windowPoints) override;
    void popClipRect() override;
    void pushRenderTarget(Texture* target, Color4B clearColor) override;
    void popRenderTarget() override;
    RefPtr<Texture> createTexture(int width, int height, const uint8_t* rgba,
                                  const std::string& key) override;
    RefPtr<Texture> createRenderTarget(int width, int height) override;
    bool readPixels(const Texture* target, int& width, int& height, std::vector<uint8_t>& rgba) override;

    /// The draw calls of the frame being drawn or, after endFrame, of the last finished frame
    /// (copied out on request; recording itself keeps one flat vertex list per frame).
    const std::vector<DrawCall>& drawCalls() const;
    /// Triangles of the last finished frame.
    size_t lastFrameTriangles() const;
    long framesDrawn() const { return frames_; }
    int clipDepth() const { return clipDepth_; }

private:
    struct Record {
        const Texture* texture;
        size_t first;
        size_t count;
    };
    struct Frame {
        std::vector<Record> records;
        std::vector<Vertex> vertices;
        void clear() {
            records.clear();
            vertices.clear();
        }
    };

    Size frameSize_;
    Frame current_;
    Frame last_;
    mutable std::vector<DrawCall> copied_;
    bool inFrame_ = false;
    long frames_ = 0;
    int clipDepth_ = 0;
};

} // namespace engine
