/*
 * Keeps triangle draws in memory instead of rendering them. Between beginFrame and endFrame they
 * collect in current_, and endFrame moves them to last_, where they stay until the next endFrame.
 * A record holds a texture pointer and a range in the frame's flat vertex list, which drawCalls
 * expands into separate calls on request.
 */
#include "engine/testing/RecordingRenderer.h"

#include <utility>

namespace engine {

namespace {
// A texture that is only a size and a name.
class RecordedTexture : public Texture {
public:
    RecordedTexture(int w, int h, std::string key) : width_(w), height_(h), key_(std::move(key)) {}
    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }
    const std::string& key() const override { return key_; }

private:
    int width_;
    int height_;
    std::string key_;
};
} // namespace

void RecordingRenderer::beginFrame(Color4B clearColor) {
    (void)clearColor;
    current_.clear();
    inFrame_ = true;
}

void RecordingRenderer::endFrame() {
    // Swapping instead of copying lets the two frames trade their buffers, and clear keeps the
    // vectors' capacity for the next frame.
    std::swap(last_, current_);
    current_.clear();
    inFrame_ = false;
    ++frames_;
}

void RecordingRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount) {
    if (vertexCount <= 0) {
        return;
    }
    // The record must come before the insert, because its start is the vertex count so far: with 6
    // vertices stored, a draw of 3 is recorded as first 6, count 3. The texture is held as a plain
    // pointer, without ownership.
    current_.records.push_back({texture, current_.vertices.size(), static_cast<size_t>(vertexCount)});
    current_.vertices.insert(current_.vertices.end(), vertices, vertices + vertexCount);
}

void RecordingRenderer::pushClipRect(const Rect& windowPoints) {
    (void)windowPoints;
    // beginFrame does not reset the depth, so an unbalanced push or pop carries over into later
    // frames.
    ++clipDepth_;
}

void RecordingRenderer::popClipRect() {
    --clipDepth_;
}

void RecordingRenderer::pushRenderTarget(Texture* target, Color4B clearColor) {
    (void)target;
    (void)clearColor;
}

void RecordingRenderer::popRenderTarget() {}

RefPtr<Texture> RecordingRenderer::createTexture(int width, int height, const uint8_t* rgba,
                                                 const std::string& key) {
    (void)rgba;
    return RefPtr<Texture>::adopt(new RecordedTexture(width, height, key));
}

RefPtr<Texture> RecordingRenderer::createRenderTarget(int width, int height) {
    return RefPtr<Texture>::adopt(new RecordedTexture(width, height, ""));
}

bool RecordingRenderer::readPixels(const Texture* target, int& width, int& height,
                                   std::vector<uint8_t>& rgba) {
    (void)target;
    width = 0;
    height = 0;
    rgba.clear();
    return false;
}

size_t RecordingRenderer::lastFrameTriangles() const {
    // Reads last_ even during a frame, unlike drawCalls. One or two spare vertices are dropped by
    // the division: 7 vertices count as 2 triangles.
    return last_.vertices.size() / 3;
}

const std::vector<RecordingRenderer::DrawCall>& RecordingRenderer::drawCalls() const {
    const Frame& frame = inFrame_ ? current_ : last_;
    // The returned reference is to this one vector, so each call replaces what an earlier
    // reference shows.
    copied_.clear();
    for (const Record& record : frame.records) {
        DrawCall call;
        call.texture = record.texture;
        auto begin = frame.vertices.begin() + static_cast<std::ptrdiff_t>(record.first);
        call.vertices.assign(begin, begin + static_cast<std::ptrdiff_t>(record.count));
        copied_.push_back(std::move(call));
    }
    return copied_;
}

} // namespace engine
