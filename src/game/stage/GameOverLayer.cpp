/*
 * Lays a dark screen over the stage, unfolds a picture and then offers retry, stage selection and,
 * with a ticket, a continue. setup must follow create: it blocks touches at once and builds the
 * menu when the picture has finished growing. The touch listener's state is the master switch that
 * the buttons copy, which keeps them off while a talk is open. Retry and stage selection replace
 * the scene, whereas a continue removes the layer and hands control back to the delegate.
 */
#include "game/stage/GameOverLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/UserDataController.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/stage/GameOverLayerDelegate.h"
#include "game/stage/StageLeave.h"
#include "game/talk/TalkEventObject.h"
#include "game/talk/TalkLayer.h"

namespace {

// Out of 255, so the black covers about 78% and the stage still shows through faintly.
constexpr uint8_t kDimOpacity = 200;
constexpr float kPictureScale = 1.5f;
constexpr float kPictureGrowSeconds = 0.6f;
constexpr int kTalkZ = 99;
// One above the talk, so the ticket count stays visible while the talk is open.
constexpr int kTicketBoxZ = 100;
constexpr float kButtonTitleSize = 32.0f;
constexpr const char* kTouchAfterTalkKey = "gameover_touch_after_talk";
const engine::Color3B kCaptionColour{247, 245, 74};

/// Every button of the layer stops the music and clicks before it acts.
void stopMusicAndClick() {
    // The stage's music would otherwise play on into whatever the button leads to.
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    UiSupport::playEffect("click.mp3");
}

} // namespace

GameOverLayer* GameOverLayer::create() {
    auto* layer = new GameOverLayer();
    return engine::finishCreate(layer, layer->init());
}

bool GameOverLayer::init() {
    engine::Size win = UiSupport::winSize();
    if (!engine::LayerColor::initWithColor({0, 0, 0, kDimOpacity}, win.width, win.height)) {
        return false;
    }
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_GAME_OVER);
    return true;
}

void GameOverLayer::setup(bool annotation) {
    annotation_ = annotation;
    // Touches are blocked from here on, before there is any button to press, so the stage can't be
    // played during the animation.
    touchListener_.enable();
    engine::Size win = UiSupport::winSize();
    engine::Sprite* picture = engine::Sprite::create("gameover.png");
    // Without the picture there is no animation to wait for, and the menu must still appear or the
    // player would be stuck on a blocked screen.
    if (!picture) {
        buildGameOverMenu();
        return;
    }
    UiSupport::useNearestFilter(picture);
    picture->setPosition({win.width / 2, 3 * win.height / 4});
    addChild(picture);
    // The first step takes no time and flattens the picture to a height of 0 at 1.5 times its
    // width. The second raises the height to 1.5 over 0.6 seconds, so it unfolds vertically, and
    // only then is the menu built. The action belongs to a child of this layer, which is why it
    // may capture `this`.
    picture->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.0f, kPictureScale, 0.0f),
        engine::ScaleTo::create(kPictureGrowSeconds, kPictureScale),
        engine::CallFunc::create([this] { buildGameOverMenu(); }),
    }));
}

// Returns null when the button image can't be loaded, so later code tests the stored buttons
// before using them.
engine::Button* GameOverLayer::addMenuButton(const char* titleKey, engine::Vec2 position, engine::Size size) {
    float p = UiSupport::layoutFactor();
    engine::Button* button = engine::Button::create("common_button.png");
    if (!button) {
        return nullptr;
    }
    button->setScale9Enabled(true);
    button->setContentSize(size);
    button->setPosition(position);
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize(kButtonTitleSize * p);
    button->setTitleColor({255, 255, 255});
    button->setTitleText(LocalizedString(titleKey));
    // The key serves as the node's name, which stays the same in every language while the title
    // changes.
    button->setName(titleKey);
    addChild(button);
    return button;
}

void GameOverLayer::buildGameOverMenu() {
    // The talk's seen record and the ticket count are read from the save on one connection.
    SqlConnectionScope connections;
    engine::Size win = UiSupport::winSize();
    engine::Size buttonSize{0.4f * win.width, 0.1f * win.height};
    // The two buttons share a row a quarter of the way up, centred at a quarter and three quarters
    // of the width. Each is 0.4 of the width, so 0.1 of it stays free between them.
    retryButton_ = addMenuButton("BUTTON_RETRY", {win.width / 4, win.height / 4}, buttonSize);
    toStageButton_ = addMenuButton("BUTTON_TO_STAGE", {3 * win.width / 4, win.height / 4}, buttonSize);
    UiSupport::onRelease(retryButton_, [this] { onRetryTouched(); });
    UiSupport::onRelease(toStageButton_, [this] { onToStageTouched(); });

    // The first game over gives a ticket with its talk, before the count below is read.
    if (TalkLayer* talk = TalkEventObject::checkTalkEvent(0, kFirstGameOverTalk)) {
        // The order decides what the player sees: with 0 tickets before the talk, the count read
        // below is 1 and the continue button is built at once.
        UserDataController::addContinueTicket(1);
        // The continue button doesn't exist yet at this point, so this call can't reach it. The
        // last line of the method applies the same state again once all the buttons are there.
        setLayerTouchEnable(false);
        talk->setDelegate(this);
        addChild(talk, kTalkZ);
    }
    const int tickets = UserDataController::getContinueTicket();
    addTicketBox(tickets);

    float p = UiSupport::layoutFactor();
    messageLabel_ =
        engine::Label::createWithTTF("", UiSupport::kFont, 38 * p, {0.825f * win.width, 0.5f * win.height},
                                     engine::TextHAlignment::Center);
    if (messageLabel_) {
        // Anchored at its top edge, so the text hangs down from 0.7 of the height. It stays empty
        // when there is no ticket.
        messageLabel_->setAnchorPoint({0.5f, 1.0f});
        messageLabel_->setPosition({win.width / 2, 0.7f * win.height});
        addChild(messageLabel_);
    }
    if (tickets >= 1) {
        if (messageLabel_) {
            messageLabel_->setString(LocalizedString("GAMEOVER_CONTINUE_USE"));
        }
        // The continue button goes at one and a half times the retry button's height on the
        // screen, 0.375 of the window against 0.25. The fallback gives the same place when the
        // retry button is missing.
        float retryY = retryButton_ ? retryButton_->getPositionY() : win.height / 4;
        continueButton_ = addMenuButton("BUTTON_CONTINUE", {win.width / 2, 1.5f * retryY},
                                        {0.6f * win.width, 0.1f * win.height});
        UiSupport::onRelease(continueButton_, [this] { onContinueTouched(); });
    }
    if (annotation_) {
        addAnnotation();
    }
    // The buttons follow the layer's touches (off while the talk is open).
    setLayerTouchEnable(isLayerTouchEnabled());
}

void GameOverLayer::addTicketBox(int tickets) {
    engine::Size win = UiSupport::winSize();
    float p = UiSupport::layoutFactor();
    engine::Node* box = engine::Node::create();
    box->setContentSize({win.width / 2, win.height / 10});
    box->setAnchorPoint({1.0f, 1.0f});
    // The box reaches from 0.75 to 1.25 of the width and from 0.95 to 1.05 of the height, which
    // puts its origin at 0.75 and 0.95. A frame centred there and nearly half the window wide ends
    // 7.5 scaled units short of the right edge.
    box->setPosition({win.width + win.width / 4, win.height + win.height / 20});
    box->setName("ticket_box");
    addChild(box, kTicketBoxZ);
    engine::Size frameSize{win.width / 2 - 15 * p, win.height / 10 - 22.5f * p};
    // The frame is centred on the box's origin, its lower-left corner: the box's top-right corner
    // lies off the window so that the frame sits in the top-right corner of the screen.
    engine::Vec2 centre{0, 0};
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        frame->setPosition(centre);
        box->addChild(frame);
    }
    float left = centre.x - frameSize.width / 2;
    float right = centre.x + frameSize.width / 2;
    if (engine::Label* caption =
            engine::Label::createWithTTF(LocalizedString("UNIT_CONTINUE"), UiSupport::kFont, 32 * p)) {
        caption->setColor(kCaptionColour);
        caption->setAnchorPoint({0.0f, 0.5f});
        caption->setPosition({left + 22.5f * p, centre.y});
        box->addChild(caption);
    }
    std::string count = engine::formatString("%d", tickets);
    if (engine::Label* number = engine::Label::createWithTTF(count, UiSupport::kFont, 32 * p)) {
        // Anchored at the right, so a count with more digits grows towards the caption and not
        // over the frame.
        number->setAnchorPoint({1.0f, 0.5f});
        number->setPosition({right - 15 * p, centre.y});
        number->setName("ticket_count");
        box->addChild(number);
    }
}

void GameOverLayer::addAnnotation() {
    engine::Size win = UiSupport::winSize();
    float p = UiSupport::layoutFactor();
    engine::Label* note =
        engine::Label::createWithTTF(LocalizedString("GAME_OVER_ANNOTATION"), UiSupport::kFont, 24 * p,
                                     {0.9f * win.width, 0.2f * win.height}, engine::TextHAlignment::Center);
    if (!note) {
        return;
    }
    // Placed two button heights above the retry button: 0.25 + 2 * 0.1 = 0.45 of the window,
    // higher than the continue button at 0.375. Needs the retry button's final size and position,
    // so it runs after that button is built.
    float retryY = retryButton_ ? retryButton_->getPositionY() : win.height / 4;
    float retryH = retryButton_ ? retryButton_->getContentSize().height : 0.1f * win.height;
    note->setPosition({win.width / 2, retryY + 2 * retryH});
    note->setName("annotation");
    addChild(note);
}

// Listener and buttons are switched together so that they never disagree. Missing buttons are
// skipped, as the continue button is without a ticket.
void GameOverLayer::setLayerTouchEnable(bool on) {
    if (on) {
        touchListener_.enable();
    } else {
        touchListener_.disable();
    }
    for (engine::Button* button : {retryButton_, toStageButton_, continueButton_}) {
        if (button) {
            button->setEnabled(on);
        }
    }
}

// The menu was built with its touches off because of the talk, and this is the step that turns
// them on again, after a delay of 0.1 seconds.
void GameOverLayer::callbackTalkLayer(int talkId) {
    (void)talkId;
    // A timer of this layer: a retry in the meantime destroys the layer and drops the timer with it.
    scheduleOnce([this](float) { setLayerTouchEnable(true); }, kTouchAfterTalkSeconds, kTouchAfterTalkKey);
}

// Doesn't check the count, since the button exists only when at least one ticket was found. The
// ticket is spent before the layer is left.
void GameOverLayer::onContinueTouched() {
    stopMusicAndClick();
    UserDataController::addContinueTicket(-1);
    GameOverContinue();
}

// Spends no ticket itself, so a caller that charges for the continue must do so first.
void GameOverLayer::GameOverContinue() {
    touchListener_.disable();
    // Copied before the removal, so the call below doesn't depend on the layer's own state. The
    // delegate is called after the layer has left the scene and the stage is free of it.
    GameOverLayerDelegate* delegate = delegate_;
    // Kept alive until the delegate has played on.
    engine::RefPtr<GameOverLayer> keep(this);
    removeFromParentAndCleanup(true);
    if (delegate) {
        delegate->gameContinue();
    }
}

void GameOverLayer::onRetryTouched() {
    stopMusicAndClick();
    // The stage must hear of the retry before its scene is replaced, while it can still act on it.
    if (delegate_) {
        delegate_->preRetry();
    }
    StageLeave::replaceScene(PrepareScene::createScene(), "the preparation screen");
}

// Unlike a retry, this tells the delegate nothing.
void GameOverLayer::onToStageTouched() {
    stopMusicAndClick();
    StageLeave::replaceScene(DungeonSelectScene::createScene(), "the dungeon selection");
}
