#pragma once

#include "engine/core/Node.h"
#include "game/stage/actors/MovingWalkwayType.h"

/// A strip of animated conveyor tiles flowing up, right, down or left. Its creator places the node at
/// the point given to `create`. The flip flags only shift and count the tiles; the tiles are never
/// mirrored. Main thread only.
class MovingWalkwayObject : public engine::Node {
public:
    /// A walkway of `type` with the map object's `size` at `position` (map points). Autoreleased.
    static MovingWalkwayObject* create(MovingWalkwayType type, engine::Size size, engine::Vec2 position,
                                       bool flipX, bool flipY);

    /// True when `point` lies inside the rectangle, edges included.
    bool isCollision(engine::Vec2 point) const { return collisionRect.containsPoint(point); }
    virtual bool getIsFlipX() const { return isFlipX; }
    virtual bool getIsFlipY() const { return isFlipY; }
    virtual MovingWalkwayType getMovingWalkwayType() const { return type; }

    const engine::Rect& getCollisionRect() const { return collisionRect; }

protected:
    MovingWalkwayObject() = default;

private:
    void setup(MovingWalkwayType walkwayType, engine::Size size, engine::Vec2 position, bool flipX,
               bool flipY);

    bool isFlipX = false;
    bool isFlipY = false;
    MovingWalkwayType type = MOVING_WALKWAY_TYPE_RIGHT;
    engine::Rect collisionRect;
};
