// The goal and the stage's end, the game over and the continue, played through the engine on
// fixture maps.
#include "engine/core/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "game/app/GameCenter.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/data/ArtsController.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SkillController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/StageClearController.h"
#include "game/data/StageController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/side/EndingStoryScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/stage/GameOverLayer.h"
#include "game/stage/PauseLayer.h"
#include "game/stage/StageTestSupport.h"
#include "game/stage/StageTitleLayer.h"
#include "game/stage/actors/SkillObject.h"
#include "game/talk/TalkLayer.h"

#include <cmath>
#include <set>

namespace {

using Args = std::vector<std::vector<std::string>>;

class StageEndTest : public StageTest {
protected:
    /// A corridor whose exit lies a few steps ahead of the heroine.
    void writeGoalMap(int stageId) {
        exitRows = {"", "", "", "", "", "", "", "", "", "........#"};
        writeMap(corridor(), "stage5_" + std::to_string(stageId) + ".tmx");
    }
    /// Plays until the result screen (or another screen) replaces the stage.
    ResultScene* playToResult() {
        driver.runUntil([this] { return driver.findByType<ResultScene>() != nullptr; }, 600);
        return driver.findByType<ResultScene>();
    }
    /// Kills her on the spot and steps until the game-over layer is up.
    GameOverLayer* dieAndWait(StageScene* stage) {
        stage->getPlayer()->setHp(0);
        driver.runUntil([this] { return driver.findByType<GameOverLayer>() != nullptr; }, 600);
        GameOverLayer* layer = driver.findByType<GameOverLayer>();
        if (layer) {
            driver.runUntil([layer] { return layer->getRetryButton() != nullptr; }, 120);
        }
        return layer;
    }
    /// A goal corridor with one box per entry of `kinds` (0 skill, 1 weapon, 2 armour, 3 gold,
    /// 4 relic) on the way to the exit, box ids from 1, each holding `itemIds` of its kind.
    void writeGoalMapWithBoxes(int stageId, const std::vector<int>& kinds, const std::vector<int>& itemIds,
                               int dungeonId = kDungeon) {
        StageMapFixture map = corridor();
        for (size_t i = 0; i < kinds.size(); ++i) {
            map.object("set_Box", tmxX(4 + static_cast<int>(i)), tmxY(9), 0, 0,
                       {{"box_id", std::to_string(i + 1)},
                        {"kind", std::to_string(kinds[i])},
                        {"item_id", std::to_string(itemIds[i])},
                        {"world_id", "1"},
                        {"money_from", "10"},
                        {"money_to", "11"}});
        }
        exitRows = {"", "", "", "", "", "", "", "", "", "..........#"};
        writeMap(map, "stage" + std::to_string(dungeonId) + "_" + std::to_string(stageId) + ".tmx");
    }
    /// The first arguments (identifiers) of the achievement posts that reached the host.
    static std::set<std::string> postedAchievements() {
        std::set<std::string> ids;
        for (const auto& args : AppServices::argsOf("postAchievement")) {
            ids.insert(args.at(0));
        }
        return ids;
    }
    /// Plays through talks and manuals until `done`; the page lists of the manuals met, each with
    /// the play state it opened in.
    std::vector<std::pair<std::vector<int>, int>> playThrough(StageScene* stage,
                                                              const std::function<bool()>& done) {
        engine::RefPtr<StageScene> keep(stage); // asked after its screen has gone
        std::vector<std::pair<std::vector<int>, int>> manuals;
        ManualLayer* seen = nullptr;
        for (int pass = 0; pass < 3000 && !done(); ++pass) {
            ManualLayer* manual = driver.findByType<ManualLayer>();
            TalkLayer* talk = storyTalk();
            if (manual && driver.isShown(manual->getCloseCross())) {
                if (manual != seen) {
                    manuals.emplace_back(manual->getPageList(), stage->getPlayState());
                    seen = manual;
                }
                driver.tapNode(manual->getCloseCross());
            } else if (talk && driver.isShown(talk)) {
                driver.tap(engine::Vec2{320, 568});
            }
            driver.step();
        }
        return manuals;
    }
    /// Taps through every open talk.
    void closeTalks() {
        for (int i = 0; i < 200; ++i) {
            TalkLayer* talk = storyTalk();
            if (!talk || !driver.isShown(talk)) {
                return;
            }
            driver.tap(engine::Vec2{320, 568});
            driver.step(3);
        }
    }
};

TEST_F(StageEndTest, AFirstClearRecordsTheRunPostsTheDungeonAchievementAndTheEventThenTheResult) {
    markTalksSeen();
    writeGoalMap(5);
    StageScene* stage = openAndPlay(1, kDungeon, 5);
    ASSERT_NE(stage, nullptr);
    ResultScene* result = playToResult();
    ASSERT_NE(result, nullptr);
    SqlConnectionScope connections;
    EXPECT_EQ(StageClearController::getAllStageClear(1, kDungeon).size(), 1u);
    EXPECT_EQ(AppServices::argsOf("postAchievement"), (Args{{"ach-4", "100"}}));
    Args events = AppServices::argsOf("sendEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(std::find(events[0].begin(), events[0].end(), "W1: 5-5"), events[0].end());
    EXPECT_NE(logText().find("gameEnd"), std::string::npos);
    // A stage without boxes counts as complete: no NaN anywhere.
    EXPECT_FLOAT_EQ(result->getValues().rateBefore, 1.0f);
    EXPECT_FLOAT_EQ(result->getValues().rateAfter, 1.0f);
    EXPECT_FALSE(std::isnan(result->getValues().rateAfter));
}

TEST_F(StageEndTest, ASecondClearAddsNoRowAndPostsNoDungeonAchievementNorEvent) {
    markTalksSeen();
    {
        SqlConnectionScope connections;
        StageClearController::insert({1, kDungeon, 2});
    }
    writeGoalMap(2);
    ASSERT_NE(openAndPlay(1, kDungeon, 2), nullptr);
    ASSERT_NE(playToResult(), nullptr);
    SqlConnectionScope connections;
    EXPECT_EQ(StageClearController::getAllStageClear(1, kDungeon).size(), 1u);
    EXPECT_TRUE(AppServices::argsOf("postAchievement").empty());
    EXPECT_TRUE(AppServices::argsOf("sendEvent").empty());
}

TEST_F(StageEndTest, EveryFourthResultAsksForTheInterstitialAndTheCountIsStored) {
    markTalksSeen();
    writeGoalMap(2);
    const int stored[] = {1, 2, 3, 0};
    const bool flags[] = {false, false, false, true};
    for (int run = 0; run < 4; ++run) {
        ASSERT_NE(openAndPlay(1, kDungeon, 2), nullptr);
        ResultScene* result = playToResult();
        ASSERT_NE(result, nullptr) << run;
        EXPECT_EQ(result->getShowInterstitial(), flags[run]) << run;
        engine::KeyValueStore::getInstance()->reloadFromDisk();
        EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("RESULT_VIEW_FIRST", -1),
                  stored[run]);
    }
    EXPECT_NE(logText().find("gameEnd:インタースティシャル表示"), std::string::npos);
    EXPECT_NE(logText().find("gameEnd:インタースティシャル非表示"), std::string::npos);
}

TEST_F(StageEndTest, AHandEditedResultCountOutsideItsRangeCountsAsZero) {
    markTalksSeen();
    engine::KeyValueStore::getInstance()->setIntegerForKey("RESULT_VIEW_FIRST", 42);
    writeGoalMap(2);
    ASSERT_NE(openAndPlay(1, kDungeon, 2), nullptr);
    ResultScene* result = playToResult();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getShowInterstitial());
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("RESULT_VIEW_FIRST", -1), 1);
}

TEST_F(StageEndTest, GameEndTwiceOpensOneResultScreen) {
    markTalksSeen();
    writeGoalMap(2);
    StageScene* stage = openAndPlay(1, kDungeon, 2);
    ASSERT_NE(stage, nullptr);
    stage->gameEnd();
    stage->gameEnd();
    driver.step(2);
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("RESULT_VIEW_FIRST", -1), 1);
    EXPECT_NE(driver.findByType<ResultScene>(), nullptr);
}

TEST_F(StageEndTest, TheFirstGameOverOpensTalk504GrantsATicketAndOffersTheContinue) {
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    GameOverLayer* layer = dieAndWait(stage);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(driver.findByType<TalkLayer>(layer), nullptr) << "talk 504 on the layer";
    EXPECT_FALSE(layer->isLayerTouchEnabled()) << "the talk holds the buttons";
    EXPECT_EQ(UserDataController::getContinueTicket(), 1);
    ASSERT_NE(layer->getContinueButton(), nullptr);
    EXPECT_EQ(layer->getMessageLabel()->getString(), LocalizedString("GAMEOVER_CONTINUE_USE"));
    auto* count = dynamic_cast<engine::Label*>(driver.findByName("ticket_count", layer));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "1");
}

TEST_F(StageEndTest, ContinueSpendsTheTicketAndPlaysOnWhereSheFellAfterAVeiledCountdown) {
    markTalksSeen();
    UserDataController::addContinueTicket(1);
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    GameOverLayer* layer = dieAndWait(stage);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getContinueButton(), nullptr);
    float x = stage->getPlayer()->getPositionX();
    ASSERT_TRUE(driver.tapNode(layer->getContinueButton()));
    driver.step();
    EXPECT_EQ(driver.findByType<GameOverLayer>(), nullptr);
    EXPECT_EQ(UserDataController::getContinueTicket(), 0);
    EXPECT_EQ(stage->getPlayer()->getHp(), stage->getPlayer()->getMaxHp());
    EXPECT_FLOAT_EQ(stage->getPlayer()->getPositionX(), x);
    StageTitleLayer* title = driver.findByType<StageTitleLayer>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getOpacity(), StageTitleLayer::kVeilOpacity);
    EXPECT_EQ(title->getChildByTag(StageTitleLayer::kLoadingTag), nullptr) << "no Now Loading";
    EXPECT_FALSE(stage->getSystemLayer()->getSkillObject(1)->isVisible());
    EXPECT_TRUE(stage->getSystemLayer()->getPauseButton()->isEnabled());
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 200));
    driver.step(10);
    EXPECT_GT(stage->getPlayer()->getPositionX(), x) << "she walks again";
}

TEST_F(StageEndTest, DyingWithTheStopSkillOnStillPlaysOnAfterTheContinue) {
    markTalksSeen();
    UserDataController::addContinueTicket(1);
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    stage->getPlayer()->setIsStop(true);
    GameOverLayer* layer = dieAndWait(stage);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(driver.tapNode(layer->getContinueButton()));
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 200));
    driver.step(30);
    EXPECT_FALSE(stage->getPlayer()->isDead());
    EXPECT_EQ(stage->getPlayState(), StageScene::kStatePlaying) << "no lock in the dead state";
}

TEST_F(StageEndTest, ASecondGameOverWithoutTicketsOffersNoContinue) {
    markTalksSeen();
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    GameOverLayer* layer = dieAndWait(stage);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(driver.findByType<TalkLayer>(layer), nullptr);
    EXPECT_EQ(layer->getContinueButton(), nullptr);
    EXPECT_EQ(layer->getMessageLabel()->getString(), "");
    EXPECT_EQ(UserDataController::getContinueTicket(), 0);
    EXPECT_EQ(driver.findByName("annotation", layer), nullptr) << "no new box";
}

TEST_F(StageEndTest, RetryKeepsTheSheetsForThePreparationToStageLeavesForTheDungeonSelection) {
    markTalksSeen();
    writeMap(corridor());
    for (bool retry : {true, false}) {
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        GameOverLayer* layer = dieAndWait(stage);
        ASSERT_NE(layer, nullptr);
        engine::RefPtr<StageScene> keep(stage); // read after the screen has gone
        ASSERT_TRUE(driver.tapNode(retry ? layer->getRetryButton() : layer->getToStageButton()));
        driver.step();
        EXPECT_EQ(stage->getIsRetry(), retry);
        driver.step(2);
        EXPECT_EQ(driver.findByType<PrepareScene>() != nullptr, retry);
        EXPECT_EQ(driver.findByType<DungeonSelectScene>() != nullptr, !retry);
    }
}

TEST_F(StageEndTest, RetryRightAfterTalk504ClosesCallsNothingOnTheGoneLayer) {
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    GameOverLayer* layer = dieAndWait(stage);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 300 && driver.findByType<TalkLayer>(layer); ++i) {
        driver.tap(engine::Vec2{320, 568});
        driver.step();
    }
    ASSERT_EQ(driver.findByType<TalkLayer>(layer), nullptr) << "the talk closed";
    EXPECT_FALSE(layer->isLayerTouchEnabled()) << "within the 100 ms";
    // The layer goes before its re-enable is due (as a retry would take it).
    engine::RefPtr<StageScene> keep(stage);
    layer->removeFromParentAndCleanup(true);
    driver.step(20); // past the 100 ms: the timer went with the layer
}

TEST_F(StageEndTest, RetryFromThePauseMenuSavesLevelExpAndGoldOnceAndNothingElse) {
    markTalksSeen();
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    int goldBefore = UserDataController::getMoney();
    stage->getPlayer()->addMoney(30);
    SystemLayer* hud = stage->getSystemLayer();
    ASSERT_TRUE(driver.tapNode(hud->getPauseButton()));
    driver.step(2);
    ASSERT_TRUE(driver.tapNode(hud->getPauseLayer()->getRetryButton()));
    driver.step(3);
    EXPECT_NE(driver.findByType<PrepareScene>(), nullptr);
    EXPECT_FALSE(driver.director().isPaused());
    EXPECT_EQ(UserDataController::getMoney(), goldBefore + 30);
    SqlConnectionScope connections;
    EXPECT_TRUE(StageClearController::getAllStageClear(1, kDungeon).empty());
}

TEST_F(StageEndTest, GoldFoundBeforeAGameOverReachesTheSaveOnceThroughAContinueAndTheGoal) {
    markTalksSeen();
    UserDataController::addContinueTicket(1);
    writeGoalMap(2);
    StageScene* stage = openAndPlay(1, kDungeon, 2);
    ASSERT_NE(stage, nullptr);
    int start = UserDataController::getMoney();
    stage->getPlayer()->addMoney(40);
    GameOverLayer* layer = dieAndWait(stage);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(driver.tapNode(layer->getContinueButton()));
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 200));
    stage->getPlayer()->addMoney(7);
    ASSERT_NE(playToResult(), nullptr);
    EXPECT_EQ(UserDataController::getMoney(), start + 40 + 7);
}

TEST_F(StageEndTest, OnlyARunWithANewBoxPostsTheBoxAndCollectionAchievementsOfTheListsItFilled) {
    markTalksSeen();
    // Every collection owned, so each collection's rate is 100 and a post of it reaches the host.
    int skillId = 0;
    int oopartsId = 0;
    {
        SqlConnectionScope connections;
        for (const ItemCollectionData& item : ArtsController::getAllItemCollection()) {
            InventoryArtsController::insert(item.id);
        }
        for (const ItemCollectionData& item : ProtectorController::getAllItemCollection()) {
            InventoryProtectorController::insert(item.id);
        }
        for (const SkillData& skill : SkillController::getAllSkill()) {
            InventorySkillController::insert(skill.id);
            skillId = skill.id;
        }
        for (const OopartsData& relic : OopartsController::getAllOoparts()) {
            InventoryOopartsController::insert(relic.id);
            oopartsId = relic.id;
        }
        ASSERT_EQ(ArtsController::getCompleteRate(), 100);
        ASSERT_EQ(OopartsController::getCompleteRate(), 100);
    }
    const std::vector<int> allKinds = {1, 2, 0, 4};
    const std::vector<int> allItems = {1, 1, skillId, oopartsId};
    struct Case {
        const char* name;
        int stageId;
        std::vector<int> kinds;
        std::vector<int> items;
        std::set<std::string> achievements;
        bool boxScore;
    };
    const Case cases[] = {
        {"new boxes of every kind", 2, allKinds, allItems, {"ach-7", "ach-8", "ach-9", "ach-12"}, true},
        {"a new gold box", 3, {3}, {0}, {}, true},
        {"the same boxes again", 2, allKinds, allItems, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppServices::journal().clear();
        writeGoalMapWithBoxes(c.stageId, c.kinds, c.items);
        StageScene* stage = openAndPlay(1, kDungeon, c.stageId);
        ASSERT_NE(stage, nullptr);
        ResultScene* result = playToResult();
        ASSERT_NE(result, nullptr);
        std::set<std::string> collection;
        for (const std::string& id : postedAchievements()) {
            if (id != "ach-1" && id != "ach-4") { // the dungeon's own post (below 100 here anyway)
                collection.insert(id);
            }
        }
        EXPECT_EQ(collection, c.achievements);
        // The box achievement goes with its leaderboard post: the total rate, read after the stage's
        // own rate was written (below 100 %, so the achievement itself does not reach the host).
        int scores = 0;
        for (const auto& args : AppServices::argsOf("postScore")) {
            scores += args.at(0) == "board-0" ? 1 : 0;
            if (args.at(0) == "board-0") {
                SqlConnectionScope connections;
                EXPECT_EQ(args.at(1), std::to_string(GameCenter::toIntTruncated(
                                          StageController::getTotalCompRate() * 1000)));
            }
        }
        EXPECT_EQ(scores, c.boxScore ? 1 : 0);
        SqlConnectionScope connections;
        std::vector<int> boxes = CompleteBoxController::getAllBox(1, kDungeon, c.stageId);
        EXPECT_EQ(boxes.size(), c.kinds.size()) << "each opened box recorded once";
        EXPECT_FLOAT_EQ(StageController::getStage(1, kDungeon, c.stageId, "").completeBoxRate,
                        result->getValues().rateAfter);
        EXPECT_FLOAT_EQ(result->getValues().rateAfter, 1.0f);
    }
}

TEST_F(StageEndTest, TheCastlesLastStageEndsOnTheEpilogueWithTheRunsFindingsAndNoResultCount) {
    writeGoalMapWithBoxes(5, {3}, {0}, 6);
    StageScene* stage = open(1, 6, 5);
    ASSERT_NE(stage, nullptr);
    playThrough(stage, [this] { return driver.findByType<EndingStoryScene>() != nullptr; });
    EndingStoryScene* ending = driver.findByType<EndingStoryScene>();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(driver.findByType<ResultScene>(), nullptr);
    ASSERT_EQ(ending->getValues().money.size(), 1u);
    EXPECT_TRUE(ending->getValues().money[0].isNew);
    EXPECT_FLOAT_EQ(ending->getValues().rateBefore, 0.0f);
    EXPECT_FLOAT_EQ(ending->getValues().rateAfter, 1.0f);
    engine::KeyValueStore::getInstance()->reloadFromDisk();
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("RESULT_VIEW_FIRST", -1), -1);
    EXPECT_EQ(logText().find("gameEnd"), std::string::npos);
}

TEST_F(StageEndTest, TheManualOpensBeforeTheFirstStageAndAfterTheGoalOfTheFourthOfTheFirstWorldOnly) {
    struct Case {
        int world;
        int stageId;
        std::vector<int> pages; // empty: no manual
        int openedInState;
    };
    const Case cases[] = {
        {1, 1, ManualLayer::pagesFor(ManualStart), StageScene::kStateBeforePlay},
        {1, 4, ManualLayer::pagesFor(ManualGacha), StageScene::kStateGoal},
        {2, 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "W" << c.world << " 1-" << c.stageId);
        exitRows = {"", "", "", "", "", "", "", "", "", "........#"};
        writeMap(corridor(), "stage1_" + std::to_string(c.stageId) + ".tmx");
        StageScene* stage = open(c.world, 1, c.stageId);
        ASSERT_NE(stage, nullptr);
        auto manuals = playThrough(stage, [this] { return driver.findByType<ResultScene>() != nullptr; });
        ASSERT_NE(driver.findByType<ResultScene>(), nullptr);
        if (c.pages.empty()) {
            EXPECT_TRUE(manuals.empty());
            continue;
        }
        ASSERT_EQ(manuals.size(), 1u);
        EXPECT_EQ(manuals[0].first, c.pages);
        EXPECT_EQ(manuals[0].second, c.openedInState);
    }
}

} // namespace
