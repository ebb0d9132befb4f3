/*
 * Checks how stage progress, completion rates, opened boxes and bonuses are stored and read back.
 * The tests write through the controllers and read the result through them, and use raw SQL for
 * states that are awkward to reach that way, such as a refused write or a nearly empty stage
 * table. The fixture launches the game before each test body. Inside a test the steps share one
 * user database, so later expectations rest on rows that earlier steps left behind.
 */
#include "game/data/CompBonusController.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/DataTestSupport.h"
#include "game/data/StageClearController.h"
#include "game/data/StageController.h"

#include <algorithm>

namespace {

// Both ends of the stage range are included. The result of insert is ignored, so this only
// prepares rows and does not notice a refused write.
void clear(int world, int dungeon, int fromStage, int toStage) {
    for (int stage = fromStage; stage <= toStage; ++stage) {
        StageClearController::insert(StageClearData{world, dungeon, stage});
    }
}

// Writes stages 1 to 5 of each dungeon from 1 up, which completes dungeons 1 to 6. Dungeon 7 has
// seven stages, so this helper would not finish it.
void clearDungeons(int world, int toDungeon) {
    for (int dungeon = 1; dungeon <= toDungeon; ++dungeon) {
        clear(world, dungeon, 1, 5);
    }
}

} // namespace

class StageProgressTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        launch();
    }
};

TEST_F(StageProgressTest, NextAndFurthestStage) {
    // The current fields hold the next stage to play in the given world, and the max fields hold
    // the furthest stage over all worlds. prepare is a plain function pointer, so its lambdas
    // cannot capture anything.
    struct Case {
        const char* name;
        void (*prepare)();
        int world;
        int currentDungeon, currentStage;
        int maxWorld, maxDungeon, maxStage;
        int clearedWorlds;
    };
    // With nothing cleared, the furthest stage is world 0, 1-1. With world 1 finished, the next
    // stage there is 7-1, while the furthest one stays at 6-5.
    const Case cases[] = {
        {"nothing cleared", [] {}, 1, 1, 1, 0, 1, 1, 0},
        {"dungeon 2 up to stage 3",
         [] {
             clearDungeons(1, 1);
             clear(1, 2, 1, 3);
         },
         1, 2, 4, 1, 2, 4, 0},
        {"dungeon 3 finished", [] { clearDungeons(1, 3); }, 1, 4, 1, 1, 4, 1, 0},
        {"world 1 finished", [] { clearDungeons(1, 6); }, 1, 7, 1, 1, 6, 5, 1},
        {"world 2 up to 3-2 after world 1",
         [] {
             clearDungeons(1, 6);
             clearDungeons(2, 2);
             clear(2, 3, 1, 2);
         },
         2, 3, 3, 2, 4, 1, 1},
        {"a rare clear mid-world does not skip the route",
         [] {
             // Stages 3-1, 3-2 and 7-1 are cleared. The next stage follows the gap in the route
             // and is 3-3, but the furthest one follows the highest clear and is 7-2.
             clearDungeons(1, 2);
             clear(1, 3, 1, 2);
             clear(1, 7, 1, 1);
         },
         1, 3, 3, 1, 7, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in the same database, so rows of the previous case have to go first.
        run(DBType::User, "delete from stage_clear");
        c.prepare();
        const StageClearData current = StageClearController::getCurrentStageData(c.world);
        EXPECT_EQ(current.dungeonId, c.currentDungeon);
        EXPECT_EQ(current.stageId, c.currentStage);
        const StageClearData furthest = StageClearController::getMaxStageData();
        EXPECT_EQ(furthest.worldId, c.maxWorld);
        EXPECT_EQ(furthest.dungeonId, c.maxDungeon);
        EXPECT_EQ(furthest.stageId, c.maxStage);
        EXPECT_EQ(StageClearController::getClearWorldCount(), c.clearedWorlds);
    }
}

TEST_F(StageProgressTest, FirstClearIsReportedOnlyWhenTheRowIsWritten) {
    // isStarted answers true while stage_clear has no rows and false once one is written. Deleting
    // the last row further down makes it true again.
    EXPECT_TRUE(StageClearController::isStarted());
    EXPECT_TRUE(StageClearController::insert(StageClearData{1, 1, 1}));
    EXPECT_FALSE(StageClearController::insert(StageClearData{1, 1, 1}));
    EXPECT_FALSE(StageClearController::isStarted());
    EXPECT_EQ(count(DBType::User, "select count(*) from stage_clear"), 1);

    // A write that fails is no first clear.
    run(DBType::User,
        "create trigger refuse before insert on stage_clear begin select raise(abort, 'full'); end");
    // Stage 1-2 has not been cleared before, so false can only come from the aborted write and not
    // from a duplicate.
    EXPECT_FALSE(StageClearController::insert(StageClearData{1, 1, 2}));

    StageClearController::deleteData(StageClearData{1, 1, 1});
    EXPECT_TRUE(StageClearController::isStarted());
    // Also shows that the refused 1-2 row was not stored, since 1-1 was just deleted.
    const std::vector<StageClearData> none = StageClearController::getAllStageClear(1, 1);
    EXPECT_TRUE(none.empty());
}

TEST_F(StageProgressTest, StageRowsAndTheTotalRate) {
    for (int world : {1, 2}) {
        for (int dungeon = 1; dungeon <= 7; ++dungeon) {
            EXPECT_EQ(StageController::getAllStage(world, dungeon, "x").size(), dungeon == 7 ? 7u : 5u);
        }
    }
    EXPECT_TRUE(StageController::getAllStage(3, 1, "x").empty());
    EXPECT_FLOAT_EQ(StageController::getTotalCompRate(), 0.0f);

    // The dungeon name is supplied by the caller and copied into each row, which is why any text
    // works here.
    const std::vector<StageData> rows = StageController::getAllStage(1, 2, "Water");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].stageId, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].dungeonName, "Water");
        EXPECT_EQ(rows[i].stageName, " " + std::to_string(i + 1)) << "no string table loaded: empty sub-name";
    }

    StageData data = rows[0];
    // The rate comes back with six decimals. The unrounded third is about 3.3e-7 away from
    // 0.333333, more than the four float steps EXPECT_FLOAT_EQ allows.
    data.completeBoxRate = 1.0f / 3.0f;
    StageController::update(data);
    EXPECT_FLOAT_EQ(StageController::getStage(1, 2, 1, "").completeBoxRate, 0.333333f);

    // Keeps stages 1 and 2 of dungeon 1-1 plus the rows of dungeon 7, so the average is easy to
    // work out by hand.
    run(DBType::User, "delete from stage where dungeon_id != 7 and not (world_id = 1 and dungeon_id = 1 and "
                      "stage_id in (1, 2))");
    StageController::updateCompRate(1, 1, 1, 0.5f);
    StageController::updateCompRate(1, 1, 2, 1.0f);
    StageController::updateCompRate(1, 7, 1, 1.0f);
    // (0.5 + 1.0) / 2 gives 75 percent. The full rate of stage 7-1 is left out of both the sum and
    // the divisor.
    EXPECT_FLOAT_EQ(StageController::getTotalCompRate(), 75.0f);
    StageController::resetCompRate(StageController::getStage(1, 1, 2, ""));
    EXPECT_FLOAT_EQ(StageController::getTotalCompRate(), 25.0f);
    run(DBType::User, "delete from stage where dungeon_id != 7");
    EXPECT_FLOAT_EQ(StageController::getTotalCompRate(), 0.0f) << "no stage outside the rare dungeon";
}

TEST_F(StageProgressTest, OpenedBoxesAreRecordedOnce) {
    EXPECT_TRUE(CompleteBoxController::getAllBox(1, 1, 1).empty());
    EXPECT_TRUE(CompleteBoxController::insertCompleteBox(1, 1, 1, {}).empty());
    EXPECT_EQ(CompleteBoxController::insertCompleteBox(1, 1, 1, {3, 1}), (std::vector<int>{3, 1}));
    // Box 3 is already stored and the second 2 repeats the first, so just one box is reported as
    // new.
    EXPECT_EQ(CompleteBoxController::insertCompleteBox(1, 1, 1, {2, 3, 2}), (std::vector<int>{2}));
    std::vector<int> all = CompleteBoxController::getAllBox(1, 1, 1);
    // Sorted first because the test does not depend on the order in which boxes are read.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(CompleteBoxController::getAllBox(2, 1, 1).empty());

    // getBonus returns the id itself when the bonus is recorded and 0 when it is not.
    EXPECT_EQ(CompBonusController::getBonus(4), 0);
    EXPECT_TRUE(CompBonusController::insertCompBonus(4));
    EXPECT_FALSE(CompBonusController::insertCompBonus(4));
    EXPECT_EQ(CompBonusController::getBonus(4), 4);
    EXPECT_EQ(CompBonusController::getAllBonus(), (std::vector<int>{4}));
}
