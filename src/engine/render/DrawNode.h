#pragma once

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/Color4F.h"

#include <vector>

namespace engine {

/// A shape node: segments with round caps, filled polygons with borders, rectangles and dots, kept as
/// triangles in node points and drawn through the node's transform. The node's displayed opacity
/// multiplies each shape's alpha. A polygon with fewer than 3 points, or any NaN coordinate, draws
/// nothing (logged); a zero-length segment draws a dot. Main thread only.
class DrawNode : public Node {
public:
    static DrawNode* create();

    /// A thick line from `from` to `to` (points) of half-width `radius`, with round caps.
    void drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color);
    /// A filled polygon (convex, or star-shaped from its first point) with a border of `borderWidth`
    /// points in `borderColor` (0 = none).
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor) {
        drawPolygon(points.data(), int(points.size()), fill, borderWidth, borderColor);
    }
    /// A filled axis-aligned rectangle between two corners.
    void drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color);
    /// The outline of that rectangle, one point wide.
    void drawRect(Vec2 origin, Vec2 destination, const Color4F& color);
    void drawDot(Vec2 position, float radius, const Color4F& color);
    /// Removes every shape.
    void clear() { vertices_.clear(); }

    /// Triangles held (for tests).
    size_t triangleCount() const { return vertices_.size() / 3; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    DrawNode() = default;

private:
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    void addCircle(Vec2 centre, float radius, Color4B color);

    std::vector<Vertex> vertices_;
    std::vector<Vertex> scratch_;
};

} // namespace engine
