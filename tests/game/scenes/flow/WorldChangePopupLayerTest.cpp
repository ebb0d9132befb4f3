/*
 * Drives the world-change popup with simulated taps and frame steps, and checks what it shows,
 * stores and opens. Most tests let the fixture put the popup on a fresh scene, tap its buttons by
 * node name, and then read the popup, the stored user data, the recorded sounds and the screen
 * that follows. The path runs from a world button to a confirmation dialog that reports to the
 * popup. Confirming stores the world, then leads to the title, either at once or after a talk if
 * none of that world was seen.
 */
#include "game/scenes/flow/WorldChangePopupLayer.h"

#include "FlowTestSupport.h"
#include "engine/core/TemplateFiller.h"
#include "engine/ui/Button.h"
#include "game/app/AppConstant.h"
#include "game/app/LocalizedString.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/talk/TalkLayer.h"

namespace {

class WorldChangePopupLayerTest : public FlowTest {
protected:
    void SetUp() override { launch(); }

    // Each call shows a new scene, so a test may open the popup repeatedly and name lookups then
    // meet the latest one. The returned pointer is borrowed: a test that reads the popup after it
    // has left the scene must hold its own reference.
    WorldChangePopupLayer* open(int clearedWorlds) {
        scene = engine::Scene::create();
        show(scene);
        WorldChangePopupLayer* popup = WorldChangePopupLayer::createLayer(clearedWorlds);
        scene->addChild(popup, 900);
        driver.step();
        return popup;
    }

    // Null stands both for no node of that name and for a node that is not a button.
    engine::Button* button(const char* name) {
        return dynamic_cast<engine::Button*>(driver.findByName(name));
    }

    ComPopupLayer* confirmation() { return dynamic_cast<ComPopupLayer*>(driver.findByName("confirmDialog")); }

    /// Presses world `n` and answers its confirmation.
    void choose(int n, bool ok) {
        // A failed ASSERT returns from this helper only, so the calling test still runs on to its
        // own checks.
        ASSERT_TRUE(driver.tapNode(button(("world" + std::to_string(n) + "Button").c_str())));
        ComPopupLayer* dialog = confirmation();
        ASSERT_NE(dialog, nullptr);
        if (ok) {
            ASSERT_TRUE(driver.tapNode(dialog->getOkButton()));
        } else {
            ASSERT_TRUE(driver.tapNode(dialog->getCloseButton()));
            // Refusing needs more frames than accepting, because the dialog must be gone before a
            // test looks for it again.
            driver.step(10);
        }
        driver.step();
    }

    engine::Scene* scene = nullptr;
};

TEST_F(WorldChangePopupLayerTest, TheSecondWorldCarriesItsStarOnlyOnceTwoWorldsAreCleared) {
    const std::string hard = AppConstant::getWorldName(AppConstant::WORLD_2);
    open(1);
    EXPECT_EQ(button("world1Button")->getTitleText(),
              "W1: " + AppConstant::getWorldName(AppConstant::WORLD_1) + " [☆]");
    // The brackets hold a U+3000 ideographic space here, not an ASCII blank, so the two do not
    // compare equal.
    EXPECT_EQ(button("world2Button")->getTitleText(), "W2: " + hard + " [\u3000]");
    open(2);
    EXPECT_EQ(button("world2Button")->getTitleText(), "W2: " + hard + " [☆]");
}

TEST_F(WorldChangePopupLayerTest, TheThirdWorldIsDarkAndCannotBePressed) {
    open(2);
    engine::Button* third = button("world3Button");
    EXPECT_EQ(third->getTitleText(), "W3: Coming Soon");
    EXPECT_EQ(third->getTitleColor(), (engine::Color3B{30, 30, 30}));
    // Counted before the tap, so that an equal count afterwards shows the press made no sound.
    const size_t before = effects().size();
    driver.tapNode(third);
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(effects().size(), before);
}

TEST_F(WorldChangePopupLayerTest, TheMarkerStandsAtTheCurrentWorldAndAtWorldOneForOddValues) {
    for (int stored : {1, 2, 3, 5, 0}) {
        UserDataController::updateWorld(stored);
        open(2);
        // Values outside 1 to 3 fall back to world 1, so 5 and 0 both expect it, while 3 still
        // marks the third button although that one cannot be pressed.
        const int expected = (stored >= 1 && stored <= 3) ? stored : 1;
        engine::Button* at = button(("world" + std::to_string(expected) + "Button").c_str());
        engine::Node* marker = driver.findByName("worldMarker");
        ASSERT_NE(marker, nullptr);
        EXPECT_FLOAT_EQ(marker->getPositionY(), at->getPositionY()) << stored;
        // The marker lies left of the button's position by 0.4 of its width: at x 320 with a width
        // of 200 it would stand at 240.
        EXPECT_FLOAT_EQ(marker->getPositionX(), at->getPositionX() - 0.4f * at->getContentSize().width)
            << stored;
    }
}

TEST_F(WorldChangePopupLayerTest, PressingAWorldAsksWithItsOwnMessage) {
    WorldChangePopupLayer* popup = open(2);
    ASSERT_TRUE(driver.tapNode(button("world2Button")));
    EXPECT_EQ(effects().back(), "click.mp3");
    // The press alone records the choice; nothing needs to be confirmed for that.
    EXPECT_EQ(popup->getSelectedWorld(), 2);
    ComPopupLayer* dialog = confirmation();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), popup);
    EXPECT_EQ(dialog->getDelegate(), popup);
    EXPECT_TRUE(
        hasLabel(dialog, engine::TemplateFiller::fill(LocalizedString("WORLD_CHANGE_WORLD2_MES"),
                                                      {AppConstant::getWorldName(AppConstant::WORLD_2)})));
}

TEST_F(WorldChangePopupLayerTest, ConfirmingStoresTheWorldTheCharacterAndDungeonOne) {
    struct Case {
        int world;
        int characterBefore;
        int characterAfter;
    };
    // World 2 turns character 0 into 2, and world 1 turns 2 back into 0 or leaves 0 as it is.
    const Case cases[] = {{2, 0, 2}, {1, 2, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        TalkManageController::insertTalkManage(c.world, 5, true); // a talk of the world was seen
        UserDataController::updateWorld(1);
        UserDataController::updateCharacter(c.characterBefore);
        // Starts away from 1, so the 1 read at the end must come from the confirmation.
        store().setIntegerForKey(DungeonSelectScene::kDungeonIndexKey, 4);
        open(2);
        choose(c.world, true);
        EXPECT_EQ(UserDataController::getWorld(), c.world);
        EXPECT_EQ(UserDataController::getCharacter(), c.characterAfter);
        // Drops what is held only in memory, so the value read next must have reached the disk.
        store().reloadFromDisk();
        EXPECT_EQ(store().getIntegerForKey(DungeonSelectScene::kDungeonIndexKey), 1) << "flushed";
        EXPECT_NE(screen<TitleScene>(), nullptr) << "a talk of the world was seen: the title at once";
    }
}

TEST_F(WorldChangePopupLayerTest, AWorldWithNoTalkSeenOpensTheIntroductionWithTheMusicLowered) {
    // Music that is on drops to 0.1 during the talk; music that is off must stay at 0 and not be
    // raised to 0.1.
    for (float music : {0.8f, 0.0f}) {
        SCOPED_TRACE(music);
        app.setIsMusic(music);
        audio().setBackgroundMusicVolume(music);
        WorldChangePopupLayer* popup = open(2);
        choose(2, true);
        TalkLayer* talk = screen<TalkLayer>();
        ASSERT_NE(talk, nullptr);
        EXPECT_EQ(talk->getParent(), popup);
        EXPECT_EQ(talk->getLocalZOrder(), 99);
        EXPECT_EQ(talk->getWorldId(), 0);
        EXPECT_EQ(talk->getTalkId(), 201);
        EXPECT_EQ(talk->getDelegate(), popup);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), music > 0.0f ? 0.1f : 0.0f);
        EXPECT_EQ(screen<TitleScene>(), nullptr) << "the title waits for the talk";

        talk->finishTalk();
        driver.step();
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), music);
        EXPECT_NE(screen<TitleScene>(), nullptr);
        // World 2 therefore still counts as having no talk seen, which is why the loop's second
        // pass meets the introduction again.
        EXPECT_FALSE(TalkManageController::getCount(2)) << "talk 201 is recorded under world 0";
    }
}

TEST_F(WorldChangePopupLayerTest, ClosingTheConfirmationKeepsThePopupAndTheChoice) {
    WorldChangePopupLayer* popup = open(2);
    choose(2, false);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getSelectedWorld(), 2);
    // The choice of 2 lives in the popup alone until it is confirmed, so the stored world is
    // unchanged.
    EXPECT_EQ(UserDataController::getWorld(), 1);
    EXPECT_EQ(confirmation(), nullptr);
}

TEST_F(WorldChangePopupLayerTest, CancelSquashesTheWindowForAFiftiethOfASecondThenLeaves) {
    // The reference keeps the popup alive after it leaves the scene, so its parent and container
    // can still be read.
    engine::RefPtr<WorldChangePopupLayer> popup(open(1));
    ASSERT_TRUE(driver.tapNode(button("cancelButton")));
    EXPECT_EQ(effects().back(), "cancel.mp3");
    EXPECT_EQ(popup->getParent(), scene) << "still there while it squashes";
    // A fiftieth of a second is 0.02 s, less than two frames at 60 per second, so four steps leave
    // room to finish and leave.
    driver.step(4);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FLOAT_EQ(popup->getContainer()->getScaleY(), 0.0f);
}

TEST_F(WorldChangePopupLayerTest, NothingBelowThePopupCanBeTouched) {
    int touchesBelow = 0;
    // Built by hand instead of through open, because the button must share the scene with the
    // popup and lie under its order of 900.
    scene = engine::Scene::create();
    show(scene);
    auto* below = engine::Button::create("common_button.png");
    below->setPosition(320.0f, 100.0f);
    below->addClickEventListener([&](engine::Ref*) { ++touchesBelow; });
    scene->addChild(below);
    scene->addChild(WorldChangePopupLayer::createLayer(1), 900);
    driver.step();
    driver.tapNode(below);
    EXPECT_EQ(touchesBelow, 0);
    driver.pressBack();
    EXPECT_NE(screen<WorldChangePopupLayer>(), nullptr) << "the back key does nothing";
}

} // namespace
