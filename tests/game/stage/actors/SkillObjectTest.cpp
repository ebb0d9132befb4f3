/*
 * Drives a skill button through taps, locking and repeated setup, and checks the counters of a
 * running skill. A tap raises a flag that isUseSkill hands out once and then clears, so reading it
 * changes the state. updateButton switches the button on and off but is ignored while lockButton
 * is in force, until unlockButton restores the icon. The skill's row decides whether the lock
 * takes hold: the stacking skill refuses it and the non-stacking one accepts it.
 */
#include "game/stage/actors/SkillObject.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/app/TZButton.h"
#include "game/stage/actors/ActorTestSupport.h"
#include "game/stage/actors/SkillResultData.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kStackingSkill = 99001;    // stack_flag 1, 300 frames and 300 frames of margin
constexpr int kNonStackingSkill = 99002; // stack_flag 0
// Tint the icon takes while the button is disabled or locked.
constexpr engine::Color3B kGrey{128, 128, 128};

class SkillObjectTest : public ActorTest {
protected:
    // Puts the node into the map before setup, so the button is built on a node that already has a
    // parent. The map keeps the node alive, so callers can use the bare pointer.
    SkillObject* addSkill(bool three, int id) {
        SkillObject* skill = SkillObject::create();
        skill->setPosition(320.0f, 300.0f);
        map->addChild(skill);
        skill->setup(three, id);
        return skill;
    }

    int tapSounds() const {
        // Counts the recorded sounds with exactly this name, which shows how many taps were
        // accepted even after the flag has been read.
        auto played = effects();
        return static_cast<int>(std::count(played.begin(), played.end(), "use_skill.mp3"));
    }
};

TEST_F(SkillObjectTest, EmptySlotHasNoButtonAndNeverReportsATap) {
    SkillObject* skill = addSkill(false, -1);
    EXPECT_EQ(skill->getChildrenCount(), 0u);
    // With id -1 there is no button, so these calls have nothing to act on and must still return
    // normally.
    skill->updateButton(true, true);
    skill->lockButton();
    driver.tap(engine::Vec2(320.0f, 300.0f));
    EXPECT_FALSE(skill->isUseSkill());
    EXPECT_EQ(tapSounds(), 0);
}

TEST_F(SkillObjectTest, TapsRaiseTheFlagOnceUntilRead) {
    SkillObject* skill = addSkill(false, kStackingSkill);
    ASSERT_NE(skill->getButton(), nullptr);
    driver.tapNode(skill->getButton());
    driver.tapNode(skill->getButton());
    EXPECT_EQ(tapSounds(), 2);
    EXPECT_TRUE(skill->isUseSkill());
    EXPECT_FALSE(skill->isUseSkill()) << "two taps before the frame fire once";

    // A touch that starts on the button but ends outside it is no tap.
    engine::Vec2 centre = driver.worldRect(skill->getButton()).origin + engine::Vec2(10.0f, 10.0f);
    // The touch starts 10 units in from the corner of the button's rectangle. A step after each
    // event lets it be handled before the next one arrives.
    driver.touchDown(centre);
    driver.step();
    driver.touchMove(engine::Vec2(20.0f, 1000.0f));
    driver.step();
    driver.touchUp(engine::Vec2(20.0f, 1000.0f));
    driver.step();
    EXPECT_FALSE(skill->isUseSkill());
    EXPECT_EQ(tapSounds(), 2);
}

TEST_F(SkillObjectTest, ButtonAndIconScaleByTheNumberOfButtons) {
    struct Case {
        bool three;
        float buttonScale;
        float iconScale;
    };
    // The icon is four times the button scale: 0.9 * 4 = 3.6 with three buttons, 1.0 * 4 = 4.0
    // otherwise.
    for (const Case& c : {Case{true, 0.9f, 3.6f}, Case{false, 1.0f, 4.0f}}) {
        SkillObject* skill = addSkill(c.three, kStackingSkill);
        EXPECT_EQ(skill->getButton()->getScale(), c.buttonScale);
        EXPECT_EQ(skill->getIcon()->getScale(), c.iconScale);
        EXPECT_EQ(skill->getIcon()->getLocalZOrder(), 1);
        EXPECT_EQ(skill->getIcon()->getPosition(),
                  engine::Vec2(0.0f, 0.1f * skill->getIcon()->getContentSize().height));
        EXPECT_EQ(skill->getFileName(), "skill_001.png");
        EXPECT_EQ(skill->getMaxDurationFps(), 300);
        EXPECT_EQ(skill->getMarginFps(), 300);
        EXPECT_FALSE(skill->getIsCancel());
    }
}

TEST_F(SkillObjectTest, StackingSkillIsNeverLockedButGreysWhileItRuns) {
    SkillObject* skill = addSkill(false, kStackingSkill);
    skill->lockButton();
    EXPECT_FALSE(skill->getIsLock());
    EXPECT_EQ(skill->getUseMark(), nullptr);

    // Disabling goes further than the grey tint: touch is switched off too, so the tap below does
    // not raise the flag.
    skill->updateButton(false, true);
    EXPECT_TRUE(skill->getButton()->getIsDisabled());
    EXPECT_FALSE(skill->getButton()->isTouchEnabled());
    EXPECT_EQ(skill->getIcon()->getColor(), kGrey);
    driver.tapNode(skill->getButton());
    EXPECT_FALSE(skill->isUseSkill());

    skill->updateButton(true, true);
    EXPECT_FALSE(skill->getButton()->getIsDisabled());
    EXPECT_EQ(skill->getIcon()->getColor(), engine::Color3B::white());
    driver.tapNode(skill->getButton());
    EXPECT_TRUE(skill->isUseSkill());
}

TEST_F(SkillObjectTest, LockedButtonShowsTheOverlayAndStaysTouchableToCancel) {
    SkillObject* skill = addSkill(false, kNonStackingSkill);
    EXPECT_TRUE(skill->getIsCancel());
    skill->lockButton();
    EXPECT_TRUE(skill->getIsLock());
    EXPECT_EQ(skill->getIcon()->getColor(), kGrey);
    engine::Sprite* mark = skill->getUseMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPictureName(), "use_skill.png");
    EXPECT_EQ(mark->getScale(), 4.0f);
    EXPECT_EQ(mark->getLocalZOrder(), 3);
    TZButton* button = skill->getButton();
    EXPECT_EQ(mark->getPosition(),
              engine::Vec2(button->getPositionX(),
                           button->getPositionY() + 0.3f * button->getContentSize().height));
    EXPECT_TRUE(driver.isShown(mark));

    skill->updateButton(true, true); // ignored while locked
    EXPECT_EQ(skill->getIcon()->getColor(), kGrey);
    // A call that would disable an unlocked button leaves touch on here, otherwise the second tap
    // could not cancel the skill.
    skill->updateButton(false, false);
    EXPECT_TRUE(button->isTouchEnabled());
    driver.tapNode(button);
    EXPECT_TRUE(skill->isUseSkill()) << "a second tap can cancel";

    // Unlocking hides the overlay instead of deleting it, so the pointer taken earlier stays valid
    // for the checks below.
    skill->unlockButton();
    EXPECT_FALSE(skill->getIsLock());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(skill->getIcon()->getColor(), engine::Color3B::white());
    EXPECT_FALSE(button->getIsDisabled());

    skill->lockButton();
    EXPECT_EQ(skill->getUseMark(), mark) << "the overlay is made once and shown again";
    EXPECT_TRUE(mark->isVisible());
}

TEST_F(SkillObjectTest, RepeatedSetupLeavesOneButtonOneIconAndNoLock) {
    SkillObject* skill = addSkill(false, kNonStackingSkill);
    skill->lockButton();
    // Setup runs while the lock and overlay are still in place, so it has to clear both itself and
    // leave getUseMark null.
    skill->setup(false, kNonStackingSkill);
    EXPECT_EQ(skill->getChildrenOfType<TZButton>().size(), 1u);
    EXPECT_EQ(skill->getChildrenCount(), 2u) << "button and icon, the old overlay gone";
    EXPECT_FALSE(skill->getIsLock());
    EXPECT_EQ(skill->getUseMark(), nullptr);
    driver.tapNode(skill->getButton());
    EXPECT_TRUE(skill->isUseSkill());

    // Setting the slot up empty afterwards empties the node.
    skill->setup(false, -1);
    EXPECT_EQ(skill->getChildrenCount(), 0u);
    EXPECT_EQ(skill->getButton(), nullptr);
}

TEST_F(SkillObjectTest, SkillWithoutRowGivesAnEmptyIconAndIsLogged) {
    // The problem count is a running total, so the check compares it with a value taken just
    // before.
    long problems = engine::Log::problemCount();
    SkillObject* skill = addSkill(false, 424242);
    EXPECT_EQ(engine::Log::problemCount(), problems + 1);
    ASSERT_NE(skill->getIcon(), nullptr);
    EXPECT_EQ(skill->getIcon()->getContentSize(), engine::Size());
    EXPECT_EQ(skill->getMaxDurationFps(), 0);
    EXPECT_EQ(skill->getMarginFps(), 0);
}

/// The first call on which `progress` is true, at most `limit` calls.
int firstTrueCall(const std::function<bool()>& progress, int limit) {
    // Calls are counted from 1, which leaves 0 free to mean that progress was not true within the
    // limit.
    for (int call = 1; call <= limit; ++call) {
        if (progress()) {
            return call;
        }
    }
    return 0;
}

TEST_F(SkillObjectTest, RunningSkillRecordCountsItsDurationAndMargin) {
    engine::RefPtr<SkillResultData> empty = SkillResultData::create();
    EXPECT_EQ(empty->getSkillId(), 0);
    EXPECT_EQ(empty->getSkillFileName(), "");
    EXPECT_EQ(empty->getLoadType(), SKILL_LOAD_TYPE_FILE);
    EXPECT_EQ(empty->getMaxDurationFps(), 0);
    EXPECT_FALSE(empty->getIsView());

    struct Case {
        int frames;
        int firstFinish; // first true of isFinishProgress
        int firstMargin; // first true of isMarginProgress
    };
    // For n frames the finish check turns true on call n and the margin check on call n + 1, so
    // 300 gives 300 and 301. With 0 frames both are true on the first call.
    for (const Case& c : {Case{300, 300, 301}, Case{0, 1, 1}, Case{1, 1, 2}}) {
        engine::RefPtr<SkillResultData> record = SkillResultData::create();
        record->setMaxDurationFps(c.frames);
        record->setMarginFps(c.frames);
        EXPECT_EQ(firstTrueCall([&] { return record->isFinishProgress(); }, 1000), c.firstFinish) << c.frames;
        // The same record serves both runs, so the finish calls must not advance the margin count;
        // a shared counter would make the margin true too early.
        EXPECT_EQ(firstTrueCall([&] { return record->isMarginProgress(); }, 1000), c.firstMargin) << c.frames;
    }
}

} // namespace
