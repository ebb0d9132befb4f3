#include "game/scenes/retired/StageBackground.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

namespace {

/// The rows sit a third of a picture above the window's middle, then one picture lower each.
constexpr float kFirstRowRaise = 1.0f / 3.0f;
constexpr float kFirstColumnOffset = 1.5f;
/// A copy wraps once its top is this share of a picture below the window, or it is half a picture
/// above the window.
constexpr float kBottomWrapShare = 1.0f / 5.0f;
constexpr float kTopWrapShare = 0.5f;
constexpr float kRightWrapWidths = 3.5f;
/// Wraps move by three heights and four widths.
constexpr float kVerticalWrapRows = 3.0f;
constexpr float kHorizontalWrapColumns = 4.0f;

} // namespace

StageBackground* StageBackground::create(int number, engine::Vec2 position) {
    auto* node = new StageBackground();
    if (!engine::finishCreate(node, node->init())) {
        return nullptr;
    }
    node->retain();
    node->setup(number, position);
    return node;
}

void StageBackground::setup(int /*number*/, engine::Vec2 position) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            engine::Sprite* copy = engine::Sprite::create(kPicture);
            if (!copy) {
                continue;
            }
            const engine::Size size = copy->getContentSize();
            const float y = position.y + window.height / 2.0f + size.height * kFirstRowRaise -
                            static_cast<float>(row) * size.height;
            const float x =
                position.x - kFirstColumnOffset * size.width + static_cast<float>(column) * size.width;
            copy->setPosition(x, y);
            addChild(copy);
        }
    }
}

void StageBackground::moveBackground() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (engine::Node* child : getChildren()) {
        const engine::Size size = child->getContentSize();
        const engine::Vec2 world = convertToWorldSpace(child->getPosition());
        engine::Vec2 position = child->getPosition();
        if (world.y + size.height * kBottomWrapShare < 0.0f) {
            position.y += kVerticalWrapRows * size.height;
        } else if (world.y - (window.height + size.height * kTopWrapShare) > 0.0f) {
            position.y -= kVerticalWrapRows * size.height;
        }
        if (world.x + size.width / 2.0f < 0.0f) {
            position.x += kHorizontalWrapColumns * size.width;
        } else if (world.x - kRightWrapWidths * size.width > 0.0f) {
            position.x -= kHorizontalWrapColumns * size.width;
        }
        child->setPosition(position);
    }
}
