#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A small ordered list of named values describing one node, filled by `Node::describe()` and
/// written out by the tree dump. Keys keep the order they were added in; adding a key that exists
/// replaces its value in place (so a subclass may refine a field its base wrote).
class NodeDescription {
public:
    /// bool, integer, number, text, or a list of numbers (points, sizes, colours, rectangles).
    using Value = std::variant<bool, int64_t, double, std::string, std::vector<double>>;

    struct Field {
        std::string key;
        Value value;
    };

    void add(const std::string& key, bool value) { set(key, Value(value)); }
    void add(const std::string& key, int value) { set(key, Value(static_cast<int64_t>(value))); }
    void add(const std::string& key, int64_t value) { set(key, Value(value)); }
    void add(const std::string& key, double value) { set(key, Value(value)); }
    void add(const std::string& key, float value) { set(key, Value(static_cast<double>(value))); }
    void add(const std::string& key, const std::string& value) { set(key, Value(value)); }
    void add(const std::string& key, const char* value) { set(key, Value(std::string(value))); }
    void add(const std::string& key, std::vector<double> values) { set(key, Value(std::move(values))); }

    const std::vector<Field>& fields() const { return fields_; }
    /// The value under `key`, or null.
    const Value* find(const std::string& key) const;
    /// The text under `key`, or "" when absent or not a text.
    std::string text(const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }

private:
    void set(const std::string& key, Value value);

    std::vector<Field> fields_;
};

} // namespace engine
