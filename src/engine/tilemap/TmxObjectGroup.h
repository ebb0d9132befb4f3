#pragma once

#include "engine/tilemap/TmxProperties.h"

#include <string>
#include <vector>

namespace engine {

/// An object's geometry as the file writes it: file pixels, y measured down from the top of the
/// map, the group's offset not applied; whether width and height were written at all.
struct TmxObjectFrame {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool hasWidth = false;
    bool hasHeight = false;
};

/// One object group: its objects in file order, each a property map holding its custom properties
/// plus "name", "type", "x", "y", "width" and "height" converted to map points ("x", "y" the left
/// and bottom edge, y measured up from the bottom of the map).
struct TmxObjectGroup {
    std::string name;
    /// The group's own x / y attributes, in tiles (normally 0).
    float offsetTilesX = 0.0f;
    float offsetTilesY = 0.0f;
    TmxProperties properties;
    std::vector<TmxProperties> objects;
    /// The file's geometry of each object, parallel to `objects`.
    std::vector<TmxObjectFrame> frames;

    /// The first object whose "name" is `objectName`, or null.
    const TmxProperties* getObject(const std::string& objectName) const {
        for (const TmxProperties& object : objects) {
            if (object.getString("name") == objectName) {
                return &object;
            }
        }
        return nullptr;
    }
};

} // namespace engine
