/*
 * Checks the jump to a chosen stage: a popup that rewrites the cleared stages and can also replace
 * the player's inventory with a preset, and the grid that opens it. Tests either call the popup's
 * methods directly or tap its buttons, then read the result back through the data controllers and
 * SQL. Progress and preset are separate operations, so each is tested alone as well as through the
 * buttons. The target is the next stage to play, which means that the stages before it end up
 * cleared and the target itself does not. Target 7-1 stands for game clear.
 */
#include "RetiredTestSupport.h"
#include "engine/ui/Button.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/StageController.h"
#include "game/scenes/retired/BalancePresetTable.h"
#include "game/scenes/retired/StageUnlockLayer.h"
#include "game/scenes/retired/StageUnlockPopupDelegate.h"
#include "game/scenes/retired/StageUnlockPopupLayer.h"

#include <set>
#include <utility>

namespace {

using Stage = std::pair<int, int>;

// Holds the helpers that open a popup and read the save back as plain sets and numbers, so that
// whole states can be compared in one expectation.
class StageUnlockTest : public RetiredTest {
protected:
    /// A confirmation for world `world`, added to an empty screen.
    StageUnlockPopupLayer* openPopup(int world, Stage target, Stage current) {
        engine::Scene* scene = emptyScreen();
        StageUnlockPopupLayer* popup =
            StageUnlockPopupLayer::create(world, target.first, target.second, current.first, current.second);
        scene->addChild(popup);
        driver.step();
        return popup;
    }

    /// The cleared stages of `world`, in dungeon and stage order.
    static std::set<Stage> cleared(int world) {
        // Dungeon 7 is read too, so a stray row written for the game clear target would show up as
        // a difference.
        std::set<Stage> stages;
        for (int dungeon = 1; dungeon <= 7; ++dungeon) {
            for (const StageClearData& data : StageClearController::getAllStageClear(world, dungeon)) {
                stages.insert({data.dungeonId, data.stageId});
            }
        }
        return stages;
    }

    // Both ends are included and a dungeon has five stages. Only the first dungeon starts at the
    // given stage and only the last stops at one: 1-4 to 2-2 gives 1-4, 1-5, 2-1 and 2-2.
    static std::set<Stage> range(Stage from, Stage to) {
        std::set<Stage> stages;
        for (int d = from.first; d <= to.first; ++d) {
            for (int s = d == from.first ? from.second : 1; s <= (d == to.first ? to.second : 5); ++s) {
                stages.insert({d, s});
            }
        }
        return stages;
    }

    static float rate(int world, Stage stage) {
        return StageController::getStage(world, stage.first, stage.second, "").completeBoxRate;
    }

    // The default of -1 keeps an unwritten key apart from a real dungeon index.
    static int dungeonIndex() {
        return store().getIntegerForKey(StageUnlockPopupLayer::kDungeonIndexKey, -1);
    }

    /// The preset tables and the player's row, each as a list of numbers.
    static std::vector<std::vector<int>> snapshot() {
        // Each query packs its columns into one number, so weapon 3 at power level 4 reads 304,
        // and box 2 of stage 1-3 reads 132. Levels must stay below 100 and box ids below 10 for
        // the digits not to overlap. The fixed ordering makes two snapshots comparable.
        std::vector<std::vector<int>> all;
        for (const char* sql :
             {"select arts_id * 100 + power_level from inventory_arts order by arts_id",
              "select protector_id * 100 + defense_level from inventory_protector order by 1",
              "select skill_id from inventory_skill order by skill_id",
              "select id from talk_manage order by id",
              "select dungeon_id * 100 + stage_id * 10 + box_id from complete_box order by 1"}) {
            all.push_back(ids(sql));
        }
        const UserData user = UserDataController::getUserData();
        all.push_back({user.level, user.exp, user.money, user.outfitArtsId, user.outfitProtectorId,
                       user.outfitLeftSkillId, user.outfitRightSkillId});
        return all;
    }

    // The names are joined straight into the SQL text, so callers must pass literal table and
    // column names. Sorting by the same column gives the expectations a stable order.
    static std::vector<int> owned(const char* table, const char* column) {
        return ids(std::string("select ") + column + " from " + table + " order by " + column);
    }
};

TEST_F(StageUnlockTest, AJumpRecordsOrDeletesTheStagesBetweenAndResetsTheirRates) {
    struct Case {
        Stage current;
        Stage target;
        Stage clearedBefore; ///< every stage from 1-1 up to this one is cleared first; {0, 0} for none
        std::set<Stage> expected;
        int index;
        Stage walked;    ///< a stage of the walk: its rate is reset
        Stage untouched; ///< a stage outside the walk: its rate stays
    };
    // The cases cover a jump forward, a jump back, a jump to the current stage and both directions
    // of game clear. In each one the expected set ends just before the target: from 4-2 to 2-3,
    // stages 2-3 to 4-1 are deleted and 1-1 to 2-2 remain. The stored index is the target's
    // dungeon, except that 7-1 stores 6.
    const Case cases[] = {
        {{1, 1}, {2, 3}, {0, 0}, range({1, 1}, {2, 2}), 2, {2, 2}, {3, 1}},
        {{4, 2}, {2, 3}, {4, 1}, range({1, 1}, {2, 2}), 2, {2, 4}, {1, 5}},
        {{3, 3}, {3, 3}, {3, 5}, range({1, 1}, {3, 2}), 3, {3, 4}, {3, 2}},
        // Forward from 3-2 starts at 3-1, so the rate of a stage already cleared is reset too.
        {{3, 2}, {7, 1}, {3, 1}, range({1, 1}, {6, 5}), 6, {3, 1}, {2, 5}},
        // Backward from game clear walks dungeon 7 too.
        {{7, 1}, {5, 4}, {6, 5}, range({1, 1}, {5, 3}), 5, {6, 3}, {5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current.first << "-" << c.current.second << " to "
                                        << c.target.first << "-" << c.target.second);
        // The cases share one database, so the rows of the previous case must go before the next
        // starting state is built.
        run(DBType::User, "delete from stage_clear");
        if (c.clearedBefore.first > 0) {
            for (const Stage& stage : range({1, 1}, c.clearedBefore)) {
                StageClearController::insert(StageClearData{1, stage.first, stage.second});
            }
        }
        // Both stages start at 0.5, a value that differs from the reset value, so the later check
        // can tell a reset rate from one left alone.
        StageController::updateCompRate(1, c.walked.first, c.walked.second, 0.5f);
        StageController::updateCompRate(1, c.untouched.first, c.untouched.second, 0.5f);
        StageClearController::insert(StageClearData{2, 1, 1}); // another world is left alone

        StageUnlockPopupLayer* popup = openPopup(1, c.target, c.current);
        // The call takes the same stages the popup was opened with, and skips the buttons so that
        // only progress changes.
        popup->unlockStage(c.target.first, c.target.second, c.current.first, c.current.second);

        EXPECT_EQ(cleared(1), c.expected);
        EXPECT_EQ(cleared(2), (std::set<Stage>{{1, 1}}));
        EXPECT_EQ(dungeonIndex(), c.index);
        EXPECT_FLOAT_EQ(rate(1, c.walked), 0.0f);
        EXPECT_FLOAT_EQ(rate(1, c.untouched), 0.5f);
    }
}

TEST_F(StageUnlockTest, TheGameClearTargetReadsAsSuchAndMakesDungeonSevenTheNextStage) {
    StageUnlockPopupLayer* popup = openPopup(1, {7, 1}, {3, 2});
    EXPECT_TRUE(hasLabel(popup, "ゲームクリア"));
    EXPECT_TRUE(hasLabel(popup, "3-2"));
    // The jump uses the arguments given here, starting at 1-1, not the 3-2 the popup was opened
    // with. With 1-1 to 6-5 cleared, the controller must report 7-1 as the next stage.
    popup->unlockStage(7, 1, 1, 1);
    const StageClearData next = StageClearController::getCurrentStageData(1);
    EXPECT_EQ(std::make_pair(next.dungeonId, next.stageId), (Stage{7, 1}));
}

TEST_F(StageUnlockTest, SeenTalksFollowTheTargetStage) {
    // The count depends on dungeon and stage, with inputs outside the grid pinned as well. Stage
    // 1-7 gives 0 and 6-7 gives 13, the same as the first stage of their dungeons, while 0-2 and
    // 8-4 give the same as 1-2 and 1-3. Game clear counts no talks.
    const std::pair<Stage, int> cases[] = {
        {{1, 1}, 0}, {{1, 2}, 2},  {{1, 3}, 4},  {{1, 5}, 4},  {{1, 7}, 0}, {{2, 1}, 5}, {{2, 3}, 6},
        {{4, 1}, 9}, {{6, 1}, 13}, {{6, 5}, 14}, {{6, 7}, 13}, {{7, 1}, 0}, {{0, 2}, 2}, {{8, 4}, 4},
    };
    for (const auto& [stage, expected] : cases) {
        EXPECT_EQ(StageUnlockPopupLayer::seenTalkCount(stage.first, stage.second), expected)
            << stage.first << "-" << stage.second;
    }
}

TEST_F(StageUnlockTest, TheFirstStagePresetIsTheStartingInventory) {
    // A skill, a weapon, a talk and a box are added first, so the empty tables below prove that
    // the preset deletes old rows and does not just add its own.
    InventorySkillController::insert(40);
    InventoryArtsController::insert(20);
    TalkManageController::insertTalkManage(1, 3, true);
    CompleteBoxController::insertCompleteBox(1, 2, 2, {1});
    openPopup(1, {1, 1}, {1, 1})->balanceAdjusting(1, 1);

    EXPECT_EQ(owned("inventory_arts", "arts_id"), std::vector<int>{1});
    EXPECT_EQ(owned("inventory_protector", "protector_id"), std::vector<int>{1});
    EXPECT_TRUE(owned("inventory_skill", "skill_id").empty());
    EXPECT_EQ(count("select count(*) from talk_manage"), 0);
    EXPECT_EQ(count("select count(*) from complete_box"), 0);
    const UserData user = UserDataController::getUserData();
    // The starting save has level 1 but 2 experience points; both skill slots hold -1 because no
    // skill is owned.
    EXPECT_EQ(user.level, 1);
    EXPECT_EQ(user.exp, 2);
    EXPECT_EQ(user.money, 0);
    EXPECT_EQ(user.outfitArtsId, 1);
    EXPECT_EQ(user.outfitProtectorId, 1);
    EXPECT_EQ(user.outfitLeftSkillId, -1);
    EXPECT_EQ(user.outfitRightSkillId, -1);
}

TEST_F(StageUnlockTest, ThePresetOfTwoThreeCarriesEveryEarlierStep) {
    StageUnlockPopupLayer* popup = openPopup(1, {2, 3}, {1, 1});
    popup->balanceAdjusting(2, 3);
    // Taken before the detailed checks, this is the state that a second run has to reproduce
    // exactly.
    const std::vector<std::vector<int>> firstRun = snapshot();

    // Two weapons remain: weapon 1 at power level 2 and weapon 3 at power level 4.
    EXPECT_EQ(ids("select arts_id * 100 + power_level from inventory_arts order by arts_id"),
              (std::vector<int>{102, 304}));
    EXPECT_EQ(owned("inventory_protector", "protector_id"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(owned("inventory_skill", "skill_id"), (std::vector<int>{1, 2, 3, 10}));
    EXPECT_EQ(ids("select id from talk_manage where world_id = 1 and flag = 1 order by id"),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CompleteBoxController::getAllBox(1, 1, 3).size(), 4u);
    // Completion rates come with the preset too: 1-3, which has four boxes, is complete, while 1-5
    // stands at a tenth.
    EXPECT_FLOAT_EQ(rate(1, {1, 3}), 1.0f);
    EXPECT_FLOAT_EQ(rate(1, {1, 5}), 0.1f);
    const UserData user = UserDataController::getUserData();
    EXPECT_EQ(user.level, 22);
    EXPECT_EQ(user.money, 408);
    EXPECT_EQ(user.outfitArtsId, 3);
    EXPECT_EQ(user.outfitProtectorId, 4);
    EXPECT_EQ(user.outfitLeftSkillId, 3);
    EXPECT_EQ(user.outfitRightSkillId, 2);

    // The reset empties the four tables first, so a second run gives the same save.
    popup->balanceAdjusting(2, 3);
    EXPECT_EQ(snapshot(), firstRun);
    // The total is checked after the second run, so boxes inserted twice would raise it above 10.
    EXPECT_EQ(count("select count(*) from complete_box"), 10);
}

TEST_F(StageUnlockTest, GameClearAppliesEveryStepAndTheFinalWeapon) {
    openPopup(1, {7, 1}, {1, 1})->balanceAdjusting(7, 1);
    const UserData user = UserDataController::getUserData();
    EXPECT_EQ(user.level, 200);
    EXPECT_EQ(user.exp, 80000);
    EXPECT_EQ(user.money, 6000);
    EXPECT_EQ(user.outfitArtsId, 53);
    EXPECT_EQ(user.outfitProtectorId, 43);
    // No talk is marked as seen, in line with the count of 0 for stage 7-1.
    EXPECT_EQ(count("select count(*) from talk_manage"), 0);
    // The last number, 5301, is weapon 53 at power level 1, the one the player has equipped above.
    EXPECT_EQ(ids("select arts_id * 100 + power_level from inventory_arts order by arts_id"),
              (std::vector<int>{102, 308, 2022, 2101, 4123, 5301}));
    // 5-2 is counted over 16 and then over 32: the later count stands.
    EXPECT_FLOAT_EQ(rate(1, {5, 2}), 2.0f / 32.0f);
}

TEST_F(StageUnlockTest, OtherWorldsOnlyMoveTheProgress) {
    InventorySkillController::insert(40);
    UserDataController::updateMoney(1234);
    StageUnlockPopupLayer* popup = openPopup(2, {2, 3}, {1, 1});
    // The adjust button is used here because in world 1 the preset would replace the inventory. In
    // world 2 the added skill and the money must survive while the cleared stages still move.
    ASSERT_TRUE(driver.tapNode(popup->getAdjustButton()));
    driver.step();
    EXPECT_EQ(cleared(2), range({1, 1}, {2, 2}));
    EXPECT_EQ(owned("inventory_skill", "skill_id"), std::vector<int>{40});
    EXPECT_EQ(UserDataController::getMoney(), 1234);
}

// Counts the popup's reports. The popup is given only its address, so it must outlive every popup
// it is set on; here both popups are gone before the test body ends.
class RecordingDelegate : public StageUnlockPopupDelegate {
public:
    void stageUnlockFeedback() override { ++reports; }
    int reports = 0;
};

TEST_F(StageUnlockTest, TheApplyButtonsReportAndCloseWhileCloseChangesNothing) {
    RecordingDelegate delegate;
    StageUnlockPopupLayer* popup = openPopup(1, {2, 1}, {1, 1});
    popup->setDelegate(&delegate);
    // The weak pointer turns null when the popup is destroyed, which proves that it was released
    // and not merely hidden.
    engine::WeakPtr<StageUnlockPopupLayer> alive(popup);
    ASSERT_TRUE(driver.tapNode(popup->getCloseButton()));
    driver.step(10);
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_TRUE(cleared(1).empty());
    EXPECT_EQ(delegate.reports, 0);

    // The level is kept for comparison, since the plain button must move progress without touching
    // the player's row.
    const int level = UserDataController::getLevel();
    popup = openPopup(1, {2, 1}, {1, 1});
    popup->setDelegate(&delegate);
    alive = engine::WeakPtr<StageUnlockPopupLayer>(popup);
    ASSERT_TRUE(driver.tapNode(popup->getPlainButton()));
    driver.step();
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(delegate.reports, 1);
    EXPECT_EQ(cleared(1), range({1, 1}, {1, 5}));
    EXPECT_EQ(UserDataController::getLevel(), level);
}

TEST_F(StageUnlockTest, TheGridTintsLaterStagesAndRedrawsAfterAJump) {
    engine::Scene* scene = emptyScreen();
    // The grid is created without a world argument, so the save's world is set beforehand.
    UserDataController::updateWorld(1);
    StageUnlockLayer* grid = StageUnlockLayer::create();
    scene->addChild(grid);
    driver.step();
    const engine::Color3B tint{64, 64, 64};
    // The button is looked up again on each call, so the check still works if the grid replaces
    // its buttons when it redraws.
    auto tinted = [&](int d, int s) { return grid->getStageButton(d, s)->getColor() == tint; };
    EXPECT_FALSE(tinted(1, 1));
    EXPECT_TRUE(tinted(1, 2));
    EXPECT_TRUE(tinted(6, 5));

    ASSERT_TRUE(driver.tapNode(grid->getStageButton(4, 1)));
    EXPECT_EQ(grid->getChosenDungeon(), 4);
    // The grid creates this popup itself, so the test finds it by name; the cast gives null if no
    // popup was opened.
    auto* popup = dynamic_cast<StageUnlockPopupLayer*>(grid->getChildByName("stageUnlockPopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(driver.tapNode(popup->getPlainButton()));
    driver.step();
    // The next stage is now 4-1. It and the cleared 3-5 lose the tint, and 4-2 is the first stage
    // to keep it.
    EXPECT_FALSE(tinted(3, 5));
    EXPECT_FALSE(tinted(4, 1));
    EXPECT_TRUE(tinted(4, 2));
    // An exact count catches a redraw that adds a second set of the 30 stage buttons on top of the
    // first.
    EXPECT_EQ(driver.findAllByType<engine::Button>(grid).size(), 30u + 1u + 2u);

    // A second confirmation starts from the new next stage.
    ASSERT_TRUE(driver.tapNode(grid->getStageButton(1, 1)));
    popup = dynamic_cast<StageUnlockPopupLayer*>(grid->getChildByName("stageUnlockPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(hasLabel(popup, "4-1"));
}

TEST_F(StageUnlockTest, TheGridsBackButtonStopsTheMusicAndCloses) {
    engine::Scene* scene = emptyScreen();
    StageUnlockLayer* grid = StageUnlockLayer::create();
    scene->addChild(grid);
    // Music has to be started first, or the final check would hold even if the button never
    // stopped anything.
    audio().playBackgroundMusic("title.mp3", true);
    driver.step();
    engine::WeakPtr<StageUnlockLayer> alive(grid);
    ASSERT_TRUE(driver.tapNode(grid->getChildByName("backButton")));
    driver.step();
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(StageUnlockTest, ThePresetTableHasOneStepPerStageInPlayOrder) {
    const std::vector<BalancePresetStep>& steps = BalancePresetTable::steps();
    ASSERT_EQ(steps.size(), 30u);
    // Position alone decides the stage: index 7 gives 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3, so it must
    // be the step for 2-3.
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].dungeon, static_cast<int>(i / 5) + 1);
        EXPECT_EQ(steps[i].stage, static_cast<int>(i % 5) + 1);
    }
    // Game clear is a valid target but has no step of its own, so code that looks one up must
    // handle null.
    EXPECT_EQ(BalancePresetTable::find(7, 1), nullptr);
}

} // namespace
