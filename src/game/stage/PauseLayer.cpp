/*
 * Keeps a pause window that is built once, hidden, and then shown and folded away as often as
 * needed. show turns the touches on and dismiss turns them off at once, before the fold ends.
 * Leaving the pause goes through resume, which lets the delegate do the work if there is one. The
 * map opens as a child of this same layer: the window is hidden under it and comes back through
 * callbackMapViewerLayer.
 */
#include "game/stage/PauseLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/StageClearController.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/side/MapViewerLayer.h"
#include "game/stage/PauseLayerDelegate.h"
#include "game/stage/StageBackgroundLayer.h"
#include "game/stage/StageLeave.h"

namespace {

constexpr uint8_t kDimOpacity = 200;
// For a window 1120 high the pause window takes 400.
constexpr float kWindowHeightShare = 2.5f / 7.0f;
// Below the default order of 0, so the sky lies behind the map viewer, which is added at that
// default.
constexpr int kSkyZ = -2;
const engine::Color4B kSkyColour{135, 206, 250, 255};
const engine::Color4F kRuleColour{0.95f, 0.95f, 0.95f, 1.0f};
const engine::Color3B kResumeTint{255, 0, 0};

} // namespace

PauseLayer* PauseLayer::create() {
    auto* layer = new PauseLayer();
    return engine::finishCreate(layer, layer->init());
}

bool PauseLayer::init() {
    engine::Size win = UiSupport::winSize();
    if (!engine::LayerColor::initWithColor({0, 0, 0, kDimOpacity}, win.width, win.height)) {
        return false;
    }
    // The window comes first because the next call disables the buttons it creates. The layer then
    // waits, invisible and letting touches through, until show is called.
    buildWindow();
    setLayerTouchEnable(false);
    setVisible(false);
    return true;
}

bool PauseLayer::isStageReached(int dungeonId, int stageId, int nextDungeonId, int nextStageId) {
    return dungeonId < nextDungeonId || stageId <= nextStageId;
}

// `x` is an offset from the middle of the window, which must already have its size. Returns null
// when the button image can't be loaded.
engine::Button* PauseLayer::addIconButton(const char* icon, const char* captionKey, engine::Size size,
                                          float x) {
    float p = UiSupport::layoutFactor();
    engine::Button* button = engine::Button::create("common_button.png");
    if (!button) {
        return nullptr;
    }
    button->setScale9Enabled(true);
    button->setContentSize(size);
    button->setName(captionKey);
    engine::Size windowSize = window_->getContentSize();
    button->setPosition({windowSize.width / 2 + x, windowSize.height / 2 + 0.13f * size.height});
    window_->addChild(button);
    // Children of the button are placed from its lower-left corner, so its middle is half its
    // size.
    engine::Vec2 middle{size.width / 2, size.height / 2};
    float iconHeight = 0;
    if (engine::Sprite* picture = engine::Sprite::create(icon)) {
        picture->setScale(0.4f);
        picture->setPosition({middle.x, middle.y + 0.08f * size.height});
        // This is the size before scaling. An icon 200 high is drawn 80 high and reaches 40 below
        // its centre; the caption is centred 0.18 * 200 = 36 below, over the icon's lower edge,
        // and its higher order keeps it in front. Without an icon the height stays 0 and the
        // caption takes the icon's place.
        iconHeight = picture->getContentSize().height;
        button->addChild(picture, 1);
    }
    if (engine::Label* caption =
            engine::Label::createWithTTF(LocalizedString(captionKey), UiSupport::kFont, 18 * p)) {
        caption->setPosition({middle.x, middle.y + 0.08f * size.height - 0.18f * iconHeight});
        button->addChild(caption, 2);
    }
    return button;
}

void PauseLayer::buildWindow() {
    engine::Size win = UiSupport::winSize();
    float p = UiSupport::layoutFactor();
    // Created before everything else here, since addIconButton both measures this node and adds to
    // it.
    window_ = engine::Node::create();
    window_->setContentSize({win.width, kWindowHeightShare * win.height});
    window_->setAnchorPoint({0.5f, 0.5f});
    window_->setPosition({win.width / 2, win.height / 2});
    window_->setName("pause_window");
    addChild(window_);
    // Children are placed from the window's middle.
    engine::Vec2 mid{win.width / 2, kWindowHeightShare * win.height / 2};
    engine::Size frameSize{win.width - 30 * p, kWindowHeightShare * win.height - 30 * p};
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        frame->setPosition(mid);
        window_->addChild(frame);
    }
    // An offset from the middle, not a position. With a frame 370 high and a title 40 high it
    // becomes 185 - 50 = 135, and the rule lies one title height lower, at 95. If the title is
    // missing, the rule falls on the frame's upper edge.
    float titleY = frameSize.height / 2;
    float titleHeight = 0;
    if (engine::Label* title =
            engine::Label::createWithTTF(LocalizedString("PAUSE_TITLE"), UiSupport::kFont, 38 * p)) {
        titleHeight = title->getContentSize().height;
        titleY = frameSize.height / 2 - 1.25f * titleHeight;
        title->setPosition({mid.x, mid.y + titleY});
        window_->addChild(title);
    }
    if (engine::DrawNode* rule = engine::DrawNode::create()) {
        float ruleY = mid.y + titleY - titleHeight;
        float left = mid.x - frameSize.width / 2 + 30 * p;
        float right = mid.x + frameSize.width / 2 - 30 * p;
        rule->drawSegment({left, ruleY}, {right, ruleY}, 0.5f, kRuleColour);
        window_->addChild(rule);
    }

    // The icon buttons scale with the frame: a height of 370 gives 148 by 111. Offsets of 0.65 of
    // the width to either side, 96.2 here, leave a gap of 44.4 between them.
    engine::Size iconButton{0.4f * frameSize.height, 0.3f * frameSize.height};
    retryButton_ = addIconButton("icon_retry.png", "BUTTON_RETRY", iconButton, -0.65f * iconButton.width);
    UiSupport::onRelease(retryButton_, [this] { onRetryTouched(); });
    // The stage is compared with the progress in its own world once, while the window is built.
    // The map button is therefore there or not for the life of the layer, and later progress
    // doesn't add it.
    ChallengeStageInfo stage = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    StageClearData next = StageClearController::getCurrentStageData(stage.worldId);
    if (isStageReached(stage.dungeonId, stage.stageId, next.dungeonId, next.stageId)) {
        mapButton_ = addIconButton("icon_map_white.png", "BUTTON_MAP", iconButton, 0.65f * iconButton.width);
        UiSupport::onRelease(mapButton_, [this] { onMapTouched(); });
    }

    resumeButton_ = engine::Button::create("common_button.png");
    if (resumeButton_) {
        resumeButton_->setScale9Enabled(true);
        resumeButton_->setContentSize({0.6f * win.width, 0.08f * win.height});
        resumeButton_->setColor(kResumeTint);
        resumeButton_->setTitleFontName(UiSupport::kFont);
        resumeButton_->setTitleFontSize(42 * p);
        resumeButton_->setTitleText(LocalizedString("BUTTON_GIVEUP"));
        resumeButton_->setName("BUTTON_GIVEUP");
        // Turned back into an offset from the middle, so the button hangs under the icon row. With
        // icon buttons 111 high the row is 14.4 above the middle and this one 14.4 - 122.1 = 107.7
        // below it. A missing retry button counts as an offset of 0.
        float retryY = retryButton_ ? retryButton_->getPositionY() - mid.y : 0;
        resumeButton_->setPosition({mid.x, mid.y + retryY - 1.1f * iconButton.height});
        window_->addChild(resumeButton_);
        UiSupport::onRelease(resumeButton_, [this] { onResumeTouched(); });
    }
}

// The listener and the buttons change together. The null test covers the map button, which isn't
// built for every stage.
void PauseLayer::setLayerTouchEnable(bool on) {
    if (on) {
        touchListener_.enable();
    } else {
        touchListener_.disable();
    }
    for (engine::Button* button : {retryButton_, resumeButton_, mapButton_}) {
        if (button) {
            button->setEnabled(on);
        }
    }
}

void PauseLayer::show() {
    setLayerTouchEnable(true);
    // A fold from an earlier dismiss may still be under way. It has to stop before the scale is
    // reset, or it would go on shrinking the window that is being shown.
    window_->stopAllActions();
    window_->setScale(1.0f);
    window_->setVisible(true);
    setVisible(true);
}

// Touches go off first, so no button can be pressed during the fold. The layer itself is hidden
// only at the end and stays in place for the next show.
void PauseLayer::dismiss() {
    setLayerTouchEnable(false);
    UiSupport::squashThen(window_, kDismissSeconds, [this] { setVisible(false); });
}

// With a delegate the whole resume is left to it, and neither the director nor the window is
// touched here. Without one both are handled here, the director first, so that the fold starts
// with the game running again.
void PauseLayer::resume() {
    if (delegate_) {
        delegate_->resumeFromPauseMenu();
        return;
    }
    engine::Director::getInstance()->resume();
    dismiss();
}

void PauseLayer::onRetryTouched() {
    UiSupport::playEffect("click.mp3");
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    // The delegate learns that the run is given up and that a retry follows while the stage's
    // scene is still in place. The pause is then ended before the scene is replaced.
    if (delegate_) {
        delegate_->retire();
        delegate_->preRetry();
    }
    resume();
    StageLeave::replaceScene(PrepareScene::createScene(), "the preparation screen");
}

void PauseLayer::onMapTouched() {
    UiSupport::playEffect("click.mp3");
    if (StageBackgroundLayer* sky = StageBackgroundLayer::create(kSkyColour)) {
        addChild(sky, kSkyZ, kSkyTag);
    }
    if (MapViewerLayer* viewer = MapViewerLayer::create()) {
        viewer->setDelegate(this);
        addChild(viewer);
        // Called once the viewer has its delegate and is part of the layer.
        viewer->setup();
    }
    setLayerTouchEnable(false);
    // Hides only the window, not the layer, because the sky and the viewer are children of the
    // layer and would vanish with it.
    window_->setVisible(false);
}

void PauseLayer::onResumeTouched() {
    UiSupport::playEffect("click.mp3");
    resume();
}

// Undoes what opening the map did: the sky is found by its tag, since no pointer to it is kept,
// and then touches and window return. The game stays paused throughout.
void PauseLayer::callbackMapViewerLayer() {
    removeChildByTag(kSkyTag, true);
    setLayerTouchEnable(true);
    window_->setVisible(true);
}
