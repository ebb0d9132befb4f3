#pragma once

#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

#include <string>

namespace engine {

/// A nine-slice picture: corners keep their size, edges stretch along one axis, the centre along
/// both.
///
/// Cap insets give the centre rectangle (x, y, w, h) in picture points, y from the picture's top; a
/// zero rectangle means the centre third. Negative or oversized insets are clamped to the picture.
/// The content size (= preferred size) is the drawn size; a target smaller than the two corners on an
/// axis shrinks both corners proportionally; a zero size draws nothing. Missing pictures draw the
/// placeholder (null in strict mode). Main thread only.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    void setCapInsets(const Rect& capInsets);
    /// The insets in use (after defaulting and clamping), picture points.
    Rect getCapInsets() const { return insets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    /// The picture's own size in points.
    Size getOriginalSize() const;

    /// The nine destination rectangles in node points, row by row from the top-left (for tests).
    void sliceRects(Rect out[9]) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

protected:
    Scale9Sprite() = default;
    bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);

private:
    RefPtr<SpriteFrame> frame_;
    Rect requestedInsets_;
    Rect insets_;
};

} // namespace engine
