#pragma once

#include "engine/core/Node.h"

/// A door key lying on the map. Its creator places the node at the point given to `create`; the
/// collision rectangle is in the map's space. Main thread only.
class DoorKeyObject : public engine::Node {
public:
    /// A key of the map object's `size` at `position`, the point (x, y - height / 2) of the object.
    /// Autoreleased: the stage keeps it in its list.
    static DoorKeyObject* create(engine::Size size, engine::Vec2 position);

    /// True when `point` lies inside the rectangle (edges included); the key then leaves its parent.
    /// It does not mark itself taken: the holder drops it from its list.
    bool isCollision(engine::Vec2 point);

    const engine::Rect& getCollisionRect() const { return collisionRect; }

protected:
    DoorKeyObject() = default;

private:
    void setup(engine::Size size, engine::Vec2 position);

    engine::Rect collisionRect;
};
