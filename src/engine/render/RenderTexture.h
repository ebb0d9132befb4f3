#pragma once

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// An off-screen picture of W × H pixels (RGBA8) that subtrees are drawn into.
///
/// It stores one pixel per point (texture scale 1), bottom row first, so its sprite's content size is
/// W × H points and a texture rectangle's y counts from the bottom of what was drawn. Use:
/// begin(clear) / visitNode(...) / end(), then getTexture() or getSprite(). On the null backend it
/// gives a blank texture of the right size. A size of 0 or above the renderer's maximum gives null.
/// A begin without an end is closed by the next begin or by the destructor (logged). Main thread only.
class RenderTexture : public Node {
public:
    /// `width` and `height` are truncated to integers.
    static RenderTexture* create(float width, float height);

    /// Starts drawing into the texture, cleared to `clearColor`.
    void begin(Color4B clearColor = Color4B(0, 0, 0, 0));
    /// Draws `node` and its subtree with its world transform (the running scene included).
    void visitNode(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }

    Texture* getTexture() const { return texture_.get(); }
    /// A sprite child showing the texture (made on first call), anchor (0.5, 0.5).
    Sprite* getSprite();
    /// The pixels, bottom row first; false on the null backend.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

private:
    RefPtr<Texture> texture_;
    Renderer* renderer_ = nullptr;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
};

} // namespace engine
