/*
 * Builds a notice window around a banner picture. create(kind) first makes a bare popup and then
 * calls setup, which lays the veil, panel, title, banner and close button; a popup from the plain
 * create stays empty until setup is called. The banner leads to the gacha scene by replacing the
 * current one, while the close button only removes the popup.
 */
#include "game/scenes/retired/PromotionPopupLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/TZTouchUtils.h"
#include "game/app/UiSupport.h"
#include "game/scenes/shop/GachaScene.h"

namespace {

constexpr uint8_t kVeilOpacity = 230;
constexpr float kPanelWidthShare = 1.1f;
constexpr float kPanelHeightShare = 1.8f;
constexpr float kTitleSize = 38.0f;
constexpr float kBannerHeightShare = 0.525f;
constexpr int kAboveZ = 1;
constexpr float kCloseHeight = 100.0f;
constexpr float kCloseTitleSize = 32.0f;

} // namespace

PromotionPopupLayer* PromotionPopupLayer::create(int kind) {
    PromotionPopupLayer* popup = create();
    if (popup) {
        popup->setup(kind);
    }
    return popup;
}

PromotionPopupLayer* PromotionPopupLayer::create() {
    auto* popup = new PromotionPopupLayer();
    return engine::finishCreate(popup, popup->init());
}

bool PromotionPopupLayer::init() {
    return true;
}

bool PromotionPopupLayer::init(int kind) {
    (void)kind;
    return true;
}

// Kind 0 has the file without a number; kind 3 gives "promotion_bigbanner_3.png".
std::string PromotionPopupLayer::bannerFile(int kind) {
    return kind == 0 ? std::string("promotion_bigbanner.png")
                     : engine::formatString("promotion_bigbanner_%d.png", kind);
}

void PromotionPopupLayer::setup(int kind) {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // The veil gets its colour and size here because init leaves the base layer untouched.
    initWithColor(engine::Color4B(0, 0, 0, kVeilOpacity), win.width, win.height);

    banner_ = engine::Sprite::create(bannerFile(kind));
    banner_->setName("banner");
    // The panel is sized from the banner picture, so the banner has to exist first: a picture of
    // 500 x 200 gives a panel of 550 x 360.
    const engine::Size picture = banner_->getContentSize();
    engine::Node* panel = engine::Node::create();
    panel->setName("panel");
    panel->setPosition(win.width / 2.0f, win.height / 2.0f);
    panel->setContentSize(engine::Size(picture.width * kPanelWidthShare, picture.height * kPanelHeightShare));
    addChild(panel);
    const engine::Size frameSize = panel->getContentSize();
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        panel->addChild(frame);
    }
    if (auto* title = engine::Label::createWithTTF("お知らせ", UiSupport::kFont, kTitleSize * a)) {
        // The title's centre lies one and a half label heights below the frame's top: a frame 360
        // high and a label 40 high give 180 - 60 = 120.
        title->setPosition(0.0f, frameSize.height / 2.0f - 1.5f * title->getContentSize().height);
        panel->addChild(title);
    }

    // The banner is a child of the layer, not the panel, so it is placed in screen coordinates: on
    // a screen 1000 high it sits at 525, 25 above the panel's centre.
    banner_->setPosition(win.width / 2.0f, kBannerHeightShare * win.height);
    addChild(banner_, kAboveZ);
    addBannerListener(kind);
    addCloseButton(panel, frameSize.height);
}

void PromotionPopupLayer::addBannerListener(int kind) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The whole reaction happens as the touch begins, because returning false declines the touch
    // and no end event follows. Together with the swallow flag being off, this leaves the touch to
    // the other listeners. Only `kind` is captured, so the callback does not depend on the popup.
    listener->onTouchBegan = [kind](engine::Touch* touch, engine::Event* event) {
        if (touch && event && TZTouchUtils::isTouchEvent(*touch, *event)) {
            UiSupport::playEffect("click.mp3");
            engine::Director::getInstance()->replaceScene(GachaScene::createScene(kind, false));
        }
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  banner_);
}

void PromotionPopupLayer::addCloseButton(engine::Node* panel, float frameHeight) {
    const float a = UiSupport::layoutFactor();
    auto* close = engine::Button::create("common_button.png");
    close->setName("closeButton");
    close->setScale9Enabled(true);
    close->setContentSize(engine::Size(2.0f / 3.0f * panel->getContentSize().width, kCloseHeight * a));
    // Leaves half a button height below the button: for a button 100 high in a frame 360 high the
    // centre is at 100 - 180 = -80, so its lower edge is at -130, 50 above the frame's bottom.
    close->setPosition(0.0f, close->getContentSize().height - frameHeight / 2.0f);
    close->setTitleFontName(UiSupport::kFont);
    close->setTitleFontSize(kCloseTitleSize * a);
    close->setTitleColor(engine::Color3B(255, 255, 255));
    close->setTitleText("閉じる");
    UiSupport::onRelease(close, [this] {
        UiSupport::playEffect("click.mp3");
        // Kept as the last step, since the removal may destroy the popup and this button with it.
        removeFromParent();
    });
    panel->addChild(close, kAboveZ);
}
