#pragma once

#include "Canvas.h"

#include <map>
#include <string>

namespace artgen {

/// One picture to draw: its file (or frame) name, canvas size, the shape that draws it
/// and the shape's parameters ("fill=#203060", "label=GO", "pose=attack", ...).
struct PictureRecipe {
    std::string name;
    int width = 0;
    int height = 0;
    std::string shape;
    std::map<std::string, std::string> params;

    std::string text(const std::string& key, const std::string& fallback = "") const;
    int number(const std::string& key, int fallback) const;
    Color color(const std::string& key, Color fallback) const;
    /// A stable 32-bit seed: the "seed" parameter when given, else a hash of the name.
    std::uint32_t seed() const;
};

/// FNV-1a hash of a text; the generator's only source of variation.
std::uint32_t stableHash(const std::string& text);

} // namespace artgen
