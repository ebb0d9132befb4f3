/*
 * Limits drawing and point tests to a rectangle that is converted from node to world space each
 * time it is needed. visit() pushes that rectangle on the renderer around the subtree's drawing.
 * effectiveClipRect() and isWorldPointVisible() instead walk up the parents and combine the
 * enabled clips themselves, so they work outside drawing.
 */
#include "engine/render/ClippingNode.h"

#include "engine/core/Log.h"
#include "engine/core/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet give a zero size, not a negative one: spans 0..10 and 20..30
    // yield x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

ClippingNode* ClippingNode::create() {
    auto* node = new ClippingNode();
    return finishCreate(node, node->init());
}

ClippingNode* ClippingNode::create(const Rect& clipRect) {
    ClippingNode* node = create();
    if (node) {
        node->setClippingRegion(clipRect);
        // The content size follows the clip only while it is still zero and the clip has a real
        // area.
        if (clipRect.size.width > 0 && clipRect.size.height > 0 && node->getContentSize() == Size()) {
            node->setContentSize(clipRect.size);
        }
    }
    return node;
}

Rect ClippingNode::getClippingRegion() const {
    // The content size is read at each call, so a default clip follows later resizing. One
    // positive side is enough to keep the explicit rectangle.
    if (clipRect_.size.width <= 0 && clipRect_.size.height <= 0) {
        return {{0, 0}, getContentSize()};
    }
    return clipRect_;
}

Rect ClippingNode::worldClip(const AffineTransform& toWorld) const {
    // b and c are zero without rotation or skew; the small tolerance ignores rounding noise. The
    // static flag limits the message to once for all nodes together.
    if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            ENGINE_LOG_INFO("render", "a rotated clip uses its bounding box");
        }
    }
    return toWorld.applyToRect(getClippingRegion());
}

Rect ClippingNode::effectiveClipRect() const {
    Rect clip = worldClip(getNodeToWorldTransform());
    // Disabled ancestors are skipped, while this node's own clip counts whether or not it is
    // enabled.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (const auto* c = dynamic_cast<const ClippingNode*>(p); c && c->enabled_) {
            clip = intersect(clip, c->worldClip(c->getNodeToWorldTransform()));
        }
    }
    return clip;
}

bool ClippingNode::isWorldPointVisible(const Node* node, Vec2 worldPoint) {
    // The walk starts at `node` itself, so a clipping node's own clip is tested too.
    for (const Node* p = node; p; p = p->getParent()) {
        if (const auto* c = dynamic_cast<const ClippingNode*>(p); c && c->enabled_) {
            if (!c->worldClip(c->getNodeToWorldTransform()).containsPoint(worldPoint)) {
                return false;
            }
        }
    }
    return true;
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    if (!enabled_) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // Uses the transform handed down by the parent's visit, so no walk to the root is needed. The
    // push must be matched by the pop below, or the clip would stay on for nodes drawn later.
    renderer.pushClipRect(worldClip(parentToWorld * getNodeToParentTransform()));
    Node::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

} // namespace engine
