#pragma once

#include "engine/core/Node.h"

/// A locked door on the map. Its creator places the node at the point given to `create`; the
/// collision rectangle is in the map's space. Main thread only.
class DoorObject : public engine::Node {
public:
    /// Answers of `isCollision`.
    static constexpr int kOutside = 0;
    static constexpr int kBlocked = 1;
    static constexpr int kOpened = 2;

    /// A door of the map object's `size` at `position`, the point (x, y - height / 2) of the object.
    /// Autoreleased: the stage keeps it in its list.
    static DoorObject* create(engine::Size size, engine::Vec2 position);

    /// 0 when `point` lies outside the rectangle (edges are inside), 1 inside without a key, 2 inside
    /// with a key: the door then leaves its parent. The holder drops it from its list on 2.
    int isCollision(engine::Vec2 point, bool hasKey);

    const engine::Rect& getCollisionRect() const { return collisionRect; }

protected:
    DoorObject() = default;

private:
    void setup(engine::Size size, engine::Vec2 position);

    engine::Rect collisionRect;
};
