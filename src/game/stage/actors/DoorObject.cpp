/*
 * Shows a door and tells whether a point runs into it. The picture lies in the node's space but
 * the rectangle in the map's, so moving the node does not move the rectangle.
 */
#include "game/stage/actors/DoorObject.h"

#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

namespace {

constexpr const char* kDoorFrame = "door.png";
// With the picture placed at half its height, this anchor lifts its foot a quarter of its height
// above the node's origin.
const engine::Vec2 kDoorAnchor(0.5f, 0.25f);

} // namespace

DoorObject* DoorObject::create(engine::Size size, engine::Vec2 position) {
    auto* door = new DoorObject();
    door->setup(size, position);
    return engine::finishCreate(door, true);
}

void DoorObject::setup(engine::Size size, engine::Vec2 position) {
    init();
    if (engine::Sprite* picture = actor_support::frameSprite(kDoorFrame)) {
        engine::Size frameSize = picture->getContentSize();
        picture->setPosition(frameSize.width / 2.0f, frameSize.height / 2.0f);
        picture->setAnchorPoint(kDoorAnchor);
        addChild(picture);
    }
    // With the stage's point (x, y - H / 2) this is exactly the map object's rectangle.
    collisionRect = engine::Rect(position.x, position.y + size.height / 2.0f, size.width, size.height);
}

int DoorObject::isCollision(engine::Vec2 point, bool hasKey) {
    if (!collisionRect.containsPoint(point)) {
        return kOutside;
    }
    if (!hasKey) {
        return kBlocked;
    }
    // The rectangle stays set, so a door still held would answer again.
    removeFromParent();
    return kOpened;
}
