/*
 * Draws nodes into a texture of its own and shows the result through a child sprite. The order is
 * begin, any number of visitNode calls, then end; drawing_ tracks that state and pairs each push
 * of the render target with one pop. The renderer found at creation is kept and used for all later
 * calls.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

#include <cmath>

namespace engine {

RenderTexture* RenderTexture::create(float width, float height) {
    // Fractions are cut off, so 100.7 becomes 100. NaN and infinity become 0, which initWithSize
    // refuses.
    int w = std::isfinite(width) ? int(width) : 0, h = std::isfinite(height) ? int(height) : 0;
    auto* node = new RenderTexture();
    return finishCreate(node, node->initWithSize(w, h));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) {
        return false;
    }
    renderer_ = &RenderContext::renderer();
    if (width <= 0 || height <= 0 || width > renderer_->maxTextureSize() ||
        height > renderer_->maxTextureSize()) {
        ENGINE_LOG_WARN("render", "render texture of %dx%d refused", width, height);
        return false;
    }
    texture_ = renderer_->createRenderTarget(width, height);
    if (!texture_) {
        return false;
    }
    setContentSize({float(width), float(height)});
    return true;
}

RenderTexture::~RenderTexture() {
    // Closing here pops the target while texture_ is still held, since members are destroyed after
    // this body.
    if (drawing_) {
        ENGINE_LOG_WARN("render", "render texture destroyed while drawing; closed");
        end();
    }
}

void RenderTexture::begin(Color4B clearColor) {
    if (drawing_) {
        ENGINE_LOG_WARN("render", "render texture begun twice without end; closed");
        end();
    }
    renderer_->pushRenderTarget(texture_.get(), clearColor);
    drawing_ = true;
}

void RenderTexture::visitNode(Node* node) {
    if (!node || !drawing_) {
        return;
    }
    Node* parent = node->getParent();
    // Passes the parent's transform, or identity without a parent, so the node is placed by its
    // world position and not relative to this texture.
    node->visit(*renderer_, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
}

void RenderTexture::end() {
    if (!drawing_) {
        return;
    }
    renderer_->popRenderTarget();
    drawing_ = false;
}

Sprite* RenderTexture::getSprite() {
    // Made on first use and then reused; if creation fails, the next call tries again.
    if (!sprite_) {
        sprite_ = Sprite::createWithTexture(texture_.get());
        if (sprite_) {
            addChild(sprite_);
            sprite_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        }
    }
    return sprite_;
}

bool RenderTexture::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    return renderer_->readPixels(texture_.get(), width, height, rgba);
}

} // namespace engine
