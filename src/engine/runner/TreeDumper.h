#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace engine {

class JsonWriter;
class Node;

/// Writes a node tree as the --dump-tree JSON and finds nodes again by the paths it writes.
///
/// Each node becomes an object: `type`, `path`, then the fields of Node::describe() in their order
/// (name, tag, z, position, anchor, size, scale, rotation, visible, opacity, color, box, and what a
/// subclass adds such as `text`), then `children` in draw order. Numbers that came from floats are
/// written in their shortest float form ("0.3"), so a dump is byte-for-byte stable.
///
/// Paths: the root is "/"; a child's segment is its name, or "#<tag>" when it has no name but a tag,
/// or "@<type>" otherwise, followed by "[k]" when k earlier siblings have the same segment
/// (e.g. "/menu/#12/@engine::Sprite[2]"). Main thread only.
class TreeDumper {
public:
    /// Writes `node` and its subtree as one JSON object value at `path`.
    static void write(const Node& node, JsonWriter& writer, const std::string& path = "/");

    /// The node at `path` below `root` ("/" is the root itself), or null.
    static Node* findByPath(Node* root, const std::string& path);

    /// The centre of the node's content rectangle in window points (where a tap on it lands).
    static Vec2 worldCentre(const Node& node);

    /// The segment of `child` under its parent, as written in paths.
    static std::string segmentOf(const Node& child);
};

} // namespace engine
