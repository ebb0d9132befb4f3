/*
 * Shows a modal notice that the player is short of gold, and passes news of changed gold on to its
 * delegate. It is created hidden; the opener adds it to a parent and then calls showPopup, which
 * lifts it above its siblings before building the window and the close button. Both close buttons
 * go through onCloseTouched, while closePurchaseSelectPopup goes straight to close, so only a tap
 * plays the sound. The closing flag and the window pointer together make sure that the closing
 * animation runs at most once.
 */
#include "game/scenes/shop/PurchaseSelectPopupLayer.h"

#include "engine/core/TemplateFiller.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/scenes/collection/PurchaseSelectPopupLayerDelegate.h"
#include "game/scenes/retired/MoviePopupLayer.h"

namespace {

constexpr uint8_t kDarkOpacity = 230;
constexpr float kCloseSeconds = 0.05f;
constexpr float kWindowY = 0.575f;
constexpr float kFrameMargin = 25.0f;
constexpr float kMessageSize = 28.0f;
constexpr float kMessageWidthShare = 0.8f;
constexpr float kMessageHeight = 80.0f;
constexpr float kMessageRise = 0.15f;
constexpr float kCloseTitleSize = 42.0f;

} // namespace

PurchaseSelectPopupLayer* PurchaseSelectPopupLayer::create() {
    auto* layer = new PurchaseSelectPopupLayer();
    return engine::finishCreate(layer, layer->init());
}

bool PurchaseSelectPopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, 0}, win.width, win.height)) {
        return false;
    }
    // Reported only after the layer was set up, so a failed creation is not counted. The report
    // belongs to creating the notice, not to showing it.
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_FREE_OR_PAID);
    setOpacity(kDarkOpacity);
    setVisible(false);
    return true;
}

void PurchaseSelectPopupLayer::showPopup() {
    if (window_) {
        return;
    }
    setVisible(true);
    // The siblings can be found only through the parent, so the notice must already have been
    // added when showPopup is called; without a parent its order stays as it is.
    coverSiblings();
    touchListener_.enable();
    addWindow();
    addCloseButton();
}

void PurchaseSelectPopupLayer::coverSiblings() {
    // The opener adds the notice at the default z-order, under its own window when that has a higher
    // one; a modal notice must cover it, to be seen and to take the touches first.
    engine::Node* parent = getParent();
    if (!parent) {
        return;
    }
    int top = getLocalZOrder();
    for (engine::Node* sibling : parent->getChildren()) {
        // An equal order also counts as higher, because among equals the order of adding would
        // decide. Each hit moves the mark one above that sibling: from 0, siblings at 5 and 100
        // give 6 and then 101, and the reverse order also ends at 101.
        if (sibling != this && sibling->getLocalZOrder() >= top) {
            top = sibling->getLocalZOrder() + 1;
        }
    }
    // The new order is applied after the loop, so the list of children is not disturbed while it
    // is being walked.
    if (top != getLocalZOrder()) {
        setLocalZOrder(top);
    }
}

void PurchaseSelectPopupLayer::addWindow() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // On a screen 1400 high the window is 500 high and centred at 805, so it spans 555 to 1055.
    // Positions inside it are measured from that centre.
    const float windowHeight = 2.5f * win.height / 7.0f;
    window_ = engine::Node::create();
    window_->setName("noticeWindow");
    window_->setPosition(win.width / 2.0f, kWindowY * win.height);
    window_->setContentSize(engine::Size(win.width, windowHeight));
    addChild(window_);

    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(engine::Size(win.width - kFrameMargin * a, windowHeight - kFrameMargin * a));
        window_->addChild(frame);
    }

    // The text comes from the string table, so it is filled, never used as a format.
    const std::string message =
        engine::TemplateFiller::fill(LocalizedString("PURCHASE_SELECT_TITLE", ""), {kShortageGold});
    messageLabel_ =
        engine::Label::createWithTTF(message, UiSupport::kFont, kMessageSize * a,
                                     engine::Size(kMessageWidthShare * win.width, kMessageHeight * a),
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (messageLabel_) {
        messageLabel_->setName("noticeMessage");
        // The message box sits above the middle, 75 points up in a window 500 high, which leaves
        // the lower part to the close button.
        messageLabel_->setPosition(0.0f, kMessageRise * windowHeight);
        window_->addChild(messageLabel_);
    }

    if (engine::Button* corner = engine::Button::create("btn_cancel.png")) {
        corner->setName("noticeCornerClose");
        const engine::Size size = corner->getContentSize();
        // 1.25 sevenths of the screen is half the window height, so the button's top-right corner
        // meets the window's. A change to the window height must be made here too.
        corner->setPosition(win.width / 2.0f - size.width / 2.0f,
                            1.25f * win.height / 7.0f - size.height / 2.0f);
        UiSupport::onRelease(corner, [this] { onCloseTouched(); });
        window_->addChild(corner);
    }
}

void PurchaseSelectPopupLayer::addCloseButton() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // On the notice itself, not in the window: it stays in place while the window squashes.
    TZButton* close = TZButton::create();
    close->setName("noticeClose");
    close->loadTextureNormal("common_button.png");
    close->setScale9Enabled(true);
    close->setContentSize(engine::Size(0.44f * win.width, 0.1f * win.height));
    close->setAnchorPoint({0.5f, 0.5f});
    // Screen coordinates, unlike those in the window: at a height of 1400 the button is centred at
    // 700 and 140 high, so its 630 to 770 falls within the window's lower half.
    close->setPosition(win.width / 2.0f, win.height / 2.0f);
    close->setTouchEnabled(true);
    close->setTitleFontName(UiSupport::kFont);
    close->setTitleFontSize(kCloseTitleSize * a);
    close->setTitleText(LocalizedString("BUTTON_CLOSE", ""));
    UiSupport::onRelease(close, [this] { onCloseTouched(); });
    addChild(close);
}

void PurchaseSelectPopupLayer::onCloseTouched() {
    // close makes the same test, but only after the sound; checking here keeps repeated taps
    // silent.
    if (closing_) {
        return;
    }
    UiSupport::playEffect("cancel.mp3");
    close();
}

void PurchaseSelectPopupLayer::close() {
    // Before showPopup there is no window to animate, so the call does nothing and the notice
    // stays where it is.
    if (closing_ || !window_) {
        return;
    }
    closing_ = true;
    // Only the window squashes; the dark cover remains until the whole notice is removed at the
    // end.
    UiSupport::squashThen(window_, kCloseSeconds, [this] { removeFromParent(); });
}

void PurchaseSelectPopupLayer::updateMoney() {
    if (delegate_) {
        delegate_->updateMoney();
    }
}

void PurchaseSelectPopupLayer::closePurchaseSelectPopup() {
    // With no delegate set the request is ignored and the notice stays open until the player
    // closes it.
    if (delegate_) {
        close();
    }
}

void PurchaseSelectPopupLayer::setGold(int gold) {
    (void)gold; // the delegate reads the gold itself
    updateMoney();
}

void PurchaseSelectPopupLayer::onSuccessCallback() {
    // The reward is gold with 0 tickets, and the mode tells the reward popup that it was opened
    // from this notice.
    MoviePopupLayer::openOn(this, MoviePopupLayer::kGoldReward, 0,
                            MoviePopupLayer::goldText(MoviePopupLayer::kGoldReward),
                            MoviePopupLayer::kModeShortageNotice, this);
}
