/*
 * Tests points in a node's own coordinates and visibility along its parent chain.
 */
#include "engine/ui/NodeHitTest.h"

#include "engine/core/Node.h"

namespace engine {

bool NodeHitTest::contains(const Node& node, Vec2 worldPoint) {
    Vec2 local = node.convertToNodeSpace(worldPoint);
    const Size& size = node.getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool NodeHitTest::isVisibleInTree(const Node& node) {
    // A visible node under a hidden parent still gives false, since the walk runs to the root.
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace engine
