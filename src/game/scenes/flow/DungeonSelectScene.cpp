/*
 * Runs the screen on which a dungeon is paged to and one of its stages picked. init puts up the
 * buttons, reads the stored dungeon number and hands it to changeDungeon, which swaps in a new map
 * layer and then sets the arrows from what that map reports. An arrow press takes the same path
 * and also stores the number. A stage picked on the map comes back through the delegate call
 * nextScene, and the ways out replace the running scene. The buttons must exist before the first
 * changeDungeon, because it uses both arrows without a null check.
 */
#include "game/scenes/flow/DungeonSelectScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/UserDataController.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/flow/DungeonSelectMapLayer.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
// The arrows stand at the window height divided by this: on a window 1160 points high, at 200.
constexpr float kArrowHeightDivisor = 5.8f;

TZButton* makeButton(const char* name, const char* normal, const char* pressed) {
    TZButton* button = TZButton::create();
    button->setName(name);
    button->loadTextures(normal, pressed, "");
    return button;
}

void switchTo(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

} // namespace

// Returns a scene even when the layer fails, so switching to the result does not have to handle
// null.
engine::Scene* DungeonSelectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (DungeonSelectScene* layer = create()) {
        scene->addChild(layer);
    } else {
        ENGINE_LOG_ERROR("dungeonselect", "the dungeon selection could not be built: an empty screen opens");
    }
    return scene;
}

DungeonSelectScene* DungeonSelectScene::create() {
    auto* layer = new DungeonSelectScene();
    return engine::finishCreate(layer, layer->init());
}

bool DungeonSelectScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    auto* keys = engine::EventListenerKeyboard::create();
    // The back key takes the same route as the back button, on release rather than on press.
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) {
            onDungeonBackTouched();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE_SELECT);
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(kSelectMusic);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The flag goes to disk before the music starts at the end of init; 1 marks the selection
    // music as playing.
    store->setIntegerForKey(kSelectMusicKey, 1);
    store->flush();

    addButtons();
    // Shown, not written back: only an arrow press stores the index.
    changeDungeon(clampDungeonIndex(store->getIntegerForKey(kDungeonIndexKey, kFirstDungeon)), false);
    engine::AudioEngine::getInstance()->playBackgroundMusic(kSelectMusic, true);
    return true;
}

// Brings a number from the store into the range the arrows can page through: 0 becomes 1, 9
// becomes 6, and 4 passes unchanged without a log line. changeDungeon does no check of its own, so
// an outside number has to pass here first.
int DungeonSelectScene::clampDungeonIndex(int stored) {
    if (stored >= kFirstDungeon && stored <= kLastDungeon) {
        return stored;
    }
    const int clamped = stored < kFirstDungeon ? kFirstDungeon : kLastDungeon;
    ENGINE_LOG_WARN("dungeonselect", "stored dungeon %d is outside %d..%d: dungeon %d is shown", stored,
                    kFirstDungeon, kLastDungeon, clamped);
    return clamped;
}

void DungeonSelectScene::addButtons() {
    const engine::Size win = UiSupport::winSize();

    TZButton* back = makeButton("backButton", "btn_back.png", "");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, win.height);
    UiSupport::onRelease(back, [this] { onDungeonBackTouched(); });
    addChild(back, 99);

    TZButton* bonus = makeButton("bonusButton", "btn_bonus.png", "");
    bonus->setAnchorPoint({1.0f, 1.0f});
    bonus->setPosition(win.width, win.height);
    UiSupport::onRelease(bonus, [this] { onBonusTouched(); });
    addChild(bonus, 0);

    leftArrowButton =
        makeButton("leftArrowButton", "btn_dungeon_change_left.png", "btn_dungeon_change_left_selected.png");
    leftArrowButton->setPosition(leftArrowButton->getContentSize().width / 2.0f,
                                 win.height / kArrowHeightDivisor);
    UiSupport::onRelease(leftArrowButton, [this] { onArrowTouched(-1); });
    addChild(leftArrowButton, 10);

    rightArrowButton = makeButton("rightArrowButton", "btn_dungeon_change_right.png",
                                  "btn_dungeon_change_right_selected.png");
    // Mirrors the left arrow at the right edge and takes over its height, so the left arrow must
    // be placed first.
    rightArrowButton->setPosition(win.width - rightArrowButton->getContentSize().width / 2.0f,
                                  leftArrowButton->getPositionY());
    UiSupport::onRelease(rightArrowButton, [this] { onArrowTouched(+1); });
    addChild(rightArrowButton, 10);
}

void DungeonSelectScene::changeDungeon(int dungeon, bool save) {
    dungeonIndex = dungeon;
    // The old map goes before the new one is made, and the pointer is cleared with it: if the new
    // map fails, mapLayer stays null instead of pointing at a removed layer.
    if (mapLayer) {
        mapLayer->removeFromParent();
        mapLayer = nullptr;
    }
    mapLayer = DungeonSelectMapLayer::create(UserDataController::getWorld(), dungeon);
    if (mapLayer) {
        mapLayer->setDelegate(this);
        // Added after the buttons: above the bonus button, below the arrows and the back button.
        addChild(mapLayer, 0);
    }
    leftArrowButton->setVisible(dungeon != kFirstDungeon);
    // Paging forward needs a map whose stages are all cleared, and a failed map counts as not
    // cleared. On dungeon 6 the arrow stays hidden even then.
    rightArrowButton->setVisible(mapLayer && mapLayer->getIsChangeNextDungeon() && dungeon != kLastDungeon);
    if (save) {
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        store->setIntegerForKey(kDungeonIndexKey, dungeon);
        store->flush();
    }
}

void DungeonSelectScene::onArrowTouched(int step) {
    UiSupport::playEffect("click.mp3");
    leftArrowButton->setVisible(false);
    rightArrowButton->setVisible(false);
    // The sum needs no clamp: the left arrow is hidden on dungeon 1 and the right one on dungeon
    // 6, so a press leads from 2 to 1 or from 5 to 6 at the furthest.
    changeDungeon(dungeonIndex + step, true);
}

void DungeonSelectScene::onDungeonBackTouched() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    UiSupport::playEffect("cancel.mp3");
    switchTo(TitleScene::createScene(true));
}

void DungeonSelectScene::onBonusTouched() {
    UiSupport::playEffect("cancel.mp3");
    // The preparation screen passes its gold, worn ids, value and new ids in these places; here
    // they are 0, a single -1, 0 and an empty list. Unlike the back route, this one does not stop
    // the music.
    switchTo(ItemCollectionViewLayer::createScene(CollectionType::Ooparts, 0, {-1}, 0, {}, false));
}

void DungeonSelectScene::nextScene() {
    switchTo(PrepareScene::createScene());
}
