// The object checks of the walk on fixture maps: warps, walkways, damage floors, the walk's own heal,
// water with and without the water skills, running out of air, and several keys or monsters met in
// one frame.
#include "StageCatalogueRows.h"
#include "StageTestSupport.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/ReadBoardsController.h"
#include "game/data/UserDataController.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/MonsterObject.h"

namespace {

// The map helpers build plain text rows in which '#' or another mark stands for a tile, so a case
// can be read off its column numbers. Row 9 is the road and row 8 the row her body passes through.
class StageWalkChecksTest : public StageTest {
protected:
    /// `columns` characters of '.', with `mark` from column `from` to `to` (both included).
    static std::string span(int columns, int from, int to, char mark = '#') {
        // Both ends are written without a bounds check, so `from` must be at least 0 and `to`
        // below `columns`. When `to` is smaller than `from` the row stays all dots.
        std::string row(static_cast<size_t>(columns), '.');
        for (int c = from; c <= to; ++c) {
            row[static_cast<size_t>(c)] = mark;
        }
        return row;
    }
    /// Twelve rows, all empty but `row`.
    static std::vector<std::string> onlyRow(int row, const std::string& text) {
        std::vector<std::string> rows(12);
        rows[static_cast<size_t>(row)] = text;
        return rows;
    }
    /// A corridor whose road (row 9) has no tiles from column `from` to `to`, with walls at both ends
    /// and at `wall` when it is above 0.
    static StageMapFixture corridorWithGap(int columns, int from, int to, int wall = -1) {
        StageMapFixture map(columns, 12);
        std::string road = span(columns, 0, columns - 1);
        // The clamp lets -1, -1 mean "no gap": the loop would run from 0 to -1 and so removes
        // nothing.
        for (int c = std::max(from, 0); c <= to; ++c) {
            road[static_cast<size_t>(c)] = '.';
        }
        map.layer("Road", onlyRow(9, road));
        std::string walls = span(columns, 0, 0);
        walls.back() = '#';
        // Column 0 is a wall already, so 0 and the default -1 both add nothing.
        if (wall > 0) {
            walls[static_cast<size_t>(wall)] = '#';
        }
        // The same text is used for all twelve rows, which makes each wall as high as the map.
        map.layer("Collision", std::vector<std::string>(12, walls));
        map.layer("Foreground", {});
        return map;
    }
    /// A corridor with a wall at `wall` as well as at both ends.
    static StageMapFixture walledCorridor(int columns, int wall) {
        return corridorWithGap(columns, -1, -1, wall);
    }
    /// An object one tile high standing on the road row at `column`, `tiles` wide, as the content
    /// lays warps and damage floors.
    static void roadObject(StageMapFixture& map, const std::string& group, int column, int tiles,
                           const std::vector<std::pair<std::string, std::string>>& properties) {
        // The object covers y 272 to 304 in map coordinates, half above and half below the top of
        // the road row at 288, so she touches it while walking on the road.
        map.object(group, column * 32.0f, 9 * 32.0f - 16.0f, tiles * 32.0f, 32.0f, properties);
    }

    /// A corridor with water (row 8) all along when asked, opened and playing.
    StageScene* playCorridor(int columns, bool underWater) {
        StageMapFixture map = corridor(columns);
        if (underWater) {
            // The water lies in the row above the road, so she is in it while her feet stay on the
            // ground.
            map.layer("OverTrap", onlyRow(8, span(columns, 0, columns - 1)));
        }
        writeMap(map);
        return openAndPlay();
    }

    // Looked up afresh on each call, because tests that loop over cases open a new stage each time
    // and a kept pointer would belong to the one before.
    PlayerObject* heroine() const { return StageScene::getRunning()->getPlayer(); }
    float heroineX() const { return heroine()->getPositionX(); }
    float heroineY() const { return heroine()->getPositionY(); }
};

} // namespace

// ---- the walk step ---------------------------------------------------------------------------

TEST_F(StageWalkChecksTest, HerStepIsHalvedByAHoldAndByWaterAndShortenedAtTheSlowPlaySpeed) {
    struct Case {
        const char* what;
        bool held;
        bool water;
        int playSpeed;
        float step;
    };
    // The halvings multiply: 9 becomes 4.5 with a hold or with water, and 9 * 0.5 * 0.5 = 2.25
    // with both. The slow play speed gives 9 * 0.65 = 5.85.
    const Case cases[] = {
        {"free", false, false, 1, 9.0f},
        {"held", true, false, 1, 4.5f},
        {"in water", false, true, 1, 4.5f},
        {"in water, held", true, true, 1, 2.25f},
        {"slow play speed", false, false, 0, 5.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own speed, so none runs on the value the case before it left.
        stage_rows::setRecord("playspeed = " + std::to_string(c.playSpeed));
        StageScene* stage = playCorridor(40, c.water);
        ASSERT_NE(stage, nullptr);
        const engine::Vec2 stagePoint{320.0f, 700.0f};
        if (c.held) {
            driver.touchDown(stagePoint);
        }
        driver.step(2); // into the water, and the hold taken
        ASSERT_EQ(heroine()->getIsWater(), c.water);
        ASSERT_EQ(stage->getIsTouching(), c.held);
        // Measured over a single frame after the two settling ones, so a step taken before the
        // water or the hold counted does not blur the result.
        float x = heroineX();
        driver.step();
        EXPECT_NEAR(heroineX() - x, c.step, 1e-3f);
        // The driver is shared by all cases, so the finger is lifted here; otherwise the next case
        // would start with a touch still down.
        if (c.held) {
            driver.touchUp(stagePoint);
            driver.step();
        }
    }
}

// ---- warps -------------------------------------------------------------------------------------

TEST_F(StageWalkChecksTest, AWarpSendsHerToItsPartnerWhichDoesNotSendHerBackUntilSheLeftIt) {
    // Two warps of the same "type" form a pair, here at x 192 and x 640.
    StageMapFixture map = corridor(40);
    roadObject(map, "set_Warp", 6, 1, {{"type", "1"}});
    roadObject(map, "set_Warp", 20, 1, {{"type", "1"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->isWarp(); }, 60));
    EXPECT_EQ(count(effects(), "warp.mp3"), 1);
    // The index counts warps in the order they were placed and names the one she is sent to: 1 is
    // the warp at column 20.
    EXPECT_EQ(heroine()->getWarpIndex(), 1);
    ASSERT_TRUE(driver.runUntil([this] { return !heroine()->isWarp(); }, 300));
    EXPECT_FLOAT_EQ(heroineX(), 20 * 32.0f) << "she comes out at the other end";

    // Standing on the warp she came out of sends her nowhere; once off it, it is an ordinary warp.
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->getWarpIndex() == -1; }, 30));
    // The warp covers x 640 to 672. The index goes back to -1 when she has left it, which is why
    // she must be beyond 672 here.
    EXPECT_GT(heroineX(), 21 * 32.0f);
    // Thirty more frames show that leaving the warp does not trigger it late: still one sound, and
    // she has walked on past x 800.
    driver.step(30);
    EXPECT_EQ(count(effects(), "warp.mp3"), 1);
    EXPECT_GT(heroineX(), 25 * 32.0f);
}

TEST_F(StageWalkChecksTest, WhileSheWarpsMonstersNeitherStepNorShootAndMessagesDoNotAge) {
    stage_rows::setMonster(502, "move_point = 100000");
    stage_rows::setMonster(504, "bullet_Interval = 0");
    // Beyond a wall she never passes: one patrolling, one shooting at every frame it can.
    StageMapFixture map = walledCorridor(40, 15);
    // Both warps lie before the wall at column 15 and both monsters behind it, so no fight can
    // start and disturb the counts.
    roadObject(map, "set_Warp", 6, 1, {{"type", "1"}});
    roadObject(map, "set_Warp", 12, 1, {{"type", "1"}});
    map.object("set_Monster", tmxX(25), tmxY(9), 0, 0, {{"type", "Normal"}, {"id", "502"}});
    map.object("set_Monster", tmxX(30), tmxY(9), 0, 0, {{"type", "Normal"}, {"id", "504"}, {"flipX", "1"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->isWarp(); }, 60));
    // Monsters are listed in the order they were placed, so index 0 is the patrolling one.
    MonsterObject* walker = stage->getMonsters()[0].get();
    // The values to hold still are taken on the frame the warp begins, after that frame's step has
    // run.
    float walkerX = walker->movePos.x;
    size_t shots = stage->getMonsterBullets().size();
    int windowAges = stage->getSystemLayer()->getMesWindowUpdateCount();
    int frames = 0;
    // The condition is tested before the step, so the frame in which the warp ends is checked as
    // well. The bound of 300 keeps a warp that never ends from hanging the test.
    while (heroine()->isWarp() && frames < 300) {
        driver.step();
        ++frames;
        EXPECT_FLOAT_EQ(walker->movePos.x, walkerX);
        EXPECT_EQ(stage->getMonsterBullets().size(), shots);
    }
    // Guards against an empty proof: with no or few warp frames the checks in the loop would pass
    // without having shown anything.
    EXPECT_GT(frames, 10);
    EXPECT_EQ(stage->getSystemLayer()->getMesWindowUpdateCount(), windowAges);
    driver.step(2);
    EXPECT_NE(walker->movePos.x, walkerX) << "they move again once she is out";
}

TEST_F(StageWalkChecksTest, AFallingHeroineMeetsAWarpWithWhereSheIsNotWhereSheWouldStep) {
    // She walks from x 112 by 9 a frame; at x 247 the road ends ahead (column 8) and she falls
    // straight down there, while the walk's next point stays 9 ahead of her, at x 256.
    struct Case {
        float warpLeft;
        bool warps;
    };
    // Each warp is 16 wide. The first covers x 240 to 256 and so holds her real place, 247. The
    // second covers 250 to 266, which holds the walk's next point, 256, but not 247, so it must
    // not take her.
    const Case cases[] = {{240.0f, true}, {250.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warpLeft);
        StageMapFixture map = corridorWithGap(40, 8, 12);
        // A narrow warp in the shaft below the road, paired with one far along the road.
        map.object("set_Warp", c.warpLeft, 10 * 32.0f, 16.0f, 64.0f, {{"type", "1"}});
        roadObject(map, "set_Warp", 30, 1, {{"type", "1"}});
        writeMap(map);
        // The list of effects grows over all cases, so its length is noted here and just the part
        // after it is searched below.
        size_t before = effects().size();
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(driver.runUntil([this] { return heroine()->getStatus() == PLAYER_STATUS_FALL; }, 60));
        // Fifteen steps of 9 from x 112 give 247. The two cases are told apart by this exact
        // value, so the test stops here if it is off.
        ASSERT_FLOAT_EQ(heroineX(), 247.0f);
        bool warped = driver.runUntil([this] { return heroine()->isWarp(); }, 20);
        EXPECT_EQ(warped, c.warps);
        std::vector<std::string> all = effects();
        EXPECT_EQ(count({all.begin() + static_cast<long>(before), all.end()}, "warp.mp3"), c.warps ? 1 : 0);
    }
}

TEST_F(StageWalkChecksTest, TheWarpSkippingSkillPassesOneWarpAndEndsWhenSheIsOffIt) {
    // The skill goes into the left slot of the outfit before the stage opens; its button is the
    // one tapped below.
    UserDataController::updateOutfitLeftSkillId(40);
    StageMapFixture map = corridor(40);
    roadObject(map, "set_Warp", 8, 1, {{"type", "1"}});
    roadObject(map, "set_Warp", 20, 1, {{"type", "1"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.tapNode(stage->getSystemLayer()->getSkillButton(1)));
    driver.step();
    ASSERT_TRUE(heroine()->getIsIgnoreWarp());
    ASSERT_EQ(stage->getSystemLayer()->getSkillRows().size(), 1u);

    // This is the index of the warp being passed over: 0 for the first one placed, and -1 again
    // once there is none.
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->getIgnoreWarpId() == 0; }, 60));
    EXPECT_FALSE(heroine()->isWarp()) << "passed over";
    ASSERT_TRUE(driver.runUntil([this] { return !heroine()->getIsIgnoreWarp(); }, 30));
    // The warp at column 8 ends at x 288, so the skill lasts over its whole width and not merely
    // for the first contact.
    EXPECT_GT(heroineX(), 9 * 32.0f) << "the skill ends once she is off the warp";
    EXPECT_EQ(heroine()->getIgnoreWarpId(), -1);
    EXPECT_TRUE(stage->getSystemLayer()->getSkillRows().empty());
    // The next warp takes her as usual.
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->isWarp(); }, 120));
    // The second warp begins at x 640; a column of slack allows for her body reaching it before
    // her position does.
    EXPECT_GE(heroineX(), 19 * 32.0f);
    // She came in by the second warp, so the index now names the first as her way out.
    EXPECT_EQ(heroine()->getWarpIndex(), 0);
}

// ---- walkways ----------------------------------------------------------------------------------

TEST_F(StageWalkChecksTest, AWalkwayCarriesHerAndOfTwoOverlappingOnesTheOtherFlowTakesOver) {
    // Walkways flowing right ("type" 2) or left (4) under her from the start. Of two overlapping
    // ones, the one of her present flow is skipped and the other takes over, so she goes to and fro.
    struct Case {
        const char* what;
        std::vector<int> types;
        bool skipSkill;
        std::vector<float> steps; ///< her x step on each of the first frames
    };
    // On the first frame neither flow is hers yet and the walkway placed later decides: left for
    // {2, 4}, so -9. On the next frame left is her present flow and is skipped, so right takes
    // over with 9, and so on in turn.
    const Case cases[] = {
        {"right", {2}, false, {9, 9, 9, 9, 9}},
        {"left", {4}, false, {-9, -9, -9, -9, -9}},
        {"right over left", {2, 4}, false, {-9, 9, -9, 9, -9}},
        {"left over right", {4, 2}, false, {9, -9, 9, -9, 9}},
        {"with the skill that ignores them", {2, 4}, true, {9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageMapFixture map = corridor(40);
        for (int type : c.types) {
            // The walkway fills row 8 from column 1 to column 12, long enough to keep her on it
            // for all five frames.
            map.object("set_MovingWalkway", 1 * 32.0f, 8 * 32.0f, 12 * 32.0f, 32.0f,
                       {{"type", std::to_string(type)}});
        }
        writeMap(map);
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        // The flag is set on the heroine directly, so this case does not depend on a skill button
        // being tapped.
        heroine()->setIsIgnoreMovingWalkway(c.skipSkill);
        std::vector<float> steps;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            float x = heroineX();
            driver.step();
            steps.push_back(heroineX() - x);
        }
        // Compared without tolerance, which works because her steps are whole numbers that a float
        // holds exactly.
        EXPECT_EQ(steps, c.steps);
        // Being carried shows in her status too: she tumbles on a walkway and keeps running when
        // she ignores it.
        EXPECT_EQ(heroine()->getStatus(), c.skipSkill ? PLAYER_STATUS_RUN : PLAYER_STATUS_TUMBLE);
    }
}

// ---- damage floors and the walk's own heal -----------------------------------------------------

TEST_F(StageWalkChecksTest, DamageFloorsActOnTheirTimerOncePerFloorStoodOn) {
    // Floor 1 takes 5 every 30 frames, floor 2 takes 15 every 30 frames; the heroine keeps one timer
    // per floor type, so two floors of one type advance it twice a frame.
    struct Case {
        const char* what;
        std::vector<int> types;
        int hp;
        bool ignoresPoison;
        std::vector<std::pair<int, int>> hpAfterFrames; ///< frames since play began, hp then
        bool dies;
    };
    // Two floors of type 1 bring their shared timer to 30 after 15 frames, hence 95 at frame 15
    // and 90 at frame 30. Types 1 and 2 have a timer each, so both strike at frame 30 and take 5 +
    // 15 = 20. With 5 hit points left, the first strike is fatal.
    const Case cases[] = {
        {"one floor", {1}, 100, false, {{29, 100}, {30, 95}, {59, 95}, {60, 90}}, false},
        {"two of one type", {1, 1}, 100, false, {{14, 100}, {15, 95}, {29, 95}, {30, 90}}, false},
        {"two types", {1, 2}, 100, false, {{29, 100}, {30, 80}}, false},
        {"armour that ignores them", {1, 2}, 100, true, {{60, 100}}, false},
        {"the last hit points", {1}, 5, false, {{29, 5}, {30, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is written in both directions, so the armour of one case does not protect her
        // in the next.
        stage_rows::setWornArmour(c.ignoresPoison ? "ignore_poison_flag = 1" : "ignore_poison_flag = 0");
        StageMapFixture map = corridor(40);
        for (int type : c.types) {
            // The floor reaches from column 1 to column 30, so she does not walk off it within the
            // 60 frames checked.
            roadObject(map, "set_Trap", 1, 30, {{"type", std::to_string(type)}});
        }
        writeMap(map);
        size_t before = effects().size();
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        // Hit points are set by hand so that the expected numbers do not hang on the heroine's own
        // values.
        heroine()->setMaxHp(100);
        heroine()->setHp(c.hp);
        int frame = 0;
        for (const auto& [at, hp] : c.hpAfterFrames) {
            // The table holds frame numbers counted from the start, so only the difference is
            // stepped. Neighbouring entries such as 29 and 30 pin the strike to one exact frame.
            driver.step(at - frame);
            frame = at;
            EXPECT_EQ(heroine()->getHp(), hp) << "after frame " << at;
        }
        EXPECT_EQ(stage->getPlayState(), c.dies ? StageScene::kStateDead : StageScene::kStatePlaying);
        std::vector<std::string> all = effects();
        EXPECT_EQ(count({all.begin() + static_cast<long>(before), all.end()}, "player_dead.mp3"),
                  c.dies ? 1 : 0);
    }
}

TEST_F(StageWalkChecksTest, EverySixtiethFrameOnTheRoadHealsAndPaysAndFallsInBetweenDoNotRestartTheCount) {
    stage_rows::setWornArmour("healing = 5, add_money = 7");
    // A gap at columns 8 to 9 drops her onto the road of row 11.
    StageMapFixture map(40, 12);
    // The upper road stops after column 7 while row 11 is road from end to end, so she falls two
    // rows and walks on there.
    std::string road = span(40, 0, 7);
    map.layer("Road", {"", "", "", "", "", "", "", "", "", road, "", span(40, 0, 39)});
    map.layer("Collision", std::vector<std::string>(12, "#" + std::string(38, '.') + "#"));
    map.layer("Foreground", {});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    // Ten of twenty leaves room for two heals of 5, to 15 and then to 20, without the maximum
    // cutting one short.
    heroine()->setMaxHp(20);
    heroine()->setHp(10);
    int money = heroine()->getStageMoney();
    int roadFrames = 0;
    int fallFrames = 0;
    // Frames are sorted by her status after each step. If falls counted, the heal would come
    // before 59 road frames; if they restarted the count, it would come later than the sixtieth.
    while (roadFrames < 59 && roadFrames + fallFrames < 200) {
        driver.step();
        (heroine()->getStatus() == PLAYER_STATUS_FALL ? fallFrames : roadFrames) += 1;
        ASSERT_EQ(heroine()->getHp(), 10) << "after " << roadFrames << " road frames";
    }
    // Without a real fall in between, the count could not have been interrupted and the test would
    // prove nothing.
    EXPECT_GT(fallFrames, 2) << "the fall came between";
    driver.step();
    // The sixtieth frame counts only if she is on the road in it, so this is settled before the
    // heal is checked.
    ASSERT_EQ(heroine()->getStatus(), PLAYER_STATUS_RUN);
    EXPECT_EQ(heroine()->getHp(), 15) << "the sixtieth road frame";
    EXPECT_EQ(heroine()->getStageMoney(), money + 7);
    // That makes 60 + 59 = 119 road frames with a single heal; the next step is the 120th and
    // brings the second.
    driver.step(59);
    EXPECT_EQ(heroine()->getHp(), 15);
    driver.step();
    EXPECT_EQ(heroine()->getHp(), 20);
    EXPECT_EQ(heroine()->getStageMoney(), money + 14);
}

// ---- water -------------------------------------------------------------------------------------

TEST_F(StageWalkChecksTest, WaterPutsHerUnderHoldsHerUpOrDropsHerByItsKindAndHerSkills) {
    // Water in row 8 (her body's row) over columns 6 to 12; the road runs on beneath it unless the
    // case has a gap there. Whatever drops her takes her out of the water's row again.
    struct Case {
        const char* what;
        char water; ///< '#' plain water, 'F' a waterfall
        bool walkOnWater;
        bool ignoreWaterfall;
        bool gap;
        bool goesUnder;
        bool drops;
    };
    // Staying on top of a waterfall takes both skills: walking on water alone lets her go under
    // and drop, and the waterfall skill alone stops the drop but not the dip. Over plain water
    // walking on it is enough, even across a gap.
    const Case cases[] = {
        {"plain", '#', false, false, false, true, false},
        {"plain, walk on water", '#', true, false, false, false, false},
        {"plain, waterfall skill", '#', false, true, false, true, false},
        {"plain, both skills", '#', true, true, false, false, false},
        {"plain over a gap", '#', false, false, true, true, true},
        {"plain over a gap, walk on water", '#', true, false, true, false, false},
        {"waterfall", 'F', false, false, false, true, true},
        {"waterfall, walk on water", 'F', true, false, false, true, true},
        {"waterfall, waterfall skill", 'F', false, true, false, true, false},
        {"waterfall, both skills", 'F', true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gap has the same columns as the water, so in those cases nothing but the water
        // itself could hold her up.
        StageMapFixture map = c.gap ? corridorWithGap(40, 6, 12) : corridor(40);
        map.layer("OverTrap", onlyRow(8, span(40, 6, 12, c.water)));
        writeMap(map);
        size_t before = effects().size();
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stage->getIsWaterMap());
        // Both flags are set before the first step, well ahead of the water.
        heroine()->setIsOverWater(c.walkOnWater);
        heroine()->setIsIgnoreWaterfall(c.ignoreWaterfall);
        float y = heroineY();
        // From x 112, nine steps of 9 bring her to 193, just past the water's edge at 192. The
        // other frames keep her short of its end at 416.
        driver.step(20); // the water begins on her ninth frame
        EXPECT_GT(heroineX(), 6 * 32.0f - 16.0f);
        std::vector<std::string> all = effects();
        EXPECT_EQ(count({all.begin() + static_cast<long>(before), all.end()}, "water.mp3"),
                  c.goesUnder ? 1 : 0);
        if (c.drops) {
            // Her y grows upwards, unlike the y of objects in the map file, so a drop makes it
            // smaller.
            EXPECT_LT(heroineY(), y - 20.0f);
        } else {
            EXPECT_FLOAT_EQ(heroineY(), y);
            // Checked just for cases without a drop, since falling takes her out of the water's
            // row and ends that state.
            EXPECT_EQ(heroine()->getIsWater(), c.goesUnder);
            EXPECT_LT(heroineX(), 13 * 32.0f) << "still over the water";
        }
    }
}

TEST_F(StageWalkChecksTest, UnderWaterSheDrownsOnTheSixHundredAndSixtyFirstFrame) {
    StageScene* stage = playCorridor(30, true);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->getIsWater(); }, 10)); // frame 1 under water
    // The wait above ended on frame 1 under water, so 1 + 659 = 660 frames are over here and the
    // next step is the 661st.
    driver.step(659);
    EXPECT_EQ(stage->getPlayState(), StageScene::kStatePlaying) << "alive after 660 frames";
    EXPECT_GT(heroine()->getHp(), 0);
    EXPECT_EQ(count(effects(), "player_dead.mp3"), 0);
    driver.step();
    EXPECT_EQ(stage->getPlayState(), StageScene::kStateDead);
    // Running out of air empties her hit points at once, where a damage floor takes them in
    // portions.
    EXPECT_EQ(heroine()->getHp(), 0);
    EXPECT_EQ(count(effects(), "player_dead.mp3"), 1);
    // Her death also silences the music and locks the pause button in the same frame.
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FALSE(stage->getSystemLayer()->isPauseButtonEnabled());
}

TEST_F(StageWalkChecksTest, TheAirIsCountedOnlyOnWaterMapsAndNotInArmourThatKeepsWaterOff) {
    struct Case {
        const char* what;
        bool waterMap;
        bool ignoresWater;
        bool counted;
    };
    const Case cases[] = {
        {"water map", true, false, true},
        {"no water on the map", false, false, false},
        {"armour that keeps water off", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage_rows::setWornArmour(c.ignoresWater ? "ignore_water_flag = 1" : "ignore_water_flag = 0");
        StageScene* stage = playCorridor(30, c.waterMap);
        ASSERT_NE(stage, nullptr);
        int before = stage->getSystemLayer()->getOxygenUpdateCount();
        // 700 frames are more than the 661 it takes to drown, so where air is counted she must be
        // dead by the end, and where it is not she must still be playing.
        driver.step(700);
        EXPECT_EQ(stage->getSystemLayer()->getOxygenUpdateCount() > before, c.counted);
        EXPECT_EQ(stage->getPlayState(), c.counted ? StageScene::kStateDead : StageScene::kStatePlaying);
    }
}

// ---- several objects in one frame ----------------------------------------------------------------

TEST_F(StageWalkChecksTest, OfTwoKeysMetInOneFrameOneIsTakenNowAndTheOtherOnTheNextFrame) {
    StageMapFixture map = corridor(40);
    // Two keys on exactly the same spot are certain to be met in the same frame.
    map.object("set_DoorKey", 6 * 32.0f, 8 * 32.0f, 32.0f, 64.0f, {});
    map.object("set_DoorKey", 6 * 32.0f, 8 * 32.0f, 32.0f, 64.0f, {});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->getDoorKeyCount() > 0; }, 60));
    // The wait stops on the first frame with a key in hand, so a count of 2 here would mean both
    // were taken at once.
    EXPECT_EQ(heroine()->getDoorKeyCount(), 1);
    EXPECT_EQ(count(effects(), "pickup.mp3"), 1);
    driver.step();
    EXPECT_EQ(heroine()->getDoorKeyCount(), 2);
    EXPECT_EQ(count(effects(), "pickup.mp3"), 2);
    EXPECT_EQ(stage->getSystemLayer()->getSkillRows().size(), 2u) << "a key row each";
}

TEST_F(StageWalkChecksTest, OfTwoMonstersMetInOneFrameSheFightsTheLaterOneAndOnlyItIsRecorded) {
    // Both monsters get the same values, so the order of placement is what decides between them.
    // The large hit points and zero power keep the fight from ending before it is looked at.
    for (int id : {501, 503}) {
        stage_rows::setMonster(id, "move_type = 0, bullet_Type = 0, hp = 100000, power = 0");
    }
    StageMapFixture map = corridor(40);
    map.object("set_Monster", tmxX(8), tmxY(9) + 16, 0, 0, {{"type", "Normal"}, {"id", "501"}});
    map.object("set_Monster", tmxX(8), tmxY(9) + 16, 0, 0, {{"type", "Normal"}, {"id", "503"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([this] { return heroine()->isAttack(); }, 60));
    // Index 1 is the monster placed second, and its id, 503, is the only one noted as met; the
    // first stays in attack state 0 though she touches it as well.
    EXPECT_EQ(stage->getBattleMonsterIndex(), 1);
    EXPECT_EQ(stage->getMetMonsterIds(), (std::vector<int>{503}));
    EXPECT_EQ(stage->getMonsters()[0]->getAttackState(), 0);
    EXPECT_NE(stage->getMonsters()[1]->getAttackState(), 0);
}

TEST_F(StageWalkChecksTest, OnlyABoxNotOpenedBeforeSparklesAndOnlyACountedOneMovesTheMeter) {
    struct Case {
        const char* what;
        int kind; ///< 1 a weapon, 5 a random box
        bool openedBefore;
        bool sparkles;
        bool counted;
    };
    // Sparkles depend on the box being new, whatever its kind. The meter asks for more: a random
    // box never counts, and a weapon box counts the first time.
    const Case cases[] = {
        {"weapon, new", 1, false, true, true},
        {"weapon, opened in an earlier run", 1, true, false, false},
        {"random, new", 5, false, true, false},
        {"random, opened in an earlier run", 5, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Random boxes in the rare dungeon, where they are always placed and open no talk first.
        int dungeon = c.kind == 5 ? 7 : kDungeon;
        // Emptied for each case, so a box recorded by an earlier one does not pass for opened
        // here.
        stage_rows::run(DBType::User, "delete from complete_box");
        if (c.openedBefore) {
            // The id must match the "box_id" of the map object below, and the record must be in
            // place before the stage is opened.
            CompleteBoxController::insertCompleteBox(1, dungeon, kStage, {7});
        }
        StageMapFixture map = corridor(40);
        map.object("set_Box", tmxX(8), tmxY(9), 0, 0,
                   {{"box_id", "7"}, {"kind", std::to_string(c.kind)}, {"item_id", "1"}});
        writeMap(map, "stage" + std::to_string(dungeon) + "_9.tmx");
        fixRolls(0); // the random box draws its first row
        StageScene* stage = openAndPlay(1, dungeon);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->getBoxes().size(), 1u);
        SystemLayer* hud = stage->getSystemLayer();
        // The meter may have been given rates before she reaches the box, so the growth is
        // compared and not the total.
        size_t rates = hud->getCompRates().size();
        ASSERT_TRUE(driver.runUntil([&] { return stage->getBoxes()[0]->getIsOpened(); }, 60));
        driver.step(40); // a delayed rate reaches the meter with the sparkles
        EXPECT_EQ(hud->getBoxEffectCount(), c.sparkles ? 1 : 0);
        EXPECT_EQ(stage->getNewBoxIds(), c.counted ? std::vector<int>{7} : std::vector<int>{});
        EXPECT_EQ(hud->getCompRates().size(), rates + (c.counted ? 1 : 0));
        ASSERT_EQ(hud->getShownMessages().size(), 1u) << "a window all the same";
        if (c.kind == 1) {
            ASSERT_EQ(stage->getFoundArts().size(), 1u);
            EXPECT_EQ(stage->getFoundArts()[0].isNew, !c.openedBefore);
        }
    }
}

TEST_F(StageWalkChecksTest, ASignboardShowsItsTextFromTheSheetIsRecordedReadAndMakesNoSound) {
    StageMapFixture map = corridor(40);
    map.object("set_Board", tmxX(8), tmxY(9), 0, 0, {{"id", "112"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    SystemLayer* hud = stage->getSystemLayer();
    // Noted before each step, so when the loop ends it holds the number of sounds before the very
    // frame that opened the window.
    size_t sounds = 0;
    for (int frame = 0; frame < 60 && hud->getShownMessages().empty(); ++frame) {
        sounds = effects().size();
        driver.step();
    }
    ASSERT_FALSE(hud->getShownMessages().empty());
    const SystemLayer::MessageRecord& message = hud->getShownMessages()[0];
    EXPECT_EQ(message.types, (std::vector<int>{1}));
    EXPECT_EQ(message.files, (std::vector<std::string>{"board.png"}));
    ASSERT_EQ(message.texts.size(), 1u);
    // A piece of the text is enough to show that it was looked up by the board's id, since the map
    // object carries nothing but that id.
    EXPECT_NE(message.texts[0].find("足元に気をつけて"), std::string::npos) << message.texts[0];
    EXPECT_TRUE(ReadBoardsController::selectReadCollection(112));
    EXPECT_EQ(effects().size(), sounds) << "no sound in the frame she read it";
}
