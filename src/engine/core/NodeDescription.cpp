/*
 * Looks fields up by a linear scan from the front; set() keeps each key unique, so the first match
 * is the only one.
 */
#include "engine/core/NodeDescription.h"

namespace engine {

const NodeDescription::Value* NodeDescription::find(const std::string& key) const {
    for (const Field& field : fields_) {
        if (field.key == key) {
            // Points into fields_, so adding another field later may invalidate it.
            return &field.value;
        }
    }
    return nullptr;
}

std::string NodeDescription::text(const std::string& key) const {
    const Value* value = find(key);
    if (value) {
        if (const std::string* s = std::get_if<std::string>(value)) {
            return *s;
        }
    }
    return "";
}

void NodeDescription::set(const std::string& key, Value value) {
    for (Field& field : fields_) {
        if (field.key == key) {
            field.value = std::move(value);
            return;
        }
    }
    fields_.push_back({key, std::move(value)});
}

} // namespace engine
