/*
 * Builds a scenery cloud whose position goes to the child picture, not the node; without a picture
 * from `frameSprite` the node is returned empty.
 */
#include "game/stage/actors/CloudObject.h"

#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

CloudObject* CloudObject::create(engine::Vec2 position) {
    auto* cloud = new CloudObject();
    cloud->setup(position);
    return engine::finishCreate(cloud, true);
}

void CloudObject::setup(engine::Vec2 position) {
    init();
    if (engine::Sprite* picture = actor_support::frameSprite("cloud.png")) {
        picture->setPosition(position);
        addChild(picture);
    }
}
