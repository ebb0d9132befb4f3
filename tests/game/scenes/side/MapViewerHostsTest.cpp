// The map view's two hosts: the overlay the pause menu opens over the paused stage, and the screen
// the preparation screen opens. How each shows "Now Loading", closes, guards what lies beneath,
// moves and zooms while the game is paused, and what it leaves in the sheet caches.
#include "MapViewerTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "game/app/StartScenes.h"
#include "game/app/TZScrollView.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/side/MapViewBuilder.h"
#include "game/scenes/side/MapViewerLayer.h"
#include "game/scenes/side/MapViewerLayerDelegate.h"
#include "game/stage/PauseLayer.h"

#include <functional>

namespace {

// Base names without an extension: sheetLoaded adds ".plist" and textureCached adds ".png", so one
// constant serves both caches.
constexpr const char* kStageSheet = "texture_stage_5";
constexpr const char* kMonsterSheet = "monster_stage_5";

bool sheetLoaded(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(name + ".plist");
}

// A sheet's frames and its texture are held in two separate caches, so an unload is proved only
// when this check and sheetLoaded both say no.
bool textureCached(const std::string& name) {
    return engine::TextureCache::getInstance()->getTextureForKey(name + ".png") != nullptr;
}

/// An owner in the pause menu's place: it counts the overlay's reports and every touch that reaches
/// its own listener, and notes whether the overlay was still in the tree when it was told.
class RecordingOwner : public engine::Layer, public MapViewerLayerDelegate {
public:
    static RecordingOwner* create() {
        auto* owner = new RecordingOwner();
        return engine::finishCreate(owner, owner->init());
    }
    bool init() override {
        if (!engine::Layer::init()) {
            return false;
        }
        // Scene graph priority ties the listener to this node, so an overlay added as its child is
        // asked first. The count therefore stays at 0 only while the overlay swallows the touch.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, this);
        return true;
    }
    /// Opens a new overlay as the pause menu does: delegate, child, build at once.
    MapViewerLayer* open() {
        viewer = MapViewerLayer::create();
        viewer->setDelegate(this);
        addChild(viewer.get());
        viewer->setup();
        return viewer.get();
    }
    void callbackMapViewerLayer() override {
        ++reports;
        // The owner's own reference keeps the overlay alive here, so its parent can be asked for
        // even after it has been removed.
        viewerInTreeWhenTold = viewer && viewer->getParent() != nullptr;
    }

    // Holds the last overlay beyond its removal from the tree, so a test can still query it after
    // closing. It also keeps that object alive until the next open() or a reset().
    engine::RefPtr<MapViewerLayer> viewer;
    int reports = 0;
    int touches = 0;
    bool viewerInTreeWhenTold = false;
};

class MapViewerHostsTest : public MapViewerTest {
protected:
    void SetUp() override {
        StageMapFixture map = corridor(80);
        // One monster on the map, so that a build has a reason to need the monster sheet as well
        // as the stage sheet.
        map.object("set_Monster", tmxX(10), tmxY(8), 0, 0, {{"type", "Normal"}, {"id", "101"}});
        writeMap(map);
        // The pause menu offers its map on a stage reached before: stage 1 of any dungeon is.
        writeMap(map, "stage5_1.tmx");
    }

    /// A scene with a recording owner over the current stage 1-5-9.
    RecordingOwner* ownerScene() {
        // open() passes no stage to the overlay, so the current stage has to be set before it is
        // called.
        makeCurrent(1, kDungeon, kStage);
        engine::Scene* scene = engine::Scene::create();
        RecordingOwner* owner = RecordingOwner::create();
        scene->addChild(owner);
        driver.runScene(scene);
        driver.step();
        return owner;
    }

    // Returns null if the stage does not open, and callers must assert on that before using the
    // menu. A fatal ASSERT is not possible in here because it needs a function returning void.
    PauseLayer* pauseMenuOverAStage() {
        markTalksSeen();
        StageScene* stage = openAndPlay(1, kDungeon, 1);
        if (!stage) {
            return nullptr;
        }
        stage->getSystemLayer()->pauseGame(true);
        driver.step();
        return stage->getSystemLayer()->getPauseLayer();
    }
};

} // namespace

// Both ways of closing run against the same pause menu, so the second round also proves that the
// first one left the menu usable. The game is resumed only after both rounds, to check what the
// stage itself still has.
TEST_F(MapViewerHostsTest, TheOverlayIsBuiltInTheFrameItOpensAndClosesBackToThePauseMenu) {
    PauseLayer* menu = pauseMenuOverAStage();
    ASSERT_NE(menu, nullptr);
    StageScene* stage = StageScene::getRunning();
    const std::string heroineSheet = stage->getPlayer()->getSheetName();
    // Both closers take the overlay, though the back key has no use for it, so that one loop can
    // run them. A failed ASSERT inside a lambda leaves only the lambda, and the expectations after
    // the call still run.
    const std::function<void(MapViewerLayer*)> closers[] = {
        [this](MapViewerLayer*) { driver.pressBack(); },
        [this](MapViewerLayer* viewer) { ASSERT_TRUE(driver.tapNode(viewer->getCloseButton())); },
    };
    for (const auto& close : closers) {
        ASSERT_TRUE(driver.tapNode(menu->getMapButton()));
        // The build ran inside the tap: the next drawn frame never holds "Now Loading".
        MapViewerLayer* viewer = driver.findByType<MapViewerLayer>(menu);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->getChildByTag(MapViewBuilder::kLoadingTag), nullptr);
        ASSERT_NE(viewer->getTiledMap(), nullptr);
        EXPECT_TRUE(viewer->isLayerTouchEnabled());
        // The paused stage's heroine and the overlay share one sheet: two users while the map is
        // open, and one again after closing. If closing gave back more than its own share, the
        // stage would lose her poses.
        EXPECT_EQ(PlayerObject::sheetUsers(heroineSheet), 2);
        driver.step();
        close(viewer);
        driver.step();
        EXPECT_EQ(driver.findByType<MapViewerLayer>(menu), nullptr);
        EXPECT_TRUE(menu->getWindow()->isVisible());
        EXPECT_EQ(menu->getChildByTag(PauseLayer::kSkyTag), nullptr);
        // The paused stage goes on using the stage sheets and the heroine's.
        EXPECT_TRUE(sheetLoaded(kStageSheet));
        EXPECT_TRUE(sheetLoaded(kMonsterSheet));
        EXPECT_EQ(PlayerObject::sheetUsers(heroineSheet), 1);
        EXPECT_TRUE(sheetLoaded(heroineSheet));
    }
    ASSERT_TRUE(driver.tapNode(menu->getResumeButton()));
    driver.step(30);
    EXPECT_FALSE(driver.director().isPaused());
    EXPECT_TRUE(sheetLoaded(heroineSheet));
    // Loaded frames alone do not prove that she can be drawn, so the last check looks at the
    // texture behind the pose she is showing now.
    engine::SpriteFrame* pose = stage->getPlayer()->getSprite()->getSpriteFrame();
    ASSERT_NE(pose, nullptr);
    EXPECT_FALSE(engine::TextureCache::getInstance()->isPlaceholder(pose->getTexture()));
}

TEST_F(MapViewerHostsTest, TheOwnerIsToldOnceAfterTheOverlayLeftAndNothingBeneathHearsATouch) {
    RecordingOwner* owner = ownerScene();
    const std::function<void(MapViewerLayer*)> closers[] = {
        [this](MapViewerLayer*) { driver.pressBack(); },
        [this](MapViewerLayer* viewer) { ASSERT_TRUE(driver.tapNode(viewer->getCloseButton())); },
    };
    for (const auto& close : closers) {
        // The owner serves both rounds, so its counters start again from 0 each time. The sound
        // list cannot be reset that way, hence the count taken before and subtracted at the end.
        owner->reports = 0;
        owner->touches = 0;
        const int cancelsBefore = count(effects(), "cancel.mp3");
        MapViewerLayer* viewer = owner->open();
        driver.step();
        const engine::Size win = driver.director().getWinSize();
        // One tap at the centre and one 4 units in from a corner, so that the guard is tested at
        // the edge of the window and not just over the map.
        driver.tap({win.width / 2, win.height / 2});
        driver.tap({win.width - 4, 4});
        driver.step();
        EXPECT_EQ(owner->touches, 0);
        close(viewer);
        driver.pressBack(); // a second close finds the overlay gone
        driver.step();
        EXPECT_EQ(owner->reports, 1);
        EXPECT_FALSE(owner->viewerInTreeWhenTold);
        // The overlay has left the tree by now and is reachable only through the owner's
        // reference. It must have stopped taking touches, or it would go on blocking the menu.
        EXPECT_FALSE(owner->viewer->isLayerTouchEnabled());
        EXPECT_EQ(count(effects(), "cancel.mp3") - cancelsBefore, 1);
    }
}

TEST_F(MapViewerHostsTest, DragAndPinchMoveAndZoomTheMapWhileTheGameIsPaused) {
    RecordingOwner* owner = ownerScene();
    MapViewerLayer* viewer = owner->open();
    // Paused after the overlay is built and before any gesture, so every move and zoom below has
    // to work without the game's clock.
    driver.director().pause();
    driver.step();
    TZScrollView* view = viewer->getScrollView();
    ASSERT_NE(view, nullptr);
    const engine::Size win = driver.director().getWinSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    const engine::Vec2 before = view->getContentOffset();
    // The finger travels 200 units to the left in two moves. The check asks for more than 100 of
    // them, so it does not depend on the exact distance followed.
    driver.drag({centre, centre + engine::Vec2(-60, 0), centre + engine::Vec2(-200, 0)});
    driver.step();
    EXPECT_LT(view->getContentOffset().x, before.x - 100);
    // Spreading the fingers from 50 to 600 is a factor of 12, and even from the smallest scale
    // 0.25 that reaches 3.0, the upper limit. Closing them from 600 to 20 would give 3.0 / 30 =
    // 0.1, which is held at 0.25.
    driver.pinch(centre, 50, 600, 10);
    driver.step();
    EXPECT_FLOAT_EQ(view->getZoomScale(), 3.0f);
    driver.pinch(centre, 600, 20, 10);
    driver.step();
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.25f);
}

TEST_F(MapViewerHostsTest, OpeningAndClosingTheOverlayAHundredTimesLeavesNothingBehind) {
    RecordingOwner* owner = ownerScene();
    auto cycle = [&] {
        MapViewerLayer* viewer = owner->open();
        driver.step();
        ASSERT_TRUE(driver.tapNode(viewer->getCloseButton()));
        driver.step();
        // Without this the owner would keep the closed overlay alive and it would count among the
        // live objects.
        owner->viewer.reset();
        driver.step();
    };
    // The first round may create objects that stay for good, such as cached ones, so the baseline
    // is taken after it. It also counts as a report, which makes 1 + 100 = 101 at the end.
    cycle();
    const long baseline = driver.liveObjects();
    for (int i = 0; i < 100; ++i) {
        cycle();
    }
    EXPECT_EQ(driver.liveObjects(), baseline);
    EXPECT_EQ(owner->reports, 101);
}

TEST_F(MapViewerHostsTest, TheScreenShowsNowLoadingForItsDelayThenTheMap) {
    makeCurrent(1, kDungeon, kStage);
    driver.runScene(MapViewerScreen::createScene());
    // At 60 frames a second the 0.1 s delay lasts about 6 frames. After 3 the label must still
    // stand, and after 3 + 5 = 8 the map must have replaced it.
    driver.step(3);
    MapViewerScreen* screen = driver.findByType<MapViewerScreen>();
    ASSERT_NE(screen, nullptr);
    engine::Node* loading = screen->getChildByTag(MapViewBuilder::kLoadingTag);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(driver.isShown(loading));
    EXPECT_EQ(driver.text(loading), "Now Loading");
    EXPECT_EQ(screen->getTiledMap(), nullptr);
    driver.step(5);
    EXPECT_EQ(screen->getChildByTag(MapViewBuilder::kLoadingTag), nullptr);
    EXPECT_NE(screen->getTiledMap(), nullptr);
    EXPECT_EQ(driver.text(driver.findByName("mapTitle")), "5-9");
}

// Unlike the overlay, the screen has no stage beneath it that needs the sheets, so leaving must
// drop them from both caches. The heroine's sheet is the exception, because the preparation screen
// shows her too.
TEST_F(MapViewerHostsTest, LeavingTheScreenUnloadsTheStageSheetsButNotThePreviewsHeroine) {
    const std::function<void(MapViewerScreen*)> leavers[] = {
        [this](MapViewerScreen*) { driver.pressBack(); },
        [this](MapViewerScreen* screen) { ASSERT_TRUE(driver.tapNode(screen->getBackButton())); },
    };
    for (const auto& leave : leavers) {
        // Leaving replaces the scene, so each round has to open a new screen.
        MapViewerScreen* screen = openScreen(1, kDungeon, kStage);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(sheetLoaded(kStageSheet));
        EXPECT_TRUE(sheetLoaded(kMonsterSheet));
        leave(screen);
        driver.step(3);
        PrepareScene* prepare = driver.findByType<PrepareScene>();
        ASSERT_NE(prepare, nullptr);
        EXPECT_FALSE(sheetLoaded(kStageSheet));
        EXPECT_FALSE(sheetLoaded(kMonsterSheet));
        EXPECT_FALSE(textureCached(kStageSheet));
        EXPECT_FALSE(textureCached(kMonsterSheet));
        ASSERT_NE(prepare->getPlayerObject(), nullptr);
        const std::string heroineSheet = prepare->getPlayerObject()->getSheetName();
        EXPECT_TRUE(sheetLoaded(heroineSheet)) << "the preview still shows her poses";
        // Exactly one user is left, the preview. A count of 2 would mean that the screen never
        // gave back its share.
        EXPECT_EQ(PlayerObject::sheetUsers(heroineSheet), 1);
    }
}

TEST_F(MapViewerHostsTest, AScreenLeftBeforeItsBuildBuildsAndUnloadsNothing) {
    makeCurrent(1, kDungeon, kStage);
    driver.runScene(MapViewerScreen::createScene());
    // Two frames are about 0.03 s, well inside the 0.1 s delay, so the build is still pending when
    // the back key comes.
    driver.step(2);
    MapViewerScreen* screen = driver.findByType<MapViewerScreen>();
    ASSERT_NE(screen, nullptr);
    // Keeps the screen alive once its scene has been replaced, so that its map and sheet name can
    // still be read below.
    engine::RefPtr<MapViewerScreen> held(screen);
    driver.pressBack();
    // Ten frames outlast the delay, so a build that was still scheduled would have run by now.
    driver.step(10);
    EXPECT_NE(driver.findByType<PrepareScene>(), nullptr);
    EXPECT_EQ(held->getTiledMap(), nullptr);
    EXPECT_TRUE(held->getTextureSheetName().empty());
    EXPECT_FALSE(sheetLoaded(kStageSheet));
    EXPECT_EQ(count(effects(), "cancel.mp3"), 1);
}

TEST_F(MapViewerHostsTest, WithoutAMapTheOverlayStillSwallowsEveryTouchAndCloses) {
    RecordingOwner* owner = ownerScene();
    // Set after ownerScene(), which makes its own stage current, and before open(), which builds
    // at once.
    makeCurrent(1, 3, 8); // no file of that stage exists
    MapViewerLayer* viewer = owner->open();
    driver.step();
    // Confirms that the build really found no map, since otherwise the touch check would only
    // repeat the normal case.
    ASSERT_EQ(viewer->getScrollView(), nullptr);
    const engine::Size win = driver.director().getWinSize();
    driver.tap({win.width / 2, win.height / 2});
    driver.step();
    EXPECT_EQ(owner->touches, 0);
    ASSERT_TRUE(driver.tapNode(viewer->getCloseButton()));
    driver.step();
    EXPECT_EQ(owner->reports, 1);
}

TEST_F(MapViewerHostsTest, TheMapStartSceneMakesItsStageCurrentAndOpensTheScreen) {
    // The numbers are world, dungeon and stage, in that order, as the three expectations below
    // confirm.
    driver.runScene(StartScenes::createStartScene("map:2-5-9"));
    driver.step(MapViewerTest::kBuildFrames);
    const ChallengeStageInfo current = app.getCurrentChallengeStageInfo();
    EXPECT_EQ(current.worldId, 2);
    EXPECT_EQ(current.dungeonId, 5);
    EXPECT_EQ(current.stageId, 9);
    MapViewerScreen* screen = driver.findByType<MapViewerScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->getTiledMap(), nullptr) << "world 2 falls back to the stage's world-1 file";
}
