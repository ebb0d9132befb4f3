#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

/// One finger on the screen, alive from its began to its ended or cancelled. Locations are window
/// points with the origin bottom-left. Made by the Director; listeners only read it.
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    /// The location before the latest move (equal to the location at began).
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    /// Moves the touch (the Director's input phase).
    void moveTo(Vec2 location);

private:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

} // namespace engine
