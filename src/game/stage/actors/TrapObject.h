#pragma once

#include "engine/core/Node.h"
#include "game/stage/actors/TrapType.h"

/// A damage floor laid along its width as a row of square tiles, one per full square of its height.
/// Its creator places the node at the point given to `create`. Main thread only.
class TrapObject : public engine::Node {
public:
    /// A floor of `type` with the map object's `size` at `position` (map points). Autoreleased.
    static TrapObject* create(TrapType type, engine::Size size, engine::Vec2 position);

    /// True when `point` lies inside the rectangle, edges included.
    bool isCollision(engine::Vec2 point) const { return collisionRect.containsPoint(point); }
    virtual TrapType getTrapType() const { return trapType; }

    const engine::Rect& getCollisionRect() const { return collisionRect; }

protected:
    TrapObject() = default;

private:
    void setup(TrapType type, engine::Size size, engine::Vec2 position);

    TrapType trapType = 0;
    engine::Rect collisionRect;
};
