/*
 * Draws the title card and plays the countdown that follows it. showStageTitle comes first, as it
 * creates the disc, the texts and the hidden ready picture that the later steps look up by tag or
 * by pointer. hiddenStageTitleBackground then lightens the card, and startStageProgress sets off
 * the disc, the drop and the change to "go" as actions running side by side. A picture that failed
 * to load is left out, and the countdown still reaches its call-back.
 */
#include "game/stage/StageTitleLayer.h"

#include "engine/core/Director.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressFromTo.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "game/app/UiSupport.h"

namespace {

constexpr float kReadyScale = 4.0f;

// Adds one line of text with its size scaled to the layout. The anchor decides which point of the
// text lies on `position`. If the label can't be made, nothing is added and null is returned.
engine::Label* addTitleLine(engine::Node* parent, const std::string& text, float size, engine::Vec2 anchor,
                            engine::Vec2 position) {
    engine::Label* label =
        engine::Label::createWithTTF(text, UiSupport::kFont, size * UiSupport::layoutFactor());
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
        parent->addChild(label);
    }
    return label;
}

} // namespace

StageTitleLayer* StageTitleLayer::create() {
    auto* layer = new StageTitleLayer();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::finishCreate(layer, layer->initWithColor({0, 0, 0, 255}, win.width, win.height));
}

void StageTitleLayer::showStageTitle(const std::string& worldName, const std::string& dungeonName,
                                     const std::string& stageTitle) {
    worldName_ = worldName;
    dungeonName_ = dungeonName;
    stageTitle_ = stageTitle;
    engine::Size win = getContentSize();
    engine::Vec2 centre{win.width / 2, win.height / 2};
    engine::Sprite* disc = engine::Sprite::create("timer.png");
    float discHeight = disc ? disc->getContentSize().height : 0;
    if (engine::ProgressTimer* timer = disc ? engine::ProgressTimer::create(disc) : nullptr) {
        timer->setType(engine::ProgressTimer::Type::Radial);
        timer->setPercentage(0);
        timer->setPosition(centre);
        addChild(timer, 0, kTimerTag);
    }
    // Both lines use the window's centre: the dungeon name stands on it by its bottom edge and the
    // stage title hangs from it by its top edge, so they can't overlap whatever their heights.
    addTitleLine(this, dungeonName, 52, {0.5f, 0.0f}, centre);
    addTitleLine(this, stageTitle, 42, {0.5f, 1.0f}, centre);
    addTitleLine(this, worldName, 42, {0.5f, 1.0f}, {win.width / 2, win.height / 8 * 5});
    if (engine::Label* loading =
            engine::Label::createWithTTF("Now Loading", UiSupport::kFont, 36 * UiSupport::layoutFactor())) {
        engine::Size size = loading->getContentSize();
        loading->setPosition({win.width - 0.75f * size.width, size.height});
        addChild(loading, 0, kLoadingTag);
    }
    ready_ = engine::Sprite::createWithSpriteFrameName("progress_start_ready.png");
    if (ready_) {
        ready_->setScale(kReadyScale);
        ready_->setVisible(false);
        // The distance of the drop is the picture's scaled height: 20 high at scale 4 gives 80.
        // The picture starts that far above its resting place, which is 0.3 of the disc's height
        // over the centre, and startStageProgress moves it down by the same amount.
        readyDrop_ = kReadyScale * ready_->getContentSize().height;
        ready_->setPosition({centre.x, centre.y + 0.3f * discHeight + readyDrop_});
        addChild(ready_, 1);
    }
}

void StageTitleLayer::hiddenStageTitleBackground() {
    setOpacity(kVeilOpacity);
    if (engine::Node* loading = getChildByTag(kLoadingTag)) {
        loading->removeFromParentAndCleanup(true);
    }
}

void StageTitleLayer::startStageProgress(engine::FiniteTimeAction* callback) {
    if (engine::Node* timer = getChildByTag(kTimerTag)) {
        auto* progress = static_cast<engine::ProgressTimer*>(timer);
        progress->setReverseDirection(true);
        progress->runAction(
            engine::Sequence::create({engine::ProgressFromTo::create(kCountdownSeconds, 100, 0), callback}));
    } else {
        // Without a disc the layer itself waits just as long, so the call-back comes at the same
        // moment.
        runAction(engine::Sequence::create({engine::DelayTime::create(kCountdownSeconds), callback}));
    }
    if (ready_) {
        ready_->setVisible(true);
        ready_->runAction(engine::MoveBy::create(kReadyDropSeconds, {0, -readyDrop_}));
    }
    // "Go" appears at 1.25 s and the call-back runs at 1.5 s, which leaves it a quarter of a
    // second on view before play begins.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kGoSeconds), engine::CallFunc::create([this] { showGoSprite(); })}));
}

void StageTitleLayer::showGoSprite() {
    go_ = engine::Sprite::createWithSpriteFrameName("progress_start_go.png");
    // Scale and place are copied while the ready picture still exists, so this must stay ahead of
    // its removal below. Without a ready picture "go" keeps its default scale and place.
    if (go_ && ready_) {
        go_->setScale(ready_->getScale());
        go_->setPosition(ready_->getPosition());
    }
    if (go_) {
        addChild(go_, 2);
    }
    if (ready_) {
        ready_->removeFromParentAndCleanup(true);
        // Removal may free the sprite, so the pointer is cleared and getReadySprite returns null
        // from here on.
        ready_ = nullptr;
    }
}
