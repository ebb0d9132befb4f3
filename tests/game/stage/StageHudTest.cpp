// The stage HUD: gauges, box meter and sparkles, pausing, the pause menu and the countdown.
#include "engine/core/Clock.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/TZMathUtils.h"
#include "game/scenes/side/MapViewerLayer.h"
#include "game/stage/PauseLayer.h"
#include "game/stage/SparkleRandom.h"
#include "game/stage/StageTestSupport.h"
#include "game/stage/StageTitleLayer.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/talk/TutorialLayer.h"

#include <cstdlib>

namespace {

// Plays a small corridor stage through the test driver and checks what the HUD shows and how it
// pauses: gauges, delayed box rates, sparkles, pause menu, tutorial tip, map view and countdown.
// The gauge and pause tests take the HUD from one shared helper; the title and countdown tests
// open the stage themselves, to catch it before play begins. Time moves in driver passes, 60 to
// the second, so step counts stand for durations. A pause asked for by the HUD is posted and
// freezes the director one pass later, while a resume takes effect at once.
class StageHudTest : public StageTest {
protected:
    // Null when the stage did not open, so callers assert the result first. A test that needs a
    // certain music volume sets it before this call, because the volume has to be in place when
    // the scene is entered.
    SystemLayer* playingHud() {
        writeMap(corridor());
        StageScene* stage = openAndPlay();
        return stage ? stage->getSystemLayer() : nullptr;
    }
    // Reads the volume the audio engine is really using, not the player's setting, which a pause
    // leaves alone.
    static float musicVolume() { return engine::AudioEngine::getInstance()->getBackgroundMusicVolume(); }
};

TEST_F(StageHudTest, TheHitPointMeterIsRedAtAFifthHiddenAtZeroAndShowsItsSignedValue) {
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    engine::Scale9Sprite* meter = hud->getHpMeter();
    struct Case {
        int hp;
        bool shown;
        engine::Color3B colour;
        const char* label;
    };
    // The rows run in order on one meter and build on each other. 20 of 100 is exactly a fifth and
    // still counts as low, 21 does not. The row with 0 hides the meter, which is why 50 after it
    // is expected hidden.
    const Case cases[] = {
        {20, true, SystemLayer::kHpLowColour, "20 ／ 100"},
        {21, true, SystemLayer::kHpColour, "21 ／ 100"},
        {0, false, SystemLayer::kHpColour, "0 ／ 100"},
        {50, false, SystemLayer::kHpColour, "50 ／ 100"}, // stays hidden until ableHpMeter
        {-5, false, SystemLayer::kHpColour, "-5 ／ 100"},
    };
    for (const Case& c : cases) {
        hud->updateHp(100, c.hp);
        EXPECT_EQ(meter->isVisible(), c.shown) << c.hp;
        EXPECT_EQ(hud->getHpLabel()->getString(), c.label);
        // Colour and width are compared for a shown meter only. With 20 of 100 the width must be a
        // fifth of the gauge width.
        if (c.shown) {
            EXPECT_EQ(meter->getColor().g, c.colour.g) << c.hp;
            EXPECT_FLOAT_EQ(meter->getContentSize().width, hud->getGaugeWidth() * c.hp / 100.0f);
        }
    }
    // A healthy value alone does not bring the meter back after zero; the explicit call does.
    hud->updateHp(100, 50);
    hud->ableHpMeter();
    EXPECT_TRUE(meter->isVisible());
}

TEST_F(StageHudTest, TheExperienceGaugeShowsTheProgressWithinTheLevel) {
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    hud->updateEx(8, 5, 1);
    EXPECT_EQ(hud->getExLabel()->getString(), "5 ／ 8");
    EXPECT_TRUE(hud->getExMeter()->isVisible());
    // At level 3 the label counts from the level's start, not from zero: a total of 20 shows as 2
    // and a total of 18 as 0, so 18 is taken off. The span of 14 stays the same for both.
    hud->updateEx(TZMathUtils::getNextExp(4), 20, 3);
    EXPECT_EQ(hud->getExLabel()->getString(), "2 ／ 14");
    hud->updateEx(TZMathUtils::getNextExp(4), 18, 3);
    EXPECT_EQ(hud->getExLabel()->getString(), "0 ／ 14");
    // No progress within the level hides the meter, although the total experience is 18.
    EXPECT_FALSE(hud->getExMeter()->isVisible());
}

TEST_F(StageHudTest, ASecondDelayedRateReplacesTheFirst) {
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    // The list may already hold rates from opening the stage, so the test counts from here.
    size_t before = hud->getCompRates().size();
    hud->updateCompRate(0.25f, true);
    driver.step(10);
    hud->updateCompRate(0.5f, true);
    // The first rate was due 30 passes after its call, which is pass 20 of these 29. Had the
    // second call not cancelled it, it would show up here. The second is due at pass 30, one
    // later.
    driver.step(29);
    EXPECT_EQ(hud->getCompRates().size(), before) << "nothing before 0.5 s";
    driver.step(2);
    ASSERT_EQ(hud->getCompRates().size(), before + 1);
    EXPECT_FLOAT_EQ(hud->getCompRates().back(), 0.5f);
    // Well past both due times, so a late first rate would be caught as an extra entry.
    driver.step(40);
    EXPECT_EQ(hud->getCompRates().size(), before + 1) << "0.25 never shows";
}

TEST_F(StageHudTest, SparklesFollowThe48BitGeneratorSeededWithTheClockSecondAndGoAfterHalfASecond) {
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    // Fixing the clock makes the seed known. The second is read back with no pass before the
    // effect starts, so the test and the HUD seed from the same value.
    engine::Clock::getInstance()->setStartUnixSeconds(1700000000);
    int64_t second = engine::Clock::getInstance()->unixSeconds();
    hud->showBoxEffect();
    std::vector<engine::Node*> sparkles;
    for (engine::Node* child : hud->getChildren()) {
        if (child->getName() == "box_sparkle") {
            sparkles.push_back(child);
        }
    }
    ASSERT_EQ(sparkles.size(), 6u);
    // The reference: the C library's own generator, seeded the same.
    srand48(static_cast<long>(second));
    // The HUD's first draw after seeding picks a pattern. It has to be consumed here too, or each
    // scale below would be compared with the draw before its own.
    long pattern = lrand48() % 3;
    (void)pattern;
    for (size_t i = 0; i < sparkles.size(); ++i) {
        // The draw modulo 5, plus 1, gives 1 to 5, so scales run from 1.1 to 1.5. Rotations count
        // down from 360 for the first sparkle to 60 for the sixth.
        float scale = 1.0f + static_cast<float>((lrand48() % 5) + 1) / 10.0f;
        EXPECT_FLOAT_EQ(sparkles[i]->getScale(), scale) << i;
        EXPECT_FLOAT_EQ(sparkles[i]->getRotation(), static_cast<float>((6 - i) * 60)) << i;
    }
    SparkleRandom own;
    own.seed(second);
    // Seven draws have moved the library's generator on, so it is seeded again to start level with
    // the fresh one.
    srand48(static_cast<long>(second));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(own.next(), lrand48());
    }
    // Two passes more than half a second.
    driver.step(32);
    EXPECT_EQ(driver.findByName("box_sparkle", hud), nullptr);
}

TEST_F(StageHudTest, ThePauseButtonPausesFromTheNextPassAndLowersTheMusicResumeRestoresIt) {
    app.setIsMusic(0.7f);
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    StageScene* stage = StageScene::getRunning();
    // The menu and the lower volume are expected straight after the tap, the frozen director only
    // after one more pass.
    ASSERT_TRUE(driver.tapNode(hud->getPauseButton()));
    EXPECT_EQ(count(effects(), "click.mp3"), 1);
    EXPECT_TRUE(driver.isShown(hud->getPauseLayer()));
    EXPECT_FLOAT_EQ(musicVolume(), 0.1f);
    driver.step();
    EXPECT_TRUE(driver.director().isPaused());
    float time = stage->getElapsedPlayTime();
    driver.step(10);
    EXPECT_FLOAT_EQ(stage->getElapsedPlayTime(), time);
    ASSERT_TRUE(driver.tapNode(hud->getPauseLayer()->getResumeButton()));
    // Checked without a step in between: resuming is not posted like pausing.
    EXPECT_FALSE(driver.director().isPaused());
    EXPECT_FLOAT_EQ(musicVolume(), 0.7f);
    driver.step(10);
    EXPECT_FALSE(driver.isShown(hud->getPauseLayer()));
    EXPECT_GT(stage->getElapsedPlayTime(), time);
    // Opened a second time because closing the menu must not leave the window scaled for the next
    // opening.
    hud->pauseGame(true);
    EXPECT_FLOAT_EQ(hud->getPauseLayer()->getWindow()->getScaleY(), 1.0f) << "the window at full size again";
}

TEST_F(StageHudTest, WithTheMusicOffPausingLeavesItOff) {
    app.setIsMusic(0.0f);
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    // Pausing sets 0.1 when music is on. Doing the same here would make silent music audible.
    hud->pauseGame(true);
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
    hud->pauseGame(false);
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
}

TEST_F(StageHudTest, TheTutorialsOkUnderAnOpenPauseMenuLeavesTheEngineFrozen) {
    app.setIsMusic(0.7f);
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    hud->pauseGameTutorial(true, "tip");
    // Lets the posted pause run, so the next call meets a director that is already paused.
    driver.step();
    ASSERT_TRUE(driver.director().isPaused());
    hud->pauseGame(true); // the background while the tutorial is open
    EXPECT_FLOAT_EQ(musicVolume(), 0.7f) << "no second pause, music unchanged";
    // Closing the tip would normally resume the game. With the menu still open it must not; the
    // resume button below does that.
    ASSERT_TRUE(driver.tapNode(hud->getTutorialLayer()->getOkButton()));
    driver.step(5);
    EXPECT_TRUE(driver.director().isPaused()) << "the menu still says paused";
    ASSERT_TRUE(driver.tapNode(hud->getPauseLayer()->getResumeButton()));
    EXPECT_FALSE(driver.director().isPaused());
}

TEST_F(StageHudTest, AResumeBeforeThePostedPauseRunsCancelsIt) {
    SystemLayer* hud = playingHud();
    ASSERT_NE(hud, nullptr);
    hud->pauseGameTutorial(true, "tip");
    // The tap reaches the input phase of the next pass, before the posted pause.
    ASSERT_TRUE(driver.tapNode(hud->getTutorialLayer()->getOkButton()));
    // Several passes, so that a posted pause left in the queue would have time to run and show up.
    driver.step(5);
    EXPECT_FALSE(driver.director().isPaused());
}

TEST_F(StageHudTest, EnteringTheSceneLeavesTheEngineRunningAndTheOverlaysHiddenWithoutTouches) {
    // A value different from the paused 0.1, so a volume left lowered by the set-up would be
    // noticed.
    app.setIsMusic(0.4f);
    writeMap(corridor());
    StageScene* stage = open();
    ASSERT_NE(stage, nullptr);
    SystemLayer* hud = stage->getSystemLayer();
    EXPECT_FALSE(driver.director().isPaused());
    EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
    EXPECT_FALSE(driver.isShown(hud->getPauseLayer()));
    // Visibility and touch are separate states: a hidden layer with touch on could still swallow
    // taps meant for the stage.
    EXPECT_FALSE(hud->getPauseLayer()->isLayerTouchEnabled());
    EXPECT_FALSE(driver.isShown(hud->getTutorialLayer()));
    EXPECT_FALSE(hud->getTutorialLayer()->isLayerTouchEnabled());
    EXPECT_EQ(count(effects(), "click.mp3"), 0);
}

TEST_F(StageHudTest, TheMapButtonShowsForAReachedStageOnly) {
    struct Case {
        int d, s, nextD, nextS;
        bool shown;
    };
    // In these rows the answer follows the stage number: with 4 as the next stage, 3 and 4 are
    // reached and 5 is not, and stage 3 of dungeon 2 is reached while the next is 1-4.
    const Case cases[] = {
        {1, 1, 1, 1, true}, {1, 2, 1, 1, false}, {2, 1, 1, 1, true}, {1, 3, 1, 4, true},
        {1, 4, 1, 4, true}, {1, 5, 1, 4, false}, {2, 3, 1, 4, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PauseLayer::isStageReached(c.d, c.s, c.nextD, c.nextS), c.shown) << c.d << "-" << c.s;
    }
}

TEST_F(StageHudTest, TheMapLaysTheSkyUnderTheViewerAndClosingRestoresTheMenu) {
    // Stage 1 of any dungeon counts as reached on a fresh save.
    markTalksSeen();
    // The file name must match the dungeon and stage opened below; world 1 adds no suffix.
    writeMap(corridor(), "stage5_1.tmx");
    StageScene* stage = openAndPlay(1, kDungeon, 1);
    ASSERT_NE(stage, nullptr);
    PauseLayer* menu = stage->getSystemLayer()->getPauseLayer();
    stage->getSystemLayer()->pauseGame(true);
    ASSERT_NE(menu->getMapButton(), nullptr);
    ASSERT_TRUE(driver.tapNode(menu->getMapButton()));
    driver.step();
    ASSERT_NE(menu->getChildByTag(PauseLayer::kSkyTag), nullptr);
    EXPECT_FALSE(menu->getWindow()->isVisible());
    EXPECT_FALSE(menu->isLayerTouchEnabled());
    // Searched from the menu down, as the viewer is laid inside it. The hidden window and disabled
    // touch leave the taps to the viewer.
    MapViewerLayer* viewer = driver.findByType<MapViewerLayer>(menu);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(driver.tapNode(viewer->getCloseButton()));
    driver.step();
    EXPECT_EQ(menu->getChildByTag(PauseLayer::kSkyTag), nullptr);
    EXPECT_TRUE(menu->getWindow()->isVisible());
    EXPECT_TRUE(menu->isLayerTouchEnabled());
}

TEST_F(StageHudTest, WhileTheStageIsBuiltTheTitleIsOpaqueWithTheNamesAndNowLoadingAndNoDisc) {
    writeMap(corridor());
    // Stops while the stage is still being built; open() would go on to the countdown.
    ASSERT_NE(openLoading(), nullptr);
    StageTitleLayer* title = driver.findByType<StageTitleLayer>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getOpacity(), 255);
    auto* loading = dynamic_cast<engine::Label*>(title->getChildByTag(StageTitleLayer::kLoadingTag));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getString(), "Now Loading");
    auto* disc = dynamic_cast<engine::ProgressTimer*>(title->getChildByTag(StageTitleLayer::kTimerTag));
    ASSERT_NE(disc, nullptr);
    EXPECT_FLOAT_EQ(disc->getPercentage(), 0.0f) << "nothing of the disc drawn";
    EXPECT_EQ(title->getDungeonName(), "dungeon");
    for (const std::string& name : {title->getWorldName(), title->getDungeonName(), title->getStageTitle()}) {
        // An empty name would match a label without text and prove nothing.
        ASSERT_FALSE(name.empty());
        bool shown = false;
        for (engine::Node* child : title->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            shown = shown || (label && label->getString() == name && driver.isShown(label));
        }
        EXPECT_TRUE(shown) << name;
    }
    // The picture already exists at this point and is merely hidden until the countdown.
    EXPECT_FALSE(title->getReadySprite()->isVisible());
}

TEST_F(StageHudTest, TheCountdownDropsReadyShowsGoAt125AndCallsBackAt15) {
    writeMap(corridor());
    StageScene* stage = open();
    ASSERT_NE(stage, nullptr);
    StageTitleLayer* title = driver.findByType<StageTitleLayer>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getOpacity(), StageTitleLayer::kVeilOpacity);
    EXPECT_EQ(title->getChildByTag(StageTitleLayer::kLoadingTag), nullptr);
    ASSERT_NE(title->getReadySprite(), nullptr);
    EXPECT_TRUE(title->getReadySprite()->isVisible());
    // "Go" is due at 1.25 s, about 75 passes; 120 is the limit for giving up. The ready picture
    // must be gone by then, with play not yet begun.
    ASSERT_TRUE(driver.runUntil([title] { return title->getGoSprite() != nullptr; }, 120));
    EXPECT_EQ(title->getReadySprite(), nullptr);
    EXPECT_EQ(stage->getPlayState(), StageScene::kStateBeforePlay);
    // The remaining quarter second is about 15 passes, so 30 leaves room.
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 30));
}

TEST_F(StageHudTest, APauseDuringTheCountdownHoldsIt) {
    writeMap(corridor());
    StageScene* stage = open();
    ASSERT_NE(stage, nullptr);
    driver.director().pause();
    // More than three seconds, over twice the whole countdown of 1.5 s.
    driver.step(200);
    EXPECT_EQ(stage->getPlayState(), StageScene::kStateBeforePlay);
    driver.director().resume();
    EXPECT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 120));
}

} // namespace
