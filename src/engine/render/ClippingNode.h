#pragma once

#include "engine/core/Node.h"

namespace engine {

/// Restricts its subtree's drawing to its clip rectangle (node points; default the content
/// rectangle), taken to window points. Nested clips intersect. A rotated or skewed clip uses its
/// bounding box (logged once). Widgets ask effectiveClipRect / isWorldPointVisible so that touches
/// outside the visible part are refused. Main thread only.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(const Rect& clipRect);

    /// In node points; a zero rectangle means the content rectangle.
    void setClippingRegion(const Rect& rect) { clipRect_ = rect; }
    Rect getClippingRegion() const;
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    /// This node's clip in window points, intersected with every clipping ancestor's.
    Rect effectiveClipRect() const;
    /// True when `worldPoint` is inside the clips of every clipping ancestor of `node` (or there
    /// are none).
    static bool isWorldPointVisible(const Node* node, Vec2 worldPoint);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ClippingNode() = default;

private:
    Rect worldClip(const AffineTransform& toWorld) const;

    Rect clipRect_;
    bool enabled_ = true;
};

} // namespace engine
