// The skill side of the stage HUD: the real skill buttons, tapped as a player taps them, and the
// running-skill rows with their per-frame count, on fixture skill times.
#include "engine/core/StringFormat.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/app/TZButton.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"
#include "game/data/UserDataController.h"
#include "game/stage/GameOverLayer.h"
#include "game/stage/StageTestSupport.h"
#include "game/stage/SystemLayerDelegate.h"
#include "game/stage/actors/SkillObject.h"

#include <map>

namespace {

// Plays long corridors with chosen skills equipped and follows each skill from the tap on its
// button to the end of its row in the HUD. A tap opens a row whose duration and margin counters
// advance with the play loop; the tests check the row, its table cell, its timer and the button's
// lock at chosen counts. Skill times are written to the database and skills equipped before the
// stage opens. Some tests then put a recorder in place of the HUD's delegate, to count how often
// the end of a skill is told.
constexpr int kFootCoating = 4; // ends by time through removeSkillInvoke
constexpr int kWaterWalk = 11;  // the same
constexpr int kBigHeal = 21;    // ends by time without removeSkillInvoke
constexpr int kSheepCall = 1;   // stacking: its button is never locked
constexpr int kInvincible = 50;

/// Hears the HUD's calls in place of the stage.
class RecordingHudDelegate : public SystemLayerDelegate {
public:
    // Counts the calls for each skill instead of only noting them, because the tests tell a single
    // end from one repeated every frame. The map creates a missing entry at zero before it is
    // raised.
    void removeSkillInvoke(int skillId) override { ++invokes[skillId]; }
    void preRetry() override {}
    void retire() override {}
    std::map<int, int> invokes;
};

// Holds the HUD of the stage opened last and the recorder that can stand in for its delegate. The
// helpers below use the HUD, so playWithSkills must have succeeded before they are called.
class StageRunningSkillsTest : public StageTest {
protected:
    /// Gives a skill of the catalogue copy the game reads its fixture duration and margin (frames).
    static void setSkillTimes(int skillId, int duration, int margin) {
        // Writes to the master database file itself, so the tests call this before playWithSkills
        // opens the stage that is to use the times.
        SqlConnection master(SqlHelper::getInstance()->getDBPath(DBType::Master), false);
        ASSERT_TRUE(master.execute(
            engine::formatString("update skill set max_duration_fps = %d, margin_fps = %d where id = %d",
                                 duration, margin, skillId)));
    }
    /// A corridor long enough for every case, these skills equipped, played.
    StageScene* playWithSkills(int left, int right, int centre = -1, int world = 1) {
        // Equipment and world are stored before the stage opens, since the HUD's buttons are
        // checked right after opening. An id of -1 leaves the slot without a skill.
        UserDataController::updateOutfitLeftSkillId(left);
        UserDataController::updateOutfitRightSkillId(right);
        UserDataController::updateOutfitCenterSkillId(centre);
        UserDataController::updateWorld(world);
        writeMap(corridor(200));
        StageScene* stage = openAndPlay(world);
        // If opening failed, hud keeps its old value and the caller gets null, which is why the
        // tests assert the result before they touch the HUD.
        if (stage) {
            hud = stage->getSystemLayer();
        }
        return stage;
    }
    /// Taps the real button of a position; the skill fires in the next pass.
    void tapSkill(int position) {
        ASSERT_NE(hud->getSkillButton(position), nullptr);
        ASSERT_TRUE(driver.tapNode(hud->getSkillButton(position)));
        driver.step();
    }
    /// The row of a skill, or null.
    SkillResultData* rowOf(int skillId) const {
        for (const auto& row : hud->getSkillRows()) {
            if (row->getSkillId() == skillId) {
                // This is a plain pointer that does not keep the row alive. Once the row may have
                // ended, ask again instead of using an old one.
                return row.get();
            }
        }
        return nullptr;
    }
    // The place of a row in the list is also the index the tests use for its table cell. It is -1
    // when the skill has no row.
    int indexOf(int skillId) const {
        const SystemLayer::SkillRows& rows = hud->getSkillRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->getSkillId() == skillId) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    engine::TableViewCell* cellAt(int index) const { return hud->getSkillTable()->cellAtIndex(index); }
    // Gives null both when there is no cell at the index and when the cell's tagged child is no
    // progress timer.
    engine::ProgressTimer* timerAt(int index) const {
        engine::TableViewCell* cell = cellAt(index);
        return cell ? dynamic_cast<engine::ProgressTimer*>(cell->getChildByTag(SystemLayer::kSkillTimerTag))
                    : nullptr;
    }
    /// Steps until the skill's row has counted `frames` frames of its duration.
    bool runUntilCounted(int skillId, int frames) {
        return driver.runUntil(
            [&] {
                SkillResultData* row = rowOf(skillId);
                return row && row->getCurrentDurationFps() >= frames;
            },
            frames + 60);
    }
    // The lock, the touch switch and the disabled look are separate states, and a button counts as
    // usable only when all three allow a tap.
    static bool isUsable(SkillObject* button) {
        return !button->getIsLock() && button->getButton()->isTouchEnabled() &&
               !button->getButton()->getIsDisabled();
    }

    SystemLayer* hud = nullptr;
    RecordingHudDelegate recorder;
};

TEST_F(StageRunningSkillsTest, ButtonsStandAtAFifthOfTheHeightTwoBelowWorldThreeThreeFromIt) {
    struct Case {
        int world;
        int centre;
        float xs[3]; // shares of the width; the centre is not placed with two buttons
        bool three;
    };
    const Case cases[] = {
        {1, -1, {0.25f, 0.75f, 0.0f}, false},
        {3, kSheepCall, {0.16f, 0.84f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        ASSERT_NE(playWithSkills(kFootCoating, kWaterWalk, c.centre, c.world), nullptr);
        engine::Size win = driver.director().getWinSize();
        // Positions count from 1 and the array from 0, hence the index position - 1. With two
        // buttons the loop stops before the unused third share.
        for (int position = 1; position <= (c.three ? 3 : 2); ++position) {
            SkillObject* button = hud->getSkillObject(position);
            EXPECT_FLOAT_EQ(button->getPositionX(), c.xs[position - 1] * win.width) << position;
            EXPECT_FLOAT_EQ(button->getPositionY(), win.height / 5) << position;
            EXPECT_TRUE(driver.isShown(button->getButton())) << position;
            // The smaller button of the three-button row.
            EXPECT_FLOAT_EQ(button->getButton()->getScale(), c.three ? 0.9f : 1.0f) << position;
        }
        EXPECT_EQ(hud->getSkillButton(3) != nullptr, c.three) << "no centre button below world 3";
    }
}

TEST_F(StageRunningSkillsTest, ATapOnTheRealButtonOpensARowAndLocksANonStackingSkill) {
    ASSERT_NE(playWithSkills(kFootCoating, kSheepCall), nullptr);
    // Foot coating does not stack, so this tap must give a visible row carrying the button's own
    // values and also lock the button under its use mark.
    tapSkill(1);
    SkillResultData* row = rowOf(kFootCoating);
    ASSERT_NE(row, nullptr);
    SkillObject* left = hud->getSkillObject(1);
    EXPECT_EQ(row->getSkillFileName(), left->getFileName());
    EXPECT_EQ(row->getSkillPos(), SKILL_POSITION_LEFT);
    EXPECT_EQ(row->getMaxDurationFps(), left->getMaxDurationFps());
    EXPECT_EQ(row->getMarginFps(), left->getMarginFps());
    EXPECT_TRUE(row->getIsView());
    EXPECT_TRUE(left->getIsLock());
    ASSERT_NE(left->getUseMark(), nullptr);
    EXPECT_TRUE(left->getUseMark()->isVisible());
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_TRUE(cellAt(0)->isVisible());
    EXPECT_EQ(count(effects(), "use_skill.mp3"), 1);

    // The stacking sheep: never locked, no overlay, touchable again at once.
    tapSkill(2);
    SkillObject* right = hud->getSkillObject(2);
    EXPECT_FALSE(right->getIsLock());
    EXPECT_EQ(right->getUseMark(), nullptr);
    EXPECT_TRUE(isUsable(right));
}

TEST_F(StageRunningSkillsTest, AShortMarginEndsTheRowUnlocksAndUndoesTheSkillOnTheFrameItsTimeIsUp) {
    // The margin of 240 is over before the duration of 300, so nothing holds the row back when its
    // time is up.
    setSkillTimes(kFootCoating, 300, 240);
    StageScene* stage = playWithSkills(kFootCoating, -1);
    ASSERT_NE(stage, nullptr);
    hud->setDelegate(&recorder);
    tapSkill(1);
    ASSERT_NE(rowOf(kFootCoating), nullptr);
    ASSERT_TRUE(runUntilCounted(kFootCoating, 150));
    ASSERT_NE(timerAt(0), nullptr);
    // At 150 of 300 frames the sweep stands at half, with a tolerance of 0.5 percent.
    float half = timerAt(0)->getPercentage();
    EXPECT_NEAR(half, 50.0f, 0.5f);
    ASSERT_TRUE(runUntilCounted(kFootCoating, 299));
    EXPECT_GT(timerAt(0)->getPercentage(), half) << "the sweep grows";
    EXPECT_TRUE(hud->getSkillObject(1)->getIsLock());
    EXPECT_TRUE(recorder.invokes.empty());
    // Frame 299 still had the row, the lock and no call. This single step makes it 300, and the
    // row, the lock and the effect all end in it.
    driver.step();
    EXPECT_EQ(rowOf(kFootCoating), nullptr) << "gone at 300";
    EXPECT_TRUE(isUsable(hud->getSkillObject(1)));
    EXPECT_EQ(recorder.invokes[kFootCoating], 1);
    // Ten more frames show that the end is not told again once the row is gone.
    driver.step(10);
    EXPECT_EQ(recorder.invokes[kFootCoating], 1);
}

TEST_F(StageRunningSkillsTest, ALongMarginHidesTheRowInPlaceAndRepeatsTheEndUntilItGoes) {
    // With a margin of 600 the duration runs out first, so from frame 300 the row stays in the
    // list, hidden, with its button still locked.
    setSkillTimes(kFootCoating, 300, 600);
    StageScene* stage = playWithSkills(kFootCoating, -1);
    ASSERT_NE(stage, nullptr);
    tapSkill(1);
    // The key row does not end by itself, so it shows whether the hidden row keeps its place:
    // index 1 now, index 0 after the removal.
    hud->showOtherSkillDuration(SystemLayer::kSkillOtherDoorKey); // a row below it
    ASSERT_TRUE(runUntilCounted(kFootCoating, 300));
    ASSERT_EQ(indexOf(kFootCoating), 0) << "hidden, its place kept";
    EXPECT_FALSE(rowOf(kFootCoating)->getIsView());
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_FALSE(cellAt(0)->isVisible());
    EXPECT_EQ(indexOf(SystemLayer::kSkillOtherDoorKey), 1);
    EXPECT_FALSE(stage->getPlayer()->getIsFootCoating());
    // The end is told again on every frame while the row waits out its margin.
    stage->getPlayer()->setIsFootCoating(true);
    driver.step();
    EXPECT_FALSE(stage->getPlayer()->getIsFootCoating());
    EXPECT_TRUE(hud->getSkillObject(1)->getIsLock());
    // The recorder takes over only after frame 301, which is why its count starts at 302. From 302
    // to 601 makes 300 calls.
    hud->setDelegate(&recorder);
    ASSERT_TRUE(driver.runUntil([&] { return rowOf(kFootCoating) == nullptr; }, 400));
    EXPECT_EQ(rowOf(kFootCoating) == nullptr, true);
    // Frames 302..601 told the recorder, the last one with the removal.
    EXPECT_EQ(recorder.invokes[kFootCoating], 300);
    EXPECT_TRUE(isUsable(hud->getSkillObject(1)));
    EXPECT_EQ(indexOf(SystemLayer::kSkillOtherDoorKey), 0) << "the row below moves up";
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_TRUE(cellAt(0)->isVisible());
}

TEST_F(StageRunningSkillsTest, FiringAgainRestartsTheDurationWhileTheMarginGoesOn) {
    setSkillTimes(kFootCoating, 300, 600);
    ASSERT_NE(playWithSkills(kFootCoating, -1), nullptr);
    tapSkill(1);
    ASSERT_TRUE(runUntilCounted(kFootCoating, 100));
    // The margin is kept as a number, taken before the second tap, because the same row goes on
    // counting afterwards.
    int margin = rowOf(kFootCoating)->getCurrentMarginFps();
    tapSkill(1);
    SkillResultData* row = rowOf(kFootCoating);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(hud->getSkillRows().size(), 1u);
    // Without a restart the duration would be above 100 here. The single row and the larger margin
    // show that the running row was reused and not replaced by a new one.
    EXPECT_LE(row->getCurrentDurationFps(), 2) << "the tap pass and the firing pass";
    EXPECT_GT(row->getCurrentMarginFps(), margin);
}

TEST_F(StageRunningSkillsTest, TheKeyRowNeverCountsAndGoesWhenTheDoorTakesTheKey) {
    ASSERT_NE(playWithSkills(-1, -1), nullptr);
    hud->showOtherSkillDuration(SystemLayer::kSkillOtherDoorKey);
    // An unknown kind must be ignored, so the list still holds one row after two calls.
    hud->showOtherSkillDuration(7); // no other kind of row
    ASSERT_EQ(hud->getSkillRows().size(), 1u);
    SkillResultData* key = rowOf(SystemLayer::kSkillOtherDoorKey);
    EXPECT_EQ(key->getSkillFileName(), "door_key.png");
    EXPECT_EQ(key->getLoadType(), SKILL_LOAD_TYPE_FRAME);
    EXPECT_EQ(key->getSkillPos(), 0);
    // The frames run in normal play, where a skill's row would count 120 of them; both counters of
    // the key row must stay at zero.
    driver.step(120);
    EXPECT_EQ(key->getCurrentDurationFps(), 0);
    EXPECT_EQ(key->getCurrentMarginFps(), 0);
    ASSERT_NE(timerAt(0), nullptr);
    EXPECT_FLOAT_EQ(timerAt(0)->getPercentage(), 0.0f) << "no sweep";
    // The row waits for this call, as no counter ends it. The key pointer must not be used after
    // it.
    hud->removeSkillDuration(SystemLayer::kSkillOtherDoorKey);
    EXPECT_TRUE(hud->getSkillRows().empty());
    EXPECT_EQ(hud->getSkillTable()->numberOfCells(), 0);
    hud->removeSkillDuration(SystemLayer::kSkillOtherDoorKey); // no row: nothing
}

TEST_F(StageRunningSkillsTest, TwoRowsEndingOnOneFrameEndTogetherEachCountedOnce) {
    setSkillTimes(kFootCoating, 120, 60);
    setSkillTimes(kWaterWalk, 120, 60);
    ASSERT_NE(playWithSkills(kFootCoating, kWaterWalk), nullptr);
    hud->setDelegate(&recorder);
    // Two touches with different ids go down and up in the same pass, so both skills fire together
    // and their rows count in step. The offset of 5 puts each point just inside its button's
    // corner.
    const std::vector<engine::TouchPoint> touches = {
        {0, driver.worldRect(hud->getSkillButton(1)).origin + engine::Vec2{5, 5}},
        {1, driver.worldRect(hud->getSkillButton(2)).origin + engine::Vec2{5, 5}}};
    driver.touchesDown(touches);
    driver.touchesUp(touches);
    driver.step();
    ASSERT_EQ(hud->getSkillRows().size(), 2u);
    ASSERT_TRUE(runUntilCounted(kWaterWalk, 119));
    EXPECT_EQ(rowOf(kFootCoating)->getCurrentDurationFps(), 119);
    // Both rows reach 120 in this one step. Removing the first must not make the pass skip the
    // second or tell an end twice, so the recorder must hold exactly one call for each.
    driver.step();
    EXPECT_TRUE(hud->getSkillRows().empty());
    EXPECT_EQ(recorder.invokes, (std::map<int, int>{{kFootCoating, 1}, {kWaterWalk, 1}}));
    EXPECT_TRUE(isUsable(hud->getSkillObject(1)));
    EXPECT_TRUE(isUsable(hud->getSkillObject(2)));
}

TEST_F(StageRunningSkillsTest, AHealWhoseRowRanOutHealsAgain) {
    setSkillTimes(kBigHeal, 30, 30);
    StageScene* stage = playWithSkills(kBigHeal, -1);
    ASSERT_NE(stage, nullptr);
    PlayerObject* heroine = stage->getPlayer();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // She is set back to one hit point each round, so the second heal has to come from the
        // second tap.
        heroine->setHp(1);
        tapSkill(1);
        EXPECT_GT(heroine->getHp(), 1);
        // Duration and margin are both 30, so the row is gone within the 60 frames allowed. The
        // next round can start only when the button is usable again.
        ASSERT_TRUE(driver.runUntil([&] { return rowOf(kBigHeal) == nullptr; }, 60));
        ASSERT_TRUE(isUsable(hud->getSkillObject(1)));
    }
}

TEST_F(StageRunningSkillsTest, RowsSurviveAContinueAndCountAgainAfterItsCountdownWithOneButtonASlot) {
    // The long times keep the row alive through the game over and the continue; a short one could
    // end before the counters are compared.
    setSkillTimes(kInvincible, 1200, 1200);
    UserDataController::addContinueTicket(1);
    markTalksSeen();
    StageScene* stage = playWithSkills(kInvincible, kFootCoating);
    ASSERT_NE(stage, nullptr);
    tapSkill(1);
    ASSERT_TRUE(runUntilCounted(kInvincible, 20));
    // Her invincibility is taken off and her hit points set to zero by hand, which brings on the
    // game over while the skill's row still has most of its 1200 frames left.
    stage->getPlayer()->resetInvincible();
    stage->getPlayer()->setHp(0);
    ASSERT_TRUE(driver.runUntil([this] { return driver.findByType<GameOverLayer>() != nullptr; }, 600));
    GameOverLayer* layer = driver.findByType<GameOverLayer>();
    ASSERT_TRUE(driver.runUntil([layer] { return layer->getContinueButton() != nullptr; }, 120));
    // The count is read before the tap on continue, to compare it with the value during the new
    // countdown and again after ten frames of play.
    int counted = rowOf(kInvincible)->getCurrentDurationFps();
    ASSERT_TRUE(driver.tapNode(layer->getContinueButton()));
    driver.step(30); // the countdown
    EXPECT_EQ(rowOf(kInvincible)->getCurrentDurationFps(), counted) << "no count while the loop waits";
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 200));
    driver.step(10);
    EXPECT_GT(rowOf(kInvincible)->getCurrentDurationFps(), counted);
    for (int position = 1; position <= 3; ++position) {
        SkillObject* slot = hud->getSkillObject(position);
        // Positions 1 and 2 are equipped and must hold one button each. The centre was left at -1,
        // so slot 3 must be empty. A continue that built the buttons again on top of the old ones
        // would give two.
        EXPECT_EQ(driver.findAllByType<TZButton>(slot).size(), position <= 2 ? 1u : 0u) << position;
        // A slot holds its button and its icon, which makes two children, and the use mark is a
        // third where there is one.
        EXPECT_EQ(slot->getChildrenCount(), position <= 2 ? (slot->getUseMark() ? 3u : 2u) : 0u)
            << "one button and one icon a slot";
    }
}

} // namespace
