/*
 * Builds the title screen in one pass through init and then reacts to its buttons, the event reply
 * and its dialogs. The layout hangs on the start button: it is made first, the world button may
 * push it up, and the marker and menu row are then placed from where it ended up, so the order of
 * those calls matters. The device language decides which parts are added. The login bonus works on
 * the key-value store and the user's gold, not on the nodes. Most button actions either replace
 * the scene or stack a popup on top.
 */
#include "game/scenes/flow/TitleScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/TemplateFiller.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/AppConstant.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/GameApplication.h"
#include "game/app/GameCenter.h"
#include "game/app/GameCenterUploader.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/TZTouchUtils.h"
#include "game/app/UiSupport.h"
#include "game/app/WebLauncherManager.h"
#include "game/data/StageClearController.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/WorldChangePopupLayer.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/shop/PurchasePopupLayer.h"
#include "game/scenes/side/EventCheckManager.h"
#include "game/scenes/side/OtherSelectScene.h"

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr const char* kTitleMusic = "title.mp3";
constexpr float kDesignWidth = 640.0f;
constexpr float kStartPressZoom = 0.04f;
constexpr float kWorldTitleSize = 36.0f;
constexpr float kMarkerSize = 32.0f;
constexpr float kCreditSize = 32.0f;
constexpr float kCreditBottom = 5.0f;
constexpr int kMarkerBlinksPerSecond = 2;
// The three popup levels lie above the screen's own nodes, which use 0 to 11. The world popup has
// the highest, so it covers a dialog or the shop if one is open.
constexpr int kPopupZ = 99;
constexpr int kShopZ = 100;
constexpr int kWorldPopupZ = 900;
constexpr float kBannerDelaySeconds = 0.25f;
constexpr float kBannerSlideSeconds = 0.25f;

/// The background scale: the visible width in design points over the design width.
float backgroundScale(engine::Size win, float p) {
    // A window 1280 wide with p = 2 gives 1280 / 2 / 640 = 1, and one 768 wide with p = 1 gives
    // 1.2. A width of 640 times p is therefore drawn unscaled.
    return win.width / p / kDesignWidth;
}

void switchTo(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

} // namespace

engine::Scene* TitleScene::createScene(bool unused) {
    (void)unused;
    engine::Scene* scene = engine::Scene::create();
    if (TitleScene* layer = create()) {
        scene->addChild(layer);
    }
    // Asked for outside the check above, so the sign-in is requested even when the layer could not
    // be built and the scene is empty.
    GameCenter::login();
    return scene;
}

TitleScene* TitleScene::create() {
    auto* layer = new TitleScene();
    return engine::finishCreate(layer, layer->init());
}

TitleScene::~TitleScene() {
    // A reply that comes after the title has gone must reach nobody.
    if (eventCheckManager_) {
        // The manager is set only by startEventCheck, which init calls for Japanese alone, hence
        // the null check.
        eventCheckManager_->setDelegate(nullptr);
    }
}

bool TitleScene::init() {
    if (!initWithColor(kBackgroundColour, UiSupport::winSize().width, UiSupport::winSize().height)) {
        return false;
    }
    const bool japanese = UiSupport::isJapanese();
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_TITLE);
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(kTitleMusic);

    addPictures();
    // Not yet part of the tree. In another language it serves just as a ruler for the world button
    // and the row.
    engine::Button* startButton = makeStartButton();
    if (japanese) {
        addChild(startButton, 10);
    }
    // Counted once here and kept, because the press on the world button hands the same number to
    // the popup.
    clearedWorlds_ = StageClearController::getClearWorldCount();
    // This call also moves the start button up, so it must come before anything that reads the
    // start button's position: the row height below and the marker.
    engine::Button* worldButton = clearedWorlds_ >= 1 ? addWorldButton(startButton) : nullptr;
    const float startHeight = startButton->getContentSize().height;
    // With a start button 150 high and no world button, the row lies 225 below the start button's
    // centre. With one, the start button rises by 75, the world button (90 high) lands 90 below
    // the old centre, and the row 126 below that, at 216. The row thus stays at nearly the same
    // height in both cases.
    const float rowY = worldButton ? worldButton->getPositionY() - 1.4f * worldButton->getContentSize().height
                                   : startButton->getPositionY() - 1.5f * startHeight;
    if (japanese) {
        addStartMarker(startButton);
        addMenuRow(rowY, 0.8f * startHeight);
    }
    addCreditLine();
    if (japanese) {
        // Started after the other nodes are in place, since the reply adds its banner to this
        // layer.
        startEventCheck();
    } else {
        addNotice();
    }
    // Runs in every language, so the bonus can be granted while the notice is showing.
    grantLoginBonus();
    engine::AudioEngine::getInstance()->playBackgroundMusic(kTitleMusic, true);
    return true;
}

void TitleScene::addPictures() {
    const engine::Size win = UiSupport::winSize();
    if (auto* background = engine::Sprite::create("background_top.png")) {
        background->setPosition(win.width / 2.0f, win.height / 2.0f);
        // The background is scaled to the window width, whereas the logo below keeps its own size.
        // A picture that cannot be created is left out and the build goes on.
        background->setScale(backgroundScale(win, UiSupport::layoutFactor()));
        addChild(background, 0);
    }
    if (auto* logo = engine::Sprite::create("title_logo.png")) {
        logo->setPosition(win.width / 2.0f, 0.75f * win.height);
        addChild(logo, 0);
    }
}

engine::Button* TitleScene::makeStartButton() {
    // Laid out in every language: the world button and the menu row are placed from it.
    const engine::Size win = UiSupport::winSize();
    const float s = backgroundScale(win, UiSupport::layoutFactor());
    TZButton* button = TZButton::create();
    button->setName("startButton");
    button->loadTextureNormal("start_button.png");
    button->setScale9Enabled(true);
    // Reads the height before the resize on the next line, so the position depends on the button's
    // original height and not on 0.15 of the window. Swapping the two lines would move the button
    // and everything placed from it.
    button->setPosition(win.width / 2.0f, 2.0f * win.height / 11.0f + button->getContentSize().height);
    // Dividing by s cancels the window width: 0.7 * W / (W / p / 640) is 448 * p, so the button
    // has the same width in design points on every screen. The height does follow the window.
    button->setContentSize(engine::Size(0.7f * win.width / s, 0.15f * win.height));
    button->setPressedActionEnabled(true);
    button->setZoomScale(kStartPressZoom);
    UiSupport::onRelease(button, [this] { onStartTouched(); });
    return button;
}

// Makes room by raising the start button half its height, then places the world button below it.
// For a start button 150 high the new one is 90 high and sits 165 under the raised centre, which
// leaves a gap of 45 between the two edges. The caller must read positions afterwards.
engine::Button* TitleScene::addWorldButton(engine::Button* startButton) {
    const engine::Size startSize = startButton->getContentSize();
    startButton->setPositionY(startButton->getPositionY() + startSize.height / 2.0f);

    auto* button = engine::Button::create("common_button.png");
    button->setName("worldButton");
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(startSize.width, 0.6f * startSize.height));
    const float height = button->getContentSize().height;
    button->setPosition(startButton->getPositionX(),
                        startButton->getPositionY() - startSize.height / 2.0f - height);
    // The title shows the world now selected, which can differ from the number of cleared worlds
    // that made the button appear.
    const int world = UserDataController::getWorld();
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize(kWorldTitleSize * UiSupport::layoutFactor());
    button->setTitleText(engine::formatString(
        "W%d: %s", world, AppConstant::getWorldName(static_cast<AppConstant::WorldType>(world)).c_str()));
    UiSupport::onRelease(button, [this] { onWorldTouched(); });
    addChild(button, 0);
    return button;
}

void TitleScene::addStartMarker(engine::Button* startButton) {
    auto* marker =
        engine::Label::createWithTTF("▶", UiSupport::kFont, kMarkerSize * UiSupport::layoutFactor());
    if (!marker) {
        return;
    }
    marker->setName("startMarker");
    marker->setAnchorPoint({0.5f, 0.5f});
    // A third of the width left of the centre: 448 wide puts the marker about 149 to the left. It
    // reads the current position, so it has to run after addWorldButton has moved the button.
    marker->setPosition(startButton->getPositionX() - startButton->getContentSize().width / 3.0f,
                        startButton->getPositionY());
    addChild(marker, 0);
    UiSupport::blinkForever(marker, kMarkerBlinksPerSecond);
}

// Places five square buttons of the given side in mirrored pairs around the shop in the middle.
// For w = 600 and side = 96 the centres are 68 (ranking), 185 (book), 300 (shop), 415 (gacha) and
// 532 (other). The share of side in each formula pushes the pairs outwards as the buttons grow.
void TitleScene::addMenuRow(float rowY, float side) {
    const float w = UiSupport::winSize().width;
    struct MenuButton {
        const char* name;
        float x;
        const char* icon;
        float iconScale;
        void (TitleScene::*action)();
    };
    const MenuButton buttons[] = {
        {"rankingButton", w / 6.0f - side / 3.0f, "top_ranking.png", 0.75f, &TitleScene::onRankingTouched},
        {"bookButton", 2.25f * w / 6.0f - 1.25f * side / 3.0f, "top_book.png", 0.8f,
         &TitleScene::onBookTouched},
        {"gachaButton", 3.75f * w / 6.0f + 1.25f * side / 3.0f, "top_gacha.png", 0.8f,
         &TitleScene::onGachaTouched},
        {"shopButton", w / 2.0f, "top_shop.png", 0.8f, &TitleScene::onShopTouched},
        {"otherButton", w - w / 6.0f + side / 3.0f, "top_settei.png", 1.0f, &TitleScene::onOtherTouched},
    };
    for (const MenuButton& entry : buttons) {
        auto* button = engine::Button::create("top_button_base.png");
        button->setName(entry.name);
        // The action doubles as the entry's identity, so an entry given another handler also loses
        // its special treatment here. The shop's base is stretched to the side as a nine-slice,
        // while the others are scaled as a whole.
        const bool isShop = entry.action == &TitleScene::onShopTouched;
        if (isShop) {
            button->setScale9Enabled(true);
            button->setContentSize(engine::Size(side, side));
        } else if (button->getContentSize().width > 0.0f) {
            // A base without width is left unscaled, as the division would have no finite result.
            button->setScale(side / button->getContentSize().width);
        }
        if (entry.action == &TitleScene::onRankingTouched) {
            button->setAnchorPoint({0.499f, 0.499f});
        }
        button->setPosition(entry.x, rowY);
        // Copied, because entry refers to the local array, which is gone by the time the button is
        // pressed.
        auto action = entry.action;
        UiSupport::onRelease(button, [this, action] { (this->*action)(); });
        addChild(button, 10);
        // The icon is a sibling at z 11 and not a child of the button, so the button's scale does
        // not change its size. Without its picture the button still works.
        if (auto* icon = engine::Sprite::create(entry.icon)) {
            icon->setPosition(entry.x, rowY);
            icon->setScale(entry.iconScale);
            addChild(icon, 11);
        }
    }
}

void TitleScene::addCreditLine() {
    const engine::Size win = UiSupport::winSize();
    const float p = UiSupport::layoutFactor();
    const std::string& credit = HostServices::getInstance()->settings().creditText;
    if (auto* label = engine::Label::createWithTTF(credit, UiSupport::kFont, kCreditSize * p)) {
        label->setName("creditLine");
        // Anchored at its bottom edge, so a taller text grows upwards from the margin instead of
        // off the screen.
        label->setAnchorPoint({0.5f, 0.0f});
        label->setPosition(win.width / 2.0f, kCreditBottom * p);
        addChild(label, 0);
    }
}

void TitleScene::startEventCheck() {
    eventCheckManager_ = EventCheckManager::create();
    // Set before the request goes out, so that a reply finds the title to report to.
    eventCheckManager_->setDelegate(this);
    eventCheckManager_->getEventId();
}

void TitleScene::addNotice() {
    if (ComPopupLayer* notice = ComPopupLayer::create(ComPopupType::Confirm, kNoticeText)) {
        notice->setName("languageNotice");
        notice->setDelegate(this);
        addChild(notice, kPopupZ);
    }
}

// Exactly 86400 seconds is still too early, 86401 is enough. A clock set back before the stored
// time gives a negative difference and so no bonus.
bool TitleScene::isOneDayCourse(int64_t lastLoginTime) {
    if (lastLoginTime == 0) {
        return false;
    }
    return engine::Clock::getInstance()->unixSeconds() - lastLoginTime > kLoginPeriodSeconds;
}

int TitleScene::bonusFor(int n) {
    // Ten must be tested before five, because its multiples pass both tests: 10 and 20 give 90000,
    // 5 and 15 give 30000, 7 gives 6000.
    if (n % 10 == 0) {
        return 90000;
    }
    if (n % 5 == 0) {
        return 30000;
    }
    return 6000;
}

// Measures the time since the last bonus, not calendar days. With a bonus at second 100000, a
// visit at 150000 changes nothing and leaves the stored time alone, and a visit at 186401 grants
// the next one. The count is not reset after a long absence, so the larger bonuses depend on the
// number of bonuses and not on an unbroken run of days.
void TitleScene::grantLoginBonus() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    const int days = store->getIntegerForKey(kLoginDaysKey, 0);
    const int64_t last = store->getInt64ForKey(kLastLoginDayKey, 0);
    const int64_t now = engine::Clock::getInstance()->unixSeconds();
    // The first visit just starts the period: it records the time, pays nothing and leaves the
    // count as it is.
    if (last == 0) {
        store->setInt64ForKey(kLastLoginDayKey, now);
        store->flush();
        return;
    }
    if (!isOneDayCourse(last)) {
        return;
    }
    // The keys reach the disk before the gold does, so a kill in between cannot grant the bonus twice.
    const int n = UserDataController::saturatedSum(days, 1);
    store->setIntegerForKey(kLoginDaysKey, n);
    store->setInt64ForKey(kLastLoginDayKey, now);
    store->flush();

    const int gold = UserDataController::getMoney();
    const int bonus = bonusFor(n);
    // Repeats the tests of bonusFor to pick the matching text, so a change to the steps there must
    // be made here as well.
    const char* key =
        n % 10 == 0 ? "LOGIN_BONUS_10DAYS" : (n % 5 == 0 ? "LOGIN_BONUS_5DAYS" : "LOGIN_BONUS_NORMAL");
    const std::string text = engine::TemplateFiller::fill(LocalizedString(key), {n});
    // Paid before the dialog is made, so the gold depends neither on the dialog being created nor
    // on its answer.
    UserDataController::updateMoney(UserDataController::saturatedSum(gold, bonus));

    const std::string message = std::string(LocalizedString("LOGIN_BONUS", "")) + "\n\n" + text;
    if (ComPopupLayer* dialog = ComPopupLayer::create(ComPopupType::LoginBonus, message)) {
        dialog->setName("loginBonusDialog");
        dialog->setDelegate(this);
        addChild(dialog, kPopupZ);
    }
}

void TitleScene::callbackTalkLayer(int talkId) {
    (void)talkId;
}

// Both the language notice and the bonus dialog report here. The gold has been paid by then, so
// the answer changes nothing.
void TitleScene::comPopupFeedback(bool ok) {
    (void)ok;
}

void TitleScene::callbackEventCheck(int eventId) {
    if (eventId < 1) {
        return;
    }
    auto* banner = engine::Sprite::create("promotion_banner.png");
    if (!banner) {
        return;
    }
    const float w = UiSupport::winSize().width;
    banner->setName("eventBanner");
    banner->setAnchorPoint({0.5f, 0.0f});
    // With the anchor at the bottom edge, minus its own height hides the banner just below the
    // screen. It waits 0.25 seconds, rises to 0 in another 0.25 and so is in place after half a
    // second.
    banner->setPosition(w / 2.0f, -banner->getContentSize().height);
    addChild(banner, 1);
    banner->runAction(
        engine::Sequence::create({engine::DelayTime::create(kBannerDelaySeconds),
                                  engine::MoveTo::create(kBannerSlideSeconds, {w / 2.0f, 0.0f})}));

    // The banner reacts as the touch begins and lets it pass on to whatever lies below.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](engine::Touch* touch, engine::Event* event) {
        if (TZTouchUtils::isTouchEvent(*touch, *event)) {
            UiSupport::playEffect("click.mp3");
            WebLauncherManager::show(WEB_LAUNCHER_OTHER_ORBETTA);
        }
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  banner);
}

// When isStarted() is false the press opens dungeon selection. Otherwise it skips selection and
// goes straight to preparation for world 1, dungeon 1, stage 1.
void TitleScene::onStartTouched() {
    UiSupport::playEffect("click.mp3");
    if (!StageClearController::isStarted()) {
        switchTo(DungeonSelectScene::createScene());
        return;
    }
    ChallengeStageInfo stage;
    stage.worldId = 1;
    stage.dungeonId = 1;
    stage.dungeonName = AppConstant::getDungeonName(AppConstant::DUNGEON_TYPE_RPG);
    stage.stageId = 1;
    stage.stageName = engine::formatString("%s %d", LocalizedString("DUNGEON_SUB_NAME", ""), 1);
    if (GameApplication* app = GameApplication::getInstance()) {
        // PrepareScene::createScene takes no argument, so the stage is handed over through the
        // application and must be stored before the scene is created.
        app->setCurrentChallengeStageInfo(stage);
    }
    switchTo(PrepareScene::createScene());
}

void TitleScene::onWorldTouched() {
    UiSupport::playEffect("click.mp3");
    if (WorldChangePopupLayer* popup = WorldChangePopupLayer::createLayer(clearedWorlds_)) {
        addChild(popup, kWorldPopupZ);
    }
}

// Stays on the title, unlike the book, gacha and other buttons: the upload is started before the
// scores are shown, and the press is then reported.
void TitleScene::onRankingTouched() {
    UiSupport::playEffect("click.mp3");
    GameCenterUploader::updateAll();
    GameCenter::showScores();
    GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_BUTTON, "", ANALYTICS_BUTTON_LABEL_RANKING,
                               ANALYTICS_ITEM_ACTION_NONE);
}

void TitleScene::onBookTouched() {
    UiSupport::playEffect("click.mp3");
    switchTo(PicturebookSelectScene::createScene());
}

void TitleScene::onGachaTouched() {
    UiSupport::playEffect("click.mp3");
    switchTo(GachaScene::createScene());
}

void TitleScene::onShopTouched() {
    UiSupport::playEffect("click.mp3");
    if (PurchasePopupLayer* popup = PurchasePopupLayer::create()) {
        // Attached to the title before showPopup, so the popup is already in the tree when it
        // opens.
        addChild(popup, kShopZ);
        popup->showPopup();
    }
}

void TitleScene::onOtherTouched() {
    UiSupport::playEffect("click.mp3");
    switchTo(OtherSelectScene::createScene());
}
