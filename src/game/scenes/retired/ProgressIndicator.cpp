/*
 * Sets up a dimmed layer with a wheel that runs by itself: init sets the veil's opacity, switches
 * the touch guard on and adds the wheel, whose animation repeats for as long as the layer exists.
 */
#include "game/scenes/retired/ProgressIndicator.h"

#include "engine/core/StringFormat.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "game/app/UiSupport.h"

namespace {

constexpr uint8_t kVeilOpacity = 200;
constexpr float kPopSeconds = 0.1f;

} // namespace

ProgressIndicator* ProgressIndicator::create() {
    auto* spinner = new ProgressIndicator();
    return engine::finishCreate(spinner, spinner->init());
}

bool ProgressIndicator::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kVeilOpacity);
    touchListener_.enable();
    addWheel();
    return true;
}

void ProgressIndicator::addWheel() {
    const engine::Size win = UiSupport::winSize();
    wheelNode_ = engine::Node::create();
    wheelNode_->setName("wheelNode");
    wheelNode_->setPosition(win.width / 2.0f, win.height / 2.0f);
    addChild(wheelNode_);
    wheelNode_->addChild(engine::Sprite::create("indicator_background.png"));

    engine::Sprite* wheel = engine::Sprite::create();
    wheel->setName("wheel");
    wheelNode_->addChild(wheel);
    engine::Animation* turn = engine::Animation::create();
    // Loads indicator_0.png to indicator_7.png; at 0.1 s each, one turn takes 0.8 s.
    for (int k = 0; k < kWheelPictures; ++k) {
        turn->addSpriteFrameWithFile(engine::formatString("indicator_%d.png", k));
    }
    turn->setDelayPerUnit(kWheelPictureSeconds);
    turn->setRestoreOriginalFrame(true);
    wheel->runAction(engine::RepeatForever::create(engine::Animate::create(turn)));

    // The zero-length step sets the scale to 0, so background and wheel pop up together in 0.1 s.
    // Without it the second step would go from 1 to 1 and show nothing.
    wheelNode_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.0f, 0.0f), engine::ScaleTo::create(kPopSeconds, 1.0f)}));
}
