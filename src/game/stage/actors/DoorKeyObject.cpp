#include "game/stage/actors/DoorKeyObject.h"

#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

namespace {

constexpr const char* kKeyFrame = "door_key.png";
constexpr float kKeyScale = 1.3f;
/// The key floats above the point it stands on.
const engine::Vec2 kKeyAnchor(0.5f, -0.5f);

} // namespace

DoorKeyObject* DoorKeyObject::create(engine::Size size, engine::Vec2 position) {
    auto* key = new DoorKeyObject();
    key->setup(size, position);
    return engine::finishCreate(key, true);
}

void DoorKeyObject::setup(engine::Size size, engine::Vec2 position) {
    init();
    if (engine::Sprite* picture = actor_support::frameSprite(kKeyFrame)) {
        picture->setScale(kKeyScale);
        picture->setPosition(size.width / 2.0f, picture->getContentSize().height / 2.0f);
        picture->setAnchorPoint(kKeyAnchor);
        addChild(picture);
    }
    // With the stage's point (x, y - H / 2) this is exactly the map object's rectangle.
    collisionRect = engine::Rect(position.x, position.y + size.height / 2.0f, size.width, size.height);
}

bool DoorKeyObject::isCollision(engine::Vec2 point) {
    if (!collisionRect.containsPoint(point)) {
        return false;
    }
    removeFromParent();
    return true;
}
