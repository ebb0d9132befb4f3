// The play loop on fixture maps: the walk and its speed, walls, doors, steps, falls, the goal, the
// start and the pause, and the object checks the walk makes.
#include "StageTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/data/TutorialManageController.h"
#include "game/stage/actors/BoxObject.h"
#include "game/talk/TutorialLayer.h"

namespace {

// Runs the stage on small tile maps and checks the walk frame by frame through the heroine's
// position, her status, the stage's play state and the sounds played. A test builds its map,
// writes it, and only then opens the stage, because the stage is played from the written map. Most
// checks take a position, step the driver once and compare the difference, with 9 units as the
// full step. The position helpers read the running stage, so they are of use only after a stage
// has been opened.
class StagePlayTest : public StageTest {
protected:
    float heroineX() const { return StageScene::getRunning()->getPlayer()->getPositionX(); }
    float heroineY() const { return StageScene::getRunning()->getPlayer()->getPositionY(); }
    /// A point on the stage layer, clear of the HUD's buttons.
    static engine::Vec2 stagePoint() { return {320.0f, 700.0f}; }
};

} // namespace

TEST_F(StagePlayTest, SheWalksAFullStepAFrameAndHalfWhileTheScreenIsHeld) {
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    PlayerObject* heroine = stage->getPlayer();
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN);
    float x = heroineX();
    driver.step();
    EXPECT_FLOAT_EQ(heroineX() - x, 9.0f);

    // The step that delivers the touch is left out of the measurement; x is taken again after it,
    // so the next step is a whole frame at half speed, 4.5 in place of 9. The release below is
    // measured in the same way.
    driver.touchDown(stagePoint());
    driver.step(); // the touch reaches the game in this pass's input phase
    EXPECT_TRUE(stage->getIsTouching());
    x = heroineX();
    driver.step();
    EXPECT_FLOAT_EQ(heroineX() - x, 4.5f);
    driver.touchUp(stagePoint());
    driver.step();
    EXPECT_FALSE(stage->getIsTouching());
    x = heroineX();
    driver.step();
    EXPECT_FLOAT_EQ(heroineX() - x, 9.0f);
}

TEST_F(StagePlayTest, TheHeroineStandsStillUntilTheCountdownEnds) {
    writeMap(corridor());
    StageScene* stage = open();
    ASSERT_NE(stage, nullptr);
    float x = heroineX();
    // Sixty frames must stay shorter than the countdown, which the play state check below
    // confirms.
    driver.step(60);
    EXPECT_FLOAT_EQ(heroineX(), x);
    EXPECT_EQ(stage->getPlayState(), StageScene::kStateBeforePlay);
}

TEST_F(StagePlayTest, AWallTurnsHerWithOneStepBackInTheSameFrame) {
    // With eight columns of 32 units the wall's left edge is at 7 * 32 = 224, the bound used by
    // the last check.
    writeMap(corridor(8));
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    // Column 7 is the wall: she reaches it within a few frames.
    ASSERT_TRUE(driver.runUntil([] { return count(effects(), "hit_wall.mp3") > 0; }, 60));
    PlayerObject* heroine = stage->getPlayer();
    EXPECT_TRUE(heroine->getFlippedX());
    float x = heroineX();
    // The sound marks the pass of the turn, so this step is the first whole one the other way: the
    // same 9 units with the sign reversed.
    driver.step();
    EXPECT_FLOAT_EQ(heroineX() - x, -9.0f);
    EXPECT_LT(heroineX(), 7 * 32.0f);
}

TEST_F(StagePlayTest, AGapMakesHerFallUntilRoadIsFoundAgain) {
    StageMapFixture map(30, 12);
    // The upper road in row 9 covers columns 0 to 5, is open from 6 to 11 and goes on from 12. Row
    // 11 is the lower road that catches her. The collision layer has walls only in the outer
    // columns, so nothing turns her during the fall.
    map.layer("Road", {"", "", "", "", "", "", "", "", "", "######......#########", "",
                       "###########################"});
    map.layer("Collision", std::vector<std::string>(12, "#" + std::string(28, '.') + "#"));
    map.layer("Foreground", {});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(
        driver.runUntil([stage] { return stage->getPlayer()->getStatus() == PLAYER_STATUS_FALL; }, 60));
    float y = heroineY();
    // The status is already falling here, so one step measures a full frame of the fall: 10 units
    // down, with y growing upwards.
    driver.step();
    EXPECT_FLOAT_EQ(heroineY() - y, -10.0f);
    ASSERT_TRUE(
        driver.runUntil([stage] { return stage->getPlayer()->getStatus() == PLAYER_STATUS_RUN; }, 60));
    // She runs on where the lower road holds her.
    EXPECT_LT(heroineY(), tileCentre(0, 10).y);
    // The accepted band runs from the bottom edge of row 11 to the centre of row 10, which is 16 +
    // 32 = 48 units high.
    EXPECT_GE(heroineY(), tileCentre(0, 11).y - 16.0f);
}

TEST_F(StagePlayTest, ReachingTheExitEndsPlayWithTheGoalSound) {
    // The exit tile is in row 9, column 10, on her way along the corridor. It is set before the
    // map is built and written.
    exitRows = {"", "", "", "", "", "", "", "", "", "..........#"};
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStateGoal; }, 120));
    EXPECT_EQ(count(effects(), "goal.mp3"), 1);
    float elapsed = stage->getElapsedPlayTime();
    float x = heroineX();
    // Five more frames in the goal state separate the two clocks: the play time must go on while
    // her position stays exactly the same.
    driver.step(5);
    EXPECT_GT(stage->getElapsedPlayTime(), elapsed) << "the play time runs in every state";
    EXPECT_FLOAT_EQ(heroineX(), x);
}

TEST_F(StagePlayTest, AFittingStepTakesFourFramesFromTheFirstLiftToRunningOnTop) {
    // A step up facing right ("type" 1) in column 8, one row above the road.
    stepsRows = {"", "", "", "", "", "", "", "", "........R"};
    StageMapFixture map = corridor();
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    // The step tile's top: she ends just under it.
    float top = tileCentre(8, 8).y + 16.0f;
    ASSERT_TRUE(driver.runUntil([] { return count(effects(), "stairs.mp3") > 0; }, 60));
    // The count starts at one because the wait above stops on the pass that played the sound,
    // which is already the first lift. Three more steps then make the four expected.
    int frames = 1;
    float liftX = heroineX();
    // The margin of 1 lets the loop end at the resting height of top - 0.05, and the limit of 20
    // ends it if she never gets there.
    while (heroineY() < top - 1.0f && frames < 20) {
        driver.step();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_FLOAT_EQ(heroineY(), top - 0.05f);
    EXPECT_GT(heroineX(), liftX) << "set on top she runs on";
    EXPECT_EQ(count(effects(), "stairs.mp3"), 1);
}

TEST_F(StagePlayTest, ALockedDoorTurnsHerLikeAWallAndOpensForAKey) {
    for (bool withKey : {false, true}) {
        SCOPED_TRACE(withKey);
        StageMapFixture map = corridor();
        if (withKey) {
            // The key lies in column 5 and the door in column 9, so she meets the key first.
            map.object("set_DoorKey", 5 * 32, 8 * 32, 32, 64, {});
        }
        map.object("set_Door", 9 * 32, 8 * 32, 32, 64, {});
        writeMap(map);
        // The list of effects keeps growing over both rounds, so the round's own sounds are those
        // after this size. Without the cut the second round would also count the first one's.
        size_t before = effects().size();
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        // Forty full steps come to 360 units, a little over eleven tiles, which leaves time to
        // reach the door and go past it.
        driver.step(40);
        std::vector<std::string> all = effects();
        std::vector<std::string> played(all.begin() + static_cast<long>(before), all.end());
        if (withKey) {
            EXPECT_EQ(count(played, "pickup.mp3"), 1);
            EXPECT_EQ(count(played, "door.mp3"), 1);
            EXPECT_EQ(stage->getPlayer()->getDoorKeyCount(), 0);
            EXPECT_GT(heroineX(), 10 * 32.0f) << "she walks through";
        } else {
            EXPECT_EQ(count(played, "hit_wall.mp3"), 1);
            EXPECT_LT(heroineX(), 9 * 32.0f);
        }
    }
}

TEST_F(StagePlayTest, BoxesOpenOnTheWalkWithTheirMessageFilledAsATemplate) {
    // Both boxes stand on the same point, so they are met together and neither may hide the other:
    // two ids, two sounds, two finds and two messages are expected.
    StageMapFixture map = corridor();
    // Two overlapping money boxes.
    map.object("set_Box", tmxX(6), tmxY(9), 0, 0,
               {{"box_id", "1"}, {"kind", "3"}, {"money_from", "10"}, {"money_to", "11"}});
    map.object("set_Box", tmxX(6), tmxY(9), 0, 0,
               {{"box_id", "2"}, {"kind", "3"}, {"money_from", "10"}, {"money_to", "11"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([stage] { return !stage->getNewBoxIds().empty(); }, 60));
    driver.step();
    EXPECT_EQ(stage->getNewBoxIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(count(effects(), "pickup.mp3"), 2);
    ASSERT_EQ(stage->getFoundMoney().size(), 2u);
    EXPECT_TRUE(stage->getFoundMoney()[0].isNew);
    SystemLayer* hud = stage->getSystemLayer();
    EXPECT_EQ(hud->getBoxEffectCount(), 2);
    EXPECT_FLOAT_EQ(hud->getCompRates().back(), 1.0f);
    ASSERT_EQ(hud->getShownMessages().size(), 2u);
    // The table's text is a template with one "%s"; its other "%" sequences stay as they are.
    std::string title = std::to_string(stage->getFoundMoney()[0].money);
    std::string expected = std::string(LocalizedString("STAGE_GET_MESSAGE", ""));
    // The expected text is built by hand from the same table entry, replacing only the first
    // two-character "%s" with the amount found.
    size_t at = expected.find("%s");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 2, title);
    EXPECT_EQ(hud->getShownMessages()[0].texts[0], expected);
}

TEST_F(StagePlayTest, AnUnseenTutorialPausesAfterItsFrameAndIsRecordedASeenOneDoesNothing) {
    StageMapFixture map = corridor();
    map.object("tutorial", tmxX(6), tmxY(9), 0, 0, {{"id", "1"}});
    map.object("tutorial", tmxX(12), tmxY(9), 0, 0, {{"id", "2"}});
    writeMap(map);
    // Mark 2 is recorded as seen before the stage opens, while mark 1 is left unseen, so one walk
    // covers both cases.
    TutorialManageController::insertTutorialManage(2, true);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    SystemLayer* hud = stage->getSystemLayer();
    float x = 0.0f;
    ASSERT_TRUE(driver.runUntil(
        [&] {
            if (!hud->getTutorialText().empty()) {
                return true;
            }
            // Keeps her position from the last check before the text appeared. A larger x
            // afterwards shows that the frame that opened the tutorial still moved her.
            x = heroineX();
            return false;
        },
        60));
    EXPECT_GT(heroineX(), x) << "the frame that met it runs to its end";
    EXPECT_TRUE(driver.director().isPaused());
    EXPECT_TRUE(TutorialManageController::getTutorialManage(1));
    TutorialLayer* window = driver.findByType<TutorialLayer>();
    ASSERT_NE(window, nullptr);
    x = heroineX();
    driver.step(10);
    EXPECT_FLOAT_EQ(heroineX(), x) << "paused";
    ASSERT_TRUE(driver.tapNode(window->getOkButton()));
    driver.step();
    EXPECT_FALSE(driver.director().isPaused());
    hud->pauseGameTutorial(false, ""); // forget the text, to see that the second mark opens nothing
    // The marks are six tiles apart, 192 units or about 22 steps, so 60 frames carry her past the
    // second one.
    driver.step(60);
    EXPECT_TRUE(hud->getTutorialText().empty()) << "the tutorial seen before opens nothing";
}

TEST_F(StagePlayTest, GoingToTheBackgroundPausesOnlyWhilePlaying) {
    writeMap(corridor());
    StageScene* stage = open();
    ASSERT_NE(stage, nullptr);
    // The step after the event lets its effect show before the checks. The event is sent once in
    // the countdown and once in play, so only the play state differs.
    auto dispatch = [this] {
        driver.director().getEventDispatcher()->dispatchCustomEvent(GameApplication::kForegroundStageEvent);
        driver.step();
    };
    dispatch();
    EXPECT_FALSE(stage->getSystemLayer()->isPauseMenuShown()) << "during the countdown";
    EXPECT_FALSE(driver.director().isPaused());
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 200));
    dispatch();
    EXPECT_TRUE(stage->getSystemLayer()->isPauseMenuShown());
    EXPECT_TRUE(driver.director().isPaused());
}

TEST_F(StagePlayTest, ASecondStartStillPlaysOneFrameAPass) {
    writeMap(corridor(60));
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    stage->gameStart(); // as a continue does
    // The steps let the second start settle before the measurement. If the play loop ran twice a
    // pass, the one step below would move her 18 units. The 60-column corridor is 1920 units long,
    // so these 900 do not bring her to its end.
    driver.step(100);
    float x = heroineX();
    driver.step();
    EXPECT_FLOAT_EQ(heroineX() - x, 9.0f);
}
