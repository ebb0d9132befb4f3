/*
 * Builds a window with a message and an OK button once, then shows and hides it again and again by
 * switching visibility and touch input together. A caller puts the text in with setMsg() and calls
 * show(); dismiss() cuts the touches and hides the layer when the squash has ended. A tap on OK
 * does not close the window here: it passes through resume() to the parent, which has to call
 * dismiss() itself.
 */
#include "game/talk/TutorialLayer.h"

#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/stage/SystemLayer.h"

namespace {

// The factors over 7 are shares of the screen height: on a screen 700 high the window is 180 high,
// the text sits 10 above its origin and the button 33 below. Margin and text sizes are scaled by
// the layout factor instead.
constexpr float kWindowHeightFactor = 1.8f / 7.0f;
constexpr float kFrameMargin = 30.0f;
constexpr float kMessageSize = 28.0f;
constexpr float kMessageWidthFactor = 0.825f;
constexpr float kMessageHeightFactor = 0.5f;
constexpr float kMessageRise = 0.1f / 7.0f;
constexpr float kButtonWidthFactor = 0.6f;
constexpr float kButtonHeightFactor = 0.06f;
constexpr float kButtonDrop = 0.33f / 7.0f;
constexpr float kCaptionSize = 32.0f;
constexpr engine::Color3B kButtonTint{255, 0, 0};

} // namespace

TutorialLayer* TutorialLayer::create() {
    auto* layer = new TutorialLayer();
    return engine::finishCreate(layer, layer->init());
}

bool TutorialLayer::init() {
    if (!engine::LayerColor::init()) { // black at opacity 0: the tutorial does not dim the stage
        return false;
    }
    buildWindow();
    // Must follow buildWindow(): before it okButton_ is still null, and the new button would keep
    // its own touch state.
    setLayerTouchEnable(false);
    setVisible(false);
    return true;
}

void TutorialLayer::buildWindow() {
    const engine::Size win = UiSupport::winSize();
    const float adj = UiSupport::layoutFactor();
    const float windowHeight = kWindowHeightFactor * win.height;
    window_ = engine::Node::create();
    window_->setContentSize(engine::Size(win.width, windowHeight));
    window_->setPosition(win.width / 2.0f, win.height / 3.0f);
    addChild(window_);

    engine::Size frameSize(win.width - kFrameMargin * adj, windowHeight - kFrameMargin * adj);
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        frame->setPosition(0.0f, 0.0f);
        window_->addChild(frame);
        // The label is sized from what the frame really measures; without a frame picture the
        // computed size stays in use.
        frameSize = frame->getContentSize();
    }

    messageLabel_ = engine::Label::createWithTTF(
        "", UiSupport::kFont, kMessageSize * adj,
        engine::Size(kMessageWidthFactor * frameSize.width, kMessageHeightFactor * frameSize.height),
        engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    if (messageLabel_) {
        messageLabel_->setPosition(0.0f, kMessageRise * win.height);
        window_->addChild(messageLabel_, 1);
    }

    okButton_ = engine::Button::create("common_button.png");
    if (!okButton_) {
        return;
    }
    okButton_->setScale9Enabled(true);
    okButton_->setContentSize(engine::Size(kButtonWidthFactor * win.width, kButtonHeightFactor * win.height));
    okButton_->setColor(kButtonTint);
    okButton_->setPosition(0.0f, -kButtonDrop * win.height);
    UiSupport::onRelease(okButton_, [this] { onOkTouched(); });
    window_->addChild(okButton_, 1);
    if (engine::Label* caption = engine::Label::createWithTTF(LocalizedString("BUTTON_OK"), UiSupport::kFont,
                                                              kCaptionSize * adj)) {
        // The caption is a sibling of the button, not its child, so it copies the position and
        // lies above it by its z-order of 2.
        caption->setPosition(okButton_->getPosition());
        window_->addChild(caption, 2);
    }
}

void TutorialLayer::setMsg(const std::string& text) {
    if (messageLabel_) {
        messageLabel_->setString(text);
    }
}

void TutorialLayer::show() {
    setLayerTouchEnable(true);
    window_->stopAllActions(); // a squash still running from the last tutorial must not hide this one
    // The last squash left the window flat, so without this a second tutorial would be visible but
    // have no height.
    window_->setScale(1.0f);
    setVisible(true);
}

void TutorialLayer::dismiss() {
    UiSupport::squashThen(window_, kDismissSeconds, [this] { setVisible(false); });
    // Touches end now rather than in the callback, so a second tap during the squash cannot ask
    // for another resume.
    setLayerTouchEnable(false);
}

void TutorialLayer::setLayerTouchEnable(bool on) {
    if (on) {
        touchListener_.enable();
    } else {
        touchListener_.disable();
    }
    if (okButton_) {
        okButton_->setTouchEnabled(on);
    }
}

void TutorialLayer::resume() {
    if (auto* hud = dynamic_cast<SystemLayer*>(getParent())) {
        hud->resumeTutorial();
    }
}

void TutorialLayer::onEnter() {
    engine::LayerColor::onEnter();
    resume();
}

void TutorialLayer::onOkTouched() {
    UiSupport::playEffect("click.mp3");
    resume();
}
