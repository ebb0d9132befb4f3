/*
 * Builds a wall of tiles once and then scrolls it by reuse: setup() places the pairs downward, and
 * moveBackground() drops a tile that has passed the top by the height of the whole wall. The node
 * is not moved here; a rising parent carries the tiles, so their height is tested in world space.
 * A tile's tag holds the speed step it was last given.
 */
#include "game/scenes/side/EndingBackground.h"

#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/UiSupport.h"

#include <algorithm>

namespace {

constexpr const char* kSheet = "ed_background.plist";
constexpr const char* kSheetTexture = "ed_background.png";
constexpr const char* kFirstTile = "ed_background_stage1.png";

/// Shows `frameName` on `tile`, or the placeholder when the sheet lacks it.
void showFrame(engine::Sprite* tile, const std::string& frameName) {
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName)) {
        tile->setSpriteFrame(frameName);
    } else {
        ENGINE_LOG_WARN("ending", "backdrop frame %s is missing: the placeholder is shown",
                        frameName.c_str());
        UiSupport::replaceImage(tile, frameName);
    }
}

} // namespace

EndingBackground* EndingBackground::create() {
    auto* node = new EndingBackground();
    if (!node->init()) {
        return engine::finishCreate(node, false);
    }
    node->setup();
    return engine::finishCreate(node, true);
}

EndingBackground::~EndingBackground() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::getInstance()->removeTextureForKey(kSheetTexture);
}

engine::Sprite* EndingBackground::makeTile() {
    engine::Sprite* tile = engine::Sprite::create();
    showFrame(tile, kFirstTile);
    tile->setAnchorPoint({0.5f, 0.0f});
    tile->setTag(1);
    addChild(tile);
    tiles_.push_back(tile);
    return tile;
}

void EndingBackground::setup() {
    if (engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture) <= 0) {
        ENGINE_LOG_WARN("ending", "backdrop sheet %s gave no frames", kSheet);
    }
    const float top = UiSupport::winSize().height;
    for (int i = 1; i <= kRows; ++i) {
        engine::Sprite* left = makeTile();
        const engine::Size tileSize = left->getContentSize();
        // The anchor is the bottom edge, so with a 1000-high window and 200-high tiles row 1 sits
        // at 800 and reaches the top edge, and row 7 sits at -400.
        left->setPosition(tileSize.width / 2.0f, top - static_cast<float>(i) * tileSize.height);
        engine::Sprite* right = makeTile();
        right->setPosition(left->getPositionX() + tileSize.width, left->getPositionY());
    }
}

void EndingBackground::moveBackground(int speed) {
    const float top = UiSupport::winSize().height;
    for (engine::Sprite* tile : tiles_) {
        const engine::Vec2 onScreen = convertToWorldSpace(tile->getPosition());
        // The tested point is the tile's bottom edge, so a tile is moved only once all of it is
        // above the screen.
        if (onScreen.y <= top) {
            continue;
        }
        // Seven tile heights put it one row under the lowest tile: with 200-high tiles, from 800
        // to -600 while the lowest is at -400.
        tile->setPositionY(tile->getPositionY() - kRows * tile->getContentSize().height);
        if (tile->getTag() != speed) {
            // Only the picture number is capped; the tag keeps the raw step, so at step 7 a tile
            // tagged 6 is given picture 6 once more.
            showFrame(tile, engine::formatString("ed_background_stage%d.png", std::min(speed, maxPicture_)));
            tile->setTag(speed);
        }
    }
}
