#pragma once

#include "engine/ui/Widget.h"

namespace engine {

/// An invisible container of a size: children are placed in its coordinates (origin at its
/// lower-left corner). Optionally it fills its rectangle with a colour and clips its children's
/// drawing and touches to it. It takes no touches itself unless touch is turned on.
class PanelLayout : public Widget {
public:
    static PanelLayout* create(Size size = {});
    bool init() override;

    /// Alpha 0 (the default) draws no background.
    void setBackgroundColor(Color4B color) { background_ = color; }
    Color4B getBackgroundColor() const { return background_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    bool clipsChildren() const override { return clipping_; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    PanelLayout() = default;

private:
    Color4B background_{0, 0, 0, 0};
    bool clipping_ = false;
};

} // namespace engine
