/*
 * Shows one finished draw: the values are stored first, then the screen is built from them, with
 * jingle, background and text colour following the rarity. setParam has to run before setup, which
 * reads the stored fields at once. The back button, the back key and a touch listener all end in
 * leave(), where leaving_ lets one request through. If the draw was a duplicate and its talk is
 * available, buttons and listener are switched off while it runs, and callbackTalkLayer brings
 * them back after a short delay.
 */
#include "game/scenes/shop/GachaResultScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/app/AppConstant.h"
#include "game/app/GameCenterUploader.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/scenes/shop/GachaAnimeScene.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/talk/TalkEventObject.h"
#include "game/talk/TalkLayer.h"

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr float kWeaponScale = 11.25f;
constexpr float kArmourScale = 15.0f;
constexpr float kTitleSize = 38.0f;
constexpr float kRaritySize = 50.0f;
constexpr int kTitleZ = 99;
constexpr int kTalkZ = 99;
constexpr float kTouchBackSeconds = 0.1f;

// Both ends count: 300 and 302 qualify, 299 and 303 do not.
bool isEventArmour(int itemId) {
    return itemId >= 300 && itemId <= 302;
}

// Only 5 and 6 have a jingle of their own; any other value, 3 and 4 included, gets the first one.
const char* jingleFor(int rarity) {
    if (rarity == 6) {
        return "gacha_jingle_3.mp3";
    }
    return rarity == 5 ? "gacha_jingle_2.mp3" : "gacha_jingle_1.mp3";
}

// A rarity outside 3 to 6 falls through to black rather than failing.
engine::Color3B rarityColour(int rarity) {
    switch (rarity) {
    case 3:
        return {0, 0, 255};
    case 4:
        return {0, 255, 0};
    case 5:
        return {255, 0, 0};
    case 6:
        return {255, 165, 0};
    default:
        return {0, 0, 0};
    }
}

} // namespace

// If create() gives null, the caller still receives a scene, just an empty one.
engine::Scene* GachaResultScene::createScene(const std::string& title, const std::string& picture,
                                             const std::string& plusText, int itemKind, int rarity,
                                             int parent, bool duplicate, int itemId, int gachaKind) {
    engine::Scene* scene = engine::Scene::create();
    if (GachaResultScene* layer = create()) {
        layer->setParam(title, picture, plusText, itemKind, rarity, parent, duplicate, itemId, gachaKind);
        layer->setup();
        scene->addChild(layer);
    }
    return scene;
}

GachaResultScene* GachaResultScene::create() {
    auto* layer = new GachaResultScene();
    return engine::finishCreate(layer, layer->init());
}

// The listener's callback captures this, so it has to leave the dispatcher before the layer is
// gone.
GachaResultScene::~GachaResultScene() {
    dropLeaveListener();
}

bool GachaResultScene::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    UiSupport::onBackKey(this, [this] { leave(); });
    return true;
}

void GachaResultScene::setParam(const std::string& title, const std::string& picture,
                                const std::string& plusText, int itemKind, int rarity, int parent,
                                bool duplicate, int itemId, int gachaKind) {
    title_ = title;
    picture_ = picture;
    plusText_ = plusText;
    itemKind_ = itemKind;
    rarity_ = rarity;
    parent_ = parent;
    duplicate_ = duplicate;
    itemId_ = itemId;
    gachaKind_ = gachaKind;
}

// The order matters: addItemPicture has to run before the listener is attached, since the picture
// is the node the listener hangs on, and the duplicate talk comes last because it disables a
// button and a listener that must already exist.
void GachaResultScene::setup() {
    const engine::Size win = UiSupport::winSize();
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    initWithColor(kBackgroundColour, win.width, win.height);
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE_SELECT);
    UiSupport::playEffect(jingleFor(rarity_));

    TZButton* back = TZButton::create();
    back->setName("backButton");
    back->loadTextures("btn_back.png", "", "");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, win.height);
    UiSupport::onRelease(back, [this] { leave(); });
    addChild(back, 0);

    addBackground();
    addItemPicture();
    // Without a picture the layer itself carries the listener. It does not swallow, so the same
    // touch can still reach other listeners, and it tests no position, so a tap off the picture
    // leaves too.
    addLeaveListener(false, itemPicture_ ? itemPicture_ : this);
    addTexts();

    GameCenterUploader::updateLeaderboardArtsCompRate();
    GameCenterUploader::updateLeaderboardProtectorsCompRate();
    if (duplicate_) {
        openDuplicateTalk();
    }
}

void GachaResultScene::addBackground() {
    const engine::Size win = UiSupport::winSize();
    // The event ids override the rarity: item 301 gets the zobb background whatever its rarity,
    // while an ordinary item of rarity 5 gets gacha_back_5.png.
    const std::string file =
        isEventArmour(itemId_) ? "gacha_back_zobb.png" : engine::formatString("gacha_back_%d.png", rarity_);
    if (auto* background = engine::Sprite::create(file)) {
        background->setName("background");
        background->setPosition(win.width / 2.0f, win.height / 2.0f);
        addChild(background, 0);
    }
}

void GachaResultScene::addItemPicture() {
    const engine::Size win = UiSupport::winSize();
    auto* item = engine::Sprite::create(picture_);
    // itemPicture_ stays null here, which setup accepts by falling back to the layer.
    if (!item) {
        return;
    }
    item->setName("itemPicture");
    item->setPosition(win.width / 2.0f, win.height / 2.0f);
    // Kind 2 takes the larger armour scale; any other kind is drawn at the weapon scale.
    item->setScale(itemKind_ == 2 ? kArmourScale : kWeaponScale);
    UiSupport::useNearestFilter(item);
    addChild(item, 0);
    itemPicture_ = item;
}

void GachaResultScene::addTexts() {
    const engine::Size win = UiSupport::winSize();
    const float p = UiSupport::layoutFactor();
    if (auto* frame = engine::Scale9Sprite::create("common_gauge_frame.png")) {
        frame->setName("frame");
        frame->setPosition(win.width / 2.0f, win.height / 4.0f);
        frame->setContentSize(engine::Size(0.85f * win.width, 0.25f * win.height));
        addChild(frame, 0);
    }
    if (auto* rarity = engine::Label::createWithTTF(
            AppConstant::getRarityName(static_cast<AppConstant::RarityType>(rarity_)), UiSupport::kFont,
            kRaritySize * p)) {
        rarity->setName("rarityLabel");
        rarity->setPosition(win.width / 2.0f, 0.8f * win.height);
        rarity->setColor(rarityColour(rarity_));
        addChild(rarity, 0);
    }
    // The anchor sits on the top edge, so the text box hangs down from 0.35 of the height, for
    // example from 336 in a window 960 high. Its width of 0.825 keeps the text just inside the
    // 0.85 wide frame.
    if (auto* title = engine::Label::createWithTTF(title_, UiSupport::kFont, kTitleSize * p,
                                                   engine::Size(0.825f * win.width, 0.5f * win.height))) {
        title->setName("titleLabel");
        title->setAnchorPoint({0.5f, 1.0f});
        title->setPosition(win.width / 2.0f, 0.35f * win.height);
        title->setColor({255, 255, 255});
        addChild(title, kTitleZ);
    }
}

// Overwrites leaveListener_, so call it only while none is held; otherwise the earlier listener
// would stay registered with no handle left to remove it by.
void GachaResultScene::addLeaveListener(bool swallow, engine::Node* priorityNode) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        leave();
        return true;
    };
    leaveListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, priorityNode);
}

// Can be called repeatedly: with no listener held it changes nothing. The director is asked for
// only if it exists, so a layer destroyed after it skips the removal and just releases its
// reference.
void GachaResultScene::dropLeaveListener() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (leaveListener_ && director) {
        director->getEventDispatcher()->removeEventListener(leaveListener_.get());
    }
    leaveListener_ = nullptr;
}

// When no talk comes back, the buttons and the tap-to-leave listener stay as setup left them.
// Otherwise they go off before the talk is added, and this layer as delegate is what turns them on
// again.
void GachaResultScene::openDuplicateTalk() {
    TalkLayer* talk = TalkEventObject::checkTalkEvent(0, kDuplicateTalkId);
    if (!talk) {
        return;
    }
    setLayerTouchEnable(false);
    talk->setDelegate(this);
    addChild(talk, kTalkZ);
}

// Reaches only buttons that are direct children of the layer; a button nested deeper would keep
// its state.
void GachaResultScene::setLayerTouchEnable(bool enable) {
    for (engine::Node* child : getChildren()) {
        if (auto* button = dynamic_cast<TZButton*>(child)) {
            button->setEnabled(enable);
        }
    }
    // The listener added here differs from the first one: it swallows touches and hangs on the
    // layer instead of the picture. The check for a held listener keeps a second enable from
    // registering another.
    if (!enable) {
        dropLeaveListener();
    } else if (!leaveListener_) {
        addLeaveListener(true, this);
    }
}

// Until the 0.1 seconds have passed, the buttons stay off and there is no listener, so a tap right
// after the talk does not leave the screen.
void GachaResultScene::callbackTalkLayer(int /*talkId*/) {
    scheduleOnce([this](float) { setLayerTouchEnable(true); }, kTouchBackSeconds, "touchBack");
}

int GachaResultScene::getPlus() {
    return GachaAnimeScene::getPlus();
}

// Hands the gacha kind and the origin back to the menu: parent_ 1 becomes true, which GachaScene
// stores as 1 again, so its own way back is kept across the draw.
void GachaResultScene::leave() {
    // The first request wins: a second finger or the back button's own release do nothing.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(GachaScene::createScene(gachaKind_, parent_ == 1));
}
