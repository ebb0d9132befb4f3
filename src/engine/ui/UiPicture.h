#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace engine {

class Node;

/// Makes the pictures widgets show, from a file or a sheet frame, plain or nine-slice, and fits them
/// to a widget's size.
class UiPicture {
public:
    /// A picture node anchored at (0, 0), or null for "". Nine-slice pictures keep their corners
    /// when stretched (`capInsets` in picture points; zero: the centre third). Missing pictures
    /// draw the placeholder.
    static Node* create(const std::string& name, bool fromFrame, bool nineSlice,
                        const Rect& capInsets = Rect());
    /// Stretches `picture` over (0, 0, size) when `stretch` is on (a nine-slice picture by its
    /// slices, a plain one by scaling), else gives it its own size back.
    static void fit(Node* picture, Size size, bool stretch);
    /// The picture's own size in points.
    static Size originalSize(const Node* picture);
};

} // namespace engine
