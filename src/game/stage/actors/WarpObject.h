#pragma once

#include "engine/core/Node.h"

/// One end of a warp passage: the two warps of a stage with the same type are joined. Shows its mark
/// and swirl; its creator places the node at the point given to `create`. Main thread only.
class WarpObject : public engine::Node {
public:
    /// A warp of `type` with the map object's `size` at `position` (map points). Autoreleased.
    static WarpObject* create(int type, engine::Size size, engine::Vec2 position);

    /// True when `point` lies inside the rectangle, edges included.
    bool isCollision(engine::Vec2 point) const { return collisionRect.containsPoint(point); }
    virtual int getType() const { return type; }

    const engine::Rect& getCollisionRect() const { return collisionRect; }

protected:
    WarpObject() = default;

private:
    void setup(int warpType, engine::Size size, engine::Vec2 position);

    int type = 0;
    engine::Rect collisionRect;
};
