/*
 * Builds and runs a popup that trades stored gold for continue tickets. It is created hidden;
 * showPopup makes it visible, turns on its touch handling and then builds the window and the
 * status box. A purchase changes UserDataController first, and the labels are then filled from
 * what is stored there, so the popup keeps no balance of its own. The closing flag is shared by
 * the buy and close handlers and ends all input once the closing animation has begun.
 */
#include "game/scenes/shop/PurchasePopupLayer.h"

#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/UserDataController.h"
#include "game/scenes/retired/MoviePopupLayer.h"

namespace {

// Out of 255, so the cover is about 90 percent opaque and the screen behind still shows faintly.
constexpr uint8_t kDarkOpacity = 230;
constexpr float kCloseSeconds = 0.05f;
constexpr float kFrameMargin = 30.0f;
constexpr float kTitleSize = 38.0f;
constexpr float kRuleInset = 24.0f;
constexpr float kRuleRadius = 2.0f; // plain points: the rule keeps its weight on every screen
constexpr float kBuyWidthShare = 0.65f;
constexpr float kBuyHeight = 110.0f;
constexpr float kBuyTitleSize = 28.0f;
constexpr int kStatusZ = 100;
constexpr float kStatusSize = 32.0f;
constexpr float kStatusFrameWidthMargin = 15.0f;
constexpr float kStatusFrameHeightMargin = 22.5f;
constexpr float kStatusTextInset = 22.5f;
constexpr float kStatusValueInset = 15.0f;
constexpr float kStatusRowOffset = 25.0f; // plain points
const engine::Color3B kStatusYellow{247, 245, 74};

// The anchor decides how a text grows: captions use the left edge and numbers the right edge, so a
// longer number extends to the left and stays inside the frame. The result is null when the label
// cannot be made, so callers check before using it.
engine::Label* statusLabel(engine::Node* box, const std::string& text, engine::Vec2 anchor,
                           engine::Vec2 position) {
    engine::Label* label =
        engine::Label::createWithTTF(text, UiSupport::kFont, kStatusSize * UiSupport::layoutFactor());
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
        box->addChild(label);
    }
    return label;
}

} // namespace

PurchasePopupLayer* PurchasePopupLayer::create() {
    auto* layer = new PurchasePopupLayer();
    return engine::finishCreate(layer, layer->init());
}

bool PurchasePopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, 0}, win.width, win.height)) {
        return false;
    }
    // The colour passed above has zero alpha; this call is what makes the cover dark.
    setOpacity(kDarkOpacity);
    setVisible(false);
    return true;
}

void PurchasePopupLayer::showPopup() {
    // The window pointer doubles as the "already shown" mark, which keeps a second call from
    // building a second window and status box.
    if (window_) {
        return;
    }
    setVisible(true);
    touchListener_.enable();
    addWindow();
    addStatusBox();
}

void PurchasePopupLayer::addWindow() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // The window takes five sevenths of the screen height: 1000 points on a screen 1400 high. Its
    // contents are placed around its centre, so x runs from minus to plus half the screen width
    // and y from -500 to 500 in that example.
    const float windowHeight = 5.0f * win.height / 7.0f;
    window_ = engine::Node::create();
    window_->setName("shopWindow");
    window_->setPosition(win.width / 2.0f, win.height / 2.0f);
    window_->setContentSize(engine::Size(win.width, windowHeight));
    addChild(window_);

    float frameHeight = windowHeight - kFrameMargin * a;
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(engine::Size(win.width - kFrameMargin * a, frameHeight));
        window_->addChild(frame);
        // The layout below follows the height the frame reports; when the frame image cannot be
        // loaded, the computed height stands in and the rest is still built.
        frameHeight = frame->getContentSize().height;
    }

    float titleY = frameHeight / 2.0f;
    float titleHeight = 0.0f;
    if (auto* title = engine::Label::createWithTTF(LocalizedString("PURCHASE_TITLE", ""), UiSupport::kFont,
                                                   kTitleSize * a)) {
        titleHeight = title->getContentSize().height;
        // Title, rule and buy button hang from the top edge of the frame, each placed from the one
        // above. With a frame height of 970, a title height of 40 and a layout factor of 1, the
        // title sits at 485 - 60 = 425, the rule at 425 - 52 = 373 and the button at 373 - 110 =
        // 263.
        titleY = frameHeight / 2.0f - 1.5f * titleHeight;
        title->setName("shopTitle");
        title->setPosition(0.0f, titleY);
        window_->addChild(title);
    }

    // Without a title both values keep their defaults, and the rule lands on the frame's top edge.
    const float ruleY = titleY - 1.3f * titleHeight;
    auto* rule = engine::DrawNode::create();
    rule->setPosition(0.0f, ruleY);
    rule->drawSegment(engine::Vec2(-win.width / 2.0f + kRuleInset * a, 0.0f),
                      engine::Vec2(win.width / 2.0f - kRuleInset * a, 0.0f), kRuleRadius,
                      engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    window_->addChild(rule);

    // The button exists only if the gold covers one ticket when the popup opens, with exactly 3000
    // being enough. Otherwise the pointer stays null, which is why onBuy tests it before hiding
    // the button.
    if (UserDataController::getMoney() >= kTicketPrice && (buyButton_ = engine::Button::create())) {
        buyButton_->setName("buyButton");
        buyButton_->loadTextureNormal("common_button.png");
        buyButton_->setScale9Enabled(true);
        buyButton_->setContentSize(engine::Size(kBuyWidthShare * win.width, kBuyHeight * a));
        buyButton_->setPosition(0.0f, ruleY - kBuyHeight * a);
        buyButton_->setTitleFontName(UiSupport::kFont);
        buyButton_->setTitleFontSize(kBuyTitleSize * a);
        buyButton_->setTitleColor(engine::Color3B::white());
        buyButton_->setTitleText(LocalizedString("PURCHASE_CONTINUE_MESSAGE"));
        UiSupport::onRelease(buyButton_, [this] { onBuy(); });
        window_->addChild(buyButton_);
    }

    if (engine::Button* close = engine::Button::create("btn_cancel.png")) {
        close->setName("shopClose");
        const engine::Size size = close->getContentSize();
        // Its top-right corner meets the window node's top-right corner.
        close->setPosition(win.width / 2.0f - size.width / 2.0f, windowHeight / 2.0f - size.height / 2.0f);
        UiSupport::onRelease(close, [this] { onClose(); });
        window_->addChild(close);
    }
}

void PurchasePopupLayer::addStatusBox() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // Anchored at its top-right corner, so its origin, around which the contents sit, lands at
    // (3W/4, 14H/15).
    engine::Node* box = engine::Node::create();
    box->setName("shopStatus");
    box->setAnchorPoint({1.0f, 1.0f});
    box->setContentSize(engine::Size(win.width / 2.0f, win.height / 7.5f));
    // On a 640 by 960 screen the box is 320 by 128 and its corner is set at (800, 1024), beyond
    // the screen edge; subtracting the size puts the origin at (480, 896).
    box->setPosition(win.width + win.width / 4.0f, win.height + win.height / 15.0f);
    addChild(box, kStatusZ);

    float frameWidth = win.width / 2.0f - kStatusFrameWidthMargin * a;
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(engine::Size(frameWidth, win.height / 7.5f - kStatusFrameHeightMargin * a));
        box->addChild(frame);
        frameWidth = frame->getContentSize().width;
    }
    // Captions start at the frame's left edge and values end at its right edge, each with an
    // inset. For a frame 305 wide and a layout factor of 1 that gives -130 and 137.5.
    const float textX = -frameWidth / 2.0f + kStatusTextInset * a;
    const float valueX = frameWidth / 2.0f - kStatusValueInset * a;
    if (engine::Label* gold = statusLabel(box, "G:", {0.0f, 0.5f}, {textX, kStatusRowOffset})) {
        gold->setColor(kStatusYellow);
    }
    // Only the two number labels are kept as members, since the captions never change after this.
    goldLabel_ = statusLabel(box, engine::formatString("%d", UserDataController::getMoney()), {1.0f, 0.5f},
                             {valueX, kStatusRowOffset});
    if (goldLabel_) {
        goldLabel_->setName("shopGold");
    }
    if (engine::Label* unit =
            statusLabel(box, LocalizedString("UNIT_CONTINUE"), {0.0f, 0.5f}, {textX, -kStatusRowOffset})) {
        unit->setColor(kStatusYellow);
    }
    ticketLabel_ = statusLabel(box, engine::formatString("%d", UserDataController::getContinueTicket()),
                               {1.0f, 0.5f}, {valueX, -kStatusRowOffset});
    if (ticketLabel_) {
        ticketLabel_->setName("shopTickets");
    }
}

void PurchasePopupLayer::setTicket(int tickets) {
    // The label is null until showPopup has run, or if it could not be made; the call then does
    // nothing.
    if (ticketLabel_) {
        ticketLabel_->setString(engine::formatString("%d", tickets));
    }
}

void PurchasePopupLayer::setGold(int gold) {
    if (goldLabel_) {
        goldLabel_->setString(engine::formatString("%d", gold));
    }
}

void PurchasePopupLayer::onBuy() {
    if (closing_) {
        return;
    }
    UiSupport::playEffect("click.mp3");
    // The price comes off the stored gold, so a change made elsewhere since the popup opened counts.
    if (UserDataController::spendMoney(kTicketPrice)) {
        UserDataController::addContinueTicket(1);
    } else {
        ENGINE_LOG_WARN("shop", "ticket purchase refused: the stored gold no longer covers %d", kTicketPrice);
    }
    // Both labels are read back even after a refusal, so a number that had gone stale on screen is
    // corrected.
    setTicket(UserDataController::getContinueTicket());
    const int gold = UserDataController::getMoney();
    setGold(gold);
    // Starting from 7000 gold, the first purchase leaves 4000 and the button stays; the second
    // leaves 1000 and hides it.
    if (gold < kTicketPrice && buyButton_) {
        buyButton_->setVisible(false);
    }
}

void PurchasePopupLayer::onClose() {
    if (closing_) {
        return;
    }
    // Set before the animation starts, so a further tap during it can neither buy a ticket nor
    // start a second close.
    closing_ = true;
    UiSupport::playEffect("cancel.mp3");
    // Removal waits for the squash to end. It can destroy the popup, so nothing may follow it in
    // the callback.
    UiSupport::squashThen(window_, kCloseSeconds, [this] { removeFromParent(); });
}

void PurchasePopupLayer::onSuccessCallback() {
    // Gold and tickets are separate arguments: this reward is 0 gold and 1 ticket, the one below
    // is gold and 0 tickets.
    MoviePopupLayer::openOn(this, 0, 1, LocalizedString("CONTINUE_TICKET", ""),
                            MoviePopupLayer::kModeTitleShop, this);
}

void PurchasePopupLayer::onSuccessCallbackG() {
    MoviePopupLayer::openOn(this, MoviePopupLayer::kGoldReward, 0,
                            MoviePopupLayer::goldText(MoviePopupLayer::kGoldReward),
                            MoviePopupLayer::kModeTitleShop, this);
}
