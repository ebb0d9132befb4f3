// Skills fired from the HUD's buttons: first and second taps, rows, what ends them, and the faults
// mended in the heal and the shot.
#include "StageTestSupport.h"
#include "game/app/StartScenes.h"
#include "game/data/UserDataController.h"
#include "game/stage/actors/Bullet.h"

namespace {

// Equips skills, opens a corridor stage and taps the HUD's buttons, then checks what each tap does
// to the heroine, to the shots and to the skill rows. The skills and the world are saved before
// the stage opens, and a tap needs a further frame before its skill has fired. Skill rows are the
// link between the tests: they show whether a tap opened, restarted or cancelled a skill, or was
// ignored. The last test needs no stage and checks how the text of a start stage is parsed.
class StageSkillsTest : public StageTest {
protected:
    /// Opens a corridor stage with these skills on the left, right and centre buttons.
    /// The centre button is there from world 3 on.
    StageScene* playWithSkills(int left, int right, int centre = -1, int world = 1) {
        // The outfit is written before the stage is opened, so the HUD is built with these skills.
        // An id of -1 stands for a button without a skill.
        UserDataController::updateOutfitLeftSkillId(left);
        UserDataController::updateOutfitRightSkillId(right);
        UserDataController::updateOutfitCenterSkillId(centre);
        UserDataController::updateWorld(world); // the centre button comes with the record's world
        writeMap(corridor(60));
        return openAndPlay(world);
    }
    /// Taps the button of `position`; the skill fires on the pass after the tap.
    void tapSkill(StageScene* stage, int position) {
        ASSERT_TRUE(driver.tapNode(stage->getSystemLayer()->getSkillButton(position)));
        driver.step();
    }
    // Counts the rows instead of looking for one, so a second row opened by mistake shows up as 2.
    static int rowsOf(StageScene* stage, int skillId) {
        int rows = 0;
        for (const auto& row : stage->getSystemLayer()->getSkillRows()) {
            rows += row->getSkillId() == skillId ? 1 : 0;
        }
        return rows;
    }
};

} // namespace

TEST_F(StageSkillsTest, ATapOnASkillButtonNeverCountsAsHoldingTheScreen) {
    StageScene* stage = playWithSkills(4, -1);
    ASSERT_NE(stage, nullptr);
    // The point lies 5 pixels inside the button's corner, so the touch begins on the button and
    // not on the stage beside it.
    engine::Vec2 onButton =
        driver.worldRect(stage->getSystemLayer()->getSkillButton(1)).origin + engine::Vec2{5, 5};
    driver.touchDown(onButton);
    // The finger rests for two frames, long enough for a wrongly counted hold to show before it is
    // lifted.
    driver.step(2);
    EXPECT_FALSE(stage->getIsTouching());
    driver.touchUp(onButton);
    driver.step(2);
    EXPECT_EQ(rowsOf(stage, 4), 1);
}

TEST_F(StageSkillsTest, LeftAndRightInOneFrameFireLeftFirst) {
    StageScene* stage = playWithSkills(4, 11);
    ASSERT_NE(stage, nullptr);
    SystemLayer* hud = stage->getSystemLayer();
    // The right button is listed first and has the lower touch id. If the skills fired in the
    // order of the touches, 11 would come before 4.
    const std::vector<engine::TouchPoint> touches = {
        {0, driver.worldRect(hud->getSkillButton(2)).origin + engine::Vec2{5, 5}},
        {1, driver.worldRect(hud->getSkillButton(1)).origin + engine::Vec2{5, 5}}};
    driver.touchesDown(touches);
    // Both fingers go down and up with no step between, so the stage meets the two taps in one
    // frame.
    driver.touchesUp(touches);
    driver.step(2);
    // Rows are appended as skills fire, so their order in the list tells which one fired first.
    ASSERT_EQ(hud->getSkillRows().size(), 2u);
    EXPECT_EQ(hud->getSkillRows()[0]->getSkillId(), 4);
    EXPECT_EQ(hud->getSkillRows()[1]->getSkillId(), 11);
}

TEST_F(StageSkillsTest, ASecondTapRestartsATimedSkillAndCancelsAPassingOne) {
    // World 3 is needed here because skill 40 sits on the centre button.
    StageScene* stage = playWithSkills(4, 3, 40, 3);
    ASSERT_NE(stage, nullptr);
    PlayerObject* heroine = stage->getPlayer();
    tapSkill(stage, 1);
    EXPECT_TRUE(heroine->getIsFootCoating());
    // Thirty frames let the row's count climb, so a count of 2 or less after the second tap can
    // come from a restart alone.
    driver.step(30);
    tapSkill(stage, 1);
    EXPECT_EQ(rowsOf(stage, 4), 1) << "one row, its count restarted";
    EXPECT_LE(stage->getSystemLayer()->getSkillRows()[0]->getCurrentDurationFps(), 2);

    // Position 2 carries skill 3 and position 3 carries skill 40. For both, the first tap opens a
    // row and sets a flag on her, and the second takes both away.
    for (int position : {2, 3}) {
        int id = position == 2 ? 3 : 40;
        SCOPED_TRACE(id);
        tapSkill(stage, position);
        EXPECT_EQ(rowsOf(stage, id), 1);
        EXPECT_TRUE(id == 3 ? heroine->getIsIgnoreStepUp() : heroine->getIsIgnoreWarp());
        tapSkill(stage, position);
        EXPECT_EQ(rowsOf(stage, id), 0);
        EXPECT_FALSE(id == 3 ? heroine->getIsIgnoreStepUp() : heroine->getIsIgnoreWarp());
    }
}

TEST_F(StageSkillsTest, TheEndOfATimedRowUndoesItsSkillAndOnlyThat) {
    // No skill is equipped: the effects are set directly on her, so removal is tested without any
    // row or tap.
    StageScene* stage = playWithSkills(-1, -1);
    ASSERT_NE(stage, nullptr);
    PlayerObject* heroine = stage->getPlayer();
    heroine->setIsFootCoating(true);
    heroine->setIsOverWater(true);
    heroine->setIsIgnoreWaterfall(true);
    heroine->setIsIgnoreMovingWalkway(true);
    // Her power is kept from before the doubling, so the check at the end shows that the
    // multiplier of skill 20 is gone entirely.
    int power = heroine->getPower();
    heroine->multPower(20, 2.0f);
    heroine->setInvincible();
    for (int id : {1, 2, 3, 10, 21, 40, 60, 61, 99}) {
        stage->removeSkillInvoke(id); // harmless for the others, also when called again and again
    }
    EXPECT_TRUE(heroine->getIsFootCoating());
    // Between them, these six ids must clear the four flags, the power multiplier and the
    // invincibility set above.
    for (int id : {4, 11, 12, 20, 30, 50}) {
        stage->removeSkillInvoke(id);
    }
    EXPECT_FALSE(heroine->getIsFootCoating());
    EXPECT_FALSE(heroine->getIsOverWater());
    EXPECT_FALSE(heroine->getIsIgnoreWaterfall());
    EXPECT_FALSE(heroine->getIsIgnoreMovingWalkway());
    EXPECT_EQ(heroine->getPower(), power);
    EXPECT_FALSE(heroine->getIsInvincible());
}

TEST_F(StageSkillsTest, TheHealTappedAgainWhileItsRowRunsHealsOnce) {
    StageScene* stage = playWithSkills(21, -1);
    ASSERT_NE(stage, nullptr);
    PlayerObject* heroine = stage->getPlayer();
    // With 1 HP left there is room to heal, so any heal shows as a higher value.
    heroine->setHp(1);
    tapSkill(stage, 1);
    EXPECT_GT(heroine->getHp(), 1);
    EXPECT_EQ(rowsOf(stage, 21), 1);
    // Her HP goes back to 1 while the row still runs. Without this, a second heal might be hidden
    // by HP that was already full.
    heroine->setHp(1);
    tapSkill(stage, 1);
    // One more frame gives a late heal the chance to appear before the check.
    driver.step();
    EXPECT_EQ(heroine->getHp(), 1) << "no second heal while the row runs";
    EXPECT_EQ(rowsOf(stage, 21), 1);
}

TEST_F(StageSkillsTest, TheShotSkillFiresAShotAndOpensItsRow) {
    StageScene* stage = playWithSkills(60, -1);
    ASSERT_NE(stage, nullptr);
    tapSkill(stage, 1);
    // This must hold before anything else is read: one tap makes exactly one shot, not one for
    // each frame the row runs.
    ASSERT_EQ(stage->getPlayerBullets().size(), 1u);
    EXPECT_EQ(rowsOf(stage, 60), 1);
}

TEST(StageFlag, TheStageFlagTakesThreeWholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int world, dungeon, stage;
    };
    // The accepted texts show that numbers may have more than one digit. The refused ones have too
    // few or too many parts, a letter, an empty middle part, a leading minus or something left
    // over after the last number.
    const Case cases[] = {{"1-1-1", true, 1, 1, 1},     {"2-7-7", true, 2, 7, 7},
                          {"10-3-12", true, 10, 3, 12}, {"1-1", false, 0, 0, 0},
                          {"1-1-1-1", false, 0, 0, 0},  {"a-1-1", false, 0, 0, 0},
                          {"1--1", false, 0, 0, 0},     {"-1-1-1", false, 0, 0, 0},
                          {"", false, 0, 0, 0},         {"1-1-1x", false, 0, 0, 0}};
    for (const Case& c : cases) {
        int world = 0;
        int dungeon = 0;
        int stage = 0;
        EXPECT_EQ(StartScenes::parseStage(c.text, world, dungeon, stage), c.ok) << c.text;
        // The three numbers are compared for accepted texts alone; what a refused text leaves in
        // them is not part of this check.
        if (c.ok) {
            EXPECT_EQ(world, c.world);
            EXPECT_EQ(dungeon, c.dungeon);
            EXPECT_EQ(stage, c.stage);
        }
    }
}
