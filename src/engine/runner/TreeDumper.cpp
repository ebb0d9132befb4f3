/*
 * Writes a node tree as nested JSON and resolves paths back to nodes. write goes depth first and
 * lengthens the path by one segment a level, while findByPath takes a path apart and descends one
 * level per segment. Both, and segmentOf, name children through childSegments, so a change to the
 * naming there reaches writing and lookup together. Segments depend on sibling order, so a path
 * holds only while the earlier siblings with the same label stay the same.
 */
#include "engine/runner/TreeDumper.h"

#include "engine/core/JsonWriter.h"
#include "engine/core/Node.h"
#include "engine/core/NodeDescription.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace engine {

namespace {

std::string labelOf(const Node& node) {
    // The name wins over the tag, and the tag over the type. The '#' and '@' prefixes tell the
    // last two apart from names.
    if (!node.getName().empty()) {
        return node.getName();
    }
    if (node.getTag() != Node::kInvalidTag) {
        return "#" + std::to_string(node.getTag());
    }
    return "@" + node.getTypeName();
}

/// Segments of every child of `parent`, in draw order.
std::vector<std::string> childSegments(const Node& parent) {
    std::vector<std::string> labels;
    std::vector<std::string> segments;
    for (const Node* child : parent.getChildren()) {
        std::string label = labelOf(*child);
        int earlier = 0;
        for (const std::string& seen : labels) {
            // Counts bare labels, not finished segments, which is why two lists are kept. Three
            // children called "a" become "a", "a[1]" and "a[2]"; counting finished segments would
            // give the third "a[1]" again.
            earlier += seen == label ? 1 : 0;
        }
        labels.push_back(label);
        segments.push_back(earlier == 0 ? label : label + "[" + std::to_string(earlier) + "]");
    }
    return segments;
}

std::string childPath(const std::string& parentPath, const std::string& segment) {
    // The root path already ends in a slash, so adding another would give "//menu".
    return parentPath == "/" ? "/" + segment : parentPath + "/" + segment;
}

/// Floats stored as doubles print in their short float form; true doubles keep full precision.
void writeNumber(JsonWriter& writer, double number) {
    // 0.3f widened to double survives the round trip through float and prints in the short form.
    // The double 0.3 does not survive it and is written as a double.
    auto asFloat = static_cast<float>(number);
    if (static_cast<double>(asFloat) == number) {
        writer.value(asFloat);
    } else {
        writer.value(number);
    }
}

void writeValue(JsonWriter& writer, const NodeDescription::Value& value) {
    // write has already emitted the key, so a type added to Value needs a branch here or its key
    // gets no value.
    if (const auto* flag = std::get_if<bool>(&value)) {
        writer.value(*flag);
    } else if (const auto* integer = std::get_if<int64_t>(&value)) {
        writer.value(static_cast<long long>(*integer));
    } else if (const auto* number = std::get_if<double>(&value)) {
        writeNumber(writer, *number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        writer.value(*text);
    } else if (const auto* list = std::get_if<std::vector<double>>(&value)) {
        writer.beginInlineArray();
        for (double element : *list) {
            writeNumber(writer, element);
        }
        writer.endArray();
    }
}

} // namespace

std::string TreeDumper::segmentOf(const Node& child) {
    const Node* parent = child.getParent();
    if (!parent) {
        return "";
    }
    // The whole sibling list is built because the "[k]" suffix depends on the children before this
    // one. The child is then found by address, since labels can repeat.
    std::vector<std::string> segments = childSegments(*parent);
    const auto& siblings = parent->getChildren();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == &child) {
            return segments[i];
        }
    }
    return labelOf(child);
}

void TreeDumper::write(const Node& node, JsonWriter& writer, const std::string& path) {
    NodeDescription description;
    node.describe(description);
    writer.beginObject();
    writer.field("type", node.getTypeName());
    writer.field("path", path);
    for (const NodeDescription::Field& field : description.fields()) {
        // write produces these three keys itself; a described field of the same name would put the
        // key into the object twice.
        if (field.key == "type" || field.key == "path" || field.key == "children") {
            continue;
        }
        writer.key(field.key);
        writeValue(writer, field.value);
    }
    writer.key("children");
    writer.beginArray();
    std::vector<std::string> segments = childSegments(node);
    const auto& children = node.getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        write(*children[i], writer, childPath(path, segments[i]));
    }
    writer.endArray();
    writer.endObject();
}

Node* TreeDumper::findByPath(Node* root, const std::string& path) {
    if (!root || path.empty() || path.front() != '/') {
        return nullptr;
    }
    Node* current = root;
    size_t start = 1;
    // For "/" the start is already at the end, so the loop is skipped and the root is returned.
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string segment = path.substr(start, end - start);
        start = end + 1;
        // Doubled and trailing slashes are ignored: "/menu//a/" means "/menu/a".
        if (segment.empty()) {
            continue;
        }
        std::vector<std::string> segments = childSegments(*current);
        Node* next = nullptr;
        const auto& children = current->getChildren();
        for (size_t i = 0; i < children.size() && !next; ++i) {
            // The segment is compared whole, suffix included. The first of several children
            // labelled "a" is reached as "a", since childSegments adds no "[0]".
            if (segments[i] == segment) {
                next = children[i];
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return current;
}

Vec2 TreeDumper::worldCentre(const Node& node) {
    const Size& size = node.getContentSize();
    // Half the content size is the centre in the node's own coordinates, (50, 20) for a 100 by 40
    // node, and is then converted.
    return node.convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

} // namespace engine
