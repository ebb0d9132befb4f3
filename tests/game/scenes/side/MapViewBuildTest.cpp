// The stage map view's build on the map screen, on small fixture maps: which file it reads, where
// every actor stands, which boxes count and show open, the badge, and the centring on the heroine.
#include "MapViewerTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "game/app/TZScrollView.h"
#include "game/data/CompleteBoxController.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/side/MapViewBuilder.h"
#include "game/stage/StageBackgroundLayer.h"
#include "game/stage/StageMapReader.h"
#include "game/stage/actors/BoardObject.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/DoorKeyObject.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/MovingWalkwayObject.h"
#include "game/stage/actors/TrapObject.h"
#include "game/stage/actors/TutorialObject.h"
#include "game/stage/actors/WarpObject.h"

#include <deque>
#include <set>

namespace {

// The tile edge in pixels. The 30 rows used below make a map 960 pixels high, so one tile is 32.
constexpr int kTile = StageMapFixture::kTile;

/// A map of `columns` x `rows` tiles with every layer a stage needs and the four required groups;
/// the heroine stands at TMX pixels (x, y from the top) unless `withPlayer` is false.
StageMapFixture viewerMap(int columns, int rows, float playerX, float playerY, bool withPlayer = true) {
    // The layers and groups here are what a stage needs to build; tests add their own objects to
    // the result and then write it to a file.
    StageMapFixture map(columns, rows);
    map.layer("Road", {std::string(columns, '#')});
    map.layer("Collision", {std::string(columns, '#')});
    map.layer("Foreground", {std::string(columns, '#')});
    map.layer("Steps", {std::string(columns, '#')});
    map.layer("Exit", {std::string(columns, '#')});
    if (withPlayer) {
        map.player(playerX, playerY);
    }
    return map.requiredGroups();
}

/// Where an actor's pictures stand: its own position and each child's, in child order.
std::vector<engine::Vec2> placement(engine::Node* actor) {
    // Comparing two such lists also compares the number of children, so an actor with a missing or
    // additional picture does not match.
    std::vector<engine::Vec2> points{actor->getPosition()};
    for (engine::Node* child : actor->getChildren()) {
        points.push_back(child->getPosition());
    }
    return points;
}

class MapViewBuildTest : public MapViewerTest {};

} // namespace

// Checks the list of names to try and then the file that is really loaded. World 1 has one
// candidate, while world 2 puts its own variant first and falls back to the common file. Dungeon 3
// adds "_map" to the name, so 2-3-7 tries stage3_7_2_map.tmx and then stage3_7_map.tmx.
TEST_F(MapViewBuildTest, TheMapFileFollowsWorldAndDungeonWithTheVariantsOfDungeonThree) {
    struct Case {
        int world, dungeon, stage;
        std::vector<std::string> present;
        std::vector<std::string> tried;
        std::string loaded; ///< empty: nothing loads
    };
    // No two cases share a dungeon and stage, so a file written for one case cannot be picked up
    // by another.
    const Case cases[] = {
        {1, 2, 6, {"stage2_6.tmx"}, {"stage2_6.tmx"}, "stage2_6.tmx"},
        {2, 3, 7, {"stage3_7_map.tmx"}, {"stage3_7_2_map.tmx", "stage3_7_map.tmx"}, "stage3_7_map.tmx"},
        // Dungeon 3 never reads the stage's own file.
        {1, 3, 8, {"stage3_8.tmx"}, {"stage3_8_map.tmx"}, ""},
        {2, 2, 8, {"stage2_8.tmx"}, {"stage2_8_2.tmx", "stage2_8.tmx"}, "stage2_8.tmx"},
        {2, 2, 9, {"stage2_9_2.tmx", "stage2_9.tmx"}, {"stage2_9_2.tmx", "stage2_9.tmx"}, "stage2_9_2.tmx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::formatString("%d-%d-%d", c.world, c.dungeon, c.stage));
        EXPECT_EQ(StageMapReader::viewerCandidateFiles(c.world, c.dungeon, c.stage), c.tried);
        // Each file is told apart by its width in tiles.
        std::map<int, std::string> byWidth;
        // In the last case stage2_9_2.tmx is 20 tiles wide and stage2_9.tmx is 21. A loaded map of
        // 20 tiles therefore proves that the variant of world 2 won while both were there.
        int width = 20;
        for (const std::string& file : c.present) {
            viewerMap(width, 10, 64, 160).write(maps / file);
            byWidth[width++] = file;
        }
        MapViewerScreen* screen = openScreen(c.world, c.dungeon, c.stage);
        ASSERT_NE(screen, nullptr);
        engine::TileMapNode* map = screen->getTiledMap();
        if (c.loaded.empty()) {
            EXPECT_EQ(map, nullptr);
            // A map that was not found must leave the names that were tried in the log, or a
            // missing file would be hard to trace.
            EXPECT_NE(logText().find("tried " + c.tried.front()), std::string::npos);
            continue;
        }
        ASSERT_NE(map, nullptr);
        // A width that no file was written with looks up as an empty name, which differs from the
        // expected one and fails the case.
        EXPECT_EQ(byWidth[static_cast<int>(map->getMapSize().width)], c.loaded);
        EXPECT_FLOAT_EQ(map->getScale(), 0.6f);
    }
}

// No map is written, so the build takes its path without one. The title, the badge and the back
// button must still be there, or the player would be stuck on the screen.
TEST_F(MapViewBuildTest, WithoutAMapTheViewStillShowsItsFrameAndLeaves) {
    MapViewerScreen* screen = openScreen(1, 3, 8);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTiledMap(), nullptr);
    // The loading sign has to be taken away on this path too, although no map has replaced it.
    EXPECT_EQ(screen->getChildByTag(MapViewBuilder::kLoadingTag), nullptr);
    // The title names dungeon and stage and leaves out the world, so 1-3-8 reads "3-8".
    EXPECT_EQ(driver.text(driver.findByName("mapTitle")), "3-8");
    EXPECT_EQ(badgeText(screen), "0");
    ASSERT_NE(screen->getBackButton(), nullptr);
    ASSERT_TRUE(driver.tapNode(screen->getBackButton()));
    driver.step(2);
    EXPECT_NE(driver.findByType<PrepareScene>(), nullptr);
}

// Puts one object of each kind on a single map and compares position and depth with what the stage
// does. Objects with a size are checked against worked numbers, and objects without one against
// actors made directly with the stage's arguments.
TEST_F(MapViewBuildTest, EveryActorStandsWhereTheStagePutsItAtTheStagesDepth) {
    // 40 x 30 tiles: TMX y (from the top, pixels) becomes 960 - y - height on the map.
    StageMapFixture fixture = viewerMap(40, 30, 320, 480);
    fixture.layer("Ignore", {std::string(40, '#')});
    fixture.layer("OverTrap", {std::string(40, '#')});
    fixture.object("set_DoorKey", 64, 100, 32, 32, {});
    fixture.object("set_Box", 96, 200, 0, 0, {{"box_id", "1"}, {"kind", "1"}, {"item_id", "1"}});
    fixture.object("set_Warp", 128, 100, 32, 64, {{"type", "2"}});
    fixture.object("set_Monster", 160, 300, 0, 0, {{"type", "Normal"}, {"id", "101"}});
    fixture.object("set_Board", 192, 300, 0, 0, {{"id", "1"}});
    fixture.object("set_Trap", 224, 100, 32, 32, {{"type", "1"}});
    // The walkways stand at x 320, 384, 448 and 512, one for each type. Their y is 960 - 400 - 16
    // = 544 before the rule of the type is applied.
    for (int type = 1; type <= 4; ++type) {
        fixture.object("set_MovingWalkway", 256.0f + 64.0f * type, 400, 64, 16,
                       {{"type", std::to_string(type)}});
    }
    fixture.object("set_Door", 640, 100, 32, 64, {});
    fixture.object("tutorial", 672, 300, 0, 0, {{"id", "1"}});
    fixture.write(maps / "stage5_9.tmx");
    MapViewerScreen* screen = openScreen(1, kDungeon, kStage);
    ASSERT_NE(screen, nullptr);
    engine::TileMapNode* map = screen->getTiledMap();
    ASSERT_NE(map, nullptr);
    const float a = app.getPosAdjust();

    // Sized actors stand at their point moved by the group's rule.
    struct Sized {
        const char* what;
        engine::Node* actor;
        engine::Vec2 at;
        int z;
    };
    // The counts are settled before the lists are indexed below, so a missing actor ends the test
    // instead of reading past the end of a list.
    ASSERT_EQ(actors<DoorKeyObject>(map).size(), 1u);
    ASSERT_EQ(actors<WarpObject>(map).size(), 1u);
    ASSERT_EQ(actors<TrapObject>(map).size(), 1u);
    ASSERT_EQ(actors<DoorObject>(map).size(), 1u);
    std::vector<MovingWalkwayObject*> walkways = actors<MovingWalkwayObject>(map);
    ASSERT_EQ(walkways.size(), 4u);
    // The key, trap, warp and door are lowered by half their height: the key lies at 960 - 100 -
    // 32 = 828 and ends at 812, the warp at 960 - 100 - 64 = 796 and ends at 764. Walkways of type
    // 1 and 3 keep their 544, and types 2 and 4 drop by their full 16 to 528.
    const Sized sized[] = {
        {"key", actors<DoorKeyObject>(map)[0], {64, 828 - 16}, 10},
        {"warp", actors<WarpObject>(map)[0], {128, 796 - 32}, 50},
        {"trap", actors<TrapObject>(map)[0], {224, 828 - 16}, 10},
        {"walkway 1", walkways[0], {320, 544}, 10},
        {"walkway 2, a full height lower", walkways[1], {384, 544 - 16}, 10},
        {"walkway 3", walkways[2], {448, 544}, 10},
        {"walkway 4, a full height lower", walkways[3], {512, 544 - 16}, 10},
        {"door", actors<DoorObject>(map)[0], {640, 796 - 32}, 10},
    };
    for (const Sized& s : sized) {
        EXPECT_FLOAT_EQ(s.actor->getPositionX(), s.at.x) << s.what;
        EXPECT_FLOAT_EQ(s.actor->getPositionY(), s.at.y) << s.what;
        EXPECT_EQ(s.actor->getLocalZOrder(), s.z) << s.what;
    }
    // Actors of one depth are drawn in the order they were added: key, trap, walkways, door.
    std::vector<engine::Node*> depthTen;
    // The child list keeps the order of drawing, and filtering it by depth leaves the actors whose
    // overlap depends on the order in which they were added.
    for (engine::Node* child : map->getChildren()) {
        if (child->getLocalZOrder() == 10) {
            depthTen.push_back(child);
        }
    }
    // The warp, entry 1 of the table, is left out because it stands at depth 50.
    EXPECT_EQ(depthTen, (std::vector<engine::Node*>{sized[0].actor, sized[2].actor, walkways[0], walkways[1],
                                                    walkways[2], walkways[3], sized[7].actor}));

    // Point actors: the same pictures in the same places as actors made with the stage's arguments.
    ASSERT_EQ(actors<PlayerObject>(map).size(), 1u);
    PlayerObject* heroine = actors<PlayerObject>(map)[0];
    EXPECT_EQ(heroine->getPosition(), engine::Vec2(320, 480));
    EXPECT_EQ(heroine->getLocalZOrder(), 45);
    ASSERT_EQ(actors<MonsterObject>(map).size(), 1u);
    MonsterObject* monster = actors<MonsterObject>(map)[0];
    EXPECT_EQ(monster->getLocalZOrder(), 35);
    // The object at y 300 has no height, so its point is 960 - 300 = 660, and the stage lowers it
    // by ten times the position adjustment. Comparing with a monster made here covers the places
    // of its child pictures without fixing their numbers in the test.
    EXPECT_EQ(placement(monster),
              placement(MonsterObject::create(1.0f, 1.0f, "Normal", 101, {160, 660 - 10 * a}, false)));
    ASSERT_EQ(actors<BoardObject>(map).size(), 1u);
    EXPECT_EQ(actors<BoardObject>(map)[0]->getLocalZOrder(), 40);
    EXPECT_EQ(placement(actors<BoardObject>(map)[0]), placement(BoardObject::create(1, {192, 660})));
    ASSERT_EQ(actors<BoxObject>(map).size(), 1u);
    EXPECT_EQ(actors<BoxObject>(map)[0]->getLocalZOrder(), 20);
    // The box is compared through its sprite, which is where its picture stands. The object's y of
    // 200 becomes 960 - 200 = 760.
    EXPECT_EQ(actors<BoxObject>(map)[0]->getBoxSprite()->getPosition(),
              BoxObject::create(1, 1.0f, 1, 1, 1, {96, 760}, 0, 0, false)->getBoxSprite()->getPosition());
    EXPECT_TRUE(actors<TutorialObject>(map).empty()) << "the view shows no tutorial signs";

    // Tile layers: the stage's hidden ones hidden, the rest drawn; water above the actors.
    for (const char* hidden : {"Collision", "Steps", "Ignore"}) {
        EXPECT_FALSE(map->getLayer(hidden)->isVisible()) << hidden;
    }
    for (const char* drawn : {"Road", "Foreground", "Exit", "OverTrap"}) {
        EXPECT_TRUE(map->getLayer(drawn)->isVisible()) << drawn;
    }
    // One more than the warp's 50, the highest depth among the actors checked here, so this layer
    // covers them.
    EXPECT_EQ(map->getLayer("OverTrap")->getLocalZOrder(), 51);
    // The sheet names follow the dungeon number, as the map file's name does.
    EXPECT_EQ(screen->getTextureSheetName(), "texture_stage_5");
    EXPECT_EQ(screen->getMonsterSheetName(), "monster_stage_5");
}

// Two objects with the same id must each take a number of their own. The first roll is 0 and gives
// 9001, the second is 5 and gives 9006, so the result is the id plus one plus the roll.
TEST_F(MapViewBuildTest, ARandomMonsterIsDrawnAnewForEachObjectFromTheSharedSource) {
    StageMapFixture fixture = viewerMap(20, 10, 64, 160);
    fixture.object("set_Monster", 96, 200, 0, 0, {{"type", "Boss"}, {"id", "9000"}});
    // The second object is also flipped, which must not change the monster that is drawn for it.
    fixture.object("set_Monster", 160, 200, 0, 0, {{"type", "Boss"}, {"id", "9000"}, {"flipX", "1"}});
    fixture.write(maps / "stage5_9.tmx");
    std::deque<uint32_t> rolls{0, 5};
    // Hands out the prepared rolls in order and then zeros, so a further draw elsewhere in the
    // build does not read from an empty queue.
    RandomSource::setSource([&rolls] {
        uint32_t next = rolls.empty() ? 0 : rolls.front();
        if (!rolls.empty()) {
            rolls.pop_front();
        }
        return next;
    });
    MapViewerScreen* screen = openScreen(1, kDungeon, kStage);
    ASSERT_NE(screen, nullptr);
    std::vector<MonsterObject*> monsters = actors<MonsterObject>(screen->getTiledMap());
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_EQ(monsters[0]->getMonsterId(), 9001);
    EXPECT_EQ(monsters[1]->getMonsterId(), 9006);
}

// A box counts when it is placed, and random boxes and relics of another world are not placed. The
// badge shows the opened share of the counted boxes as a whole percentage, and a placed box that
// is on record as opened is drawn open.
TEST_F(MapViewBuildTest, BoxesCountAndOpenByKindWorldAndTheOpenedRecordsAndTheBadgeFollows) {
    struct Box {
        int id, kind, worldId;
    };
    struct Case {
        const char* what;
        int world;
        std::vector<Box> boxes;
        std::vector<int> opened;
        std::vector<int> shown;     ///< box ids placed, in map order
        std::vector<int> shownOpen; ///< of those, the ones drawn open
        std::string badge;
        bool gaugeShown;
        engine::Color3B gaugeColour;
    };
    const engine::Color3B orange{255, 165, 0};
    const engine::Color3B green{34, 139, 34};
    // One opened of five gives 20, and two of three gives 66 because the fraction is cut off, not
    // rounded. In the second case the relic of world 2 drops out, which leaves one box of one and
    // therefore 100. Random boxes alone leave nothing to divide by, so the badge says 0 and hides
    // its gauge. The gauge is green at 100 and orange below it.
    const Case cases[] = {
        {"kinds 0 to 4, an opened skill box shown open",
         1,
         {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}, {5, 4, 1}},
         {1},
         {1, 2, 3, 4, 5},
         {1},
         "20",
         true,
         orange},
        {"a relic of another world is neither shown nor counted",
         1,
         {{1, 4, 2}, {2, 1, 0}},
         {2},
         {2},
         {2},
         "100",
         true,
         green},
        {"only random boxes: nothing to count", 1, {{1, 5, 0}, {2, 5, 0}}, {}, {}, {}, "0", false, orange},
        {"three placed, two opened",
         2,
         {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}},
         {1, 3},
         {1, 2, 3},
         {1, 3},
         "66",
         true,
         orange},
        {"three of three",
         2,
         {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}},
         {1, 2, 3},
         {1, 2, 3},
         {1, 2, 3},
         "100",
         true,
         green},
    };
    // Goes up with each case, so a case has a map file and opened records of its own and sees
    // nothing from the cases before it.
    int stage = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageMapFixture fixture = viewerMap(20, 10, 64, 160);
        float x = 96;
        for (const Box& box : c.boxes) {
            fixture.object("set_Box", x, 200, 0, 0,
                           {{"box_id", std::to_string(box.id)},
                            {"kind", std::to_string(box.kind)},
                            {"world_id", std::to_string(box.worldId)},
                            {"item_id", "1"},
                            {"money_from", "10"},
                            {"money_to", "20"}});
            // Boxes stand 64 pixels apart in the order of the table, which is the order in which
            // the expected ids are listed.
            x += 64;
        }
        // World 1 uses the plain name, other worlds add their number: the fourth case, on stage 14
        // of world 2, writes stage5_14_2.tmx.
        const std::string file = c.world == 1 ? engine::formatString("stage5_%d.tmx", stage)
                                              : engine::formatString("stage5_%d_%d.tmx", stage, c.world);
        fixture.write(maps / file);
        // The records must be in place before the screen opens, because the build reads them while
        // it makes the boxes.
        if (!c.opened.empty()) {
            CompleteBoxController::insertCompleteBox(c.world, kDungeon, stage, c.opened);
        }
        // The stage moves on only here, after the file name and the records have used the same
        // number.
        MapViewerScreen* screen = openScreen(c.world, kDungeon, stage++);
        ASSERT_NE(screen, nullptr);
        std::vector<int> shown;
        std::vector<int> shownOpen;
        for (BoxObject* box : actors<BoxObject>(screen->getTiledMap())) {
            shown.push_back(box->getBoxId());
            // Shown open: the content's picture (and its name) stand on the box, and no mark blinks.
            ASSERT_NE(box->getBoxSprite(), nullptr);
            const bool contentShown = box->getBoxSprite()->getChildrenCount() > 0;
            if (contentShown) {
                shownOpen.push_back(box->getBoxId());
            }
            // The two signs exclude each other: an open box has no mark, and a closed box must
            // have one.
            EXPECT_EQ(box->getNewMarkSprite() == nullptr, contentShown) << "box " << box->getBoxId();
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(shownOpen, c.shownOpen);
        EXPECT_EQ(badgeText(screen), c.badge);
        CompleteBox* badge = driver.findByType<CompleteBox>(screen);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getGauge()->isVisible(), c.gaugeShown);
        // The colour is compared only for a gauge that can be seen; the case without counted boxes
        // expects it to be hidden.
        if (c.gaugeShown) {
            EXPECT_EQ(badge->getGauge()->getColor(), c.gaugeColour);
        }
    }
}

// The heroine's start must be in the middle of the screen even where the map is too small to fill
// it, so the view may show empty space beyond the map's edge.
TEST_F(MapViewBuildTest, TheViewOpensWithTheHeroinesStartAtTheScreenCentre) {
    struct Case {
        const char* what;
        int columns, rows;
        float x, y; ///< TMX pixels from the top left
    };
    // With tiles of 32 pixels the first map is 2240 by 3520 and its heroine stands at 1120, 1760,
    // the exact middle. The second is 960 by 384 with the heroine at 64, 320, close to the lower
    // left corner, where a scroll offset kept within the map's edges would miss the centre.
    const Case cases[] = {
        {"a map larger than the screen, heroine in the middle", 70, 110, 35 * kTile, 55 * kTile},
        {"a map smaller than the screen, heroine near a corner", 30, 12, 2 * kTile, 10 * kTile},
    };
    int stage = 21;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewerMap(c.columns, c.rows, c.x, c.y).write(maps / engine::formatString("stage5_%d.tmx", stage));
        MapViewerScreen* screen = openScreen(1, kDungeon, stage++);
        ASSERT_NE(screen, nullptr);
        std::vector<PlayerObject*> heroines = actors<PlayerObject>(screen->getTiledMap());
        ASSERT_EQ(heroines.size(), 1u);
        // Converting through the map takes in its scale and the scroll offset, so the result is
        // where the player sees her. Half a pixel is allowed for rounding.
        const engine::Vec2 onScreen = screen->getTiledMap()->convertToWorldSpace(heroines[0]->getPosition());
        const engine::Size win = driver.director().getWinSize();
        EXPECT_NEAR(onScreen.x, win.width / 2, 0.5f);
        EXPECT_NEAR(onScreen.y, win.height / 2, 0.5f);
        // The centred offset is also stored as the default one, so both must agree right after
        // opening.
        EXPECT_EQ(screen->getScrollView()->getDefaultContentOffset(),
                  screen->getScrollView()->getContentOffset());
        EXPECT_FLOAT_EQ(screen->getScrollView()->getMinScale(), 0.25f);
        EXPECT_FLOAT_EQ(screen->getScrollView()->getMaxScale(), 3.0f);
    }
}

// The map has a single tile layer, no heroine and none of the object groups. It must still load,
// and since there is no one to centre on, the offset stays at the origin even though the map has
// the size of the large one above.
TEST_F(MapViewBuildTest, AMapWithoutHeroineOrGroupsOpensAtTheOriginWithNothingOnIt) {
    StageMapFixture bare(70, 110);
    bare.layer("Road", {std::string(70, '#')});
    bare.write(maps / "stage5_9.tmx");
    MapViewerScreen* screen = openScreen(1, kDungeon, kStage);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getTiledMap(), nullptr);
    EXPECT_TRUE(actors<PlayerObject>(screen->getTiledMap()).empty());
    EXPECT_TRUE(actors<BoxObject>(screen->getTiledMap()).empty());
    EXPECT_EQ(badgeText(screen), "0");
    EXPECT_EQ(screen->getScrollView()->getContentOffset(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(screen->getChildByTag(MapViewBuilder::kLoadingTag), nullptr);
}

// Dungeon 6 gets the sky and dungeon 5, opened in the same way, does not. The place of the badge
// is checked for both, so the sky must not shift it.
TEST_F(MapViewBuildTest, TheCastleScreenLaysTheSkyBehindTheMapAndTheBadgeSitsBelowTheTitle) {
    struct Case {
        int dungeon;
        bool sky;
    };
    for (const Case& c : {Case{6, true}, Case{5, false}}) {
        SCOPED_TRACE(c.dungeon);
        viewerMap(20, 10, 64, 160).write(maps / engine::formatString("stage%d_9.tmx", c.dungeon));
        MapViewerScreen* screen = openScreen(1, c.dungeon, kStage);
        ASSERT_NE(screen, nullptr);
        StageBackgroundLayer* sky = driver.findByType<StageBackgroundLayer>();
        // Compares presence with the expectation in both directions: a missing sky fails for
        // dungeon 6, and an unexpected one fails for dungeon 5.
        ASSERT_EQ(sky != nullptr, c.sky);
        if (sky) {
            EXPECT_EQ(sky->getParent(), screen->getParent()) << "on the scene, behind the screen";
            EXPECT_EQ(sky->getLocalZOrder(), -2);
        }
        CompleteBox* badge = driver.findByType<CompleteBox>(screen);
        engine::Node* title = driver.findByName("mapTitle");
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(title, nullptr);
        const engine::Size win = driver.director().getWinSize();
        const engine::Size size = badge->getNodeSize();
        // The badge stands two thirds of its own width in from the right edge and half its height
        // below the title, so it follows the size of the window and the place of the title instead
        // of fixed numbers.
        EXPECT_FLOAT_EQ(badge->getPositionX(), win.width - 2 * (size.width / 3));
        EXPECT_FLOAT_EQ(badge->getPositionY(), title->getPositionY() - size.height / 2);
        EXPECT_EQ(badge->getLocalZOrder(), 200);
    }
}
