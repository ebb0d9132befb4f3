/*
 * Builds the gacha menu from the stored gold and tickets, takes payment for a draw and hands over
 * to the draw screen. setup runs the steps in a fixed order: the labels cache gold_ and tickets_,
 * the message is chosen from them and sets the affordability flags, and the draw buttons read
 * both. A talk may then open on top and switch the buttons off until its callback. onDraw and
 * leave share leaving_, so once a paid draw or an exit has started, neither starts again.
 */
#include "game/scenes/shop/GachaScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/TZStringUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/StageClearController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/retired/MoviePopupLayer.h"
#include "game/scenes/shop/GachaAnimeScene.h"
#include "game/talk/TalkEventObject.h"
#include "game/talk/TalkLayer.h"

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr const char* kMusic = "gacha.mp3";
constexpr float kBackgroundScale = 0.65f;
constexpr float kStatusSize = 38.0f;
constexpr float kTicketDrop = 35.0f;
constexpr float kMessageSize = 32.0f;
constexpr float kButtonTitleSize = 42.0f;
constexpr int kTalkZ = 99;
constexpr float kTouchBackSeconds = 0.1f;
constexpr int kClosedTalk = 101;
constexpr int kOpenTalk = 102;
constexpr int kLateTalk = 104;

std::string goldText(int gold) {
    return "     G: " + TZStringUtils::formatNumber(gold);
}

// The anchor is the top left corner, so position is where the text begins. The result may be null,
// which callers check before adding it.
engine::Label* statusLabel(const std::string& text, engine::Vec2 position) {
    const engine::Size win = UiSupport::winSize();
    engine::Label* label =
        engine::Label::createWithTTF(text, UiSupport::kFont, kStatusSize * UiSupport::layoutFactor(),
                                     engine::Size(0.825f * win.width, 0.5f * win.height));
    if (label) {
        label->setAnchorPoint({0.0f, 1.0f});
        label->setPosition(position);
        label->setColor({255, 255, 255});
    }
    return label;
}

// The button comes back with neither a release handler nor a parent; the caller attaches both.
// Scale9 is enabled so that the one texture can be stretched to the size asked for.
TZButton* drawButton(const char* name, const char* titleKey, engine::Size size, engine::Vec2 position) {
    TZButton* button = TZButton::create();
    button->setName(name);
    button->loadTextureNormal("common_button.png");
    button->setScale9Enabled(true);
    button->setContentSize(size);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(position);
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize(kButtonTitleSize * UiSupport::layoutFactor());
    button->setTitleText(LocalizedString(titleKey, ""));
    return button;
}

} // namespace

engine::Scene* GachaScene::createScene(int kind, bool fromPrepare) {
    engine::Scene* scene = engine::Scene::create();
    if (GachaScene* layer = create()) {
        layer->setParentTypeGacha(fromPrepare ? 1 : 0);
        layer->setup(kind);
        scene->addChild(layer);
    }
    return scene;
}

engine::Scene* GachaScene::createScene() {
    return createScene(0, false);
}

GachaScene* GachaScene::create() {
    auto* layer = new GachaScene();
    return engine::finishCreate(layer, layer->init());
}

// Takes the blocker out of the dispatcher, which would otherwise keep a listener tied to a layer
// that is gone.
GachaScene::~GachaScene() {
    dropBlocker();
}

bool GachaScene::init() {
    return engine::LayerColor::init();
}

// Kinds from 1 up are open regardless of progress. Kind 0 depends on the current stage entry:
// dungeon 1 stage 4 is closed, dungeon 1 stage 5 is open, and from dungeon 2 on the stage no
// longer matters.
bool GachaScene::isGacha(int kind) {
    if (kind >= 1) {
        return true;
    }
    const StageClearData next = StageClearController::getCurrentStageData(1);
    return next.dungeonId >= 2 || (next.dungeonId == 1 && next.stageId >= 5);
}

// kind_ is set first because the background, message, buttons and talk depend on it. The talk
// comes after the buttons, since opening it disables the ones already added.
void GachaScene::setup(int kind) {
    kind_ = kind;
    const engine::Size win = UiSupport::winSize();
    initWithColor(kBackgroundColour, win.width, win.height);
    UiSupport::onBackKey(this, [this] { leave(); });
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE_SELECT);
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(kMusic);
    addBackButton();
    addBackground();
    addLabels();
    addMessage();
    addDrawButtons();
    openIntroTalk();
    engine::AudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
}

void GachaScene::addBackButton() {
    TZButton* back = TZButton::create();
    back->setName("backButton");
    back->loadTextures("btn_back.png", "", "");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, UiSupport::winSize().height);
    UiSupport::onRelease(back, [this] { leave(); });
    addChild(back, 2);
}

void GachaScene::addBackground() {
    const engine::Size win = UiSupport::winSize();
    // Kind 0 uses the plain file name; kind 3, for example, uses back_3.png.
    const std::string file = kind_ == 0 ? "back.png" : engine::formatString("back_%d.png", kind_);
    if (auto* background = engine::Sprite::create(file)) {
        background->setName("background");
        background->setPosition(win.width / 2.0f, win.height / 2.0f);
        background->setScale(kBackgroundScale);
        addChild(background, 1);
    }
}

// The amounts read here are the ones addMessage and addDrawButtons decide by, so it has to run
// before them.
void GachaScene::addLabels() {
    const engine::Size win = UiSupport::winSize();
    gold_ = UserDataController::getMoney();
    tickets_ = UserDataController::getGachaTicket();
    goldLabel_ = statusLabel(goldText(gold_), engine::Vec2(0.3f * win.width, win.height));
    if (goldLabel_) {
        goldLabel_->setName("goldLabel");
        addChild(goldLabel_, 2);
    }
    ticketLabel_ =
        statusLabel(engine::formatString("Ticket: %d", tickets_),
                    engine::Vec2(0.3f * win.width, win.height - kTicketDrop * UiSupport::layoutFactor()));
    if (ticketLabel_) {
        ticketLabel_->setName("ticketLabel");
        addChild(ticketLabel_, 2);
    }
}

// Besides the text, this sets the flags addDrawButtons relies on. The tests run from strongest to
// weakest: a closed gacha hides everything else, a ticket outranks gold, and then gold is compared
// with the premium price before the normal one.
void GachaScene::addMessage() {
    const engine::Size win = UiSupport::winSize();
    const std::string eventText = kind_ != 0 ? LocalizedString("GACHA_EVENT_MESSAGE", "") : "";
    std::string text;
    if (!isGacha(kind_)) {
        messageKey_ = "GACHA_MESSAGE_NONE";
    } else if (tickets_ >= 1) {
        messageKey_ = "GACHA_MESSAGE_TICKET";
    } else if (gold_ >= kPremiumPrice) {
        messageKey_ = "GACHA_MESSAGE";
    } else if (gold_ >= kNormalPrice) {
        // Gold covers a normal draw but not a premium one, so only the premium button will be left
        // out.
        messageKey_ = "GACHA_MESSAGE_SHORTAGE";
        premiumUnaffordable_ = true;
    } else {
        messageKey_ = "GACHA_MESSAGE_SHORTAGE2";
        // premiumUnaffordable_ stays false in this branch, so code that asks about the premium
        // draw has to test both flags.
        nothingAffordable_ = true;
    }
    text = LocalizedString(messageKey_.c_str(), "");
    // The event text, empty for kind 0, follows only the two messages that offer a draw without a
    // shortage.
    if (messageKey_ == "GACHA_MESSAGE_TICKET" || messageKey_ == "GACHA_MESSAGE") {
        text += eventText;
    }
    if (auto* window = engine::Scale9Sprite::create("window_frame_2.png")) {
        window->setName("messageWindow");
        window->setAnchorPoint({0.5f, 1.0f});
        window->setPosition(win.width / 2.0f, 0.41f * win.height);
        window->setContentSize(engine::Size(0.87f * win.width, 0.16f * win.height));
        addChild(window, 1);
    }
    if (auto* message =
            engine::Label::createWithTTF(text, UiSupport::kFont, kMessageSize * UiSupport::layoutFactor(),
                                         engine::Size(0.8f * win.width, 0.5f * win.height))) {
        message->setName("messageLabel");
        message->setAnchorPoint({0.5f, 1.0f});
        message->setPosition(win.width / 2.0f, 0.38f * win.height);
        addChild(message, 2);
    }
}

void GachaScene::addDrawButtons() {
    const engine::Size win = UiSupport::winSize();
    const bool open = isGacha(kind_);
    const bool ticket = tickets_ >= 1;
    // With tickets there is one wide button in the centre. Without, two narrower ones share the
    // row: in a window 640 wide the normal button spans 16 to 304 and the premium one 336 to 624.
    // The normal button keeps its left place when the premium one is missing.
    const engine::Size size = tickets_ != 0 ? engine::Size(0.8f * win.width, 0.15f * win.height)
                                            : engine::Size(0.45f * win.width, 0.15f * win.height);
    const engine::Vec2 position = tickets_ != 0 ? engine::Vec2(win.width / 2.0f, win.height / 6.0f)
                                                : engine::Vec2(win.width / 4.0f, win.height / 6.0f);
    if (open && !nothingAffordable_) {
        TZButton* button =
            drawButton("drawButton", ticket ? "GACHA_BUTTON_TICKET" : "GACHA_BUTTON_NORMAL", size, position);
        // The ticket choice is captured by value when the button is built, so a press pays the way
        // the title says even if tickets_ is refreshed later.
        UiSupport::onRelease(button, [this, ticket] { onDraw(ticket, ticket ? 1 : 0); });
        addChild(button, 1);
    }
    // With a ticket held there is never a premium button, whatever the gold.
    if (tickets_ == 0 && open && !nothingAffordable_ && !premiumUnaffordable_) {
        TZButton* premium =
            drawButton("premiumButton", "GACHA_BUTTON", engine::Size(0.45f * win.width, 0.15f * win.height),
                       engine::Vec2(0.75f * win.width, win.height / 6.0f));
        UiSupport::onRelease(premium, [this] { onDraw(false, 2); });
        addChild(premium, 1);
    }
}

// For a kind other than 0 the kind number itself is the talk id. Kind 0 asks for 102 when open and
// 101 when closed; only when 102 yields no talk, and the current dungeon is 3 or later, is 104
// tried.
void GachaScene::openIntroTalk() {
    const int id = kind_ != 0 ? kind_ : (isGacha(kind_) ? kOpenTalk : kClosedTalk);
    if (openTalk(id) || id != kOpenTalk) {
        return;
    }
    if (StageClearController::getCurrentStageData(1).dungeonId >= 3) {
        openTalk(kLateTalk);
    }
}

// Returns false without touching the buttons when there is no talk to show, which lets
// openIntroTalk go on to another id.
bool GachaScene::openTalk(int talkId) {
    TalkLayer* talk = TalkEventObject::checkTalkEvent(0, talkId);
    if (!talk) {
        return false;
    }
    setLayerTouchEnable(false);
    talk->setDelegate(this);
    addChild(talk, kTalkZ);
    return true;
}

// Payment comes before the draw scene is created, because building that scene already draws the
// item and stores it. The spend call's result decides, not the amounts cached for the menu.
void GachaScene::onDraw(bool ticket, int drawType) {
    if (leaving_) {
        return;
    }
    setLayerTouchEnable(false);
    // Draw type 2 costs the premium price and other gold draws the normal one; a ticket draw takes
    // no gold.
    const bool paid = ticket ? UserDataController::spendGachaTicket()
                             : UserDataController::spendMoney(drawType == 2 ? kPremiumPrice : kNormalPrice);
    if (!paid) {
        // The save changed since the menu was built: nothing is paid and nothing is drawn.
        ENGINE_LOG_WARN("gacha", "draw refused: the stored %s no longer covers it",
                        ticket ? "tickets" : "gold");
        // leaving_ is still false here, so after the labels show the stored amounts the player can
        // try again or leave.
        refreshLabels();
        setLayerTouchEnable(true);
        return;
    }
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(
        GachaAnimeScene::createScene(kind_, parentTypeGacha_, drawType));
}

// Renews the cached amounts and the two labels only; the message and the buttons remain as setup
// built them.
void GachaScene::refreshLabels() {
    gold_ = UserDataController::getMoney();
    tickets_ = UserDataController::getGachaTicket();
    setGold(gold_);
    if (ticketLabel_) {
        ticketLabel_->setString(engine::formatString("Ticket: %d", tickets_));
    }
}

// Origin 1 returns to the preparation screen and any other value to the title.
void GachaScene::leave() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    UiSupport::playEffect("cancel.mp3");
    engine::Scene* next =
        parentTypeGacha_ == 1 ? PrepareScene::createScene(false) : TitleScene::createScene(true);
    engine::Director::getInstance()->replaceScene(next);
}

// Enabling also installs a listener that swallows touches reaching the layer, and disabling
// removes it, so it is absent while a talk is open. setup installs none: the first appears after a
// talk has ended or a draw was refused.
void GachaScene::setLayerTouchEnable(bool enable) {
    for (engine::Node* child : getChildren()) {
        if (auto* button = dynamic_cast<TZButton*>(child)) {
            button->setEnabled(enable);
        }
    }
    if (!enable) {
        dropBlocker();
        return;
    }
    // Enabling twice keeps the one already registered, so dropBlocker never has more than one to
    // remove.
    if (blocker_) {
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    blocker_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

// Harmless when no blocker is held. If the director no longer exists, only the reference is
// released.
void GachaScene::dropBlocker() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (blocker_ && director) {
        director->getEventDispatcher()->removeEventListener(blocker_.get());
    }
    blocker_ = nullptr;
}

// The buttons stay disabled for another 0.1 seconds, so a tap straight after the talk does not
// start a draw.
void GachaScene::callbackTalkLayer(int /*talkId*/) {
    scheduleOnce([this](float) { setLayerTouchEnable(true); }, kTouchBackSeconds, "touchBack");
}

// Changes the label text only. gold_ and the save keep their values, so refreshLabels updates
// gold_ itself before calling this.
void GachaScene::setGold(int gold) {
    if (goldLabel_) {
        goldLabel_->setString(goldText(gold));
    }
}

void GachaScene::nextScene() {
    engine::Director::getInstance()->replaceScene(PrepareScene::createScene());
}

// The reward constant is passed as the value and also used to build its text, so the two stay in
// step when it changes.
void GachaScene::onSuccessCallback() {
    MoviePopupLayer::openOn(this, MoviePopupLayer::kGoldReward, 0,
                            MoviePopupLayer::goldText(MoviePopupLayer::kGoldReward),
                            MoviePopupLayer::kModeGacha, nullptr);
}
