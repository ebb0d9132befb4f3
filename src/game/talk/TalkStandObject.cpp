/*
 * Stages one speaker of a talk: it builds a stand node holding picture and window, puts the label
 * in the window, and plays a line's text, picture, mark and effects. `setup` has to come before
 * `showMessage`, which also stores the fade-out type that the next `backLayer` acts on and the two
 * effects that `callbackTalkLabel` runs. The local z-order doubles as the record of whether the
 * side is in front, so `previousLayer` and `backLayer` act only on a change. Stand, picture,
 * window and label are raw pointers into the node tree, so they are nulled or replaced when their
 * nodes go.
 */
#include "game/talk/TalkStandObject.h"

#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/FadeOut.h"
#include "engine/core/actions/JumpBy.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/OrbitFlip.h"
#include "engine/core/actions/Repeat.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/Spawn.h"
#include "engine/core/actions/TintTo.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/app/UiSupport.h"
#include "game/talk/TalkLabel.h"
#include "game/talk/TalkPictureKey.h"

#include <cmath>

namespace {

// Same values as `TalkLayer::kLeftSideZ` and `kRightSideZ`: a side added at 2 already counts as in
// front, one added at 1 as behind.
constexpr int kFrontZ = 2;
constexpr int kBackZ = 1;
constexpr float kBackScale = 0.75f;
constexpr float kStepSeconds = 0.1f;
constexpr float kSlideInSeconds = 0.2f;
// Equal to `kSlideInSeconds`, so the picture starts turning back just as the stand arrives; change
// the two together.
constexpr float kFlipBackDelay = 0.2f;
constexpr float kFlipSeconds = 0.1f;
// Equal to `kFlipSeconds`: the stand waits until the picture has finished its turn before it
// leaves.
constexpr float kSlideOutDelay = 0.1f;
constexpr float kSlideOutSeconds = 0.2f;
constexpr float kFontSize = 36.0f;
constexpr float kWindowCentre = 60.0f;
constexpr float kWindowCentreSize = 2.0f;
constexpr float kWindowMargin = 80.0f;
constexpr float kWindowRise = 2.3f;
constexpr float kLabelWidthFactor = 0.89f;
constexpr float kEmoteScale = 1.5f;
constexpr float kEmoteFrameSeconds = 0.5f;
constexpr float kColourStepSeconds = 0.25f;
constexpr float kWhiteStepSeconds = 0.5f;
constexpr float kPictureFadeSeconds = 2.0f;
constexpr float kJumpSeconds = 2.0f;
constexpr float kBobSeconds = 0.5f;
constexpr float kBobHeightFactor = 0.15f;
constexpr float kFlyOffSeconds = 0.3f;
constexpr float kDropToY = -1000.0f;
constexpr float kSweepToX = -800.0f;
constexpr const char* kHitWall = "hit_wall.mp3";
constexpr const char* kSpaceship = "spaceship.mp3";

/// A 180° turn about the vertical axis over `seconds` (0: at once); `degrees` 0 sets the picture back.
engine::OrbitFlip* turn(float seconds, float degrees) {
    return engine::OrbitFlip::create(seconds, degrees == 0.0f ? 0.0f : 1.0f, 0.0f, 0.0f, degrees, 0.0f, 0.0f);
}

/// The overlay's screen shake: up, down twice as far, up again, twice.
engine::Action* shakeAction() {
    // The three moves add up to zero, so the overlay ends where it began: at a height of 1000 they
    // are +20, -40 and +20, in 0.1 s a round.
    const float h = UiSupport::winSize().height;
    auto* once = engine::Sequence::create({engine::MoveBy::create(0.025f, engine::Vec2(0.0f, h / 50.0f)),
                                           engine::MoveBy::create(0.05f, engine::Vec2(0.0f, -h / 25.0f)),
                                           engine::MoveBy::create(0.025f, engine::Vec2(0.0f, h / 50.0f))});
    return engine::Repeat::create(once, 2);
}

/// Red, cyan, blue, a quarter second each, forever.
engine::Action* colourCycle() {
    // Has no end of its own: it runs until the node's actions are stopped or the node is removed.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::TintTo::create(kColourStepSeconds, 255, 0, 0),
                                  engine::TintTo::create(kColourStepSeconds, 0, 255, 255),
                                  engine::TintTo::create(kColourStepSeconds, 0, 0, 255)}));
}

engine::Action* twoFrameAnimation(const std::string& stem) {
    engine::Animation* animation = engine::Animation::create();
    animation->addSpriteFrameWithFile(stem + "_0.png");
    animation->addSpriteFrameWithFile(stem + "_1.png");
    animation->setDelayPerUnit(kEmoteFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    return engine::RepeatForever::create(engine::Animate::create(animation));
}

/// The mark picture of an emote and its endless animation; empty when the emote has no mark.
struct EmoteMark {
    std::string picture;
    std::string animationStem; ///< two frames "<stem>_0.png", "<stem>_1.png"
    bool wonder = false;
    bool coldSweat = false;
};

EmoteMark emoteMarkFor(int emoteType) {
    switch (emoteType) {
    case 1:
        return {"emote_anger_0.png", "emote_anger"};
    case 14:
        return {"emote_heart_0.png", "emote_heart"};
    case 20:
        return {"emote_envy_0.png", "emote_envy"};
    case 5:
    case 18:
        return {"emote_wonder.png", "", true};
    case 8:
        return {"emote_cold_sweat.png", "", false, true};
    default:
        return {};
    }
}

} // namespace

TalkStandObject* TalkStandObject::create() {
    auto* side = new TalkStandObject();
    return engine::finishCreate(side, side->init());
}

bool TalkStandObject::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kDimOpacity);
    return true;
}

// Forwards to the shared header function, so a new character's key is added there and not here.
std::string TalkStandObject::pictureKeyFor(int charaId) {
    return talkPictureKey(charaId);
}

// ---- setup ------------------------------------------------------------------------------------

void TalkStandObject::setup(int charaId, TalkPositionType side, TalkFadeType fadeIn) {
    // A side can come back while its last stand is still sliding out: that stand goes now, with its
    // actions, so its pending end can never empty the new one.
    clearStand();
    // `clearStand` empties the stand but leaves the node itself in place, so it is detached here
    // before `buildStand` overwrites the pointer.
    if (stand_) {
        stand_->removeFromParent();
        stand_ = nullptr;
    }
    // Has to follow `clearStand`, which sets it to false. It stays true even if the window or
    // label cannot be made, and `isNextMessage` relies on that.
    isSetup_ = true;
    // Set before the build steps, which all read it through `isLeft()`. Their order matters too:
    // the window is attached to the stand and the label to the window.
    side_ = side;
    buildStand(charaId);
    buildWindow();
    buildLabel();
    runEntryFade(fadeIn);
}

void TalkStandObject::buildStand(int charaId) {
    const engine::Size win = UiSupport::winSize();
    stand_ = engine::Node::create();
    stand_->setPosition(isLeft() ? win.width / 4.0f : 3.0f * win.width / 4.0f, win.height / 20.0f);
    addChild(stand_);

    // Only the first picture: `showMessage` replaces the texture with the one for the line's
    // character and emote. The picture may be null, so later uses check it.
    picture_ = engine::Sprite::create(charaId == 2 ? "yuni_0.png" : "mabi_0.png");
    if (picture_) {
        UiSupport::useNearestFilter(picture_);
        picture_->setScale(1.0f);
        picture_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        picture_->setPosition(0.0f, win.height / 4.0f);
        picture_->setFlippedX(!isLeft());
        stand_->addChild(picture_, 0, kPictureTag);
    }
}

void TalkStandObject::buildWindow() {
    const engine::Size win = UiSupport::winSize();
    const float p = UiSupport::layoutFactor();
    const char* frame = isLeft() ? "talk_window_frame_left.png" : "talk_window_frame_right.png";
    // The centre rectangle is the part that stretches; the frame's borders around it keep their
    // size when the window is widened below.
    window_ = engine::Scale9Sprite::create(frame, engine::Rect(kWindowCentre * p, kWindowCentre * p,
                                                               kWindowCentreSize * p, kWindowCentreSize * p));
    if (!window_) {
        return;
    }
    window_->setContentSize(engine::Size(win.width - kWindowMargin * p, win.height / 4.0f));
    window_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    const float height = window_->getContentSize().height;
    // The position is relative to the stand, and both sides end up centred on the screen: at a
    // width of 960 the left is 240 + 240 = 480 and the right 720 - 240 = 480.
    window_->setPosition(isLeft() ? win.width / 4.0f : -win.width / 4.0f, kWindowRise * height);
    stand_->addChild(window_, kWindowZ, kWindowTag);
}

void TalkStandObject::buildLabel() {
    const float p = UiSupport::layoutFactor();
    // The scaled size is cut to a whole number: a factor of 0.7 gives 25.2 and so 25. Without a
    // window there is nothing to hold a label, so none is made.
    label_ = window_ ? TalkLabel::createWithTTF({UiSupport::kFont, float(int(kFontSize * p))}, "",
                                                engine::TextHAlignment::Left, 0)
                     : nullptr;
    if (!label_) {
        ENGINE_LOG_WARN("talk", "no talk label (font %s); the side shows its lines without text",
                        UiSupport::kFont);
        return;
    }
    const engine::Size window = window_->getContentSize();
    label_->setDelegate(this);
    label_->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    label_->setColor(engine::Color3B::white());
    label_->setDimensions(kLabelWidthFactor * window.width, window.height);
    window_->addChild(label_, kLabelZ);
    label_->setOriginalPosition(engine::Vec2(window.width / 20.0f, 1.05f * window.height));
}

void TalkStandObject::runEntryFade(TalkFadeType fadeIn) {
    if (fadeIn != TalkFadeSlideIn && fadeIn != TalkFadeSlideInShake) {
        return;
    }
    // Taken before the stand is moved away, as it is the slide's target. The stand enters from the
    // far edge: at a width of 960 the left one travels from 960 to 240, the right one from 0 to
    // 720.
    const engine::Vec2 place = stand_->getPosition();
    stand_->setPosition(isLeft() ? UiSupport::winSize().width : 0.0f, place.y);
    stand_->runAction(engine::MoveTo::create(kSlideInSeconds, place));
    if (picture_) {
        picture_->runAction(engine::Sequence::create(
            {turn(0.0f, 180.0f), engine::DelayTime::create(kFlipBackDelay), turn(kFlipSeconds, 0.0f)}));
    }
    if (fadeIn == TalkFadeSlideInShake) {
        shakeOverlay();
    }
}

void TalkStandObject::shakeOverlay() {
    // Shaking the parent moves both sides together. A side without a parent only plays the sound.
    if (engine::Node* overlay = getParent()) {
        overlay->runAction(shakeAction());
    }
    UiSupport::playEffect(kHitWall);
}

// ---- stepping forward and back ----------------------------------------------------------------

void TalkStandObject::previousLayer() {
    if (getLocalZOrder() == kFrontZ) {
        return;
    }
    setLocalZOrder(kFrontZ);
    if (!stand_) {
        return;
    }
    const engine::Size win = UiSupport::winSize();
    // Exactly the opposite of the step in `backLayer`, so stepping back and forward again returns
    // the stand to its place. The z-order check above keeps a repeated call from adding a second
    // step.
    const engine::Vec2 forward(isLeft() ? win.width / 14.0f : -win.width / 14.0f, win.height / 20.0f);
    stand_->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(kStepSeconds, 1.0f), engine::MoveBy::create(kStepSeconds, forward)}));
}

void TalkStandObject::backLayer() {
    if (getLocalZOrder() == kBackZ) {
        return;
    }
    setLocalZOrder(kBackZ);
    if (label_) {
        label_->clearAssist();
    }
    if (!stand_) {
        return;
    }
    // This type keeps the window and the set-up state, so the side can speak again without a new
    // `setup`. The other types drop the window below.
    if (fadeOutType_ == TalkFadeStepBack) {
        const engine::Size win = UiSupport::winSize();
        const engine::Vec2 back(isLeft() ? -win.width / 14.0f : win.width / 14.0f, -win.height / 20.0f);
        stand_->runAction(engine::Spawn::create(
            {engine::ScaleTo::create(kStepSeconds, kBackScale), engine::MoveBy::create(kStepSeconds, back)}));
        return;
    }
    removeWindow();
    stand_->setScale(kBackScale);
    if (fadeOutType_ == TalkFadeSlideOut) {
        slideOut();
    } else if (fadeOutType_ == TalkFadeVanish) {
        clearStand();
    }
}

void TalkStandObject::removeWindow() {
    if (window_) {
        window_->removeFromParent();
    }
    window_ = nullptr;
    // The label is a child of the window and goes with it, so both pointers are nulled together.
    label_ = nullptr;
    // Without its window the side cannot show a line: the next one on this side builds it afresh.
    isSetup_ = false;
}

void TalkStandObject::clearStand() {
    isSetup_ = false;
    if (picture_) {
        picture_->stopAllActions();
    }
    if (stand_) {
        // The stand node itself stays, because `slideOut` calls this from an action running on
        // that node.
        stand_->removeAllChildren();
    }
    picture_ = nullptr;
    window_ = nullptr;
    label_ = nullptr;
}

void TalkStandObject::slideOut() {
    const engine::Size win = UiSupport::winSize();
    const float width = picture_ ? picture_->getContentSize().width : 0.0f;
    // Half the picture's width past the edge is enough because the picture is centred on the
    // stand. A 300 wide picture at x = -150 and scale 0.75 covers -262.5 to -37.5, fully out of
    // view.
    const engine::Vec2 away(isLeft() ? -width / 2.0f : win.width + width / 2.0f, stand_->getPositionY());
    // Remembered so that the callback clears only the stand it was started for, not one that
    // `setup` has put in its place.
    engine::Node* leaving = stand_;
    stand_->runAction(engine::Sequence::create({engine::DelayTime::create(kSlideOutDelay),
                                                engine::MoveTo::create(kSlideOutSeconds, away),
                                                engine::CallFunc::create([this, leaving]() {
                                                    if (leaving == stand_) {
                                                        clearStand();
                                                    }
                                                })}));
    if (picture_) {
        picture_->runAction(engine::Sequence::create(
            {turn(kFlipSeconds, 180.0f), engine::DelayTime::create(kSlideOutSeconds), turn(0.0f, 0.0f)}));
    }
}

// ---- lines --------------------------------------------------------------------------------------

void TalkStandObject::showMessage(TalkData line, bool hasSuccessor, TalkFadeType fadeIn, TalkFadeType fadeOut,
                                  TalkMessageType messageIn, TalkMessageType messageOut) {
    (void)fadeIn;
    // The previous line's mark goes first; otherwise marks would pile up under the same tag, and a
    // line without a mark would keep the old one.
    if (window_) {
        window_->removeChildByTag(kEmoteTag, true);
    }
    if (label_) {
        label_->setStringWithRunText(line.message, kSecondsPerCharacter, hasSuccessor);
    }
    // Kept for the next `backLayer`, so a side leaves in the way its latest line asked for. The
    // two effects must be stored before the start report below, which reads them.
    fadeOutType_ = fadeOut;
    messageInType_ = messageIn;
    messageOutType_ = messageOut;
    if (picture_) {
        // Character 2 with emote 5 gives "yuni_5.png". The filter is set again afterwards because
        // it belongs to the texture, which has just changed.
        picture_->setTexture(
            engine::formatString("%s_%d.png", pictureKeyFor(line.talkCharaId).c_str(), line.emoteType));
        UiSupport::useNearestFilter(picture_);
        picture_->setScale(1.0f);
    }
    showEmote(line.emoteType);
    callbackTalkLabel(TalkMessageEffectStart);
    if (!label_) {
        // No text to type: the line counts as whole at once.
        callbackTalkLabel(TalkMessageEffectEnd);
    }
}

void TalkStandObject::showEmote(int emoteType) {
    const EmoteMark mark = emoteMarkFor(emoteType);
    if (mark.picture.empty() || !window_) {
        return;
    }
    engine::Sprite* sprite = engine::Sprite::create(mark.picture);
    if (!sprite) {
        return;
    }
    const engine::Size window = window_->getContentSize();
    const engine::Size size = sprite->getContentSize();
    // With the anchor at the bottom centre, the mark sticks out over the window's top right
    // corner: in an 880 by 160 window a 40 by 40 mark sits at (860, 140) and, scaled by 1.5,
    // covers y 140 to 200.
    sprite->setPosition(window.width - size.width / 2.0f, window.height - size.height / 2.0f);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    UiSupport::useNearestFilter(sprite);
    sprite->setScale(kEmoteScale);
    window_->addChild(sprite, kEmoteZ, kEmoteTag);
    if (!mark.animationStem.empty()) {
        sprite->runAction(twoFrameAnimation(mark.animationStem));
    } else if (mark.wonder) {
        // Shrinks from 1.5 to 1 at first, then swings between 1 and 2, one round taking 0.75 s.
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.25f, 1.0f), engine::ScaleTo::create(0.5f, 2.0f)})));
    } else if (mark.coldSweat) {
        // Each round slides down by this much, rests, then jumps back up at once, so the mark does
        // not drift however long the line stays.
        const float drop = window.height / 15.0f;
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(1.5f, engine::Vec2(0.0f, -drop)), engine::DelayTime::create(2.0f),
             engine::MoveBy::create(0.0f, engine::Vec2(0.0f, drop))})));
    }
}

bool TalkStandObject::isNextMessage() {
    if (!label_) {
        // A side set up without a label (no font) shows its lines whole at once.
        return isSetup_;
    }
    return label_->isNextText();
}

void TalkStandObject::callbackTalkLabel(TalkMessageEffectType type) {
    runEffect(type == TalkMessageEffectStart ? messageInType_ : messageOutType_);
}

void TalkStandObject::runEffect(int effect) {
    // The height as drawn, with the scale applied; `fabs` keeps it positive for a vertically
    // mirrored picture.
    const float pictureHeight =
        picture_ ? picture_->getContentSize().height * std::fabs(picture_->getScaleY()) : 0.0f;
    switch (effect) {
    case TalkMessageShake:
        shakeOverlay();
        break;
    case TalkMessageLayerColours:
        UiSupport::playEffect(kSpaceship);
        // Outlasts the line that started it: in this class only `TalkMessageLayerReset` stops the
        // side's own actions.
        runAction(colourCycle());
        break;
    case TalkMessagePictureColours:
        UiSupport::playEffect(kSpaceship);
        if (picture_) {
            picture_->runAction(colourCycle());
            picture_->runAction(engine::FadeOut::create(kPictureFadeSeconds));
        }
        break;
    case TalkMessageWhiteOut: {
        // The layer turns white at its current opacity, then thickens to 128, 192 and 255 after
        // 0.5, 1.0 and 1.5 s. It stays opaque until a reset.
        setColor(engine::Color3B::white());
        auto opacity = [this](uint8_t value) {
            return engine::CallFunc::create([this, value] { setOpacity(value); });
        };
        runAction(engine::Sequence::create({engine::DelayTime::create(kWhiteStepSeconds), opacity(128),
                                            engine::DelayTime::create(kWhiteStepSeconds), opacity(192),
                                            engine::DelayTime::create(kWhiteStepSeconds), opacity(255)}));
        break;
    }
    case TalkMessageLayerReset:
        // Stopping comes first, or a running colour cycle or a pending opacity step would
        // overwrite the values set here. Actions of the stand and picture go on.
        stopAllActions();
        setColor(engine::Color3B::black());
        setOpacity(kDimOpacity);
        break;
    case TalkMessageJump:
        if (picture_) {
            picture_->runAction(
                engine::JumpBy::create(kJumpSeconds, engine::Vec2(0, 0), pictureHeight / 2.0f, 1));
        }
        break;
    case TalkMessageBob:
        if (picture_) {
            const float rise = kBobHeightFactor * pictureHeight;
            // Earlier actions would add their own moves to the bob, and a second bob would double
            // it. Up and down cancel out: a 400 high picture rises 60 and returns within a second.
            picture_->stopAllActions();
            picture_->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::MoveBy::create(kBobSeconds, engine::Vec2(0.0f, rise)),
                                          engine::MoveBy::create(kBobSeconds, engine::Vec2(0.0f, -rise))})));
        }
        break;
    case TalkMessageDrop:
        if (picture_) {
            // The target is relative to the stand. `showMessage` does not move the picture back;
            // it returns to its place when `setup` builds a new one.
            picture_->runAction(
                engine::MoveTo::create(kFlyOffSeconds, engine::Vec2(picture_->getPositionX(), kDropToY)));
        }
        break;
    case TalkMessageSweep:
        // The water sweep of this effect stays unshown: only the picture leaves.
        if (picture_) {
            // Leaves to the left on both sides, as the target does not depend on `isLeft()`.
            picture_->runAction(
                engine::MoveTo::create(kFlyOffSeconds, engine::Vec2(kSweepToX, picture_->getPositionY())));
        }
        break;
    default:
        break;
    }
}
