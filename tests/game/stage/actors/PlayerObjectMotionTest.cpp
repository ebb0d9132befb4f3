/*
 * Checks how far and which way the heroine moves, and what her states do to her pose, sounds, pet,
 * dust and weapon. Tests start a state with one of her start calls, then either step the driver,
 * which runs timed actions such as the warp, the goal walk-off and the costume change, or call
 * tumbleAnimation themselves, which counts calls. Facing, stored step and status carry over from
 * one call to the next, so the order of calls within a test is part of what it checks.
 */
#include "HeroineTestSupport.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/actions/Follow.h"
#include "game/stage/actors/PlayerObject.h"

#include <cmath>

namespace {

using PlayerObjectMotionTest = HeroineTest;

TEST_F(PlayerObjectMotionTest, SideStepsFollowHoldWaterAndPlaySpeed) {
    struct Case {
        const char* name;
        bool slow, water, falling;
        float playSpeed;
        float step;
    };
    // The free step is 9. Holding halves it, water halves it again, so both give 9 / 2 / 2 = 2.25,
    // and the play speed scales it: 9 × 0.65 = 5.85. Water does not slow the side step while she
    // falls, which keeps the last case at 9.
    const Case cases[] = {
        {"free", false, false, false, 1.0f, 9.0f},
        {"held", true, false, false, 1.0f, 4.5f},
        {"water", false, true, false, 1.0f, 4.5f},
        {"water held", true, true, false, 1.0f, 2.25f},
        {"play speed 0.65", false, false, false, 0.65f, 5.85f},
        {"falling in water", false, true, true, 1.0f, 9.0f},
    };
    PlayerObject* heroine = makeHeroine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heroine->setfplayspeed(c.playSpeed);
        heroine->setIsWater(c.water);
        if (c.falling) {
            heroine->startFallAction();
        } else {
            heroine->startMoveAction();
        }
        EXPECT_NEAR(heroine->getAddMoveX(c.slow), c.step, 1e-5f);
        // hitWall turns her but leaves the stored step alone; resetAddMoveX then gives it the sign
        // of her new side. The second pair turns her right again, which the next case needs
        // because all cases share one heroine.
        heroine->hitWall();
        heroine->resetAddMoveX();
        EXPECT_NEAR(heroine->getAddMoveX(c.slow), -c.step, 1e-5f) << "facing left";
        heroine->hitWall();
        heroine->resetAddMoveX();
    }
}

TEST_F(PlayerObjectMotionTest, FallsAreShorterInWaterLongerInAWaterfallAndAfterTheCostume) {
    PlayerObject* heroine = makeHeroine();
    // The flags are set in a fixed order: the waterfall is read with water still on, which shows
    // that it wins over water. The results come back as open, waterfall, water, not in the order
    // they were read. From an open fall of 10 the waterfall makes 15 and water 5.
    auto falls = [&]() {
        heroine->setIsWater(false);
        heroine->setIsWaterfall(false);
        float open = heroine->getAddMoveY();
        heroine->setIsWater(true);
        float water = heroine->getAddMoveY();
        heroine->setIsWaterfall(true);
        float waterfall = heroine->getAddMoveY();
        return std::vector<float>{open, waterfall, water};
    };
    std::vector<float> before = falls();
    EXPECT_FLOAT_EQ(before[0], -10.0f);
    EXPECT_FLOAT_EQ(before[1], -15.0f);
    EXPECT_FLOAT_EQ(before[2], -5.0f);

    heroine->changeEndingCostume();
    // 149 passes stop one short of 2.5 s, where the old value must still hold. Four more carry it
    // past the swap, after which the same factors apply to 7: 10.5 in a waterfall and 3.5 in
    // water.
    driver.step(149);
    EXPECT_FLOAT_EQ(heroine->getAddMoveYValue(), 10.0f) << "the swap comes 2.5 s after the call";
    driver.step(4);
    EXPECT_EQ(heroine->getSheetName(), "player_001");
    std::vector<float> after = falls();
    EXPECT_NEAR(after[0], -7.0f, 1e-5f);
    EXPECT_NEAR(after[1], -10.5f, 1e-5f);
    EXPECT_NEAR(after[2], -3.5f, 1e-5f);
}

class LargeFrameMotionTest : public HeroineTest {
protected:
    // 1080 / 640 gives the factor 1.6875. The side step becomes 9 × 1.6875 = 15.1875 and the fall
    // 10 × 1.6875 = 16.875, and the distances of pet and dust grow alike.
    LargeFrameMotionTest() : HeroineTest({1080.0f, 1920.0f}) {}
};

TEST_F(LargeFrameMotionTest, TheSideStepGrowsWithTheLayoutFactor) {
    ASSERT_FLOAT_EQ(app.getPosAdjust(), 1.6875f);
    PlayerObject* heroine = makeHeroine();
    heroine->startMoveAction();
    EXPECT_NEAR(heroine->getAddMoveX(false), 15.1875f, 1e-4f);
    EXPECT_NEAR(heroine->getSheep()->getPositionX(), -50.0f * 1.6875f, 1e-4f);
    EXPECT_NEAR(heroine->getDust()->getPositionX(), -100.0f * 1.6875f, 1e-4f);
    EXPECT_NEAR(heroine->getAddMoveY(), -16.875f, 1e-4f);
}

TEST_F(PlayerObjectMotionTest, RunningRefusesWhileStoppedOrRunningAndIsSilentAfterAFall) {
    PlayerObject* heroine = makeHeroine();
    ASSERT_TRUE(heroine->startMoveAction());
    EXPECT_EQ(countOf("run.mp3"), 1);
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN);
    EXPECT_FALSE(heroine->startMoveAction()) << "already running";
    EXPECT_EQ(countOf("run.mp3"), 1);

    // The skill is a toggle: the first call stops her, the second lets her go and itself starts
    // the run, sound included. That is why the count reaches 2 without another startMoveAction.
    heroine->setStopMove();
    EXPECT_TRUE(heroine->getIsStop());
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_STOP);
    EXPECT_FALSE(heroine->startMoveAction()) << "the stop skill holds her";
    EXPECT_EQ(countOf("run.mp3"), 1);
    heroine->setStopMove();
    EXPECT_FALSE(heroine->getIsStop());
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN) << "turning the skill off runs her";
    EXPECT_EQ(countOf("run.mp3"), 2);

    ASSERT_TRUE(heroine->startFallAction());
    EXPECT_EQ(countOf("stairs.mp3"), 1);
    EXPECT_FALSE(heroine->startFallAction());
    EXPECT_TRUE(heroine->startMoveAction());
    EXPECT_EQ(countOf("run.mp3"), 2) << "no run sound out of a fall";

    // The run hops and puts her pet and dust back on their side.
    driver.step(5);
    EXPECT_GT(heroine->getSprite()->getPositionY(), 0.0f);
    EXPECT_TRUE(heroine->getArts()->getSprite()->isVisible());
}

TEST_F(PlayerObjectMotionTest, TheStopSkillAnswersByState) {
    PlayerObject* heroine = makeHeroine();

    heroine->startAttackAction(400.0f);
    heroine->setStopMove();
    EXPECT_FALSE(heroine->getIsStop()) << "not while attacking";
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_ATTACK);

    // While falling the skill sets its flag but leaves her status alone. The flag is then still on
    // when she dies, so the next call turns it off, and that does not make her run as it would
    // from a stop.
    heroine->startFallAction();
    heroine->setStopMove();
    EXPECT_TRUE(heroine->getIsStop());
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_FALL) << "she keeps falling";

    heroine->startDeadAction();
    heroine->setStopMove();
    EXPECT_FALSE(heroine->getIsStop()) << "an on flag always turns off";
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_DEAD);
    EXPECT_TRUE(heroine->startMoveAction());
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN);
}

TEST_F(PlayerObjectMotionTest, TheContinueBringsHerOutOfDeathWithTheStopSkillOn) {
    PlayerObject* heroine = makeHeroine();
    heroine->startMoveAction();
    heroine->setStopMove();
    ASSERT_TRUE(heroine->getIsStop());
    heroine->setHp(0);
    ASSERT_TRUE(heroine->isDead());
    driver.step(80);
    ASSERT_EQ(delegate.gameOvers, 1);

    // Her hit points come back before she is stood up, since with 0 left isDead would answer true
    // again. Because the stop skill was on, she returns to STOP and not to a run.
    heroine->setHp(heroine->getMaxHp());
    heroine->reviveStanding();
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_STOP);
    EXPECT_TRUE(heroine->getIsStop());
    EXPECT_EQ(heroine->getSprite()->getPictureName(), "player_001_stand.png");
    EXPECT_FLOAT_EQ(heroine->getSprite()->getRotation(), 0.0f);
    EXPECT_TRUE(heroine->getArts()->getSprite()->isVisible());
    EXPECT_FALSE(heroine->isDead());
    EXPECT_FALSE(heroine->startMoveAction()) << "she stands until the skill is tapped off";
    heroine->setStopMove();
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN);

    // A second death ends in a second game over.
    heroine->drown();
    EXPECT_TRUE(heroine->isDead());
    driver.step(80);
    EXPECT_EQ(delegate.gameOvers, 2);
}

TEST_F(PlayerObjectMotionTest, WalkwayTumblesPlayTheirSoundsOnce) {
    PlayerObject* heroine = makeHeroine();
    heroine->startMoveAction();
    EXPECT_TRUE(heroine->startTumbleAction(true, PLAYER_STATUS_TUMBLE, MOVE_TYPE_RIGHT, false, false));
    EXPECT_EQ(countOf("tumble.mp3"), 1);
    EXPECT_EQ(countOf("moving_walkway.mp3"), 1);
    // The same tumble again is refused and adds no sound.
    EXPECT_FALSE(heroine->startTumbleAction(true, PLAYER_STATUS_TUMBLE, MOVE_TYPE_RIGHT, false, false));
    EXPECT_EQ(countOf("tumble.mp3"), 1);
    EXPECT_EQ(countOf("moving_walkway.mp3"), 1);
    EXPECT_EQ(heroine->getSprite()->getPictureName(), "player_001_tumble.png");
    EXPECT_FALSE(heroine->getArts()->getSprite()->isVisible());

    // Changing to the vertical status counts as a new tumble, so the walkway sound plays again,
    // but the tumble sound does not because she is already down. The last argument turns the
    // sprite over vertically.
    EXPECT_TRUE(heroine->startTumbleAction(true, PLAYER_STATUS_TUMBLE_V, MOVE_TYPE_UP, false, true));
    EXPECT_EQ(countOf("tumble.mp3"), 1);
    EXPECT_EQ(countOf("moving_walkway.mp3"), 2);
    EXPECT_EQ(heroine->getMovingWalkwayType(), MOVE_TYPE_UP);
    EXPECT_FLOAT_EQ(heroine->getSprite()->getRotation(), -90.0f);
    EXPECT_TRUE(heroine->getSprite()->isFlippedY());
    EXPECT_TRUE(heroine->isTumble());
}

TEST_F(PlayerObjectMotionTest, WalkwaysTurnHerToTheirFlow) {
    struct Case {
        bool facingLeft;
        MoveType flow;
        bool flipX;
        bool endsFacingLeft;
        float angle;
    };
    // A sideways flow decides her facing. A vertical flow keeps it, unless flipX turns her, and
    // then sets an angle that depends on the side she ends on: down is 90 facing right and -90
    // facing left, up is the reverse. Turned left by flipX, she therefore goes up at 90.
    const Case cases[] = {
        {false, MOVE_TYPE_RIGHT, false, false, 0.0f}, {true, MOVE_TYPE_RIGHT, false, false, 0.0f},
        {false, MOVE_TYPE_LEFT, false, true, 0.0f},   {false, MOVE_TYPE_DOWN, false, false, 90.0f},
        {true, MOVE_TYPE_DOWN, false, true, -90.0f},  {false, MOVE_TYPE_UP, false, false, -90.0f},
        {false, MOVE_TYPE_UP, true, true, 90.0f},     {true, MOVE_TYPE_UP, false, true, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "facing left " << c.facingLeft << " flow " << c.flow << " flipX " << c.flipX);
        PlayerObject* heroine = makeHeroine(c.facingLeft);
        PlayerStatus status = c.flow == MOVE_TYPE_RIGHT || c.flow == MOVE_TYPE_LEFT ? PLAYER_STATUS_TUMBLE
                                                                                    : PLAYER_STATUS_TUMBLE_V;
        ASSERT_TRUE(heroine->startTumbleAction(true, status, c.flow, c.flipX, false));
        EXPECT_EQ(heroine->getFlippedX(), c.endsFacingLeft);
        EXPECT_FLOAT_EQ(heroine->getSprite()->getRotation(), c.angle);
        // Unlike hitWall, the walkway changes the stored step together with her facing, with no
        // call of resetAddMoveX.
        EXPECT_FLOAT_EQ(heroine->getAddMoveXValue(), c.endsFacingLeft ? -9.0f : 9.0f);
    }
}

TEST_F(PlayerObjectMotionTest, TheKnockBackStandsHerUpAndEndsAfter120Frames) {
    PlayerObject* heroine = makeHeroine();
    ASSERT_TRUE(heroine->startTumbleAction(false, PLAYER_STATUS_TUMBLE, MOVE_TYPE_RIGHT, false, false));
    EXPECT_EQ(countOf("moving_walkway.mp3"), 0);
    // The list starts with the angle before the first call. Each call then adds 30, so she is
    // upright after three and the fourth leaves her there, while the tumble itself lasts until
    // call 120.
    std::vector<float> rotations = {heroine->getSprite()->getRotation()};
    for (int call = 1; call <= 119; ++call) {
        heroine->tumbleAnimation();
        if (call <= 4) {
            rotations.push_back(heroine->getSprite()->getRotation());
        }
    }
    EXPECT_EQ(rotations, (std::vector<float>{-90.0f, -60.0f, -30.0f, 0.0f, 0.0f}));
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_TUMBLE);
    heroine->tumbleAnimation();
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_STOP) << "the 120th call ends it";
}

TEST_F(PlayerObjectMotionTest, TheWalkwaySkillStopsItsSoundOnceAndAlwaysRunsHer) {
    PlayerObject* heroine = makeHeroine();
    heroine->startTumbleAction(true, PLAYER_STATUS_TUMBLE_V, MOVE_TYPE_UP, false, false);
    ASSERT_FLOAT_EQ(heroine->getSprite()->getRotation(), -90.0f);
    // The width is taken while she still lies in the tumble pose, because the skill changes her to
    // a run. Half of it is the sideways shift expected when she is turned round.
    float width = heroine->getSprite()->getContentSize().width;

    EXPECT_TRUE(heroine->isSkillIgnoreMovingWalkway());
    EXPECT_TRUE(heroine->getIsIgnoreMovingWalkway());
    EXPECT_TRUE(heroine->getFlippedX()) << "turned round at exactly -90";
    EXPECT_FLOAT_EQ(heroine->getAddMovePos().x, -width / 2.0f);
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN);
    auto* backend =
        dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->stoppedEffectIds().size(), 1u);

    heroine->startTumbleAction(true, PLAYER_STATUS_TUMBLE, MOVE_TYPE_LEFT, false, false);
    // The skill is already on, so the answer is false and no second sound is stopped. She must run
    // all the same, or she would stay in the tumble just started.
    EXPECT_FALSE(heroine->isSkillIgnoreMovingWalkway());
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN) << "the second call still runs her";
    EXPECT_EQ(backend->stoppedEffectIds().size(), 1u);
}

TEST_F(PlayerObjectMotionTest, TheWaterfallSoundPlaysOnceAndStopsOnLeaving) {
    PlayerObject* heroine = makeHeroine();
    // Both calls answer true because she is in the waterfall, yet the second must not start the
    // sound over the one already playing. Leaving answers false and stops one effect.
    EXPECT_TRUE(heroine->diveWaterfall(true));
    EXPECT_TRUE(heroine->diveWaterfall(true));
    EXPECT_EQ(countOf("waterfall.mp3"), 1);
    EXPECT_TRUE(heroine->getIsWaterfall());
    auto* backend =
        dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(heroine->diveWaterfall(false));
    EXPECT_FALSE(heroine->getIsWaterfall());
    EXPECT_EQ(backend->stoppedEffectIds().size(), 1u);
}

TEST_F(PlayerObjectMotionTest, WallsTurnHerPetDustAndWeapon) {
    PlayerObject* heroine = makeHeroine();
    heroine->startMoveAction();
    heroine->hitWall();
    EXPECT_TRUE(heroine->getFlippedX());
    EXPECT_TRUE(heroine->getSheep()->isFlippedX());
    EXPECT_FALSE(heroine->getDust()->isFlippedX());
    EXPECT_TRUE(heroine->getArts()->getSprite()->isFlippedX());
    EXPECT_FLOAT_EQ(heroine->getAddMoveXValue(), 9.0f) << "the caller resets the step";
    // One pass lets the weapon take up its angle for the new side, 325, which is the same as -35.
    driver.step();
    EXPECT_FLOAT_EQ(heroine->getArts()->getSprite()->getRotation(), 325.0f);
    heroine->resetAddMoveX();
    EXPECT_FLOAT_EQ(heroine->getAddMoveXValue(), -9.0f);
    EXPECT_FLOAT_EQ(heroine->getSheep()->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(heroine->getDust()->getPositionX(), 100.0f);

    // On steps the pet and dust trail her, the dust hidden.
    heroine->dustOn();
    ASSERT_TRUE(heroine->getDust()->isVisible());
    heroine->sheepSetPosition(true);
    EXPECT_FALSE(heroine->getDust()->isVisible());
    float y = heroine->getSprite()->getPositionY();
    // With the sprite at height y the pet sits 50 below it and the dust 100 below. The mark stays
    // 50 above the pet, which brings it level with the sprite.
    EXPECT_FLOAT_EQ(heroine->getSheep()->getPositionY(), y - 50.0f);
    EXPECT_FLOAT_EQ(heroine->getDust()->getPositionY(), y - 100.0f);
    EXPECT_FLOAT_EQ(heroine->getMark()->getPositionY(), y - 50.0f + 50.0f);
    heroine->setSheepAction(0.0f, 0.0f, 0.0f);
    heroine->setSheepAction(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(heroine->getSheep()->getPositionY(), 0.0f);
    EXPECT_EQ(heroine->getSheep()->getNumberOfRunningActions(), 1u) << "the hop restarts, it does not stack";
    EXPECT_EQ(heroine->getDust()->getNumberOfRunningActions(), 1u);
    heroine->dustOff();
    EXPECT_FALSE(heroine->getDust()->isVisible());
    heroine->startFallAction();
    heroine->dustOn();
    EXPECT_FALSE(heroine->getDust()->isVisible()) << "dust only while running";
}

TEST_F(PlayerObjectMotionTest, TheWarpCarriesHerAndTheStageLayerFollowsAgain) {
    PlayerObject* heroine = makeHeroine(false, {100.0f, 100.0f});
    layer->runAction(engine::Follow::create(heroine));
    heroine->startMoveAction();
    driver.step();
    float h = heroine->getSprite()->getContentSize().height;
    engine::Vec2 exit(400.0f, 300.0f);
    engine::Vec2 shift(-300.0f, -200.0f);

    heroine->startWarp(exit, shift);
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_WARP);
    EXPECT_EQ(countOf("warp.mp3"), 1);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u) << "the layer stops following her";
    heroine->startWarp(exit, shift);
    EXPECT_EQ(countOf("warp.mp3"), 1) << "nothing new while warping";

    // At 60 passes a second the first leg takes half a second, and one pass more sees it finished.
    // She then hangs a third of her height above the exit, still warping, and the second leg
    // brings the warp to its end.
    driver.step(31);
    EXPECT_NEAR(heroine->getPositionX(), exit.x, 1e-3f);
    EXPECT_NEAR(heroine->getPositionY(), exit.y + h / 3.0f, 1e-3f);
    EXPECT_TRUE(heroine->isWarp());

    driver.step(32); // each chained leg starts at the next action phase
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_STOP);
    EXPECT_FALSE(heroine->isWarpNextPosition());
    // Moving her after the warp tells following apart from standing still: the layer must shift to
    // bring her back to 320, 568, the middle of a 640 by 1136 window.
    heroine->setPosition(500.0f, 300.0f);
    driver.step();
    engine::Vec2 onScreen = heroine->convertToWorldSpace({0.0f, 0.0f});
    EXPECT_NEAR(onScreen.x, 320.0f, 1e-3f) << "the layer follows her again";
    EXPECT_NEAR(onScreen.y, 568.0f, 1e-3f);
}

TEST_F(PlayerObjectMotionTest, AWarpOffTheMapSkipsTheStageLayer) {
    engine::RefPtr<PlayerObject> loose(
        PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, false, {0, 0}));
    scene->addChild(loose.get()); // her parent's parent is nothing
    loose->startWarp({50.0f, 60.0f}, {10.0f, 10.0f});
    // 70 passes outlast the 63 that the warp needs on the map. She must reach the exit and stop
    // even though there is no layer to halt or to set following again.
    driver.step(70);
    EXPECT_EQ(loose->getStatus(), PLAYER_STATUS_STOP);
    EXPECT_NEAR(loose->getPositionX(), 50.0f, 1e-3f);
}

TEST_F(PlayerObjectMotionTest, TheGoalWalkOffEndsWithOneCallBackAfter75Frames) {
    PlayerObject* heroine = makeHeroine();
    heroine->startMoveAction();
    driver.step();
    int calls = 0;
    uint64_t calledAt = 0;
    uint64_t start = driver.frame();
    // The first call back has to be the one kept. The second would also raise calls to 1 but never
    // sets calledAt, so the check for 75 frames, 1.25 s, would fail if it had taken over.
    heroine->startGoalAction([&]() {
        ++calls;
        calledAt = driver.frame();
    });
    heroine->startGoalAction([&]() { ++calls; });
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_GOAL);
    EXPECT_FALSE(heroine->getArts()->getSprite()->isVisible()) << "hidden at once";
    driver.step(90);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt - start, 75u);
    EXPECT_NEAR(heroine->getSprite()->getPositionX(), 54.0f, 1e-3f);
    EXPECT_EQ(heroine->getSprite()->getOpacity(), 0);
    EXPECT_EQ(heroine->getSheep()->getOpacity(), 0);
}

TEST_F(PlayerObjectMotionTest, TheDeadPoseRepeatedDoesNothingNew) {
    PlayerObject* heroine = makeHeroine();
    // An odd angle and, further down, an odd colour serve as marks: a call that touched the
    // rotation or repeated the pose change could wipe them out. The 90 passes show that the pose
    // alone, without isDead, sends no game over.
    heroine->getSprite()->setRotation(40.0f);
    heroine->startDeadAction();
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_DEAD);
    EXPECT_EQ(heroine->getSprite()->getPictureName(), "player_001_dead.png");
    EXPECT_FLOAT_EQ(heroine->getSprite()->getRotation(), 40.0f) << "rotation untouched";
    EXPECT_FALSE(heroine->getArts()->getSprite()->isVisible());
    heroine->getSprite()->setColor({1, 2, 3});
    heroine->startDeadAction();
    EXPECT_EQ(heroine->getSprite()->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_TRUE(effects().empty());
    driver.step(90);
    EXPECT_EQ(delegate.gameOvers, 0);
}

} // namespace
