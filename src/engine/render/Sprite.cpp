/*
 * Turns a texture or a sheet frame into one coloured quad and hands it to the renderer as two
 * triangles. The factories lead to initWithTexture, which sets the picture through setTextureRect;
 * for a sheet frame, setSpriteFrame then runs on top. The rectangle is kept in texture pixels
 * while offset and content size are in points, so the texture has to be assigned before a
 * rectangle is converted or clamped. localQuad works out the geometry afresh from that state on
 * each call, and draw moves the corners to world space and submits them.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

/// The placeholder sprite's texture, or null in strict mode.
Texture* placeholderOrNull() {
    TextureCache* cache = TextureCache::getInstance();
    return cache->isStrict() ? nullptr : cache->placeholderTexture();
}

Rect wholeTexturePoints(const Texture* texture) {
    if (!texture) {
        return {};
    }
    float k = RenderContext::pointsPerPixel(texture);
    return {0.0f, 0.0f, texture->pixelsWide() * k, texture->pixelsHigh() * k};
}

} // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        return nullptr; // strict mode
    }
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        return nullptr;
    }
    // `rect` was chosen for the picture that is missing. Clamped to the small placeholder it could
    // shrink to nothing, so the placeholder is shown whole.
    if (TextureCache::getInstance()->isPlaceholder(texture)) {
        return createWithTexture(texture);
    }
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        // The lookup has already logged the miss, so only strict mode is left to decide between
        // null and the placeholder.
        Texture* placeholder = placeholderOrNull();
        return placeholder ? createWithTexture(placeholder) : nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    // A null frame gives an empty sprite, not the placeholder that an unknown frame name gives.
    return finishCreate(sprite, frame ? sprite->initWithSpriteFrame(frame) : sprite->init());
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithTexture(texture, wholeTexturePoints(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithTexture(texture, rect, rotated));
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rectPoints, bool rotated) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    // Set before setTextureRect, which reads this texture's scale and size to convert and clamp
    // the rectangle.
    texture_ = texture;
    setTextureRect(rectPoints, rotated, rectPoints.size);
    return true;
}

// `frame` must not be null. The first pass sets up the node, anchor and texture; setSpriteFrame
// has to come second, because setTextureRect clears frame_ and knows neither the trim offset nor
// the untrimmed size.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        setSpriteFrame(frame);
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // Holds a reference during the switch, until frame_ takes it over in the last step.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    float k = RenderContext::pointsPerPixel(texture_.get());
    // Copied in pixels as the frame gives it, without the clamping that setTextureRect does.
    rectPixels_ = frame->getRectInPixels();
    rotated_ = frame->isRotated();
    offsetPoints_ = frame->getOffsetInPixels() * k;
    // The untrimmed size keeps the anchor steady when the frames of an animation are trimmed
    // differently but share one source size.
    setContentSize(frame->getOriginalSize());
    frame_ = std::move(keep);
}

void Sprite::setFlipPictureOnly(bool on) {
    flipPictureOnly_ = on;
    setFlippedX(isFlippedX()); // the transform changes with it
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    frame_.reset();
    setTextureRect(wholeTexturePoints(texture));
}

void Sprite::setTexture(const std::string& filename) {
    // A null texture, as in strict mode, leaves the current picture in place.
    if (Texture* texture = TextureCache::getInstance()->addImage(filename)) {
        setTexture(texture);
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    frame_.reset();
    rotated_ = rotated;
    offsetPoints_ = {};
    // Pixels per point, the inverse of the scale used elsewhere: at 0.5 points per pixel this is
    // 2, so a rectangle 10 points wide covers 20 pixels.
    float perPoint = 1.0f / RenderContext::pointsPerPixel(texture_.get());
    Rect pixels(rect.origin * perPoint, rect.size * perPoint);
    Size contentSize = untrimmedSize;
    if (texture_) {
        // Clamp the stored footprint to the texture.
        float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
        // Clamping works on the stored axes, and the result is swapped back afterwards. A rotated
        // 20 × 50 picture at (80, 0) in a 100 × 100 texture is stored 50 × 20; x1 stops at 100,
        // leaving 20 × 20 stored pixels and a picture of 20 × 20.
        float storedW = rotated ? pixels.size.height : pixels.size.width;
        float storedH = rotated ? pixels.size.width : pixels.size.height;
        // An origin past the edge, or a negative size, collapses to an empty rectangle, and
        // localQuad then draws nothing.
        float x0 = std::clamp(pixels.origin.x, 0.0f, tw), y0 = std::clamp(pixels.origin.y, 0.0f, th);
        float x1 = std::clamp(pixels.origin.x + std::max(0.0f, storedW), 0.0f, tw);
        float y1 = std::clamp(pixels.origin.y + std::max(0.0f, storedH), 0.0f, th);
        Rect clamped = rotated ? Rect(x0, y0, y1 - y0, x1 - x0) : Rect(x0, y0, x1 - x0, y1 - y0);
        if (!(clamped == pixels)) {
            ENGINE_LOG_DEBUG("sprite", "texture rectangle clamped to the texture '%s'",
                             texture_->key().c_str());
            // The content size follows the clamped rectangle only when the caller gave no separate
            // untrimmed size; a different one is kept so that the layout does not move.
            if (untrimmedSize == rect.size) {
                contentSize = clamped.size / perPoint;
            }
        }
        pixels = clamped;
    }
    rectPixels_ = pixels;
    setContentSize(contentSize);
}

// This is the rectangle after clamping, so it can be smaller than the one passed in. For rotated
// storage, width and height are still those of the upright picture.
Rect Sprite::getTextureRect() const {
    float k = RenderContext::pointsPerPixel(texture_.get());
    return {rectPixels_.origin * k, rectPixels_.size * k};
}

bool Sprite::localQuad(Vertex out[4]) const {
    const Size& content = getContentSize();
    // A frame without a texture has lost its sheet picture; the whole placeholder is then
    // stretched over the frame's content size.
    bool placeholderForFrame = !texture_ && frame_;
    float k = RenderContext::pointsPerPixel(texture_.get());
    float w = placeholderForFrame ? content.width : rectPixels_.size.width * k;
    float h = placeholderForFrame ? content.height : rectPixels_.size.height * k;
    // Past this test a null texture_ implies the placeholder case, so the other branch below can
    // use texture_ freely.
    if (w <= 0.0f || h <= 0.0f || (!texture_ && !frame_)) {
        return false;
    }
    // Centres the trimmed picture in the content, then shifts it by the offset. Content 100 wide,
    // picture 60 and offset 5 give x0 = 20 + 5 = 25, so the picture spans 25 to 85.
    float x0 = (content.width - w) * 0.5f + offsetPoints_.x;
    float y0 = (content.height - h) * 0.5f + offsetPoints_.y;
    Vec2 uv[4]; // top-left, top-right, bottom-left, bottom-right of the picture
    if (placeholderForFrame) {
        uv[0] = {0, 0}, uv[1] = {1, 0}, uv[2] = {0, 1}, uv[3] = {1, 1};
    } else {
        SpriteFrame::texCoordsForRect(float(texture_->pixelsWide()), float(texture_->pixelsHigh()),
                                      rectPixels_, rotated_,
                                      Rect(0, 0, rectPixels_.size.width, rectPixels_.size.height), uv);
    }
    // Flip X is normally not applied here: the node's own transform already mirrors it.
    if (flipPictureOnly_ && isFlippedX()) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
        // The trimmed picture's place is mirrored too, not just its texels: x0 = 25 with width 60
        // in a content of 100 becomes 15.
        x0 = content.width - x0 - w;
    }
    if (flippedY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Points count y upwards while uv starts at the picture's top, so the lower corners take uv[2]
    // and uv[3].
    out[0] = {{x0, y0}, color, uv[2]};
    out[1] = {{x0 + w, y0}, color, uv[3]};
    out[2] = {{x0, y0 + h}, color, uv[0]};
    out[3] = {{x0 + w, y0 + h}, color, uv[1]};
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Vertex quad[4];
    if (!localQuad(quad)) {
        return;
    }
    // localQuad has returned false if frame_ was null as well, so a null texture_ here means a
    // frame without its sheet. The placeholder is used even in strict mode.
    const Texture* texture = texture_ ? texture_.get() : TextureCache::getInstance()->placeholderTexture();
    for (Vertex& v : quad) {
        v.position = nodeToWorld.apply(v.position);
    }
    // Both triangles share the diagonal from bottom-left to top-right and wind the same way.
    const Vertex triangles[6] = {quad[0], quad[1], quad[3], quad[0], quad[3], quad[2]};
    renderer.drawTriangles(texture, triangles, 6);
}

std::string Sprite::getPictureName() const {
    if (frame_ && !frame_->getName().empty()) {
        return frame_->getName();
    }
    return texture_ ? texture_->key() : std::string();
}

void Sprite::describe(NodeDescription& description) const {
    Node::describe(description);
    description.add("picture", getPictureName());
    if (isFlippedY()) {
        description.add("flippedY", true);
    }
}

} // namespace engine
