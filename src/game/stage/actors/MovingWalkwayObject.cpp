/*
 * Lays a row or column of looping two-frame tiles as child sprites and works out the rectangle
 * that the hit test reads. The type picks an axis and an angle, the strip's long side divided by
 * its short side gives the tile count, and the type and flip flags then shift the tiles and
 * shorten the count. Tiles are placed in the node's own space while the rectangle is built from
 * the given position, so moving the node later does not move the rectangle.
 */
#include "game/stage/actors/MovingWalkwayObject.h"

#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

namespace {

constexpr const char* kTileFrame = "moving_walkway_0.png";
constexpr float kTileSeconds = 1.0f;

/// How the tiles of a type are laid: along the height or the width, and turned by how many degrees
/// (clockwise). An unknown type is laid like a walkway flowing right.
struct Layout {
    bool vertical;
    float degrees;
};

Layout layoutFor(MovingWalkwayType type) {
    switch (type) {
    case MOVING_WALKWAY_TYPE_UP:
        return {true, -90.0f};
    case MOVING_WALKWAY_TYPE_DOWN:
        return {true, 90.0f};
    case MOVING_WALKWAY_TYPE_LEFT:
        return {false, 180.0f};
    default:
        return {false, 0.0f};
    }
}

/// Whole tiles of `along` in `across`-sized squares; none for a strip with no extent.
int tilesAlong(float along, float across) {
    // Written as negated tests so that a NaN extent also gives no tiles; a zero `across` never
    // reaches the division.
    if (!(along > 0.0f) || !(across > 0.0f)) {
        return 0;
    }
    // Truncates: 100 points along and 32 across give 3 tiles, leaving 4 points bare.
    return static_cast<int>(along / across);
}

} // namespace

MovingWalkwayObject* MovingWalkwayObject::create(MovingWalkwayType type, engine::Size size,
                                                 engine::Vec2 position, bool flipX, bool flipY) {
    auto* walkway = new MovingWalkwayObject();
    walkway->setup(type, size, position, flipX, flipY);
    return engine::finishCreate(walkway, true);
}

void MovingWalkwayObject::setup(MovingWalkwayType walkwayType, engine::Size size, engine::Vec2 position,
                                bool flipX, bool flipY) {
    init();
    type = walkwayType;
    isFlipX = flipX;
    isFlipY = flipY;
    Layout layout = layoutFor(type);
    float width = size.width;
    float height = size.height;
    int tiles = layout.vertical ? tilesAlong(height, width) : tilesAlong(width, height);

    // Offsets of the tiles, and the rectangle's changes, by type and flags.
    engine::Vec2 offset;
    float y = position.y;
    if (type == MOVING_WALKWAY_TYPE_UP) {
        y -= width;
        // With width 32 and height 96 the rectangle starts 32 points lower and is 96 + 48 = 144
        // tall, so it ends 16 points above the original top.
        height = static_cast<float>(static_cast<double>(height) + 1.5 * static_cast<double>(width));
        offset.y += 0.5f * width;
    }
    if (type == MOVING_WALKWAY_TYPE_DOWN) {
        if (flipX) {
            offset.y -= 0.3f * width;
            tiles -= 1;
        } else {
            offset.x += width;
            offset.y += 0.75f * width;
            tiles -= 2;
        }
    }
    if (flipY) {
        if (type == MOVING_WALKWAY_TYPE_RIGHT) {
            offset.x += 0.5f * height;
        }
        offset.y += 2.0f * height;
        tiles -= 1;
    }

    // A count that the subtractions above brought to zero or below lays no tile, but the rectangle
    // is still set.
    for (int i = 0; i < tiles; ++i) {
        engine::Sprite* tile = actor_support::frameSprite(kTileFrame);
        if (!tile) {
            continue;
        }
        engine::Size tileSize = tile->getContentSize();
        float step = static_cast<float>(i);
        tile->setRotation(layout.degrees);
        if (layout.vertical) {
            tile->setPosition(tileSize.width / 2.0f + offset.x,
                              0.6f * tileSize.height + step * tileSize.height + offset.y);
        } else {
            tile->setPosition(tileSize.width / 2.0f + step * tileSize.width + offset.x,
                              0.2f * tileSize.height + offset.y);
        }
        addChild(tile);
        tile->runAction(
            actor_support::loopFrames({"moving_walkway_0.png", "moving_walkway_1.png"}, kTileSeconds, true));
    }
    collisionRect = engine::Rect(position.x, y, size.width, height);
}
