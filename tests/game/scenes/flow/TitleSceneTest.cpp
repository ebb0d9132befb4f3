/*
 * Tests of the title screen: which buttons show for a language and a number of cleared worlds,
 * where they stand and where they lead. A test launches the game, writes any clears and current
 * world it needs to the user data, and only then opens the title with visitTitle(); nodes are
 * found by their names. The derived fixtures run the same steps with another window size or with a
 * signed-in player, which they pass to the base constructor.
 */
#include "game/scenes/flow/TitleScene.h"

#include "FlowTestSupport.h"
#include "engine/ui/Button.h"
#include "game/app/AppConstant.h"
#include "game/app/LocalizedString.h"
#include "game/data/SqlConnection.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/WorldChangePopupLayer.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/side/OtherSelectScene.h"

#include <algorithm>

namespace {

// The row below the start button. The world button is not part of it, since it depends on cleared
// worlds.
const char* const kMenuButtons[] = {"rankingButton", "bookButton", "gachaButton", "shopButton",
                                    "otherButton"};

class TitleSceneTest : public FlowTest {
protected:
    using FlowTest::FlowTest;

    TitleScene* visitTitle() {
        show(TitleScene::createScene(false));
        return screen<TitleScene>();
    }

    /// Exactly worlds 1..n with their last stage cleared.
    static void clearWorlds(int n) {
        // Deleting first makes the count exact when a test calls this again; with 0 the table
        // stays empty. One row per world is enough for the title to show the world button.
        SqlConnection(DBType::User).execute("delete from stage_clear");
        for (int world = 1; world <= n; ++world) {
            StageClearController::insert(StageClearData{world, 6, 5});
        }
    }

    engine::Node* named(const char* name) { return driver.findByName(name); }
    bool shown(const char* name) {
        // A node found by name may still be hidden, so both existing and being shown are asked
        // for.
        engine::Node* node = named(name);
        return node && driver.isShown(node);
    }
    /// Taps a shown button of the title and lets the scene switch happen.
    void tapButton(const char* name) {
        // A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(driver.tapNode(named(name))) << name;
        driver.step();
    }
};

TEST_F(TitleSceneTest, WhatEachLanguageShowsWithAndWithoutClearedWorlds) {
    for (const char* language : {"ja", "en"}) {
        for (int worlds : {0, 1, 2}) {
            SCOPED_TRACE(std::string(language) + " with " + std::to_string(worlds) + " cleared worlds");
            // The language is set at launch, so each combination starts the game again.
            launch(language);
            clearWorlds(worlds);
            const size_t requestsBefore = http->requests().size();
            visitTitle();
            const bool japanese = std::string(language) == "ja";
            EXPECT_EQ(shown("startButton"), japanese);
            EXPECT_EQ(named("startMarker") != nullptr, japanese);
            for (const char* button : kMenuButtons) {
                EXPECT_EQ(shown(button), japanese) << button;
            }
            EXPECT_EQ(shown("worldButton"), worlds >= 1);
            EXPECT_EQ(named("languageNotice") != nullptr, !japanese);
            EXPECT_NE(named("creditLine"), nullptr);
            EXPECT_EQ(http->requests().size() - requestsBefore, japanese ? 1u : 0u)
                << "the event is asked for in Japanese only";
        }
    }
}

TEST_F(TitleSceneTest, TheMenuRowHangsBelowTheWorldButtonOrTheStartButton) {
    launch();
    const engine::Size win = driver.director().getWinSize();
    for (int worlds : {0, 1}) {
        SCOPED_TRACE(worlds);
        clearWorlds(worlds);
        visitTitle();
        engine::Node* start = named("startButton");
        const float startHeight = start->getContentSize().height;
        // At 640 x 1136 this is 206.5 + 250 = 456.5. The start button is 170.4 high there, so
        // without cleared worlds the row lies at 456.5 - 255.6 = 200.9.
        const float plainStartY = 2.0f * win.height / 11.0f + 250.0f; // the start picture's own height
        float rowY = 0.0f;
        if (worlds == 0) {
            EXPECT_FLOAT_EQ(start->getPositionY(), plainStartY);
            rowY = start->getPositionY() - 1.5f * startHeight;
        } else {
            // At the same size a cleared world lifts the start button by 85.2 to 541.7. The world
            // button, 102.2 high, then lies at 541.7 - 85.2 - 102.2 = 354.3 and the row at 354.3 -
            // 143.1 = 211.2.
            EXPECT_NEAR(start->getPositionY(), plainStartY + 0.075f * win.height, 1e-3);
            engine::Node* world = named("worldButton");
            EXPECT_FLOAT_EQ(world->getContentSize().width, start->getContentSize().width);
            EXPECT_FLOAT_EQ(world->getContentSize().height, 0.6f * startHeight);
            EXPECT_FLOAT_EQ(world->getPositionY(),
                            start->getPositionY() - startHeight / 2.0f - world->getContentSize().height);
            rowY = world->getPositionY() - 1.4f * world->getContentSize().height;
        }
        for (const char* button : kMenuButtons) {
            EXPECT_FLOAT_EQ(named(button)->getPositionY(), rowY) << button;
        }
        // Symmetric about the middle of the screen.
        auto x = [&](const char* name) { return named(name)->getPositionX(); };
        // Two places mirrored about the middle add up to the full width.
        EXPECT_FLOAT_EQ(x("rankingButton") + x("otherButton"), win.width);
        EXPECT_FLOAT_EQ(x("bookButton") + x("gachaButton"), win.width);
        EXPECT_FLOAT_EQ(x("shopButton"), win.width / 2.0f);
        EXPECT_NEAR(named("shopButton")->getBoundingBox().size.width, 0.8f * startHeight, 1e-3);
        EXPECT_NEAR(named("rankingButton")->getBoundingBox().size.width, 0.8f * startHeight, 1e-3);
    }
}

TEST_F(TitleSceneTest, TheWorldButtonNamesTheCurrentWorld) {
    launch();
    clearWorlds(1);
    // Set before the visit; one cleared world makes the button show and the current world picks
    // its text.
    UserDataController::updateWorld(2);
    visitTitle();
    auto* world = dynamic_cast<engine::Button*>(named("worldButton"));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getTitleText(), "W2: " + AppConstant::getWorldName(AppConstant::WORLD_2));
}

TEST_F(TitleSceneTest, AnotherLanguageGetsTheNoticeInTheCommonDialog) {
    launch("en");
    visitTitle();
    engine::Node* notice = named("languageNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 99);
    EXPECT_TRUE(hasLabel(notice,
                         "This application doesn't correspond to anything but Japanese. Please make the "
                         "linguistic setting of setting Japanese and restart application."));
}

TEST_F(TitleSceneTest, TheBackKeyDoesNothingOnTheTitle) {
    launch();
    TitleScene* title = visitTitle();
    const size_t effectsBefore = effects().size();
    driver.pressBack();
    driver.step();
    EXPECT_EQ(screen<TitleScene>(), title);
    // A scene switch waiting for the next frame would not show in the check above, so it is looked
    // for as well.
    EXPECT_EQ(driver.director().getNextScene(), nullptr);
    EXPECT_EQ(effects().size(), effectsBefore);
}

TEST_F(TitleSceneTest, StartLeadsToTheFirstStageBeforeAnyClearAndToDungeonSelectionAfter) {
    launch();
    visitTitle();
    tapButton("startButton");
    EXPECT_NE(screen<PrepareScene>(), nullptr);
    EXPECT_EQ(effects().back(), "click.mp3");
    const ChallengeStageInfo stage = app.getCurrentChallengeStageInfo();
    EXPECT_EQ(stage.worldId, 1);
    EXPECT_EQ(stage.dungeonId, 1);
    EXPECT_EQ(stage.dungeonName, AppConstant::getDungeonName(AppConstant::DUNGEON_TYPE_RPG));
    EXPECT_EQ(stage.stageId, 1);
    EXPECT_EQ(stage.stageName, std::string(LocalizedString("DUNGEON_SUB_NAME", "")) + " 1");

    // A single cleared stage is enough to change where the button leads. The title is opened again
    // because the first tap left it.
    StageClearController::insert(StageClearData{1, 1, 1});
    visitTitle();
    tapButton("startButton");
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
}

TEST_F(TitleSceneTest, EveryMenuButtonClicksFirstAndOpensItsScreen) {
    struct Case {
        const char* button;
        std::function<bool()> opened;
    };
    // The shop button is expected to leave the title in place with its start button shown. The
    // ranking button is tested in SignedInTitleTest.
    const Case cases[] = {
        {"bookButton", [this] { return screen<PicturebookSelectScene>() != nullptr; }},
        {"gachaButton", [this] { return screen<GachaScene>() != nullptr; }},
        {"otherButton", [this] { return screen<OtherSelectScene>() != nullptr; }},
        {"shopButton",
         [this] { return screen<TitleScene>() != nullptr && driver.isShown(named("startButton")); }},
        {"worldButton", [this] { return screen<WorldChangePopupLayer>() != nullptr; }},
    };
    launch();
    // Needed for the world button, which tapButton() could not tap on a title without cleared
    // worlds.
    clearWorlds(1);
    for (const Case& c : cases) {
        visitTitle();
        const size_t before = effects().size();
        tapButton(c.button);
        // Stops here when no sound was played, since effects()[before] would then read past the
        // end.
        ASSERT_GT(effects().size(), before) << c.button;
        EXPECT_EQ(effects()[before], "click.mp3") << c.button;
        EXPECT_TRUE(c.opened()) << c.button;
    }
    // Works only because worldButton is the last case, which leaves its popup open.
    EXPECT_EQ(screen<WorldChangePopupLayer>()->getLocalZOrder(), 900);
}

class SignedInTitleTest : public TitleSceneTest {
protected:
    // Static, because it is called for a base constructor argument, before the fixture itself
    // exists.
    static DeploymentSettings signedIn() {
        DeploymentSettings settings = AppServices::testSettings();
        settings.desktopSignedIn = true;
        return settings;
    }
    SignedInTitleTest() : TitleSceneTest({640.0f, 1136.0f}, signedIn()) {}
};

TEST_F(SignedInTitleTest, RankingUploadsOpensTheScoresAndReportsTheButton) {
    launch();
    visitTitle();
    // Drops the calls made by launching and opening the title, so the counts below belong to the
    // tap.
    AppServices::journal().clear();
    tapButton("rankingButton");
    EXPECT_NE(screen<TitleScene>(), nullptr) << "the title stays";
    EXPECT_EQ(AppServices::journal().callsTo("showScores").size(), 1u);
    EXPECT_EQ(AppServices::argsOf("sendEvent"),
              (std::vector<std::vector<std::string>>{{"ボタン", "押下", "ランキング"}}));
    EXPECT_FALSE(AppServices::journal().callsTo("postScore").empty()) << "the upload ran";
}

class LargeTitleTest : public TitleSceneTest {
protected:
    LargeTitleTest() : TitleSceneTest({1080.0f, 1920.0f}) {}
};

TEST_F(TitleSceneTest, TheStartButtonFillsSevenTenthsOfTheWidthAtTheDesignSize) {
    launch();
    visitTitle();
    const engine::Size size = named("startButton")->getContentSize();
    EXPECT_FLOAT_EQ(size.width, 0.7f * 640.0f);
    EXPECT_FLOAT_EQ(size.height, 0.15f * 1136.0f);
}

/// A squarer screen, where the background scale is not 1.
class SquareTitleTest : public TitleSceneTest {
protected:
    SquareTitleTest() : TitleSceneTest({768.0f, 1024.0f}) {}
};

void expectStartButtonSize(engine::Node* start, engine::Size win, float posAdjust) {
    // The window width cancels out of the expected width: 0.7 * win.width / s is 448 * posAdjust.
    // The height stays at 0.15 of the window, undivided.
    const float s = win.width / posAdjust / 640.0f;
    const engine::Size size = start->getContentSize();
    EXPECT_FLOAT_EQ(size.width, 0.7f * win.width / s);
    EXPECT_FLOAT_EQ(size.height, 0.15f * win.height);
}

TEST_F(SquareTitleTest, TheStartButtonWidthIsDividedByTheBackgroundScaleAndItsHeightIsNot) {
    launch();
    visitTitle();
    // With a scale near 1, a width that is divided and one that is not would look the same, and
    // the test would prove nothing.
    ASSERT_GT(driver.director().getWinSize().width / app.getPosAdjust() / 640.0f, 1.1f);
    expectStartButtonSize(named("startButton"), driver.director().getWinSize(), app.getPosAdjust());
}

TEST_F(LargeTitleTest, TheStartButtonWidthIsDividedByTheBackgroundScaleAndItsHeightIsNot) {
    launch();
    visitTitle();
    expectStartButtonSize(named("startButton"), driver.director().getWinSize(), app.getPosAdjust());
}

} // namespace
