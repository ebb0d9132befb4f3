/*
 * Draws part of a sprite's quad as triangles. The cut is worked out in the unit square of the
 * quad, where (0,0) is bottom-left. A bar becomes a smaller rectangle and a radial timer a fan
 * around the midpoint. vertexAt turns those fractions into positions and texture coordinates, and
 * the node's transform comes last. The sprite is not visited; its quad, texture, flip and colour
 * are read anew on each draw.
 */
#include "engine/render/ProgressTimer.h"

#include "engine/core/NodeDescription.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        return nullptr;
    }
    auto* timer = new ProgressTimer();
    return finishCreate(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The content size is copied here and is not refreshed in draw, so set the sprite again after
    // its size changes. A null sprite keeps the old size and makes draw return early.
    sprite_ = sprite;
    if (sprite) {
        setContentSize(sprite->getContentSize());
    }
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN is caught first because its comparisons are false: it would pass through the clamp and
    // then past the percentage test in draw.
    percentage_ = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
}

Vertex ProgressTimer::vertexAt(const Vertex q[4], float u, float v) const {
    // q: bottom-left, bottom-right, top-left, top-right. Bilinear in (u, v) is exact for the
    // parallelogram a sprite quad is.
    auto mix = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
    Vec2 bottom = mix(q[0].position, q[1].position, u), top = mix(q[2].position, q[3].position, u);
    Vec2 bottomUv = mix(q[0].texCoord, q[1].texCoord, u), topUv = mix(q[2].texCoord, q[3].texCoord, u);
    // Taking the colour of one corner is enough because draw gives the four corners the same
    // colour first.
    return {mix(bottom, top, v), q[0].color, mix(bottomUv, topUv, v)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Vertex quad[4];
    if (!sprite_ || percentage_ <= 0.0f || !sprite_->localQuad(quad)) {
        return;
    }
    // The sprite's quad lives in the sprite's own node space; ours matches it (same content size).
    // The sprite's flip X lives in its transform, which is not drawn here, so mirror the picture.
    if (sprite_->isFlippedX()) {
        std::swap(quad[0].texCoord, quad[1].texCoord);
        std::swap(quad[2].texCoord, quad[3].texCoord);
    }
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Tints multiply per channel, so 200 and 128 give 200 * 128 / 255 = 100. Opacity comes from
    // the timer alone.
    Color3B spriteColor = sprite_->getColor();
    color.r = uint8_t(unsigned(color.r) * spriteColor.r / 255u);
    color.g = uint8_t(unsigned(color.g) * spriteColor.g / 255u);
    color.b = uint8_t(unsigned(color.b) * spriteColor.b / 255u);
    for (Vertex& v : quad) {
        v.color = color;
    }
    const Texture* texture =
        sprite_->getTexture() ? sprite_->getTexture() : TextureCache::getInstance()->placeholderTexture();
    float p = percentage_ / 100.0f;
    std::vector<Vertex> out;
    if (type_ == Type::Bar) {
        // Gives the visible stretch of one axis. With mid 0.5, rate 1 and p 0.4 the length is 0.4,
        // lo is 0.5 * 0.6 = 0.3 and hi is 0.7. A rate of 0 gives length 1, so the axis runs from 0
        // to 1.
        auto span = [p](float mid, float rate, float& lo, float& hi) {
            rate = std::clamp(rate, 0.0f, 1.0f);
            float length = (1.0f - rate) + rate * p;
            lo = std::clamp(mid, 0.0f, 1.0f) * (1.0f - length);
            hi = lo + length;
        };
        float u0, u1, v0, v1;
        span(midpoint_.x, barChangeRate_.x, u0, u1);
        span(midpoint_.y, barChangeRate_.y, v0, v1);
        Vertex bl = vertexAt(quad, u0, v0), br = vertexAt(quad, u1, v0);
        Vertex tl = vertexAt(quad, u0, v1), tr = vertexAt(quad, u1, v1);
        out = {bl, br, tr, bl, tr, tl};
    } else {
        // Sector from 12 o'clock, in the quad's unit square, as a fan around the midpoint.
        Vec2 c{std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(midpoint_.y, 0.0f, 1.0f)};
        float sweep = p * 360.0f;
        // Follows a ray from the midpoint to the edge of the unit square. The smallest distance t
        // belongs to the side met first; near-zero components are skipped to avoid dividing by
        // them.
        auto hit = [&](float degrees) {
            float rad = degrees * kPi / 180.0f;
            Vec2 d{std::sin(rad) * (reverse_ ? -1.0f : 1.0f), std::cos(rad)};
            float t = 1e9f;
            if (d.x > 1e-6f)
                t = std::min(t, (1.0f - c.x) / d.x);
            if (d.x < -1e-6f)
                t = std::min(t, -c.x / d.x);
            if (d.y > 1e-6f)
                t = std::min(t, (1.0f - c.y) / d.y);
            if (d.y < -1e-6f)
                t = std::min(t, -c.y / d.y);
            return c + d * t;
        };
        // Corner directions, in sweep order from the top.
        std::vector<Vec2> boundary{hit(0.0f)};
        Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
        for (Vec2 corner : corners) {
            Vec2 k = corner;
            if (reverse_) {
                k.x = 1.0f - k.x;
            }
            // Negating dx for the reversed direction makes the angles grow along the sweep again,
            // so the same comparison serves both directions.
            float dx = (k.x - c.x) * (reverse_ ? -1.0f : 1.0f), dy = k.y - c.y;
            float angle = std::atan2(dx, dy) * 180.0f / kPi;
            if (angle < 0) {
                angle += 360.0f;
            }
            // Corners inside the sweep keep the fan filled out to the square's edge. With a
            // centred midpoint and 25 percent, the sweep is 90 degrees: the boundary is (0.5,1),
            // the corner (1,1) at 45 degrees, then (1,0.5), which makes two triangles.
            if (angle > 0.0f && angle < sweep) {
                boundary.push_back(k);
            }
        }
        boundary.push_back(hit(sweep));
        Vertex centre = vertexAt(quad, c.x, c.y);
        for (size_t i = 0; i + 1 < boundary.size(); ++i) {
            out.push_back(centre);
            out.push_back(vertexAt(quad, boundary[i].x, boundary[i].y));
            out.push_back(vertexAt(quad, boundary[i + 1].x, boundary[i + 1].y));
        }
    }
    for (Vertex& v : out) {
        v.position = nodeToWorld.apply(v.position);
    }
    renderer.drawTriangles(texture, out.data(), int(out.size()));
}

void ProgressTimer::describe(NodeDescription& description) const {
    Node::describe(description);
    description.add("percentage", percentage_);
    if (sprite_) {
        description.add("picture", sprite_->getPictureName());
    }
}

} // namespace engine
