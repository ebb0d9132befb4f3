/*
 * Checks the dungeon map from the cleared stages in the database to the picked stage in the app.
 * The tests store clears first and build the map afterwards, since its buttons, NEW mark, gauges
 * and lines are made from those rows. Tapping a button stores the chosen stage and, when a
 * delegate is set, calls it to move on. The geometry of the route is tested apart, through static
 * functions that need neither a database nor a scene.
 */
#include "game/scenes/flow/DungeonSelectMapLayer.h"

#include "FlowTestSupport.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "game/app/AppConstant.h"
#include "game/app/TZButton.h"
#include "game/data/SqlConnection.h"
#include "game/data/StageController.h"
#include "game/scenes/flow/DungeonSelectMapDelegate.h"
#include "game/stage/actors/CompleteBox.h"

#include <cmath>
#include <limits>

namespace {

using engine::Vec2;

// Stands in for the owning screen and counts the calls, so a test can tell one notification from
// none or two.
struct CountingDelegate : DungeonSelectMapDelegate {
    void nextScene() override { ++calls; }
    int calls = 0;
};

class DungeonSelectMapLayerTest : public FlowTest {
protected:
    void SetUp() override { launch(); }

    // Puts the map on a new scene and runs one frame. Clears must be stored before the call; a
    // test that changes them builds another map to see the effect.
    DungeonSelectMapLayer* build(int world, int dungeon) {
        scene = engine::Scene::create();
        show(scene);
        DungeonSelectMapLayer* map = DungeonSelectMapLayer::create(world, dungeon);
        scene->addChild(map);
        driver.step();
        return map;
    }

    // Keeps the order of getStageButtons(), so a comparison checks the titles and their order
    // together.
    std::vector<std::string> buttonTitles(DungeonSelectMapLayer* map) {
        std::vector<std::string> titles;
        for (TZButton* button : map->getStageButtons()) {
            titles.push_back(button->getTitleText());
        }
        return titles;
    }

    engine::Scene* scene = nullptr;
};

// A dungeon shows its cleared stages and one more, up to its stage count: five in these cases, six
// for dungeon 7. The NEW index counts from 0 and so equals the number of clears, or is -1 when
// nothing is left.
TEST_F(DungeonSelectMapLayerTest, TheRouteShowsTheClearedStagesAndTheNextOne) {
    struct Case {
        int dungeon;
        int cleared;
        size_t buttons;
        int newIndex;
        bool finished;
    };
    // Dungeon 2 with 3 clears gives 4 buttons, the last one, index 3, being new. Dungeon 4 is
    // given 6 clears but has 5 stages, so it stays at 5 buttons and counts as finished.
    const Case cases[] = {
        {1, 0, 1, 0, false}, {2, 3, 4, 3, false}, {3, 5, 5, -1, true},
        {7, 5, 6, 5, false}, {4, 6, 5, -1, true},
    };
    clearStages(1, 4, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dungeon);
        clearStages(1, c.dungeon, c.cleared);
        DungeonSelectMapLayer* map = build(1, c.dungeon);
        EXPECT_EQ(map->getStageButtons().size(), c.buttons);
        EXPECT_EQ(map->getNewStageIndex(), c.newIndex);
        EXPECT_EQ(map->getIsChangeNextDungeon(), c.finished);
        const std::vector<engine::Label*> marks = [&] {
            std::vector<engine::Label*> found;
            for (engine::Label* label : driver.findAllByType<engine::Label>(map)) {
                if (label->getString() == "NEW") {
                    found.push_back(label);
                }
            }
            return found;
        }();
        // Stops the test before marks[0] could be read from an empty vector.
        ASSERT_EQ(marks.size(), c.newIndex >= 0 ? 1u : 0u);
        if (c.newIndex >= 0) {
            const TZButton* next = map->getStageButtons()[static_cast<size_t>(c.newIndex)];
            // The mark sits a quarter of the button's height above the button's own position: 10
            // points for a height of 40.
            EXPECT_FLOAT_EQ(marks[0]->getPositionY(),
                            next->getPositionY() + 0.25f * next->getContentSize().height);
            EXPECT_EQ(marks[0]->getColor(), (engine::Color3B{255, 0, 0}));
        }
    }
}

// Follows the case of five clears above, where dungeon 7 still had a sixth stage open.
TEST_F(DungeonSelectMapLayerTest, TheRareDungeonIsFinishedOnlyAfterSixClears) {
    clearStages(1, 7, 6);
    DungeonSelectMapLayer* map = build(1, 7);
    EXPECT_EQ(map->getStageButtons().size(), 6u);
    EXPECT_EQ(map->getNewStageIndex(), -1);
    EXPECT_TRUE(map->getIsChangeNextDungeon());
}

TEST_F(DungeonSelectMapLayerTest, ClearsOfAnotherWorldDoNotCount) {
    clearStages(2, 1, 5);
    DungeonSelectMapLayer* map = build(1, 1);
    EXPECT_EQ(map->getStageButtons().size(), 1u);
    EXPECT_FALSE(map->getIsChangeNextDungeon());
    // The same clears seen from their own world: all five stages appear, which proves that they
    // were stored and that the first map left them out.
    EXPECT_EQ(build(2, 1)->getStageButtons().size(), 5u);
}

// The title joins the dungeon and the stage counted from 1, while getIndex() counts from 0: the
// button "2-3" has index 2.
TEST_F(DungeonSelectMapLayerTest, ButtonsAreTitledWithTheDungeonAndTheirPlace) {
    clearStages(1, 2, 2);
    DungeonSelectMapLayer* map = build(1, 2);
    EXPECT_EQ(buttonTitles(map), (std::vector<std::string>{"   2-1", "   2-2", "   2-3"}));
    for (size_t i = 0; i < map->getStageButtons().size(); ++i) {
        EXPECT_EQ(map->getStageButtons()[i]->getIndex(), static_cast<int>(i));
        EXPECT_EQ(map->getStageButtons()[i]->getOpacity(), 200);
    }
}

TEST_F(DungeonSelectMapLayerTest, EachGaugeShowsItsStagesBoxRate) {
    clearStages(1, 1, 3);
    StageController::updateCompRate(1, 1, 1, 1.0f);
    StageController::updateCompRate(1, 1, 2, 0.5f);
    StageController::updateCompRate(1, 1, 3, 0.0f);
    DungeonSelectMapLayer* map = build(1, 1);
    std::vector<CompleteBox*> gauges = driver.findAllByType<CompleteBox>(map);
    // Three cleared stages and the next one give four buttons, each with its gauge.
    ASSERT_EQ(gauges.size(), 4u);
    // The search promises no stage order, so the gauges are sorted by name to make index 0 the
    // first stage. The comparison is textual, which would put 10 before 2 if there were that many.
    std::sort(gauges.begin(), gauges.end(),
              [](CompleteBox* a, CompleteBox* b) { return a->getName() < b->getName(); });
    // A full rate is green, a half rate is orange and fills half the height, and a rate of 0 hides
    // the bar instead of drawing it empty.
    EXPECT_TRUE(gauges[0]->getGauge()->isVisible());
    EXPECT_EQ(gauges[0]->getGauge()->getColor(), (engine::Color3B{34, 139, 34}));
    EXPECT_TRUE(gauges[1]->getGauge()->isVisible());
    EXPECT_EQ(gauges[1]->getGauge()->getColor(), (engine::Color3B{255, 165, 0}));
    EXPECT_FLOAT_EQ(gauges[1]->getGauge()->getContentSize().height, 0.5f * gauges[1]->getNodeSize().height);
    EXPECT_FALSE(gauges[2]->getGauge()->isVisible());
    EXPECT_EQ(gauges[0]->getRateLabel()->getString(), "100");
    EXPECT_EQ(gauges[1]->getRateLabel()->getString(), "50");
    const TZButton* first = map->getStageButtons()[0];
    // Places the gauge just inside the button's left edge. With the button at x = 320 and 210
    // wide, and a gauge 20 wide, this is 320 - 100 + 10 = 230.
    EXPECT_FLOAT_EQ(gauges[0]->getPositionX(), first->getPositionX() - first->getContentSize().width / 2.1f +
                                                   gauges[0]->getNodeSize().width / 2.0f);
    EXPECT_FLOAT_EQ(gauges[0]->getPositionY(),
                    first->getPositionY() - gauges[0]->getNodeSize().height / 4.0f);
}

TEST_F(DungeonSelectMapLayerTest, ReleasingAStageButtonStoresItAndTellsTheDelegateOnce) {
    clearStages(1, 3, 2);
    UserDataController::updateWorld(1);
    DungeonSelectMapLayer* map = build(2, 3); // the stored world is the map's own, not the player's
    clearStages(2, 3, 0);
    CountingDelegate delegate;
    map->setDelegate(&delegate);
    ASSERT_FALSE(map->getStageButtons().empty());
    ASSERT_TRUE(driver.tapNode(map->getStageButtons()[0]));
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(effects().back(), "click.mp3");
    const ChallengeStageInfo stage = app.getCurrentChallengeStageInfo();
    // Button i and entry i of the list describe the same stage, so entry 0 is the one just tapped.
    const StageData row = map->getStageDataList()[0];
    EXPECT_EQ(stage.worldId, 2);
    EXPECT_EQ(stage.dungeonId, 3);
    // The third dungeon is the tower; its name comes from the shared constants and not from the
    // stage row.
    EXPECT_EQ(stage.dungeonName, AppConstant::getDungeonName(AppConstant::DUNGEON_TYPE_TOWER));
    EXPECT_EQ(stage.stageId, 1);
    EXPECT_EQ(stage.stageName, row.stageName);
}

// One clear opens two buttons, and the second stands for stage 2. With nobody to notify, the map
// has to stay on screen after storing the choice.
TEST_F(DungeonSelectMapLayerTest, WithoutADelegateAPickOnlyStoresTheStage) {
    clearStages(1, 1, 1);
    DungeonSelectMapLayer* map = build(1, 1);
    ASSERT_TRUE(driver.tapNode(map->getStageButtons()[1]));
    EXPECT_EQ(app.getCurrentChallengeStageInfo().stageId, 2);
    EXPECT_EQ(screen<DungeonSelectMapLayer>(), map);
}

TEST_F(DungeonSelectMapLayerTest, FewerStageRowsThanStagesToShowGiveFewerButtons) {
    clearStages(1, 1, 3);
    // Must follow clearStages(), which needs the rows. Three clears would otherwise give four
    // buttons; with stages 3 and up deleted, two remain.
    SqlConnection(DBType::User)
        .execute("delete from stage where world_id = 1 and dungeon_id = 1 and stage_id >= 3");
    DungeonSelectMapLayer* map = build(1, 1);
    EXPECT_EQ(map->getStageButtons().size(), 2u);
    EXPECT_EQ(map->getNewStageIndex(), -1) << "the next stage has no row";
    // The shortened list must still work for its last button.
    ASSERT_TRUE(driver.tapNode(map->getStageButtons()[1]));

    DungeonSelectMapLayer* none = build(0, 1);
    EXPECT_TRUE(none->getStageButtons().empty()) << "world 0 has no rows";
    // A dungeon number beyond the last one gives an empty map rather than a failure.
    EXPECT_TRUE(build(1, 8)->getStageButtons().empty());
}

// Each case gives a segment from p to c and both ends after trimming. Shallow segments move both
// ends sideways. Steep ones move the lower end up and the upper end sideways, with a slightly
// different divisor for each way of leaning.
TEST(DungeonRoute, TrimmingMovesBothEndsToTheButtonEdges) {
    struct Case {
        const char* what;
        Vec2 p, c;
        Vec2 trimmedP, trimmedC;
    };
    // These sizes give w / 2.5 = 20, the shift in the level and shallow rows. h / 3.0 is about
    // 13.33, h / 2.9 about 13.79 and h / 2.8 about 14.29, far enough apart for the tolerance of
    // 1e-4 to catch a wrong divisor.
    const float w = 50.0f, h = 40.0f;
    const Case cases[] = {
        {"level, rightward", {100, 100}, {200, 100}, {120, 100}, {180, 100}},
        {"level, leftward", {200, 100}, {100, 100}, {220, 100}, {80, 100}},
        {"vertical, upward", {100, 100}, {100, 200}, {100, 100 + h / 2.9f}, {100, 200 - h / 2.9f}},
        {"vertical, downward", {100, 200}, {100, 100}, {100 - w / 2.5f, 200}, {100, 100 + h / 3.0f}},
        {"steep up-right", {100, 100}, {150, 200}, {100, 100 + h / 3.0f}, {150 - w / 2.5f, 200}},
        {"steep down-left", {150, 200}, {100, 100}, {150 - w / 2.5f, 200}, {100, 100 + h / 3.0f}},
        {"steep down-right", {100, 200}, {150, 100}, {100 + w / 2.5f, 200}, {150, 100 + h / 2.8f}},
        {"steep up-left", {150, 100}, {100, 200}, {150, 100 + h / 2.8f}, {100 + w / 2.5f, 200}},
        {"shallow up-right", {100, 100}, {200, 150}, {120, 100}, {180, 150}},
        {"shallow down-left", {200, 150}, {100, 100}, {180, 150}, {120, 100}},
        {"shallow down-right", {100, 150}, {200, 100}, {120, 150}, {180, 100}},
        {"shallow up-left", {200, 100}, {100, 150}, {180, 100}, {120, 150}},
    };
    for (const Case& c : cases) {
        const auto [p, cur] = DungeonSelectMapLayer::trimRouteSegment(c.p, c.c, w, h);
        EXPECT_NEAR(p.x, c.trimmedP.x, 1e-4) << c.what;
        EXPECT_NEAR(p.y, c.trimmedP.y, 1e-4) << c.what;
        EXPECT_NEAR(cur.x, c.trimmedC.x, 1e-4) << c.what;
        EXPECT_NEAR(cur.y, c.trimmedC.y, 1e-4) << c.what;
    }
    // Two equal points: the vertical rule.
    const auto [p, cur] = DungeonSelectMapLayer::trimRouteSegment({10, 10}, {10, 10}, w, h);
    // With no length to shorten, the ends pass each other: 10 + 13.79 = 23.79 and 10 - 13.79 =
    // -3.79. The result must still be finite, with no division by the zero distance.
    EXPECT_FLOAT_EQ(p.y, 10 + h / 2.9f);
    EXPECT_FLOAT_EQ(cur.y, 10 - h / 2.9f);
}

// Points start from the middle of the screen, here (320, 568), and are moved by shares of a width
// or height. Most checks use equal screen and picture sizes; one uses a smaller picture to tell
// the two apart.
TEST(DungeonRoute, PointsAreMeasuredOnTheBackgroundPicture) {
    const engine::Size win{640.0f, 1136.0f};
    const engine::Size picture{640.0f, 1136.0f};
    // 1136 / 11 is about 103.27, so the first stage lies at y = 774.5, above the middle; the
    // fifth, checked next, lies below it.
    EXPECT_EQ(DungeonSelectMapLayer::routePoint(1, 1, win, picture),
              Vec2(320.0f, 568.0f + 2.0f * (1136.0f / 11.0f)));
    EXPECT_EQ(DungeonSelectMapLayer::routePoint(1, 5, win, picture),
              Vec2(320.0f - 640.0f / 9.0f, 568.0f - 1136.0f / 3.0f));
    // Shares of the height, from the lowest stage to the highest: the first is 568 - 255.6 = 312.4
    // and the last 568 + 397.6 = 965.6.
    const float thirdRoute[] = {-0.225f, -0.095f, 0.05f, 0.2f, 0.35f};
    for (int stage = 1; stage <= 5; ++stage) {
        const Vec2 point = DungeonSelectMapLayer::routePoint(3, stage, win, picture);
        EXPECT_FLOAT_EQ(point.x, 320.0f);
        EXPECT_NEAR(point.y, 568.0f + thirdRoute[stage - 1] * 1136.0f, 1e-3) << stage;
    }
    // Screen and picture measures mix: a smaller picture moves only the picture-based parts.
    const Vec2 fourth = DungeonSelectMapLayer::routePoint(4, 1, win, {320.0f, 500.0f});
    EXPECT_FLOAT_EQ(fourth.x, 160.0f);
    // The middle still comes from the screen, 568, while the offset follows the picture: 0.035 *
    // 500 = 17.5, together 585.5.
    EXPECT_NEAR(fourth.y, 568.0f + 0.035f * 500.0f, 1e-3);
    EXPECT_EQ(DungeonSelectMapLayer::routePoint(7, 6, win, picture),
              Vec2(0.775f * 640.0f, 568.0f + 0.4f * 1136.0f));
    // A dungeon without a route of its own uses the points of dungeon 1.
    EXPECT_EQ(DungeonSelectMapLayer::routePoint(8, 2, win, picture),
              DungeonSelectMapLayer::routePoint(1, 2, win, picture));
}

// Two clears give three stages and so two segments to draw. A map with a single stage still has
// its draw node, but nothing in it.
TEST_F(DungeonSelectMapLayerTest, TheLinesJoinTheStagesInTheDungeonsColour) {
    clearStages(1, 3, 2);
    DungeonSelectMapLayer* map = build(1, 3);
    engine::Node* lines = driver.findByName("routeLines", map);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getLocalZOrder(), 9);
    EXPECT_GT(dynamic_cast<engine::DrawNode*>(lines)->triangleCount(), 0u);
    const engine::Color4F colour = DungeonSelectMapLayer::routeColour(3);
    EXPECT_FLOAT_EQ(colour.g, 0.65f);
    EXPECT_EQ(driver.findAllByType<engine::DrawNode>(build(1, 1)).front()->triangleCount(), 0u)
        << "one stage, no line";
}

// The cloud covers 1500 points in 15 seconds, 100 a second, and then starts over at the same
// height.
TEST_F(DungeonSelectMapLayerTest, CloudsDriftAndJumpBackToTheirStart) {
    DungeonSelectMapLayer* map = build(1, 1);
    engine::Node* cloud = driver.findByName("cloud1", map);
    ASSERT_NE(cloud, nullptr);
    const engine::Size win = driver.director().getWinSize();
    const Vec2 start(-300.0f, 3.0f * win.height / 4.0f);
    // With the frame already run by build() this makes 450 frames, or 7.5 s at 60 frames a second:
    // 7.5 * 100 = 750. One frame moves the cloud by about 1.7 points, which the tolerance of 2
    // allows for.
    driver.step(449);
    EXPECT_NEAR(cloud->getPositionX(), start.x + 750.0f, 2.0f) << "half of 1500 points in half of 15 s";
    // The total is now 902 frames, just past the 900 of a full drift, so the jump back has
    // happened and the next drift has barely begun.
    driver.step(452);
    EXPECT_NEAR(cloud->getPositionX(), start.x, 2.0f) << "back at the start after 15 s";
    EXPECT_FLOAT_EQ(cloud->getPositionY(), start.y);
}

} // namespace
