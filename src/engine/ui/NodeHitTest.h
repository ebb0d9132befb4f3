#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Node;

/// The touch test every widget and hand-made touch listener shares.
class NodeHitTest {
public:
    /// True when `worldPoint` (window points) lies on `node`'s content rectangle (0, 0, width,
    /// height) after converting it through the positions, anchors, scales and rotations of the node
    /// and all its parents. Edges count as inside; a node of size zero is hit only at its origin.
    static bool contains(const Node& node, Vec2 worldPoint);
    /// True when the node and every ancestor are visible.
    static bool isVisibleInTree(const Node& node);
};

} // namespace engine
