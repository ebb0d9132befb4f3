/*
 * Launches the whole game on the built asset pack and checks what a start leaves behind: the first
 * screen, search paths, volume, store tables and dump fields. Every launch test gets reset
 * services and an empty writable folder, so what it finds in the save was put there by the test
 * itself. Preparation such as a recorded talk, a stored volume or a start scene name has to come
 * before launch(), which reads it. Later tests step the driver by hand, because scene changes and
 * screen captures wait for the next main-loop pass. The layout rule is tested alone, without a
 * launch.
 */
#include "game/app/GameApplication.h"

#include "AppTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "game/app/StartScenes.h"
#include "game/data/TalkManageController.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/shop/InAppPurchaseManager.h"
#include "game/scenes/side/OpeningScene.h"

#include <gtest/gtest.h>

namespace {

// The zoom is the smaller of width / 640 and height / 1136, and the content scale is its inverse.
// For 768x1024 the ratios are 1.2 and 0.901408, so the height decides and the content scale is
// 1.109375. For 1080x1920 the width decides with 1.6875 against 1.690.
TEST(GameApplicationLayout, TheDesignFitsTheFrameAtTheLargestUniformZoom) {
    struct Case {
        float width, height;
        float contentScale, posAdjust;
    };
    const Case cases[] = {
        {1080, 1920, 640.0f / 1080.0f, 1.6875f},
        {720, 1280, 0.888889f, 1.125f},
        {768, 1024, 1.109375f, 0.901408f},
        {640, 1136, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        GameApplication::Layout layout = GameApplication::layoutFor({c.width, c.height});
        EXPECT_NEAR(layout.contentScale, c.contentScale, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(layout.posAdjust, c.posAdjust, 1e-6) << c.width << "x" << c.height;
    }
}

/// A launch on the built asset pack with a fresh save in a scratch folder.
class LaunchTest : public ::testing::Test {
protected:
    explicit LaunchTest(engine::Size frame = {640.0f, 1136.0f}) : driver(frame) {}

    // The language is set first because launch() picks the text folder from it. A failed
    // ASSERT_TRUE leaves only this helper, not the test that called it.
    void launch(const std::string& language = "ja") {
        app.setLanguageCode(language);
        ASSERT_TRUE(app.launch());
    }

    /// Records a talk the way the story scenes do, on a save prepared by a first launch.
    void recordTalk() {
        // The "DB" folder is on the search path before the database is first opened. Afterwards
        // the helper is destroyed and the paths are emptied, so the launch that follows starts as
        // a new process would and finds the talk only in the save.
        engine::FileUtils::getInstance()->addSearchPath("DB");
        SqlHelper::getInstance();
        TalkManageController::insertTalkManage(1, 1, true);
        SqlHelper::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    // Gives null when no such layer is in the running scene, which is how the tests tell which
    // screen is showing.
    template <class T> T* firstLayer() { return driver.findByType<T>(); }

    // Members are built in this order and destroyed in reverse. The services come first, so the
    // singletons are reset before the driver and the game exist and again after both are gone.
    AppServices services;
    engine::TestDriver driver;
    GameApplication app;
};

TEST_F(LaunchTest, AFreshSaveOpensTheOpeningAndARecordedTalkTheTitle) {
    launch();
    OpeningScene* opening = firstLayer<OpeningScene>();
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(opening->isStoryStarted());
    EXPECT_EQ(firstLayer<TitleScene>(), nullptr);
    // Signing in belongs to the title screen, so a start that goes to the opening must not ask the
    // host for it.
    EXPECT_TRUE(AppServices::journal().callsTo("login").empty());
}

TEST_F(LaunchTest, ASaveWithATalkMarkOpensTheTitleWhichSignsIn) {
    recordTalk();
    launch();
    EXPECT_NE(firstLayer<TitleScene>(), nullptr);
    EXPECT_EQ(firstLayer<OpeningScene>(), nullptr);
    EXPECT_EQ(AppServices::journal().callsTo("login").size(), 1u);
}

TEST_F(LaunchTest, SearchPathsEndWithTheLanguageFolder) {
    for (const char* language : {"ja", "en", "fr"}) {
        // Emptied for each language, so the size checked below counts the folders of this launch
        // alone.
        engine::FileUtils::getInstance()->setSearchPaths({});
        launch(language);
        const bool japanese = std::string(language) == "ja";
        EXPECT_EQ(app.getIsJapanese(), japanese);
        const auto& paths = engine::FileUtils::getInstance()->searchPaths();
        ASSERT_EQ(paths.size(), GameApplication::assetFolders().size() + 1);
        EXPECT_EQ(paths.front(), "Arts");
        EXPECT_EQ(paths[33], "Pet");
        // Every language other than Japanese falls back to the English folder, as "fr" shows. It
        // comes after all the asset folders, hence the size of assetFolders() plus one.
        EXPECT_EQ(paths.back(), japanese ? "Text/ja.lproj" : "Text/en.lproj") << language;
    }
}

TEST_F(LaunchTest, TheVolumeComesFromTheStoreAndDefaultsToFull) {
    launch();
    EXPECT_FLOAT_EQ(app.getIsMusic(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);

    // The second launch runs on the same store, so the value written here stands in for one saved
    // in an earlier session. A single setting drives both music and effects.
    engine::KeyValueStore::getInstance()->setFloatForKey(GameApplication::kIsMusicKey, 0.3f);
    launch();
    EXPECT_FLOAT_EQ(app.getIsMusic(), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.3f);
}

TEST_F(LaunchTest, TheLaunchSetsUpTheStoreTablesAndTheDumpFields) {
    launch();
    EXPECT_EQ(app.gachaLevels.empty(), false);
    EXPECT_EQ(app.dropTable.size(), 11u);
    EXPECT_NE(InAppPurchaseManager::getInstance(), nullptr);
    EXPECT_EQ(AppServices::journal().callsTo("createMovie").size(), 0u);

    ChallengeStageInfo stage;
    stage.worldId = 2;
    stage.stageName = "Gate 3";
    app.setCurrentChallengeStageInfo(stage);
    engine::JsonWriter writer;
    // The sections write their fields into an object that is already open, so the caller has to
    // begin and end it.
    writer.beginObject();
    engine::DumpSections::writeAll(writer);
    writer.endObject();
    const std::string dump = writer.str();
    // These are plain text searches, so the order of the fields doesn't matter, but the space
    // after the colon in the worldId entry does.
    for (const char* field : {"\"posAdjust\"", "\"contentScaleFactor\"", "\"isJapanese\"", "\"isMusic\"",
                              "\"worldId\": 2", "\"Gate 3\"", "\"searchPaths\"", "\"Text/ja.lproj\""}) {
        EXPECT_NE(dump.find(field), std::string::npos) << field << " in " << dump;
    }
}

TEST_F(LaunchTest, AStartSceneReplacesTheFirstScreenAndAnUnknownOneFailsTheLaunch) {
    app.setStartSceneName("title");
    launch();
    EXPECT_NE(firstLayer<OpeningScene>(), nullptr) << "the game's own choice runs first";
    // The start scene takes over one pass after the launch, and the opening is gone from the tree
    // by then.
    driver.step();
    EXPECT_NE(firstLayer<TitleScene>(), nullptr);
    EXPECT_EQ(firstLayer<OpeningScene>(), nullptr);

    // The lists are compared as vectors, so order counts as well as content. Capital letters mark
    // where numbers go: "prepare:W-D-S" accepts "prepare:1-2-3".
    std::vector<std::string> names{"opening",      "title",        "stage",  "epilogue:W", "credits:W",
                                   "music-room",   "picture-book", "series", "boards",     "other",
                                   "privacy",      "settings",     "code",   "manual:T",   "prepare:W-D-S",
                                   "prepare-book", "result:W-D-S", "gacha",  "gacha:K",    "gacha-prepare",
                                   "shop",         "map:W-D-S"};
#ifdef FENNARU_DEBUG_TOOLS
    // This name exists only in builds with the debug tools, and its place is between the current
    // screens and the retired ones.
    names.push_back("debug-menu");
#endif
    for (const char* retired :
         {"complete", "comic-list", "comic-view", "promotion:K", "bonus", "video-reward", "gold-purchase",
          "reward:gacha", "reward:shop-ticket", "reward:shop-gold", "reward:notice"}) {
        names.push_back(retired);
    }
    EXPECT_EQ(StartScenes::knownStartSceneNames(), names);
    // A name may hold a ":" of its own; it takes nothing more.
    EXPECT_TRUE(StartScenes::isKnownStartScene("reward:gacha"));
    EXPECT_TRUE(StartScenes::isKnownStartScene("promotion:2"));
    for (const char* unknown : {"reward", "reward:", "reward:gacha:1", "reward:other", "promotion"}) {
        EXPECT_FALSE(StartScenes::isKnownStartScene(unknown)) << unknown;
    }
    // A number or a stage follows the first ":" exactly where the screen takes one.
    for (const char* known : {"credits:1", "epilogue:7", "manual:0", "music-room", "prepare:1-2-3",
                              "result:1-7-7", "gacha", "gacha:3", "gacha-prepare", "map:2-3-1"}) {
        EXPECT_TRUE(StartScenes::isKnownStartScene(known)) << known;
    }
    // Refused are a missing number, text or a minus sign in its place, a second ":", a number for
    // a screen that takes none, too few parts of a stage, and a stage where a single number
    // belongs.
    for (const char* unknown :
         {"credits", "credits:", "credits:x", "credits:1:2", "title:1", "manual:-1", "prepare", "prepare:1-2",
          "prepare:1-x-3", "credits:1-1-1", "prepare-book:1-1-1", "map", "map:1-1"}) {
        EXPECT_FALSE(StartScenes::isKnownStartScene(unknown)) << unknown;
    }
    // An unknown name gives null here and makes launch() return false, so a mistyped name doesn't
    // quietly start the normal game.
    EXPECT_EQ(StartScenes::createStartScene("nowhere"), nullptr);
    app.setStartSceneName("nowhere");
    EXPECT_FALSE(app.launch());
}

TEST_F(LaunchTest, GoingToTheBackgroundTellsTheStageStopsTheLoopAndFlushesTheStore) {
    launch();
    int stageEvents = 0;
    driver.director().getEventDispatcher()->addCustomEventListener(
        GameApplication::kForegroundStageEvent, [&](engine::EventCustom*) { ++stageEvents; });
    engine::AudioEngine::getInstance()->playBackgroundMusic("bgm_title.mp3", true);
    engine::KeyValueStore::getInstance()->setIntegerForKey("LOGIN_BONUS_DAY", 3); // written without a flush

    driver.background();
    EXPECT_EQ(stageEvents, 1);
    EXPECT_FALSE(driver.director().isAnimating());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // Reloading throws away the values in memory, so the 3 can only come from what going to the
    // background wrote to disk.
    engine::KeyValueStore::getInstance()->reloadFromDisk(); // what a killed app finds at its next start
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("LOGIN_BONUS_DAY", 0), 3);

    driver.foreground();
    EXPECT_TRUE(driver.director().isAnimating());
    // Despite its name the event is sent on the way to the background; coming back restarts the
    // loop without sending it again.
    EXPECT_EQ(stageEvents, 1);
}

TEST_F(LaunchTest, TheScreenshotIsCapturedOnTheNextPassReplacedAndRemoved) {
    launch();
    EXPECT_EQ(app.getScreenshot(), nullptr);
    app.removeScreenshot(); // harmless with nothing kept

    app.saveScreenshot();
    EXPECT_EQ(app.getScreenshot(), nullptr) << "the capture waits for the main loop";
    driver.step();
    // Holding the first capture keeps it alive past its replacement. Its address can't be reused,
    // so the pointer comparison further down really means a new sprite.
    engine::RefPtr<engine::Sprite> first(app.getScreenshot());
    ASSERT_NE(first.get(), nullptr);
    const engine::Size win = driver.director().getWinSize();
    // The capture keeps a band of the screen: full width, starting at a third of the height and
    // half the height tall. On a 640x1136 window that is y from 378.7 to 946.7.
    const engine::Rect band = first->getTextureRect();
    EXPECT_NEAR(band.origin.x, 0.0f, 1e-3);
    EXPECT_NEAR(band.origin.y, win.height / 3.0f, 1e-3);
    EXPECT_NEAR(band.size.width, win.width, 1e-3);
    EXPECT_NEAR(band.size.height, win.height / 2.0f, 1e-3);
    EXPECT_EQ(first->getOpacity(), 100);
    EXPECT_FLOAT_EQ(first->getScale(), 0.95f);
    EXPECT_FLOAT_EQ(first->getRotation(), 180.0f);
    EXPECT_TRUE(first->isFlippedX());
    EXPECT_EQ(first->getPosition(), engine::Vec2(win.width / 2.0f, win.height / 2.1f));
    EXPECT_EQ(first->getParent(), nullptr);
    // This count includes the app's own reference, so it must fall by exactly one when the app
    // takes the second capture.
    const int heldWithApp = first->referenceCount();

    app.saveScreenshot();
    driver.step();
    ASSERT_NE(app.getScreenshot(), nullptr);
    EXPECT_NE(app.getScreenshot(), first.get());
    EXPECT_EQ(first->referenceCount(), heldWithApp - 1) << "the first capture is let go";

    app.removeScreenshot();
    EXPECT_EQ(app.getScreenshot(), nullptr);
}

class WideLaunchTest : public LaunchTest {
protected:
    // The frame goes through the constructor because the driver is built with it; by the time a
    // test body runs it is too late to choose.
    WideLaunchTest() : LaunchTest({1080.0f, 1920.0f}) {}
};

TEST_F(WideLaunchTest, TheLaunchAppliesTheLayoutOfTheFrame) {
    launch();
    EXPECT_FLOAT_EQ(app.getPosAdjust(), 1.6875f);
    EXPECT_FLOAT_EQ(driver.director().getContentScaleFactor(), 640.0f / 1080.0f);
}

} // namespace
