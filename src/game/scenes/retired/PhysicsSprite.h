#pragma once

#include "engine/render/Sprite.h"

#include <string>

// Only the rigid body's type is needed: no Box2D function is called.
class b2Body;

/// A sprite bound to a Box2D rigid body, which it holds but does not own and never calls.
/// Main thread only.
class PhysicsSprite : public engine::Sprite {
public:
    static PhysicsSprite* create(const std::string& file);

    void setPhysicsBody(b2Body* body) { body_ = body; }
    b2Body* getPhysicsBody() const { return body_; }
    /// Always true: the sprite reports itself changed at every query.
    virtual bool isDirty() const { return true; }

protected:
    PhysicsSprite() = default;

private:
    b2Body* body_ = nullptr;
};
