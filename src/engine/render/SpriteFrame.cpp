/*
 * Keeps a sheet picture's placement in pixels and converts it on request, either to points or to
 * texture coordinates between 0 and 1. The point scale is looked up from the current texture on
 * each call, so replacing the texture can change the sizes reported. The corner arithmetic sits in
 * one static function that needs no frame, which lets a sprite use it for a plain texture
 * rectangle.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/RenderContext.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectPixels, bool rotated, Vec2 offsetPixels,
                                 Size sourceSizePixels) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rectPixels_ = rectPixels;
    frame->rotated_ = rotated;
    frame->offsetPixels_ = offsetPixels;
    frame->sourceSizePixels_ = sourceSizePixels;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    Size size = texture ? Size(float(texture->pixelsWide()), float(texture->pixelsHigh())) : Size();
    return create(texture, Rect({0.0f, 0.0f}, size), false, {}, size);
}

Rect SpriteFrame::getRect() const {
    float k = RenderContext::pointsPerPixel(texture_.get());
    return {rectPixels_.origin * k, rectPixels_.size * k};
}

Vec2 SpriteFrame::getOffset() const {
    return offsetPixels_ * RenderContext::pointsPerPixel(texture_.get());
}

Size SpriteFrame::getOriginalSize() const {
    return sourceSizePixels_ * RenderContext::pointsPerPixel(texture_.get());
}

void SpriteFrame::texCoordsFor(const Rect& local, Vec2 out[4]) const {
    // Without a texture the divisor is 1, so the coordinates come out as plain pixel positions.
    float tw = texture_ ? float(texture_->pixelsWide()) : 1.0f;
    float th = texture_ ? float(texture_->pixelsHigh()) : 1.0f;
    texCoordsForRect(tw, th, rectPixels_, rotated_, local, out);
}

void SpriteFrame::texCoordsForRect(float tw, float th, const Rect& rectPixels, bool rotated,
                                   const Rect& local, Vec2 out[4]) {
    // Keeps an empty texture from causing a division by zero.
    tw = tw > 0 ? tw : 1.0f;
    th = th > 0 ? th : 1.0f;
    float x = rectPixels.origin.x, y = rectPixels.origin.y;
    if (!rotated) {
        float u0 = (x + local.minX()) / tw, u1 = (x + local.maxX()) / tw;
        float v0 = (y + local.minY()) / th, v1 = (y + local.maxY()) / th;
        out[0] = {u0, v0};
        out[1] = {u1, v0};
        out[2] = {u0, v1};
        out[3] = {u1, v1};
        return;
    }
    // Stored turned 90° clockwise: picture column c is stored row c, picture row r is stored column
    // (h - r) counted from the left, so the picture's left edge is the stored top edge.
    float h = rectPixels.size.height;
    // A picture 20 wide and 50 high stored at (100, 10) covers x 100 to 150 and y 10 to 30. For
    // the whole picture sx0 = 100, sx1 = 150, sy0 = 10 and sy1 = 30, so its top-left corner is
    // read at (150, 10) and its top-right at (150, 30).
    float sx0 = x + (h - local.maxY()), sx1 = x + (h - local.minY());
    float sy0 = y + local.minX(), sy1 = y + local.maxX();
    out[0] = {sx1 / tw, sy0 / th}; // picture top-left
    out[1] = {sx1 / tw, sy1 / th}; // picture top-right
    out[2] = {sx0 / tw, sy0 / th}; // picture bottom-left
    out[3] = {sx0 / tw, sy1 / th}; // picture bottom-right
}

} // namespace engine
