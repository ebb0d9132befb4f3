#pragma once

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Shows part of a sprite by a percentage (0..100; NaN becomes 0, others are clamped).
///
/// Radial: the visible part is the sector swept clockwise from 12 o'clock by that share (counter-
/// clockwise when reversed), drawn as a textured fan, so any sprite works, a render-target one too.
/// Bar: the midpoint is where the bar grows from and the change rate per axis says which axes grow
/// (1) and which stay full (0): midpoint (0, 1) with rate (1, 0) fills from the left. The content
/// size is the sprite's. Driven by ProgressFromTo. Main thread only.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    /// Fractions of the content size.
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

protected:
    ProgressTimer() = default;
    bool initWithSprite(Sprite* sprite);

private:
    /// A vertex at fraction (u, v) of the sprite's quad (0,0 bottom-left), interpolated.
    Vertex vertexAt(const Vertex quad[4], float u, float v) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0.0f;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
};

} // namespace engine
