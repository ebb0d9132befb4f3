// Monsters on the move and shots in flight on fixture maps: what turns a patrol, shots meeting
// shots, a monster's shot reaching her in the middle of a battle, and when a shooter fires.
#include "StageCatalogueRows.h"
#include "StageTestSupport.h"
#include "game/data/UserDataController.h"
#include "game/stage/actors/Bullet.h"
#include "game/stage/actors/MonsterObject.h"

namespace {

// Drives a launched stage frame by frame on small fixture maps to check how patrolling monsters
// turn and how shots collide, strike, time themselves and keep their speed. Each test changes
// catalogue rows or equipped skills first, then writes the map and opens the stage, because both
// must be in place when play starts. From there it steps the driver, usually until a stage
// condition holds, and reads monsters, shots and the heroine through the running scene. The
// helpers build a divided corridor, place a monster, tap a skill button and count the shots still
// in flight.
class StageShotsTest : public StageTest {
protected:
    /// A 40-column corridor on row 9 with a wall in column 15 that keeps her away from what stands
    /// beyond it; `road` and `water` replace the road row and set the water row (row 8) when given.
    static StageMapFixture walledCorridor(const std::string& road = "", const std::string& water = "") {
        StageMapFixture map(40, 12);
        std::vector<std::string> roadRows(12);
        roadRows[9] = road.empty() ? std::string(40, '#') : road;
        map.layer("Road", roadRows);
        // The pieces add up to the map's 40 columns: 1 + 14 + 1 + 23 + 1, which puts walls in
        // columns 0, 15 and 39 of all 12 rows. She starts in column 3, so a monster in column 25
        // or 30 is out of her reach.
        map.layer("Collision", std::vector<std::string>(12, "#" + std::string(14, '.') + "#" +
                                                                std::string(23, '.') + "#"));
        map.layer("Foreground", {});
        // The water layer is added for a given row alone, so the dry cases run on a map without
        // that layer.
        if (!water.empty()) {
            std::vector<std::string> waterRows(12);
            waterRows[8] = water;
            map.layer("OverTrap", waterRows);
        }
        return map;
    }
    /// A monster object standing on the road row at `column`.
    static void monsterAt(StageMapFixture& map, int column, int id, bool facingLeft = false) {
        // The object is a point with no size, in the middle of the tile: column 25 gives x = 25 *
        // 32 + 16 = 816, and row 9 gives y = 304 from the top.
        map.object("set_Monster", tmxX(column), tmxY(9), 0, 0,
                   {{"type", "Normal"}, {"id", std::to_string(id)}, {"flipX", facingLeft ? "1" : "0"}});
    }
    /// Taps the skill button of `position`; the skill fires within the pass after the tap.
    void tapSkill(StageScene* stage, int position) {
        // A failed ASSERT here leaves this helper but not the test that called it, so callers
        // check the effect of the tap themselves.
        ASSERT_TRUE(driver.tapNode(stage->getSystemLayer()->getSkillButton(position)));
        driver.step();
    }
    // Spent shots can stay in the stage's list with state 1, so the list's size is not the number
    // in flight. A shot counts here while its state is 0 and it still has a parent node.
    static int flying(const std::vector<engine::RefPtr<Bullet>>& shots) {
        int n = 0;
        for (const auto& shot : shots) {
            n += shot->getState() == 0 && shot->getParent() ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST_F(StageShotsTest, APatrolTurnsAtLockedDoorsWallsWaterfallsAndGapsButWalksOnOverPlainWater) {
    // The patrol starts in column 25 going right; what stands in columns 28 and 29 decides.
    stage_rows::setMonster(502, "move_type = 1, move_point = 100000, move_speed = 2, bullet_Type = 0");
    // 28 + 2 + 10 makes the full 40 columns, with no road in columns 28 and 29.
    const std::string gap = std::string(28, '#') + ".." + std::string(10, '#');
    // The 28 dots bring the two marked tiles over columns 28 and 29, exactly where the gap is. The
    // row may end there because nothing further right is marked.
    const std::string water = std::string(28, '.') + "##";
    const std::string waterfall = std::string(28, '.') + "FF";
    struct Case {
        const char* what;
        std::string road;
        std::string water;
        bool door;
        bool turns;
    };
    const Case cases[] = {
        {"open road", "", "", false, false},
        {"locked door, she holds a key", "", "", true, true},
        {"gap", gap, "", false, true},
        {"plain water over a gap", gap, water, false, false},
        {"waterfall over a gap", gap, waterfall, false, true},
        {"waterfall over road", "", waterfall, false, true},
    };
    // Each pass writes its map under the same file name and opens a new stage, so no monster or
    // position carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageMapFixture map = walledCorridor(c.road, c.water);
        monsterAt(map, 25, 502);
        if (c.door) {
            // The door starts at x = 896 and y = 256 and is 64 high, so it fills column 28 in rows
            // 8 and 9, the road row and the one above it.
            map.object("set_Door", 28 * 32.0f, 8 * 32.0f, 32.0f, 64.0f, {});
        }
        writeMap(map);
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        stage->getPlayer()->addDoorKey(); // a door never opens for a monster, whoever holds a key
        MonsterObject* monster = stage->getMonsters().at(0).get();
        float start = monster->movePos.x;
        float furthest = start;
        // The monster is placed at x = 816, and the walking cases must pass 960, so it has 90
        // frames to cover more than 144 pixels.
        for (int frame = 0; frame < 90; ++frame) {
            driver.step();
            // The furthest point has to be kept on the way, since a monster that turned is already
            // walking back when the loop ends.
            furthest = std::max(furthest, monster->movePos.x);
        }
        if (c.turns) {
            // Column 28 begins at 28 * 32 = 896, so a turning monster may reach 898 at most.
            EXPECT_LE(furthest, 28 * 32.0f + 2.0f) << "it never got past the first tile of the obstacle";
            EXPECT_LT(monster->movePos.x, furthest) << "it walks back";
        } else {
            // 30 * 32 = 960 is the right edge of column 29, so passing it means both tiles of the
            // would-be obstacle were crossed.
            EXPECT_GT(furthest, 30 * 32.0f);
        }
    }
}

TEST_F(StageShotsTest, HerShotBreaksEveryMonsterShotItMeetsInTheSameFrameAndNothingElseIsHit) {
    // One or two shooters in the same spot, their shots flying left toward her; she stands still
    // (the stop skill) and fires one heart at them.
    stage_rows::setMonster(504, "move_type = 0, bullet_Type = 2, bullet_Interval = 3, hp = 100000");
    // Skill 61 on the left button, position 1, stops her; skill 60 on the right button, position
    // 2, fires her shot.
    UserDataController::updateOutfitLeftSkillId(61);
    UserDataController::updateOutfitRightSkillId(60);
    for (int shooters : {1, 2}) {
        SCOPED_TRACE(shooters);
        StageMapFixture map = corridor(40);
        for (int i = 0; i < shooters; ++i) {
            // Both shooters share the tile and the interval, so their shots fly together and hers
            // can meet the two in one frame.
            monsterAt(map, 30, 504, true);
        }
        writeMap(map);
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        // She must stand still before the wait begins, otherwise she would run on toward the
        // shooters while their interval passes.
        tapSkill(stage, 1);
        ASSERT_TRUE(stage->getPlayer()->getIsStop());
        // The limit of 300 frames is 5 seconds, enough for the 3 second interval to pass. Waiting
        // for the exact number makes sure each shooter's shot is out before she answers.
        ASSERT_TRUE(driver.runUntil([&] { return flying(stage->getMonsterBullets()) == shooters; }, 5 * 60));
        tapSkill(stage, 2);
        ASSERT_EQ(flying(stage->getPlayerBullets()), 1);
        // Her HP is taken with the shots of both sides in the air, so a monster shot that got past
        // hers would show as a loss.
        int hp = stage->getPlayer()->getHp();

        // The wait ends in the very frame her shot stops flying. No step follows, so the checks
        // below see that same frame and would catch a monster shot that broke later.
        ASSERT_TRUE(driver.runUntil([&] { return flying(stage->getPlayerBullets()) == 0; }, 120));
        EXPECT_EQ(flying(stage->getMonsterBullets()), 0) << "all broke in the frame hers did";
        EXPECT_EQ(stage->getPlayerBullets()[0]->getState(), 1);
        // A count of 0 in flight could also mean shots that lost their parent; state 1 shows that
        // they broke.
        for (const auto& shot : stage->getMonsterBullets()) {
            EXPECT_EQ(shot->getState(), 1);
        }
        EXPECT_EQ(stage->getPlayer()->getHp(), hp);
        for (const auto& monster : stage->getMonsters()) {
            EXPECT_EQ(monster->getAttackState(), 0) << "no monster was hit";
        }
    }
}

TEST_F(StageShotsTest, AMonsterShotReachingHerInABattleStrikesWithTheShootersValues) {
    // She fights a monster that deals nothing; a shooter further on hits her during the battle.
    fixRolls(0); // every hit lands, every damage roll at its lowest
    // With power 0 the monster she fights takes nothing from her, so a loss of HP during the
    // battle points to the shooter.
    stage_rows::setMonster(501, "move_type = 0, bullet_Type = 0, hp = 100000, power = 0");
    stage_rows::setMonster(504, "move_type = 0, bullet_Type = 2, bullet_Interval = 1, power = 60, "
                                "hit_rate = 100, damage_min_rate = 100, damage_max_rate = 100");
    StageMapFixture map = corridor(40);
    // This monster is placed first and so has index 0, while the shooter has index 1. It stands
    // four tiles ahead of her start, 16 pixels lower than monsterAt would put it.
    map.object("set_Monster", tmxX(7), tmxY(9) + 16, 0, 0, {{"type", "Normal"}, {"id", "501"}});
    monsterAt(map, 30, 504, true);
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    PlayerObject* heroine = stage->getPlayer();
    // 5000 HP is far above the shooter's power of 60, so she outlives the shot and the battle can
    // be seen to go on.
    heroine->setMaxHp(5000);
    heroine->setHp(5000);
    ASSERT_TRUE(driver.runUntil([heroine] { return heroine->isAttack(); }, 60));
    ASSERT_EQ(stage->getBattleMonsterIndex(), 0);
    // The hit box is kept from the start of the battle, to be compared after the shot has struck.
    engine::Rect box = stage->getNextHitBox();
    ASSERT_EQ(heroine->getHp(), 5000) << "the monster she fights deals nothing";

    // The list is empty until the shooter first fires, so that test must come before the access to
    // element 0.
    ASSERT_TRUE(driver.runUntil(
        [&] { return !stage->getMonsterBullets().empty() && stage->getMonsterBullets()[0]->getState() == 1; },
        5 * 60));
    EXPECT_LT(heroine->getHp(), 5000) << "the shooter's power";
    // Together the two bounds ask for a loss between 1 and 59: the shot did strike, and for less
    // than the full power of 60.
    EXPECT_GT(heroine->getHp(), 5000 - 60);
    EXPECT_TRUE(heroine->isAttack()) << "a shot she survives does not end the battle";
    EXPECT_EQ(stage->getNextHitBox().origin, box.origin) << "tested against the box of the meeting";
    EXPECT_EQ(stage->getMonsters()[1]->getAttackState(), 0) << "the shooter's own cycle is untouched";
}

TEST_F(StageShotsTest, AShooterWhoseIntervalEndsExactlyNowFiresOnTheNextFrame) {
    stage_rows::setMonster(504, "move_type = 0, bullet_Type = 2, bullet_Interval = 3");
    StageMapFixture map = walledCorridor();
    monsterAt(map, 30, 504, true);
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    MonsterObject* shooter = stage->getMonsters().at(0).get();
    ASSERT_EQ(shooter->getBulletInterval(), 3.0f);
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getElapsedPlayTime() > 2.0f; }, 5 * 60));
    // The wait and this limit keep the time between 2 and 5 seconds, well inside the range where
    // subtracting the interval of 3 loses no bits. At about 2.02 the last shot is set near -0.97,
    // which is fine for the comparison.
    ASSERT_LT(stage->getElapsedPlayTime(), 5.0f);

    // The elapsed time of the coming frame, as the loop adds it, and a last shot exactly one
    // interval before it (both differences are exact between 1.5 s and 6 s).
    float next = stage->getElapsedPlayTime() + engine::TestDriver::kStep;
    float last = next - shooter->getBulletInterval();
    // Were the sum rounded to a neighbouring float, the frame would test just before or just after
    // the end of the interval instead of the exact moment.
    ASSERT_EQ(last + shooter->getBulletInterval(), next);
    shooter->setLastBulletTime(last);
    size_t shots = stage->getMonsterBullets().size();
    driver.step();
    // The stage must have reached the very time computed above, or the next check would not be
    // about equality.
    ASSERT_EQ(stage->getElapsedPlayTime(), next);
    EXPECT_EQ(stage->getMonsterBullets().size(), shots) << "equal is not past";
    EXPECT_EQ(shooter->getLastBulletTime(), last);
    driver.step();
    EXPECT_EQ(stage->getMonsterBullets().size(), shots + 1);
    // Firing stores the current time as the last shot, so the next interval is counted from this
    // frame.
    EXPECT_EQ(shooter->getLastBulletTime(), stage->getElapsedPlayTime());
}

TEST_F(StageShotsTest, AShotMadeWhileTheScreenIsHeldFliesAtHalfSpeedForItsWholeFlight) {
    UserDataController::updateOutfitLeftSkillId(60);
    std::vector<float> steps;
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        writeMap(corridor(60));
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        const engine::Vec2 stagePoint{320.0f, 700.0f};
        if (held) {
            // The finger goes down on the stage before the button is tapped and stays there, so
            // the shot is made while the screen counts as held.
            driver.touchDown(stagePoint);
            driver.step();
            ASSERT_TRUE(stage->getIsTouching());
        }
        engine::Rect button = driver.worldRect(stage->getSystemLayer()->getSkillButton(1));
        driver.tap({button.midX(), button.midY()}, 1);
        driver.step();
        ASSERT_EQ(stage->getPlayerBullets().size(), 1u);
        // The finger is lifted before anything is measured. A slow flight after this comes from
        // the shot itself and not from a screen that is still held.
        if (held) {
            driver.touchUp(stagePoint);
            driver.step();
            ASSERT_FALSE(stage->getIsTouching());
        }
        Bullet* shot = stage->getPlayerBullets()[0].get();
        driver.step(5);
        float x = shot->getPositionX();
        driver.step(10);
        // The distance over ten frames divided by ten gives pixels per frame, so the two passes
        // can be compared directly.
        steps.push_back((shot->getPositionX() - x) / 10.0f);
    }
    // If neither shot moved, the half-speed check would pass with 0 against 0, so the first speed
    // must be above zero.
    ASSERT_GT(steps[0], 0.0f);
    EXPECT_NEAR(steps[1], steps[0] / 2.0f, 0.01f) << "released after the shot, it keeps its half speed";
}

TEST_F(StageShotsTest, TheShotAndTurnSkillsDoNothingInABattleOrOnAWalkway) {
    stage_rows::setMonster(501, "move_type = 0, bullet_Type = 0, hp = 100000, power = 0");
    struct Case {
        const char* what;
        int skill;
        bool walkway;
    };
    const Case cases[] = {
        {"shot in a battle", 60, false}, {"shot on a walkway", 60, true}, {"turn on a walkway", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDataController::updateOutfitLeftSkillId(c.skill);
        StageMapFixture map = corridor(40);
        if (c.walkway) {
            // The walkway runs from x = 32 for 12 tiles, columns 1 to 12 on row 8, so she already
            // stands in its range at column 3.
            map.object("set_MovingWalkway", 32.0f, 8 * 32.0f, 12 * 32.0f, 32.0f, {{"type", "2"}});
        } else {
            map.object("set_Monster", tmxX(7), tmxY(9) + 16, 0, 0, {{"type", "Normal"}, {"id", "501"}});
        }
        writeMap(map);
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        PlayerObject* heroine = stage->getPlayer();
        ASSERT_TRUE(
            driver.runUntil([&] { return c.walkway ? heroine->isTumble() : heroine->isAttack(); }, 60));
        tapSkill(stage, 1);
        // She must still be in the battle or on the walkway after the tap; otherwise the empty
        // lists below would say nothing about those states.
        ASSERT_TRUE(c.walkway ? heroine->isTumble() : heroine->isAttack());
        EXPECT_TRUE(stage->getPlayerBullets().empty());
        // A refused skill leaves no row either, so the tap has not started a count on the HUD.
        EXPECT_TRUE(stage->getSystemLayer()->getSkillRows().empty());
        EXPECT_FALSE(heroine->getFlippedX()) << "she still faces right";
    }
}
