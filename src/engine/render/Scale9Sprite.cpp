/*
 * Draws a picture as a 3 by 3 grid of quads, sent to the renderer in one triangle list. Every
 * create path ends in createWithSpriteFrame, and initWithFrame works the insets and content size
 * out from the frame. At draw time sliceRects turns insets and content size into destination
 * rectangles, and draw pairs each with the source slice of the same row and column. Insets and
 * source slices count y down from the picture's top, destination rectangles count y up from the
 * node's bottom.
 */
#include "engine/render/Scale9Sprite.h"

#include "engine/core/NodeDescription.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        TextureCache* cache = TextureCache::getInstance();
        // Only strict mode reports a missing frame as null; otherwise the placeholder stands in
        // and sets the sprite's original size.
        if (cache->isStrict()) {
            return nullptr;
        }
        frame = SpriteFrame::createWithTexture(cache->placeholderTexture());
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        return nullptr;
    }
    auto* sprite = new Scale9Sprite();
    return finishCreate(sprite, sprite->initWithFrame(frame, capInsets));
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    // The frame must be stored first: both calls below read getOriginalSize, which is empty
    // without one, and every inset would then be clamped to 0.
    frame_ = frame;
    setCapInsets(capInsets);
    setContentSize(getOriginalSize());
    return true;
}

Size Scale9Sprite::getOriginalSize() const {
    if (!frame_) {
        return {};
    }
    float k = RenderContext::pointsPerPixel(frame_->getTexture());
    return frame_->getRectInPixels().size * k;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    requestedInsets_ = capInsets;
    Size original = getOriginalSize();
    if (capInsets.size.width == 0 && capInsets.size.height == 0 && capInsets.origin.x == 0 &&
        capInsets.origin.y == 0) {
        // The centre third: a 30 by 60 picture gives (10, 20, 10, 20).
        insets_ = {original.width / 3, original.height / 3, original.width / 3, original.height / 3};
        return;
    }
    // The origin is clamped first because it limits the size: on a 30 wide picture, x 20 and width
    // 25 become 20 and 10.
    float x = std::clamp(capInsets.origin.x, 0.0f, original.width);
    float y = std::clamp(capInsets.origin.y, 0.0f, original.height);
    float w = std::clamp(capInsets.size.width, 0.0f, original.width - x);
    float h = std::clamp(capInsets.size.height, 0.0f, original.height - y);
    insets_ = {x, y, w, h};
}

void Scale9Sprite::sliceRects(Rect out[9]) const {
    Size original = getOriginalSize();
    Size target = getContentSize();
    float left = insets_.minX(), right = original.width - insets_.maxX();
    float top = insets_.minY(), bottom = original.height - insets_.maxY();
    // Corners shrink together when the target cannot hold both.
    if (left + right > target.width && left + right > 0) {
        // Corners of 10 and 10 on a target 12 wide give k = 0.6, so each becomes 6 and nothing is
        // left for the middle column.
        float k = target.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > target.height && top + bottom > 0) {
        float k = target.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    float xs[4] = {0, left, target.width - right, target.width};
    float ys[4] = {target.height, target.height - top, bottom, 0}; // from the top, descending
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // ys descends, so row + 1 is the lower edge. With height 100, top 20 and bottom 10, ys
            // is {100, 80, 10, 0} and row 0 starts at y 80 with height 20.
            out[row * 3 + col] = {xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
        }
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Size target = getContentSize();
    if (!frame_ || target.width <= 0 || target.height <= 0) {
        return;
    }
    Texture* texture = frame_->getTexture();
    if (!texture) {
        texture = TextureCache::getInstance()->placeholderTexture();
    }
    Size original = getOriginalSize();
    // Undoes the factor getOriginalSize applied, so it must come from the frame's own texture even
    // when the placeholder is drawn.
    float perPoint = 1.0f / RenderContext::pointsPerPixel(frame_->getTexture());
    // Source slices in picture pixels from the top-left.
    float sx[4] = {0, insets_.minX(), insets_.maxX(), original.width};
    float sy[4] = {0, insets_.minY(), insets_.maxY(), original.height};
    Rect dst[9];
    sliceRects(dst);
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    Vertex v[54];
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect& d = dst[row * 3 + col];
            // Nothing to fill here, as when the corners use up the target; the cell adds no
            // vertices and n stays a multiple of 6.
            if (d.size.width <= 0 || d.size.height <= 0) {
                continue;
            }
            Rect src(sx[col] * perPoint, sy[row] * perPoint, (sx[col + 1] - sx[col]) * perPoint,
                     (sy[row + 1] - sy[row]) * perPoint);
            Vec2 uv[4];
            if (frame_->getTexture()) {
                frame_->texCoordsFor(src, uv);
            } else {
                uv[0] = {0, 0}, uv[1] = {1, 0}, uv[2] = {0, 1}, uv[3] = {1, 1};
            }
            // uv runs top-left, top-right, bottom-left, bottom-right; node y points up, so the top
            // corners use maxY.
            Vertex tl{nodeToWorld.apply({d.minX(), d.maxY()}), color, uv[0]};
            Vertex tr{nodeToWorld.apply({d.maxX(), d.maxY()}), color, uv[1]};
            Vertex bl{nodeToWorld.apply({d.minX(), d.minY()}), color, uv[2]};
            Vertex br{nodeToWorld.apply({d.maxX(), d.minY()}), color, uv[3]};
            v[n++] = bl, v[n++] = br, v[n++] = tr, v[n++] = bl, v[n++] = tr, v[n++] = tl;
        }
    }
    renderer.drawTriangles(texture, v, n);
}

void Scale9Sprite::describe(NodeDescription& description) const {
    Node::describe(description);
    if (frame_) {
        description.add("picture", frame_->getName().empty() && frame_->getTexture()
                                       ? frame_->getTexture()->key()
                                       : frame_->getName());
    }
}

} // namespace engine
