#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"

#include <string>

namespace engine {

/// One picture inside a sheet: where it lies in the sheet texture and how it sits in its untrimmed
/// source. Values are kept in sheet pixels and offered in points (pixels / content scale).
///
/// - rect: x, y from the sheet's top-left, width and height of the picture as it is seen (unrotated);
/// - rotated: the picture is stored turned 90° clockwise, occupying h × w pixels at (x, y);
/// - offset: the trimmed rectangle's centre minus the source centre, x right, y up;
/// - sourceSize: the untrimmed size, which becomes a sprite's content size.
///
/// A frame whose texture is null (sheet picture missing) draws the placeholder.
class SpriteFrame : public Ref {
public:
    /// Autoreleased. `texture` may be null.
    static SpriteFrame* create(Texture* texture, const Rect& rectPixels, bool rotated, Vec2 offsetPixels,
                               Size sourceSizePixels);
    /// The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    const Rect& getRectInPixels() const { return rectPixels_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffsetInPixels() const { return offsetPixels_; }
    Size getOriginalSizeInPixels() const { return sourceSizePixels_; }

    /// In points.
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

    /// Texture coordinates of the corners of a sub-rectangle of the (unrotated) picture, given in
    /// picture pixels from its top-left. Order: top-left, top-right, bottom-left, bottom-right.
    void texCoordsFor(const Rect& localPixels, Vec2 out[4]) const;
    /// The same for any rectangle of a texture of `textureWidth` × `textureHeight` pixels.
    static void texCoordsForRect(float textureWidth, float textureHeight, const Rect& rectPixels,
                                 bool rotated, const Rect& localPixels, Vec2 out[4]);

    /// The name the frame was registered under (for the tree dump); "" when none.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    SpriteFrame() = default;

    RefPtr<Texture> texture_;
    Rect rectPixels_;
    bool rotated_ = false;
    Vec2 offsetPixels_;
    Size sourceSizePixels_;
    std::string name_;
};

} // namespace engine
