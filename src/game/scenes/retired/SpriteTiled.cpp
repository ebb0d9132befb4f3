/*
 * Covers the visible area with copies of one picture or sheet frame and scrolls them at a fixed
 * velocity. setTile lays the first grid; after that each update moves the copies, removes those
 * that have left the screen and lets those on its edge add the neighbour that follows them into
 * view. A copy's tag encodes its grid cell, and this is how a neighbour that already exists is
 * recognised.
 */
#include "game/scenes/retired/SpriteTiled.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/UiSupport.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr const char* kTag = "tiled";
constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

enum SpriteClass { kInside = 0, kGone = 1, kOnEdge = 2 };

struct Edges {
    float left, right, bottom, top;
};

// Takes the position as the copy's centre and ignores any scale: a copy 64 wide at x = 100 spans
// 68 to 132.
Edges edgesOf(const engine::Sprite* copy) {
    const engine::Vec2 position = copy->getPosition();
    const engine::Size size = copy->getContentSize();
    return {position.x - size.width / 2.0f, position.x + size.width / 2.0f, position.y - size.height / 2.0f,
            position.y + size.height / 2.0f};
}

} // namespace

SpriteTiled* SpriteTiled::createWithSprite(const std::string& file, float speed, float angle) {
    auto* node = new SpriteTiled();
    return engine::finishCreate(node, node->initWithFile(file, speed, angle, false));
}

SpriteTiled* SpriteTiled::createWithSpriteFrame(const std::string& sheetFile, const std::string& frameName,
                                                float speed, float angle) {
    auto* node = new SpriteTiled();
    // Must be set before initWithFile, which loads this sheet when the frame flag is on.
    node->sheetFile_ = sheetFile;
    return engine::finishCreate(node, node->initWithFile(frameName, speed, angle, true));
}

bool SpriteTiled::initWithFile(const std::string& file, float speed, float angle, bool frameFlag) {
    if (!engine::Node::init()) {
        return false;
    }
    // The shared texture: the picture, or the sheet the frame lives in.
    const std::string& picture = frameFlag ? sheetFile_ : file;
    if (!engine::TextureCache::getInstance()->addImage(picture)) {
        return false;
    }
    tileName_ = file;
    speed_ = speed;
    const double radians = static_cast<double>(angle) * kDegreesToRadians;
    // The angle is in degrees, 0 pointing right and 90 up: speed 2 at 90 gives about (0, 2). The
    // result is a distance per update, not per second, as update ignores the elapsed time.
    velocity_ = {static_cast<float>(std::cos(radians) * speed),
                 static_cast<float>(std::sin(radians) * speed)};
    frameFlag_ = frameFlag;
    visibleSize_ = engine::Director::getInstance()->getVisibleSize();
    // setTile reads the tile name, the frame flag and the visible size, so it comes after all of
    // them.
    setTile();
    scheduleUpdate();
    return true;
}

engine::Sprite* SpriteTiled::makeSprite() {
    engine::Sprite* copy =
        frameFlag_ ? engine::Sprite::createWithSpriteFrameName(tileName_) : engine::Sprite::create(tileName_);
    if (!copy) {
        return nullptr;
    }
    UiSupport::useNearestFilter(copy);
    copy->setOpacity(kCopyOpacity);
    return copy;
}

engine::Sprite* SpriteTiled::makeTaggedCopy(int tag) {
    engine::Sprite* copy = makeSprite();
    if (!copy) {
        ENGINE_LOG_WARN(kTag, "no copy of %s could be made: tile %d skipped", tileName_.c_str(), tag);
        return nullptr;
    }
    // Only the first copy that succeeds sets the tile size; the grid positions in setTile depend
    // on it.
    if (tileSize_.width == 0.0f && tileSize_.height == 0.0f) {
        tileSize_ = copy->getContentSize();
    }
    copy->setTag(tag);
    return copy;
}

void SpriteTiled::setTile() {
    int column = 0;
    int row = 0;
    // Column 0 lies just outside the left border: with tiles 100 wide its centre is at -50 and
    // column 1's at 50. Rows work the same way from the bottom.
    auto centreX = [this](int c) {
        return static_cast<float>(c - 1) * tileSize_.width + tileSize_.width / 2.0f;
    };
    auto centreY = [this](int r) {
        return static_cast<float>(r - 1) * tileSize_.height + tileSize_.height / 2.0f;
    };
    // The limit also ends the loop when no copy can be made: the tile size then stays 0, every
    // centre is 0 and the width test never lets a row finish.
    for (int made = 0; made < kMaxInitialCopies; ++made) {
        if (engine::Sprite* copy = makeTaggedCopy(getSpriteTag(column, row))) {
            // The first copy gives the tile size, so its place is worked out after it is made.
            copy->setPosition(centreX(column), centreY(row));
            addChild(copy);
        }
        ++column;
        if (centreX(column) <= visibleSize_.width) {
            continue;
        }
        // Tests the row just laid, so the grid ends with the first row whose centre is above the
        // visible height.
        if (centreY(row) > visibleSize_.height) {
            break;
        }
        column = 0;
        ++row;
    }
}

int SpriteTiled::getSpriteTag(int column, int row) const {
    return kRowStride * row + column + kTagBase;
}

// Quotient and remainder recombine to the same offset, even a negative one, so a neighbour's tag
// is this tag plus or minus 1 for a column and plus or minus kRowStride for a row.
SpriteTiled::TilePos SpriteTiled::getTilePos(int tag) const {
    const int offset = tag - kTagBase;
    return {offset % kRowStride, offset / kRowStride};
}

void SpriteTiled::update(float /*dt*/) {
    // A copy of the list: moving copies adds and removes children.
    const std::vector<engine::Node*> children = getChildren();
    // moveSprite removes no child but the one it is given, so the entries still to come stay
    // valid.
    for (engine::Node* child : children) {
        if (auto* copy = dynamic_cast<engine::Sprite*>(child)) {
            moveSprite(copy);
        }
    }
}

void SpriteTiled::moveSprite(engine::Sprite* copy) {
    // The copy is judged where it stood before the move, while its neighbour is placed from the
    // moved position. The new neighbour is not in the list update is walking, so it is not moved a
    // second time and the seam stays closed.
    const int type = typeOfSprite(copy);
    copy->setPosition(copy->getPosition() + velocity_);
    if (type == kGone) {
        removeChild(copy, true);
    } else if (type == kOnEdge) {
        makeAroundTile(copy);
    }
}

int SpriteTiled::typeOfSprite(engine::Sprite* copy) const {
    const Edges e = edgesOf(copy);
    const float w = visibleSize_.width;
    const float h = visibleSize_.height;
    if (e.left > 0.0f && e.right < w && e.bottom > 0.0f && e.top < h) {
        return kInside;
    }
    // Touching the border still counts as on the edge: a copy spanning -100 to 0 is kept, one
    // spanning -101 to -1 is gone. Column 0 of the first grid depends on this.
    if (e.right < 0.0f || e.left > w || e.top < 0.0f || e.bottom > h) {
        return kGone;
    }
    return kOnEdge;
}

void SpriteTiled::makeAroundTile(engine::Sprite* copy) {
    const TilePos at = getTilePos(copy->getTag());
    const engine::Vec2 position = copy->getPosition();
    const engine::Size size = copy->getContentSize();
    const Edges e = edgesOf(copy);
    // New copies are needed on the side the motion comes from. Moving down on a screen 480 high, a
    // copy 100 high whose top has reached 479 has its centre at 429, so the one above goes to 529.
    // A velocity of 0 is treated like a positive one.
    if (velocity_.y < 0.0f && e.top <= visibleSize_.height) {
        makeTile(getSpriteTag(at.x, at.y + 1), position + engine::Vec2(0.0f, size.height));
    } else if (velocity_.y >= 0.0f && e.bottom >= 0.0f) {
        makeTile(getSpriteTag(at.x, at.y - 1), position - engine::Vec2(0.0f, size.height));
    }
    if (velocity_.x >= 0.0f && e.left >= 0.0f) {
        makeTile(getSpriteTag(at.x - 1, at.y), position - engine::Vec2(size.width, 0.0f));
    } else if (velocity_.x < 0.0f && e.right <= visibleSize_.width) {
        makeTile(getSpriteTag(at.x + 1, at.y), position + engine::Vec2(size.width, 0.0f));
    }
}

void SpriteTiled::makeTile(int tag, engine::Vec2 position) {
    // An edge copy asks for the same neighbour at update after update, and two copies can ask for
    // one cell; the tag lookup keeps each cell to a single copy.
    if (getChildByTag(tag)) {
        return;
    }
    if (engine::Sprite* copy = makeTaggedCopy(tag)) {
        copy->setPosition(position);
        addChild(copy);
    }
}
