#pragma once

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/SpriteFrame.h"

#include <string>

namespace engine {

/// A textured quad: a picture file, a sheet frame, a texture with a rectangle, or nothing.
///
/// Sizes are points: a picture's point size is its pixel size divided by the content scale factor
/// (render-target textures are already in points). The content size is the texture rectangle, or the
/// frame's untrimmed source size. Texture rectangles are in points in the texture's own coordinates,
/// y counted from the texture's first stored row (the top row of a file, the bottom row of a render
/// target); rectangles reaching outside the texture are clamped.
///
/// Missing pictures and frames give a placeholder sprite (32 × 32 px at the content scale) and one
/// log line; in strict mode (TextureCache::setStrict) the factories return null instead.
/// Flip X is the node's setFlippedX; flip Y is the sprite's own. Main thread only.
class Sprite : public Node {
public:
    /// An empty sprite (no texture, size 0).
    static Sprite* create();
    /// The picture `filename` through the texture cache.
    static Sprite* create(const std::string& filename);
    /// `filename` cut to `rect` (points).
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The whole texture (null texture: empty sprite).
    static Sprite* createWithTexture(Texture* texture);
    /// `rect` in points of the texture.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);

    bool init() override;

    /// Shows the named frame (poses, box frames); a missing name keeps the current look (logged).
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    /// The frame shown, or null when the sprite shows a plain texture.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// True when `frame` is the frame shown.
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == frame_.get(); }

    /// Replaces the texture and resets the rectangle to the whole picture (null: nothing drawn).
    void setTexture(Texture* texture);
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return texture_.get(); }
    /// Shows `rect` (points) of the texture; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    /// With a rotated-storage flag and the untrimmed size (points).
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    /// The rectangle shown, in points.
    Rect getTextureRect() const;
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    /// Off (the default): flip X mirrors the sprite with its whole subtree, like any node. On: flip X
    /// mirrors only the sprite's own picture about the middle of its content rectangle, and children
    /// keep their unmirrored places (a held item that sets its own mirror, angle and side).
    void setFlipPictureOnly(bool on);
    bool isFlipPictureOnly() const { return flipPictureOnly_; }

    /// The quad in node points: corners bottom-left, bottom-right, top-left, top-right, with the
    /// texture coordinates and the displayed colour. Flip Y is in it; flip X is not (the node's
    /// transform mirrors). Returns false when nothing would be drawn.
    bool localQuad(Vertex out[4]) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

    /// What the sprite shows: the frame name, else the texture's file key, else "".
    std::string getPictureName() const;

protected:
    Sprite() = default;

    bool initWithTexture(Texture* texture, const Rect& rectPoints, bool rotated);
    bool mirrorsTransformWhenFlipped() const override { return !flipPictureOnly_; }
    bool initWithSpriteFrame(SpriteFrame* frame);

private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rectPixels_; ///< in texture pixels (unrotated size), y from the first stored row
    bool rotated_ = false;
    Vec2 offsetPoints_; ///< trimmed centre minus source centre
    bool flippedY_ = false;
    bool flipPictureOnly_ = false;
};

} // namespace engine
