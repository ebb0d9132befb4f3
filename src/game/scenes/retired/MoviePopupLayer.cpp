/*
 * Builds a modal reward popup, credits the reward to the user data and carries on in the way the
 * mode names once it is closed. openOn stores the reward, message, mode and delegate before it
 * calls show, because show grants and displays what is stored at that moment. show also creates
 * window_, which the buttons are added to, and both buttons end in closeMoviePopup. Calls to the
 * delegate go through liveDelegate, so an owner that is already gone is skipped.
 */
#include "game/scenes/retired/MoviePopupLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/TemplateFiller.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/UserDataController.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/retired/DebugPopupSupport.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"

namespace {

constexpr engine::Color4B kVeilColour{0, 16, 0, 240};
constexpr float kLabelSize = 42.0f;
constexpr float kLineShare = 0.75f;
constexpr float kOkWidthShare = 0.6f;
constexpr float kOkHeightShare = 0.2f;
constexpr engine::Color3B kRed{255, 0, 0};

} // namespace

MoviePopupLayer* MoviePopupLayer::create() {
    auto* popup = new MoviePopupLayer();
    return engine::finishCreate(popup, popup->init());
}

engine::Scene* MoviePopupLayer::createScene() {
    return UiSupport::sceneWithLayer<MoviePopupLayer>();
}

MoviePopupLayer* MoviePopupLayer::openOn(engine::Node* owner, int gold, int tickets,
                                         const std::string& rewardText, int mode,
                                         MoviePopupLayerDelegate* delegate) {
    MoviePopupLayer* popup = create();
    if (!popup || !owner) {
        return nullptr;
    }
    owner->addChild(popup, kOpenerZ);
    popup->setGoldReward(gold);
    popup->setTicketReward(tickets);
    popup->setMessage(engine::TemplateFiller::fill(LocalizedString("STAGE_GET_MESSAGE", ""), {rewardText}));
    popup->setMode(mode);
    // Without a delegate the reward is still granted; only the reports to the owner fall away.
    if (delegate) {
        popup->setDelegate(delegate);
    }
    popup->show();
    return popup;
}

std::string MoviePopupLayer::goldText(int gold) {
    return engine::formatString("%dG", gold);
}

bool MoviePopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    touchListener_.enable();
    return true;
}

MoviePopupLayer::~MoviePopupLayer() {
    touchListener_.disable();
    // Reporting from the destructor means the delegate hears of the popup's end however it comes
    // about: by the close animation, a scene change or removal by the owner.
    if (MoviePopupLayerDelegate* delegate = liveDelegate()) {
        delegate->callbackMoviePopupLayer();
    }
}

void MoviePopupLayer::setDelegate(MoviePopupLayerDelegate* delegate) {
    delegate_ = delegate;
    // Asks at run time whether the delegate is also a Ref. If it is not, the weak pointer stays
    // empty, and delegateIsRef_ tells that case apart from a Ref that has since died.
    auto* owner = dynamic_cast<engine::Ref*>(delegate);
    delegateIsRef_ = owner != nullptr;
    delegateOwner_ = engine::WeakPtr<engine::Ref>(owner);
}

MoviePopupLayerDelegate* MoviePopupLayer::liveDelegate() const {
    // The lifetime of a delegate that is not a Ref cannot be watched, so it must outlive this
    // popup or be cleared with setDelegate(nullptr).
    if (!delegate_ || !delegateIsRef_) {
        return delegate_;
    }
    // A count of 0 means the owner is being destroyed (and this popup with it): its own part is gone.
    engine::Ref* owner = delegateOwner_.get();
    return owner && owner->referenceCount() > 0 ? delegate_ : nullptr;
}

// Call it once per popup, after the setters: each call adds another window and grants the reward
// again.
void MoviePopupLayer::show() {
    const engine::Size win = UiSupport::winSize();
    const DebugPopupSupport::Window window = DebugPopupSupport::addWindow(this, win.height / 2.0f);
    window_ = window.node;
    const float a = UiSupport::layoutFactor();

    messageLabel_ = engine::Label::createWithTTF("", UiSupport::kFont, kLabelSize * a);
    if (messageLabel_) {
        messageLabel_->setName("messageLabel");
        messageLabel_->setPosition(0.0f, window.frame.height / 3.0f);
        // Anchored at its top centre, the text grows downward: in a frame 300 high its top edge
        // stays at y = 100, however many lines it wraps to.
        messageLabel_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        messageLabel_->setMaxLineWidth(kLineShare * window.frame.width);
        window_->addChild(messageLabel_);
    }

    // The reward is credited before setTicketMoney reads the totals, so the delegate is given the
    // new amounts.
    UserDataController::addMoney(goldReward_);
    UserDataController::addContinueTicket(ticketReward_);
    setTicketMoney();
    UserDataController::updateMovie(0);

    if (messageLabel_) {
        messageLabel_->setString(message_);
    }
    addButtons(window.frame);
}

void MoviePopupLayer::addButtons(const engine::Size& frame) {
    const float a = UiSupport::layoutFactor();
    auto* ok = engine::Button::create("common_button.png");
    ok->setName("okButton");
    ok->setScale9Enabled(true);
    ok->setContentSize(engine::Size(kOkWidthShare * frame.width, kOkHeightShare * frame.height));
    ok->setPosition(0.0f, 0.0f);
    ok->setColor(kRed);
    UiSupport::onRelease(ok, [this] { closeMoviePopup(); });
    window_->addChild(ok);
    // The caption is a child of the window and not of the button, so it has to take over the
    // button's position. If the font fails, the button simply has no caption.
    if (auto* okTitle = engine::Label::createWithTTF(LocalizedString("BUTTON_OK", ""), UiSupport::kFont,
                                                     kLabelSize * a)) {
        okTitle->setPosition(ok->getPosition());
        window_->addChild(okTitle);
    }

    auto* close = engine::Button::create("btn_cancel.png");
    close->setName("closeButton");
    const engine::Size node = window_->getContentSize();
    const engine::Size size = close->getContentSize();
    // Positions count from the window's centre, so half the node less half the picture puts the
    // button flush in the corner: a node 600 wide and a button 60 wide give x = 300 - 30 = 270.
    close->setPosition(node.width / 2.0f - size.width / 2.0f, node.height / 2.0f - size.height / 2.0f);
    UiSupport::onRelease(close, [this] { closeMoviePopup(); });
    window_->addChild(close);
}

void MoviePopupLayer::setTicketMoney() {
    const int tickets = UserDataController::getContinueTicket();
    const int gold = UserDataController::getMoney();
    if (MoviePopupLayerDelegate* delegate = liveDelegate()) {
        delegate->setTicket(tickets);
        delegate->setGold(gold);
        delegate->updateMoney();
    }
}

void MoviePopupLayer::closeMoviePopup() {
    // The owner may drop this popup while it is told to close; it lives to the end of the call.
    engine::RefPtr<MoviePopupLayer> keepAlive(this);
    UiSupport::playEffect("cancel.mp3");
    switch (mode_) {
    // Replacing the scene takes the popup away with the old one, so no close animation is run.
    case kModeGacha:
        engine::Director::getInstance()->replaceScene(GachaScene::createScene());
        break;
    case kModeShortageNotice: {
        // The music setting is applied to music and effects alike; with no application object both
        // go to full volume.
        const float volume =
            GameApplication::getInstance() ? GameApplication::getInstance()->getIsMusic() : 1.0f;
        engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
        engine::AudioEngine::getInstance()->setEffectsVolume(volume);
        closeSelectPopup();
        // The layer is still there when this returns. It is removed when the animation ends, and
        // the squash needs window_ until then.
        DebugPopupSupport::squashAndRemove(window_, this);
        break;
    }
    case kModeTitleShop:
        engine::Director::getInstance()->replaceScene(TitleScene::createScene(true));
        break;
    // Nothing here removes the popup in this mode; what follows is left to the delegate.
    case kModeGameOverContinue:
        gameOverContinue();
        break;
    // The mode is a plain int, so a value outside the enum ends up here: the sound plays and the
    // popup stays open.
    default:
        break;
    }
}

void MoviePopupLayer::closeSelectPopup() {
    if (MoviePopupLayerDelegate* delegate = liveDelegate()) {
        delegate->closePurchaseSelectPopup();
    }
}

void MoviePopupLayer::gameOverContinue() {
    if (MoviePopupLayerDelegate* delegate = liveDelegate()) {
        delegate->GameOverContinue();
    }
}
