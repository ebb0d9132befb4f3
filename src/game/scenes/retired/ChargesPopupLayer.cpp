/*
 * Shows a purchase window with gold buttons, a close button and a box displaying the player's
 * gold. The popup is created hidden; showPopup() reveals it, registers it with the purchase
 * manager and builds the widgets. A button press puts up a spinner and starts a request, and
 * dismissProgress() later removes the spinner and refreshes the gold shown. The destructor takes
 * the registration back.
 */
#include "game/scenes/retired/ChargesPopupLayer.h"

#include "engine/core/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/UserDataController.h"
#include "game/scenes/retired/DebugPopupSupport.h"
#include "game/scenes/retired/ProgressIndicator.h"
#include "game/scenes/shop/ChargesPopupLayerDelegate.h"

namespace {

constexpr uint8_t kVeilOpacity = 230;
// Share of the screen height, about 0.82. The window and its close button both use it, so they
// move together.
constexpr float kWindowShare = 5.75f / 7.0f;
constexpr float kTitleSize = 38.0f;
constexpr float kRuleDrop = 1.3f;
// Multiplied by the layout factor, this is both the button height and the base of the vertical
// spacing.
constexpr float kButtonStep = 110.0f;
constexpr float kButtonWidthShare = 0.65f;
constexpr float kButtonTitleSize = 28.0f;
constexpr float kStatusTextSize = 32.0f;
constexpr engine::Color4B kGoldMarkColour{247, 245, 74, 255};
constexpr int kSpinnerZ = 100;
constexpr int kStatusZ = 100;

} // namespace

ChargesPopupLayer* ChargesPopupLayer::create() {
    auto* popup = new ChargesPopupLayer();
    return engine::finishCreate(popup, popup->init());
}

bool ChargesPopupLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kVeilOpacity);
    setVisible(false);
    return true;
}

// A popup that was never shown has not registered itself, so shown_ keeps it from clearing a
// delegate set by someone else.
ChargesPopupLayer::~ChargesPopupLayer() {
    touchListener_.disable();
    // A result that comes later still grants its gold, and tells nobody.
    if (shown_) {
        InAppPurchaseManager::getInstance()->setDelegate(nullptr);
    }
}

// Call it once per popup, as each call builds another window and status box.
void ChargesPopupLayer::showPopup() {
    setVisible(true);
    shown_ = true;
    InAppPurchaseManager::getInstance()->setDelegate(this);
    touchListener_.enable();

    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    const DebugPopupSupport::Window window = DebugPopupSupport::addWindow(this, kWindowShare * win.height);
    window_ = window.node;
    engine::Label* title =
        DebugPopupSupport::addTitle(window, LocalizedString("PURCHASE_TITLE", ""), kTitleSize);
    // Without a title, the divider is measured from half the frame height instead.
    const float titleY = title ? title->getPositionY() : window.frame.height / 2.0f;
    const float ruleY = titleY - kRuleDrop * DebugPopupSupport::heightOf(title);
    DebugPopupSupport::addDivider(window, ruleY);

    const float step = kButtonStep * a;
    // With a layout factor of 1 the step is 110: the first button sits 93.5 below the divider and
    // the next ones 121 apart, which leaves gaps of 11 between buttons 110 high.
    float y = ruleY - 0.85f * step;
    for (int k = 0; k < kProducts; ++k) {
        setGoldButton(k, a, y, engine::Size(kButtonWidthShare * win.width, step));
        y -= 1.1f * step;
    }

    auto* closeButton = engine::Button::create("btn_cancel.png");
    closeButton->setName("closeButton");
    const engine::Size size = closeButton->getContentSize();
    // Half the button's own size is taken off both coordinates, so it fits inside the top right
    // corner instead of straddling it.
    closeButton->setPosition(win.width / 2.0f - size.width / 2.0f,
                             kWindowShare * win.height / 2.0f - size.height / 2.0f);
    UiSupport::onRelease(closeButton, [this] { close(); });
    window_->addChild(closeButton);
    addStatusBox();
}

// Needs window_ to be set already. The index selects both the product and its text: 0 gives
// "quimbel_gold_0" and "PURCHASE_GOLD_0".
void ChargesPopupLayer::setGoldButton(int index, float layoutFactor, float y, engine::Size size) {
    if (index < 0 || index >= kProducts || !window_) {
        return;
    }
    const std::string productId = engine::formatString("quimbel_gold_%d", index);
    const std::string titleKey = engine::formatString("PURCHASE_GOLD_%d", index);
    // The price is read once, while the button is built. An empty one leaves the second line of
    // the title blank.
    const std::string price = getPriceName(InAppPurchaseManager::getInstance()->getPrice(productId));

    auto* button = engine::Button::create("common_button.png");
    button->setName(engine::formatString("goldButton%d", index));
    button->setScale9Enabled(true);
    button->setContentSize(size);
    button->setPosition(0.0f, y);
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize(kButtonTitleSize * layoutFactor);
    button->setTitleColor(engine::Color3B(255, 255, 255));
    button->setTitleText(LocalizedString(titleKey.c_str(), "") + std::string("\n") + price);
    // The id is captured by value because the local string is gone by the time the button is
    // pressed.
    UiSupport::onRelease(button, [this, productId] {
        UiSupport::playEffect("click.mp3");
        buyGold(productId.c_str());
    });
    window_->addChild(button);
}

std::string ChargesPopupLayer::getPriceName(const std::string& price) {
    return price.empty() ? std::string() : "------ " + price;
}

// The spinner must be in place before the request starts: if the manager ends it within the call,
// dismissProgress() has to find the spinner, or it would stay on screen. A null id is passed on as
// an empty string.
void ChargesPopupLayer::buyGold(const char* productId) {
    progress_ = ProgressIndicator::create();
    if (progress_) {
        addChild(progress_, kSpinnerZ);
    }
    // Offline or without a store the manager ends the request at once, through dismissProgress().
    InAppPurchaseManager::getInstance()->requestPurchaseProcess(productId ? productId : "", this);
}

// Gold is read again from the user data rather than computed from the purchase, so the figure is
// right whether or not anything was granted. Clearing progress_ makes a repeated call harmless.
void ChargesPopupLayer::dismissProgress() {
    if (progress_) {
        progress_->removeFromParent();
        progress_ = nullptr;
    }
    const int gold = UserDataController::getMoney();
    if (delegate_) {
        delegate_->setGold(gold);
    }
    if (goldLabel_) {
        goldLabel_->setString(engine::formatString("%d", gold));
    }
}

void ChargesPopupLayer::addStatusBox() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    engine::Node* box = engine::Node::create();
    box->setName("statusBox");
    box->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    box->setContentSize(engine::Size(win.width / 3.0f, win.height / 10.0f));
    // The box reaches past the screen by half its size, which puts its lower left corner, the
    // origin of its children, at 5/6 of the width and 95% of the height. At width 600 that is x =
    // 700 - 200 = 500, the middle of the right-hand third.
    box->setPosition(win.width + win.width / 6.0f, win.height + win.height / 20.0f);
    addChild(box, kStatusZ);

    const engine::Size frameSize(win.width / 3.0f - 15.0f * a, win.height / 10.0f - 22.5f * a);
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        box->addChild(frame);
    }
    if (auto* mark = engine::Label::createWithTTF("G:", UiSupport::kFont, kStatusTextSize * a)) {
        mark->setTextColor(kGoldMarkColour);
        mark->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        mark->setPosition(-frameSize.width / 2.0f + 22.5f * a, 0.0f);
        box->addChild(mark);
    }
    // Kept as a member so that dismissProgress() can update it. The right-hand anchor lets longer
    // numbers grow to the left, inside the frame.
    goldLabel_ = engine::Label::createWithTTF(engine::formatString("%d", UserDataController::getMoney()),
                                              UiSupport::kFont, kStatusTextSize * a);
    if (goldLabel_) {
        goldLabel_->setName("goldLabel");
        goldLabel_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        goldLabel_->setPosition(frameSize.width / 2.0f - 15.0f * a, 0.0f);
        box->addChild(goldLabel_);
    }
}

// The purchase delegate is not cleared here but in the destructor, so a result arriving before
// then still reaches this popup.
void ChargesPopupLayer::close() {
    UiSupport::playEffect("cancel.mp3");
    DebugPopupSupport::squashAndRemove(window_, this);
}
