/*
 * Checks what reaches the host when the game posts achievements and scores, first by direct calls
 * and then through the uploader on a real save. The host records each call, so the tests compare
 * the recorded arguments instead of return values. The test settings give recognisable identifiers
 * such as "ach-3" and "board-1", and a board or achievement without one must stay silent. The
 * uploader works as a task on the next main-loop pass, so its tests clear stages, call
 * updateAll(), step once and only then read the journal.
 */
#include "game/app/GameCenter.h"

#include "AppTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/app/GameApplication.h"
#include "game/app/GameCenterUploader.h"
#include "game/data/StageClearController.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Args = std::vector<std::vector<std::string>>;

TEST(GameCenter, AchievementsUnlockFrom100AndScoresGoOnlyToBoardsWithAnIdentifier) {
    AppServices services;
    // Below 100 nothing is sent, and from 100 up the number passes through unchanged, as the 150
    // shows. The types 13 and -1 have no identifier to look up and are dropped.
    GameCenter::postAchievement(static_cast<AchievementType>(3), 99);
    GameCenter::postAchievement(static_cast<AchievementType>(3), 100);
    GameCenter::postAchievement(static_cast<AchievementType>(13), 100);
    GameCenter::postAchievement(static_cast<AchievementType>(-1), 100);
    GameCenter::postAchievement(static_cast<AchievementType>(12), 150);
    EXPECT_EQ(AppServices::argsOf("postAchievement"), (Args{{"ach-3", "100"}, {"ach-12", "150"}}));

    // The box score is sent in thousandths and cut, not rounded: 45.6789 becomes 45678. The level
    // is only cut, so 12.9 becomes 12.
    GameCenter::postScore(LEADERBOARD_COMPLETE_BOX, 45.6789f);
    GameCenter::postScore(LEADERBOARD_LEVEL, 12.0f);
    GameCenter::postScore(LEADERBOARD_LEVEL, 12.9f);
    // The test settings fill only the first two boards, so this one has an empty identifier and
    // the type 7 below has none at all.
    GameCenter::postScore(LEADERBOARD_ARTS_COMP_RATE, 80.0f);
    GameCenter::postScore(static_cast<LeaderboardType>(7), 80.0f);
    // Converting NaN or infinity straight to int is undefined in C++. NaN has to arrive as 0 and
    // infinity as the largest int.
    GameCenter::postScore(LEADERBOARD_COMPLETE_BOX, std::nanf(""));
    GameCenter::postScore(LEADERBOARD_COMPLETE_BOX, std::numeric_limits<float>::infinity());
    EXPECT_EQ(AppServices::argsOf("postScore"),
              (Args{{"board-0", "45678"},
                    {"board-1", "12"},
                    {"board-1", "12"},
                    {"board-0", "0"},
                    {"board-0", std::to_string(std::numeric_limits<int>::max())}}));

    for (const engine::HostCall& call : AppServices::journal().callsTo("postScore")) {
        // The JNI signature for a string and an int with no result: scores cross as whole numbers,
        // never as floats.
        EXPECT_EQ(call.signature, "(Ljava/lang/String;I)V");
    }
}

TEST(GameCenter, AnAchievementWithoutAnIdentifierPostsNothing) {
    DeploymentSettings settings; // every identifier empty
    AppServices services(settings);
    GameCenter::postAchievement(ACHIEVEMENT_WORLD_CLEAR, 100);
    GameCenter::postScore(LEADERBOARD_LEVEL, 3.0f);
    EXPECT_TRUE(AppServices::journal().callsTo("postAchievement").empty());
    EXPECT_TRUE(AppServices::journal().callsTo("postScore").empty());
}

TEST(GameCenter, SignInAndTheScoresViewAnswerWhatTheHostSaysAndFalseWithoutIt) {
    DeploymentSettings settings = AppServices::testSettings();
    settings.desktopSignedIn = true;
    settings.desktopScoresAnswer = true;
    {
        AppServices services(settings);
        EXPECT_TRUE(GameCenter::isSignIn());
        EXPECT_TRUE(GameCenter::showScores());
        GameCenter::login();
        EXPECT_EQ(AppServices::journal().callsTo("login").size(), 1u);

        // With the handlers removed the host can't answer, and both questions must fall back to
        // false even though the settings say true.
        auto& bridge = HostServices::getInstance()->desktopBridge();
        bridge.removeHandler(settings.hostActivityClass, "isSignIn", "()Z");
        bridge.removeHandler(settings.hostActivityClass, "showScores", "()Z");
        EXPECT_FALSE(GameCenter::isSignIn());
        EXPECT_FALSE(GameCenter::showScores());
    }
}

/// The upload on a real save: a fresh copy of the seeds with some stages of world 1 cleared.
class UploadTest : public ::testing::Test {
protected:
    // The host takes its settings when the services are built, so the sign-in state is fixed here.
    // settingsFor() is static because it runs before any member exists.
    explicit UploadTest(bool signedIn = true) : services(settingsFor(signedIn)) {}

    static DeploymentSettings settingsFor(bool signedIn) {
        DeploymentSettings settings = AppServices::testSettings();
        settings.desktopSignedIn = signedIn;
        return settings;
    }

    void SetUp() override {
        engine::FileUtils::getInstance()->addSearchPath("DB");
        SqlHelper::getInstance();
        scene = engine::Scene::create();
        driver.runScene(scene);
    }

    // Clears stages 1 to `count` of one dungeon in world 1. A dungeon has five stages, so a count
    // of 5 finishes it.
    static void clearStages(int dungeon, int count) {
        for (int stage = 1; stage <= count; ++stage) {
            StageClearController::insert(StageClearData{1, dungeon, stage});
        }
    }

    AppServices services;
    GameApplication app;
    engine::TestDriver driver;
    engine::Scene* scene = nullptr;
};

TEST_F(UploadTest, TheTaskRunsOnTheNextPassAndPostsOnlyFinishedDungeons) {
    clearStages(2, 3);                                     // 60 percent: sends nothing
    clearStages(6, 5);                                     // finished: its achievement and the world's
    StageClearController::insert(StageClearData{2, 1, 1}); // other worlds do not count

    GameCenterUploader::updateAll();
    // No question to the host yet proves that the work was put off, not done inside updateAll().
    EXPECT_TRUE(AppServices::journal().callsTo("isSignIn").empty()) << "updateAll only posts the task";
    driver.step();

    // Dungeon n of world 1 owns "ach-(n-1)", so finishing dungeon 6 gives "ach-5". The world's own
    // achievement "ach-6" comes with it, although dungeon 2 is only partly cleared.
    Args achievements = AppServices::argsOf("postAchievement");
    EXPECT_NE(std::find(achievements.begin(), achievements.end(), std::vector<std::string>{"ach-5", "100"}),
              achievements.end());
    EXPECT_NE(std::find(achievements.begin(), achievements.end(), std::vector<std::string>{"ach-6", "100"}),
              achievements.end());
    for (const auto& args : achievements) {
        EXPECT_NE(args[0], "ach-1") << "three of five stages is 60, below the unlock";
        // This would be dungeon 1 of world 1. The stage cleared in dungeon 1 belongs to world 2
        // and must not leak into it.
        EXPECT_NE(args[0], "ach-0");
    }
    ASSERT_EQ(AppServices::argsOf("postScore").size(), 2u);
    EXPECT_EQ(AppServices::argsOf("postScore")[0][0], "board-1") << "the level goes first";
    EXPECT_EQ(AppServices::argsOf("postScore")[1][0], "board-0");
}

class SignedOutUploadTest : public UploadTest {
protected:
    SignedOutUploadTest() : UploadTest(false) {}
};

TEST_F(SignedOutUploadTest, ASignedOutPlayerGetsTheScoresViewAndNothingPosted) {
    // A finished dungeon would post its achievement for a signed-in player, so the empty journal
    // below comes from the sign-in state and not from a lack of progress.
    clearStages(1, 5);
    GameCenterUploader::updateAll();
    GameCenter::showScores(); // the ranking button asks for the view before the task runs
    driver.step();
    // One call, made by the test itself: the task adds no second request for the view.
    EXPECT_EQ(AppServices::journal().callsTo("showScores").size(), 1u);
    EXPECT_TRUE(AppServices::journal().callsTo("postAchievement").empty());
    EXPECT_TRUE(AppServices::journal().callsTo("postScore").empty());
}

} // namespace
