#pragma once

#include "Canvas.h"
#include "PictureRecipe.h"

#include <string>
#include <vector>

namespace artgen {

/// Draws one placeholder picture from its description. Every shape is a pure function of the
/// recipe (size, parameters and the seed taken from the name), so a build always gives the same
/// pixels.
class Painter {
public:
    /// The picture described by recipe; an unknown shape gives a magenta check pattern with the
    /// name's initials so that it is easy to spot, and sets ok to false.
    static Canvas paint(const PictureRecipe& recipe, bool* ok = nullptr);
    /// Names of every shape paint() understands.
    static std::vector<std::string> shapes();
};

} // namespace artgen
