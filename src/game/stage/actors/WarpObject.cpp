/*
 * Builds a warp's picture and its hit rectangle. The children are laid out in the node's own
 * points, while the rectangle is kept in map points, so moving the node later does not move it.
 */
#include "game/stage/actors/WarpObject.h"

#include "engine/core/StringFormat.h"
#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

namespace {

constexpr float kSwirlSeconds = 1.0f;
const engine::Vec2 kSwirlAnchor(0.5f, 0.45f);

} // namespace

WarpObject* WarpObject::create(int warpType, engine::Size size, engine::Vec2 position) {
    auto* warp = new WarpObject();
    warp->setup(warpType, size, position);
    return engine::finishCreate(warp, true);
}

void WarpObject::setup(int warpType, engine::Size size, engine::Vec2 position) {
    init();
    type = warpType;

    // Stays 0 without a mark picture, which puts the swirl at y 0; with a mark 40 high, the mark
    // sits at 80 and the swirl at 30.
    float markHeight = 0.0f;
    if (engine::Sprite* mark = actor_support::frameSprite(engine::formatString("warp_mark_%d.png", type))) {
        markHeight = mark->getContentSize().height;
        mark->setPosition(size.width / 2.0f, 2.0f * markHeight);
        addChild(mark, 1);
    }

    engine::Sprite* swirl = engine::Sprite::create();
    swirl->setPosition(size.width / 2.0f, 0.75f * markHeight);
    swirl->setAnchorPoint(kSwirlAnchor);
    addChild(swirl, 0);
    swirl->runAction(actor_support::loopFrames({"warp_0.png", "warp_1.png"}, kSwirlSeconds, true));

    collisionRect = engine::Rect(position, size);
}
