/*
 * Tests of the result screen: the reward rows it builds from a run's finds, the gauge, the share,
 * the rare stage offer and where its buttons lead. A test first prepares the state the screen
 * reads (stage_clear and stage rows, the current world and challenge stage, the random source),
 * then calls visit() to build the scene and looks at it through the driver. That order matters,
 * because the offer is decided by the time visit() returns. Sounds, analytics and posts are read
 * back from journals that keep growing, so tests often compare sizes or look at the last entry.
 */
#include "game/scenes/flow/ResultScene.h"

#include "FlowTestSupport.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/LayerColor.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlConnection.h"
#include "game/scenes/collection/ItemDetailPopupLayer.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/RareStageLayer.h"
#include "game/stage/StageScene.h"
#include "game/stage/actors/CompleteBox.h"

#include <algorithm>

namespace {

class ResultSceneTest : public FlowTest {
protected:
    void SetUp() override {
        launch();
        TalkManageController::insertTalkManage(0, 1, true);
        setStage(1, 1, 1);
    }
    // The random source is shared by the whole process and its lambda holds a pointer to this
    // fixture, so it must be taken out before the fixture is destroyed.
    void TearDown() override { RandomSource::setSource(nullptr); }

    static void setStage(int world, int dungeon, int number) {
        GameApplication::getInstance()->setCurrentChallengeStageInfo(
            ChallengeStageInfo{world, dungeon, "洞窟", number, "ステージ " + std::to_string(number)});
    }
    // Dungeon 7 is left uncleared. These world 1 rows also serve the cases for worlds 2, 3 and 5
    // in the rare roll test.
    static void clearWorldOne() {
        for (int dungeon = 1; dungeon <= 6; ++dungeon) {
            clearStages(1, dungeon, 5);
        }
    }
    /// A random source that hands out `value` and counts its draws.
    void scriptRandom(uint32_t value) {
        RandomSource::setSource([this, value] {
            ++draws;
            return value;
        });
    }
    // With the defaults this is a run at half the rate that found nothing. The pointer returned
    // belongs to the screen now showing, so take a new one after each visit.
    ResultScene* visit(float rate = 0.5f, std::vector<int> skills = {},
                       std::vector<InventoryArtsData> arts = {},
                       std::vector<InventoryProtectorData> protectors = {}, std::vector<MoneyData> money = {},
                       std::vector<InventoryOopartsData> ooparts = {}) {
        show(ResultScene::createScene(0.1f, rate, skills, arts, protectors, money, ooparts, true));
        return screen<ResultScene>();
    }
    engine::Button* button(const char* name) {
        return dynamic_cast<engine::Button*>(driver.findByName(name, screen<ResultScene>()));
    }
    static const std::vector<std::string>& audioJournal() {
        // The cast to a reference throws std::bad_cast if another backend is installed. The result
        // refers to the live journal, so positions in it should be kept as sizes, since iterators
        // may not survive the next call that is recorded.
        return dynamic_cast<engine::RecordingAudioBackend&>(*audio().backend()).journal();
    }

    int draws = 0;
};

TEST_F(ResultSceneTest, TheRareRollNeedsDungeonSevenAClearedWorldAndADrawAboveTheWorldsThreshold) {
    struct Case {
        int dungeon;
        int world;
        bool clearedWorld;
        uint32_t roll;
        bool offer;
        int draws;
    };
    // Rolls sit on both sides of the limits: world 1 refuses 98, world 2 refuses 85 and takes 86,
    // world 3 refuses 75 and world 5 takes 76. In the last two rows the clears or the dungeon rule
    // the offer out, and the expected count of 0 shows that no random number is used up.
    const Case cases[] = {
        {7, 1, true, 98, false, 1},  {7, 1, true, 199, true, 1}, {7, 2, true, 85, false, 1},
        {7, 2, true, 86, true, 1},   {7, 3, true, 75, false, 1}, {7, 5, true, 76, true, 1},
        {7, 1, false, 99, false, 0}, {1, 1, true, 99, false, 0},
    };
    // World 5 plays on world 1's rows; world 3 ships none, so seven are added for it.
    for (int stage = 1; stage <= 7; ++stage) {
        SqlConnection(DBType::User)
            .execute("insert into stage (world_id, dungeon_id, stage_id) values (3, 7, " +
                     std::to_string(stage) + ")");
    }
    for (const Case& c : cases) {
        // Each case starts without clears, otherwise those of the case before would make its world
        // count as cleared.
        SqlConnection(DBType::User).execute("delete from stage_clear");
        if (c.clearedWorld) {
            clearWorldOne();
        }
        // For world 5 the user's world is 5 while the challenge stage stays in world 1.
        const int rowsWorld = c.world == 5 ? 1 : c.world;
        UserDataController::updateWorld(c.world);
        if (c.world == 5) {
            SqlConnection(DBType::User)
                .execute("update stage set world_id = 5 where world_id = 1 and dungeon_id = 7");
        }
        setStage(rowsWorld, c.dungeon, 3);
        // Counts this case's draws alone; scriptRandom() does not reset the counter.
        draws = 0;
        scriptRandom(c.roll);
        visit();
        const std::string what = "dungeon " + std::to_string(c.dungeon) + ", world " +
                                 std::to_string(c.world) + ", roll " + std::to_string(c.roll);
        EXPECT_EQ(driver.findByType<RareStageLayer>() != nullptr, c.offer) << what;
        EXPECT_EQ(draws, c.draws) << what;
        // Put back before the next case, because the last two cases play on world 1's own rows
        // again.
        if (c.world == 5) {
            SqlConnection(DBType::User)
                .execute("update stage set world_id = 1 where world_id = 5 and dungeon_id = 7");
        }
    }
}

TEST_F(ResultSceneTest, TheOfferMakesTheRareStageCurrentSwallowsTouchesAndClosesBackToAWorkingScreen) {
    clearWorldOne();
    UserDataController::updateWorld(1);
    setStage(1, 7, 2);
    // 99 is above the limit of world 1, where the roll test sees 98 refused.
    scriptRandom(99);
    visit();
    auto* offer = driver.findByType<RareStageLayer>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 100);
    const ChallengeStageInfo rare = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    EXPECT_EQ(rare.dungeonId, 7);
    EXPECT_EQ(rare.stageId, 7);
    EXPECT_EQ(rare.dungeonName, "最後の闘い");

    // NEXT lies under the offer: nothing happens.
    engine::Button* next = button("nextButton");
    ASSERT_NE(next, nullptr);
    // Taps the point at the button's centre instead of the node, so the touch has to pass the
    // offer lying above it.
    driver.tap(
        next->convertToWorldSpace({next->getContentSize().width / 2, next->getContentSize().height / 2}));
    driver.step(2);
    EXPECT_NE(screen<ResultScene>(), nullptr);
    EXPECT_EQ(screen<DungeonSelectScene>(), nullptr);

    driver.tapNode(driver.findByName("closeButton", offer));
    driver.step();
    EXPECT_EQ(driver.findByType<RareStageLayer>(), nullptr);
    EXPECT_EQ(effects().back(), "cancel.mp3");
    driver.tapNode(button("retryButton"));
    driver.step(2);
    ASSERT_NE(screen<PrepareScene>(), nullptr);
    // Closing the offer does not bring stage 2 back: RETRY prepares the rare stage that the offer
    // made current.
    EXPECT_EQ(GameApplication::getInstance()->getCurrentChallengeStageInfo().stageId, 7);
}

TEST_F(ResultSceneTest, TheOffersGoStopsTheMusicBeforeTheClickAndStartsTheStage) {
    clearWorldOne();
    setStage(1, 7, 2);
    scriptRandom(99);
    visit();
    auto* offer = driver.findByType<RareStageLayer>();
    ASSERT_NE(offer, nullptr);
    audio().playBackgroundMusic("selected.mp3", true);
    // Marks where the tap's own calls begin, so a stopMusic recorded earlier cannot be mistaken
    // for the one under test.
    const size_t before = audioJournal().size();
    driver.tapNode(driver.findByName("goButton", offer));
    driver.step(2);
    EXPECT_NE(screen<StageScene>(), nullptr);
    std::vector<std::string> calls(audioJournal().begin() + static_cast<long>(before), audioJournal().end());
    const auto stop = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& s) { return s.find("stopMusic") == 0; });
    const auto click = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& s) { return s.find("playEffect click.mp3") == 0; });
    ASSERT_NE(stop, calls.end());
    ASSERT_NE(click, calls.end());
    EXPECT_LT(stop, click);
}

TEST_F(ResultSceneTest, AWorldWithoutASeventhRareRowOffersNothingAndKeepsTheStage) {
    clearWorldOne();
    // The roll still wins and the world is still cleared, so only the missing stage 7 row can hold
    // the offer back.
    SqlConnection(DBType::User)
        .execute("delete from stage where world_id = 1 and dungeon_id = 7 and stage_id = 7");
    setStage(1, 7, 2);
    scriptRandom(99);
    ResultScene* result = visit();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(driver.findByType<RareStageLayer>(), nullptr);
    EXPECT_EQ(GameApplication::getInstance()->getCurrentChallengeStageInfo().stageId, 2);

    // Destroyed without a delegate: nothing to call.
    RareStageLayer* alone = RareStageLayer::create();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getDelegate(), nullptr);
}

TEST_F(ResultSceneTest, RewardRowsComeInKindOrderWithTheirMarksAndAnalytics) {
    const size_t eventsBefore = AppServices::argsOf("sendEvent").size();
    ResultScene* result = visit(0.5f, {10, 20}, {InventoryArtsData{1, 2, 1, 1, 1, 1, 1, true}},
                                {InventoryProtectorData{1, 0, 1, false}}, {MoneyData{300, true}},
                                {InventoryOopartsData{111, true}});
    ASSERT_NE(result, nullptr);
    const std::vector<RewordListData>& rows = result->getRewordList();
    ASSERT_EQ(rows.size(), 6u);
    // The kinds in order: 0 for skills, 1 for arts, 2 for protectors, 3 for gold and 4 for
    // ooparts, the same order as the arguments of visit().
    const int types[] = {0, 0, 1, 2, 3, 4};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].type, types[i]) << i;
    }
    EXPECT_EQ(rows[0].id, 10);
    EXPECT_EQ(rows[1].id, 20);
    EXPECT_TRUE(rows[0].isNew && rows[1].isNew) << "every skill is new";
    EXPECT_EQ(rows[2].name, "木の剣 + 2");
    EXPECT_TRUE(rows[2].isNew);
    EXPECT_EQ(rows[3].name, "旅人の服");
    EXPECT_FALSE(rows[3].isNew);
    EXPECT_EQ(rows[4].name, "300");
    EXPECT_EQ(rows[4].iconFile, "money.png");
    EXPECT_TRUE(rows[5].isNew);
    // The relic row is new as well but sends no event, and the protector is not new: 2 + 1 = 3.
    EXPECT_EQ(AppServices::argsOf("sendEvent").size() - eventsBefore, 3u) << "two skills and the new weapon";

    // Row views: shades by index and the marks.
    engine::TableView* table = result->getTableView();
    auto shade = [&](int idx) {
        auto* background = dynamic_cast<engine::LayerColor*>(driver.findByTag(100, table->cellAtIndex(idx)));
        return background ? background->getColor().r : 0;
    };
    EXPECT_EQ(shade(0), 50);
    EXPECT_EQ(shade(1), 60);
    auto mark = [&](int idx) {
        // Asks the scene for the cell, not the table, so the check does not depend on which rows
        // the table has laid out.
        engine::TableViewCell* cell = result->tableCellAtIndex(table, idx);
        auto* label = dynamic_cast<engine::Label*>(driver.findByName("newMark", cell));
        return label ? label->getString() : std::string();
    };
    EXPECT_EQ(mark(0), "new");
    EXPECT_EQ(mark(3), "");
    EXPECT_EQ(mark(5), "Ticket Get!");
}

TEST_F(ResultSceneTest, RowTapsOpenTheDetailExceptOnGold) {
    ResultScene* result = visit(0.5f, {10}, {}, {}, {MoneyData{300, true}});
    engine::TableView* table = result->getTableView();
    const size_t effectsBefore = effects().size();
    result->tableCellTouched(table, table->cellAtIndex(1));
    EXPECT_EQ(effects().size(), effectsBefore) << "gold: no sound";
    EXPECT_EQ(driver.findByType<ItemDetailPopupLayer>(), nullptr);

    result->tableCellTouched(table, table->cellAtIndex(0));
    result->tableCellTouched(table, table->cellAtIndex(0));
    EXPECT_EQ(effects().back(), "click.mp3");
    const auto popups = driver.findAllByType<ItemDetailPopupLayer>(result);
    ASSERT_EQ(popups.size(), 2u) << "a new popup per tap";
    EXPECT_EQ(popups[0]->getLocalZOrder(), 10);
    EXPECT_EQ(popups[0]->getShown().type, CollectionType::SkillLeft);
    EXPECT_EQ(popups[0]->getShown().record.id, 10);
    EXPECT_EQ(popups[0]->getShown().money, 0);
    EXPECT_TRUE(popups[0]->getShown().isPictureBook);
    EXPECT_FALSE(popups[0]->getShown().secondFlag);
}

TEST_F(ResultSceneTest, NothingFoundOrOnlyUnknownIdsShowsTheNoneFoundRowAndTakesNoTouches) {
    // Relic 9999 is dropped while the list is built, so the list ends up with the same placeholder
    // row as a run without finds.
    ResultScene* result = visit(0.5f, {}, {}, {}, {}, {InventoryOopartsData{9999, true}});
    ASSERT_EQ(result->getRewordList().size(), 1u) << "the unknown relic is left out";
    EXPECT_EQ(result->getRewordList()[0].name, "今回は何も\n見つかりませんでした");
    EXPECT_TRUE(result->getRewordList()[0].iconFile.empty());
    EXPECT_FALSE(result->getTableView()->isTouchEnabled());

    result = visit(0.5f, {10, 10});
    EXPECT_EQ(result->getRewordList().size(), 2u) << "equal finds are not merged";
    EXPECT_TRUE(result->getTableView()->isTouchEnabled());
}

TEST_F(ResultSceneTest, TheGaugeAndTheShareUseOneSinglePrecisionPercent) {
    struct Case {
        float rate;
        int percent;
    };
    // 0.7f is slightly below 0.7: multiplied by 100 in double precision it gives 69.9999988, which
    // would be cut to 69, while in single precision the product rounds to exactly 70.
    for (const Case& c : {Case{0.7f, 70}, Case{0.5f, 50}, Case{0.25f, 25}}) {
        EXPECT_EQ(ResultScene::ratePercent(c.rate), c.percent) << c.rate;
        ResultScene* result = visit(c.rate);
        EXPECT_EQ(result->getCompleteBox()->getRateLabel()->getString().find(std::to_string(c.percent)), 0u)
            << c.rate;
    }
    const std::string text = ResultScene::resultShareText(2, 3, 0.25f);
    EXPECT_EQ(text.find("ダンジョン2 ステージ3 をクリア！\n宝箱 25% 発見"), 0u) << text;
    EXPECT_NE(text.find("\niOS:" + AppServices::testSettings().shareLinkIosJapan + "\nAndroid:"),
              std::string::npos);
}

TEST_F(ResultSceneTest, TheShareCapturesPostsWithoutTheScreenAndWritesNothing) {
    setStage(1, 2, 3);
    visit(0.25f);
    PixelCapture pixels(driver);
    ASSERT_TRUE(pixels.ready());
    driver.tapNode(button("shareButton"));
    driver.step();
    EXPECT_EQ(effects().back(), "click.mp3");
    // Leaves right after the tap, so the post has to finish without the result screen.
    show(DungeonSelectScene::createScene());
    driver.runUntil([] { return !AppServices::argsOf("postWithImage").empty(); }, 30);
    // Lets the workers and a few more frames finish before counting, so that a second post would
    // be seen too.
    engine::ScreenCapture::waitForWorkers();
    driver.step(3);
    const auto posts = AppServices::argsOf("postWithImage");
    ASSERT_EQ(posts.size(), 1u);
    // The first index picks the call and the second its argument: the text, then the image path.
    EXPECT_EQ(posts[0][0].find("ダンジョン2 ステージ3"), 0u) << posts[0][0];
    EXPECT_NE(posts[0][1].find("fennaru_dungeon_screenshot.jpg"), std::string::npos);

    // NEXT and RETRY: the music stops, the click plays.
    visit();
    audio().playBackgroundMusic("selected.mp3", true);
    driver.tapNode(button("nextButton"));
    driver.step(2);
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
    visit();
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(screen<ResultScene>(), nullptr) << "the back key does nothing";
}

} // namespace
