#include "game/stage/actors/TrapObject.h"

#include "engine/core/StringFormat.h"
#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

#include <string>

namespace {

/// Tiles along the floor: one per full square of its height; none for a floor with no height.
int tileCount(engine::Size size) {
    if (!(size.height > 0.0f) || !(size.width > 0.0f)) {
        return 0;
    }
    return static_cast<int>(size.width / size.height);
}

} // namespace

TrapObject* TrapObject::create(TrapType type, engine::Size size, engine::Vec2 position) {
    auto* trap = new TrapObject();
    trap->setup(type, size, position);
    return engine::finishCreate(trap, true);
}

void TrapObject::setup(TrapType type, engine::Size size, engine::Vec2 position) {
    init();
    trapType = type;
    std::string stem = engine::formatString("damage_floor_0%d", type);

    // The two end pieces face outward: the first is mirrored.
    int tiles = tileCount(size);
    for (int i = 0; i < tiles; ++i) {
        bool end = i == 0 || i == tiles - 1;
        engine::Sprite* tile = actor_support::frameSprite(stem + (end ? "_1.png" : "_0.png"));
        if (!tile) {
            continue;
        }
        tile->setFlippedX(i == 0);
        float width = tile->getContentSize().width;
        tile->setPosition(width / 2.0f + width * static_cast<float>(i), 0.0f);
        addChild(tile);
    }
    collisionRect = engine::Rect(position, size);
}
