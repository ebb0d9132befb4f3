/*
 * Turns shapes into a flat list of coloured triangles in node points and hands that list to the
 * renderer when the node is drawn. The shape calls check their input, convert the colour to bytes
 * and append through addTriangle, so shapes pile up until clear(). Drawing works on a copy, so the
 * stored triangles stay in node points and a new transform or opacity needs no shape added again.
 */
#include "engine/render/DrawNode.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

namespace {
constexpr int kCircleSegments = 16;

bool finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    return finishCreate(node, node->init());
}

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    vertices_.push_back({a, color, {}});
    vertices_.push_back({b, color, {}});
    vertices_.push_back({c, color, {}});
}

void DrawNode::addCircle(Vec2 centre, float radius, Color4B color) {
    for (int i = 0; i < kCircleSegments; ++i) {
        // Each of the 16 slices spans 22.5 degrees, and a slice's end angle is computed just as
        // the next one's start, so neighbours share an edge without a gap.
        float a0 = 2.0f * kPi * float(i) / kCircleSegments, a1 = 2.0f * kPi * float(i + 1) / kCircleSegments;
        addTriangle(centre, centre + Vec2(std::cos(a0), std::sin(a0)) * radius,
                    centre + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
    }
}

void DrawNode::drawDot(Vec2 position, float radius, const Color4F& color) {
    if (!finite(position) || !std::isfinite(radius) || radius <= 0) {
        ENGINE_LOG_WARN("draw", "dot with a bad position or radius ignored");
        return;
    }
    addCircle(position, radius, color.toColor4B());
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color) {
    if (!finite(from) || !finite(to) || !std::isfinite(radius)) {
        ENGINE_LOG_WARN("draw", "segment with NaN coordinates ignored");
        return;
    }
    // A zero, negative or very thin radius is raised to 0.5, so a line is at least one point wide.
    radius = std::max(radius, 0.5f);
    Color4B c = color.toColor4B();
    Vec2 d = to - from;
    float length = d.length();
    if (length > 0.0f) {
        // The direction turned by 90 degrees and scaled to the radius: from (0,0) to (10,0) with
        // radius 2, n is (0,2) and the body spans y -2 to 2. The length test above keeps the
        // division from hitting zero.
        Vec2 n = Vec2(-d.y, d.x) * (radius / length);
        addTriangle(from + n, from - n, to - n, c);
        addTriangle(from + n, to - n, to + n, c);
    }
    // Round caps (a zero-length segment is just the dot).
    addCircle(from, radius, c);
    if (length > 0.0f) {
        addCircle(to, radius, c);
    }
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) {
        ENGINE_LOG_WARN("draw", "polygon with %d points ignored", count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!finite(points[i])) {
            ENGINE_LOG_WARN("draw", "polygon with NaN coordinates ignored");
            return;
        }
    }
    Color4B f = fill.toColor4B();
    // A fill with zero alpha adds no triangles; drawRect relies on this to get a bare outline.
    if (f.a > 0) {
        // Fans out from the first point: four points give the triangles 0-1-2 and 0-2-3.
        for (int i = 1; i + 1 < count; ++i) {
            addTriangle(points[0], points[i], points[i + 1], f);
        }
    }
    if (borderWidth > 0 && std::isfinite(borderWidth)) {
        Color4B b = borderColor.toColor4B();
        float half = borderWidth * 0.5f;
        for (int i = 0; i < count; ++i) {
            Vec2 p = points[i], q = points[(i + 1) % count];
            Vec2 d = q - p;
            float length = d.length();
            // Repeated points give an edge without direction, which would divide by zero below.
            if (length <= 0) {
                continue;
            }
            Vec2 n = Vec2(-d.y, d.x) * (half / length), e = d * (half / length);
            // Extend along the edge so corners close.
            addTriangle(p - e + n, p - e - n, q + e - n, b);
            addTriangle(p - e + n, q + e - n, q + e + n, b);
        }
    }
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color) {
    Vec2 p[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(p, 4, color, 0.0f, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, const Color4F& color) {
    Vec2 p[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(p, 4, Color4F(0, 0, 0, 0), 1.0f, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (vertices_.empty()) {
        return;
    }
    unsigned opacity = getDisplayedOpacity();
    scratch_ = vertices_;
    for (Vertex& v : scratch_) {
        v.position = nodeToWorld.apply(v.position);
        // Integer arithmetic that rounds down: alpha 200 at opacity 128 gives 25600 / 255 = 100.
        v.color.a = uint8_t(unsigned(v.color.a) * opacity / 255u);
    }
    renderer.drawTriangles(nullptr, scratch_.data(), int(scratch_.size()));
}

} // namespace engine
