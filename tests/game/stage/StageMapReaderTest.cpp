// The stage map reader on small fixture maps: file choice, required parts, placements, defaults and
// the objects it leaves out.
#include "game/stage/StageMapReader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchFolder.h"
#include "engine/testing/TestDriver.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/stage/StageMapFixture.h"

#include <gtest/gtest.h>

namespace {

/// A map with every required layer and group, 10 x 20 tiles of 32 px.
StageMapFixture completeMap() {
    // 20 rows of 32 px make the map 640 px high, the figure from which the placement tests turn
    // TMX y into y from the bottom.
    StageMapFixture map(10, 20);
    for (const char* name : {"Collision", "Steps", "Foreground", "Exit", "Road"}) {
        // No rows are given, so each tile is written as 0. The layer is still present and visible,
        // which is enough to count as there.
        map.layer(name, {});
    }
    // TMX y 576 is 64 px above the bottom. Adding the required groups afterwards keeps this
    // object, because group() leaves a filled group as it is.
    map.player(64, 576).requiredGroups();
    return map;
}

// Gives each test its own folder as the sole search path, so a map is found only if the test wrote
// it.
class StageMapReaderTest : public ::testing::Test {
protected:
    // The file utilities are a singleton, so an instance left by an earlier test is dropped before
    // the path is set. The scratch folder is a member and therefore already exists when this body
    // runs.
    StageMapReaderTest() {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({maps.path()});
    }
    // Runs before the members are destroyed, so the singleton and its search path go before the
    // folder they point to.
    ~StageMapReaderTest() override { engine::FileUtils::destroyInstance(); }

    // Writes the fixture and loads it back as the one candidate. The reported name must be the
    // file on success and empty on failure. The result may be null, so callers assert it.
    engine::TileMapNode* load(const StageMapFixture& fixture, const std::string& file = "stage5_9.tmx") {
        fixture.write(maps / file);
        std::string loaded;
        engine::TileMapNode* map = StageMapReader::loadMap({file}, loaded);
        EXPECT_EQ(loaded, map ? file : "");
        return map;
    }

    engine::TestDriver driver;
    ScratchFolder maps;
};

} // namespace

TEST(StageMapFiles, WorldOneTriesOnlyItsOwnNameOtherWorldsFallBackToIt) {
    EXPECT_EQ(StageMapReader::candidateFiles(1, 3, 2), (std::vector<std::string>{"stage3_2.tmx"}));
    // World 2 and stage 2 look alike in this name; the next case, world 3 with stage 7, shows that
    // the world number comes last.
    EXPECT_EQ(StageMapReader::candidateFiles(2, 3, 2),
              (std::vector<std::string>{"stage3_2_2.tmx", "stage3_2.tmx"}));
    EXPECT_EQ(StageMapReader::candidateFiles(3, 7, 7),
              (std::vector<std::string>{"stage7_7_3.tmx", "stage7_7.tmx"}));
}

TEST_F(StageMapReaderTest, TheFirstCandidateThatLoadsWinsAndNoneLogsTheNamesTried) {
    // Only the name without a world number exists at first, so world 2 has to fall back.
    completeMap().write(maps / "stage3_2.tmx");
    std::string loaded;
    auto problemsOf = [&](const std::vector<std::string>& candidates) {
        // The problem count is a running total, so each call measures its own difference. That
        // also makes the order in which the two calls below are evaluated irrelevant.
        const long before = engine::Log::problemCount();
        EXPECT_NE(StageMapReader::loadMap(candidates, loaded), nullptr);
        EXPECT_EQ(loaded, "stage3_2.tmx");
        return engine::Log::problemCount() - before;
    };
    // A world without a file of its own is the usual case, not a fault: falling back logs no more
    // than loading the world-1 file directly.
    EXPECT_EQ(problemsOf(StageMapReader::candidateFiles(2, 3, 2)), problemsOf({"stage3_2.tmx"}));

    // With both files present the world's own file must win, as it comes first in the list.
    completeMap().write(maps / "stage3_2_2.tmx");
    EXPECT_NE(StageMapReader::loadMap(StageMapReader::candidateFiles(2, 3, 2), loaded), nullptr);
    EXPECT_EQ(loaded, "stage3_2_2.tmx");
    // World 1 never looks at a world-numbered file, even when one exists.
    completeMap().write(maps / "stage3_2_1.tmx");
    EXPECT_NE(StageMapReader::loadMap(StageMapReader::candidateFiles(1, 3, 2), loaded), nullptr);
    EXPECT_EQ(loaded, "stage3_2.tmx");

    long problems = engine::Log::problemCount();
    EXPECT_EQ(StageMapReader::loadMap(StageMapReader::candidateFiles(2, 4, 4), loaded), nullptr);
    // The variable still held the name from the load before, so this shows that a failed load
    // clears it.
    EXPECT_EQ(loaded, "");
    EXPECT_GT(engine::Log::problemCount(), problems);
}

TEST_F(StageMapReaderTest, AMapLackingARequiredPartIsIncomplete) {
    struct Case {
        const char* what;
        StageMapFixture map;
    };
    // Ten maps in all: five with one layer hidden, four with one group left out, and one whose
    // player object has the wrong name.
    std::vector<Case> cases;
    for (const char* layer : {"Collision", "Steps", "Foreground", "Exit", "Road"}) {
        StageMapFixture map(10, 20);
        for (const char* name : {"Collision", "Steps", "Foreground", "Exit", "Road"}) {
            // A layer marked invisible in the file counts as missing.
            map.layer(name, {}, std::string(name) != layer);
        }
        map.player(64, 576).requiredGroups();
        cases.push_back({layer, map});
    }
    // requiredGroups() can't be used in this loop: it would add the very group the case leaves
    // out.
    for (const char* group : {"Player", "set_Box", "set_Monster", "set_Board"}) {
        StageMapFixture map(10, 20);
        for (const char* name : {"Collision", "Steps", "Foreground", "Exit", "Road"}) {
            map.layer(name, {});
        }
        for (const char* name : {"Player", "set_Box", "set_Monster", "set_Board"}) {
            // Compared as strings, since comparing the bare pointers would not compare the text.
            if (std::string(name) != group) {
                // The player group gets its object here, not just an empty group, so that the
                // group under test stays the one thing lacking.
                name == std::string("Player") ? map.player(64, 576) : map.group(name);
            }
        }
        cases.push_back({group, map});
    }
    {
        StageMapFixture map(10, 20);
        for (const char* name : {"Collision", "Steps", "Foreground", "Exit", "Road"}) {
            map.layer(name, {});
        }
        // The group exists but holds no object of the right name. requiredGroups() adds the other
        // three and leaves this one untouched.
        map.object("Player", 64, 576, 0, 0, {}, "Somebody").requiredGroups();
        cases.push_back({"no object named Player", map});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::TileMapNode* map = load(c.map);
        // An incomplete map still loads; completeness is a separate check on the loaded map.
        ASSERT_NE(map, nullptr);
        // Taken after loading, so anything logged by the load is not counted.
        long problems = engine::Log::problemCount();
        EXPECT_FALSE(StageMapReader::isComplete(*map, "stage5_9.tmx"));
        // Exactly one line for one lacking part, which is why each map above differs from a
        // complete one in a single point.
        EXPECT_EQ(engine::Log::problemCount() - problems, 1);
    }
    // The counterpart: the same check passes when nothing is lacking, so the failures above come
    // from the part removed.
    engine::TileMapNode* complete = load(completeMap());
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(StageMapReader::isComplete(*complete, "stage5_9.tmx"));
}

TEST_F(StageMapReaderTest, ObjectsArePlacedByTheirGroupsRules) {
    StageMapFixture fixture = completeMap();
    // TMX (32, 64) with height 32 on 20 rows of 32 px: "y" = 640 - 64 - 32 = 544.
    fixture.object("set_DoorKey", 32, 64, 32, 32, {});
    // Twice as high as the key: "y" = 640 - 64 - 64 = 512, and the expected position lies another
    // 32 lower, at 480.
    fixture.object("set_Door", 96, 64, 32, 64, {});
    fixture.object("set_Warp", 32, 64, 32, 32, {{"type", "2"}});
    fixture.object("set_Trap", 32, 64, 32, 32, {{"type", "1"}});
    // Walkways of height 16 at "y" 100: TMX y = 640 - 100 - 16 = 524.
    fixture.object("set_MovingWalkway", 0, 524, 64, 16, {{"type", "2"}});
    // The same rectangle as the walkway before, but with type 3 and flips. It is expected at 100,
    // the first one 16 lower at 84. Flags are written both as words and as digits across this map,
    // and both forms must be read.
    fixture.object("set_MovingWalkway", 0, 524, 64, 16, {{"type", "3"}, {"flipX", "true"}, {"flipY", "0"}});
    // A monster at "y" 200 (point object): TMX y 440.
    fixture.object("set_Monster", 128, 440, 0, 0, {{"type", "Boss"}, {"id", "9000"}});
    fixture.object("set_Monster", 160, 440, 0, 0, {{"type", "Normal"}, {"id", "103"}, {"flipX", "1"}});
    fixture.object("set_Box", 32, 608, 0, 0,
                   {{"box_id", "4"}, {"kind", "3"}, {"money_from", "10"}, {"money_to", "20"}});
    // A relic box, which needs a world as well as an item.
    fixture.object("set_Box", 64, 608, 0, 0,
                   {{"box_id", "5"}, {"kind", "4"}, {"world_id", "2"}, {"item_id", "7"}});
    fixture.object("set_Board", 32, 608, 0, 0, {{"id", "111"}});
    fixture.object("tutorial", 32, 608, 0, 0, {{"id", "2"}});
    engine::TileMapNode* map = load(fixture);
    ASSERT_NE(map, nullptr);

    // The map is read at two factors to show which positions depend on it. Only the monsters'
    // expected height does; the other values must come out the same both times.
    for (float posAdjust : {1.0f, 1.6875f}) {
        SCOPED_TRACE(posAdjust);
        StageMapObjects objects = StageMapReader::readObjects(*map, "stage5_9.tmx", posAdjust, true);
        EXPECT_FLOAT_EQ(objects.player.position.x, 64.0f);
        EXPECT_FLOAT_EQ(objects.player.position.y, 64.0f);
        EXPECT_FALSE(objects.player.flipX);
        ASSERT_EQ(objects.keys.size(), 1u);
        EXPECT_FLOAT_EQ(objects.keys[0].position.x, 32.0f);
        // Half the key's height below its "y" of 544.
        EXPECT_FLOAT_EQ(objects.keys[0].position.y, 528.0f);
        EXPECT_FLOAT_EQ(objects.keys[0].size.height, 32.0f);
        ASSERT_EQ(objects.doors.size(), 1u);
        EXPECT_FLOAT_EQ(objects.doors[0].position.y, 512.0f - 32.0f);
        ASSERT_EQ(objects.warps.size(), 1u);
        EXPECT_EQ(objects.warps[0].type, 2);
        EXPECT_FLOAT_EQ(objects.warps[0].position.y, 528.0f);
        ASSERT_EQ(objects.traps.size(), 1u);
        EXPECT_FLOAT_EQ(objects.traps[0].position.y, 528.0f);
        ASSERT_EQ(objects.walkways.size(), 2u);
        EXPECT_FLOAT_EQ(objects.walkways[0].position.y, 84.0f);
        EXPECT_FLOAT_EQ(objects.walkways[1].position.y, 100.0f);
        EXPECT_TRUE(objects.walkways[1].flipX);
        EXPECT_FALSE(objects.walkways[1].flipY);
        ASSERT_EQ(objects.monsters.size(), 2u);
        // The offset of 10 grows with the factor: 190 at 1.0 and 183.125 at 1.6875.
        EXPECT_FLOAT_EQ(objects.monsters[0].position.y, 200.0f - 10.0f * posAdjust);
        EXPECT_EQ(objects.monsters[0].rank, "Boss");
        EXPECT_EQ(objects.monsters[0].monsterId, 9000) << "the random id is drawn by the stage";
        EXPECT_FALSE(objects.monsters[0].flipX) << "flipX defaults to false";
        EXPECT_TRUE(objects.monsters[1].flipX);
        ASSERT_EQ(objects.boxes.size(), 2u);
        EXPECT_EQ(objects.boxes[0].moneyFrom, 10);
        EXPECT_EQ(objects.boxes[0].moneyTo, 20);
        EXPECT_EQ(objects.boxes[0].itemId, 0) << "item_id defaults to 0";
        EXPECT_EQ(objects.boxes[1].worldId, 2);
        EXPECT_EQ(objects.boxes[1].itemId, 7);
        // 640 - 608 = 32: a point object has no height to take off.
        EXPECT_FLOAT_EQ(objects.boxes[1].position.y, 32.0f);
        ASSERT_EQ(objects.boards.size(), 1u);
        EXPECT_EQ(objects.boards[0].id, 111);
        ASSERT_EQ(objects.tutorials.size(), 1u);
    }
    // The map viewers take no tutorial marks.
    EXPECT_TRUE(StageMapReader::readObjects(*map, "stage5_9.tmx", 1.0f, false).tutorials.empty());
}

TEST_F(StageMapReaderTest, ObjectsWithoutARequiredPropertyOrWithABadKindAreLeftOutWithALogLine) {
    StageMapFixture fixture = completeMap();
    fixture.object("set_Box", 32, 608, 0, 0, {{"kind", "1"}});                  // no box_id
    fixture.object("set_Box", 32, 608, 0, 0, {{"box_id", "2"}});                // no kind
    fixture.object("set_Box", 32, 608, 0, 0, {{"box_id", "3"}, {"kind", "6"}}); // no such kind
    fixture.object("set_Box", 32, 608, 0, 0, {{"box_id", "4"}, {"kind", "4"}}); // relic without world
    // Complete for its kind: it names no world and is still kept, unlike the relic above.
    fixture.object("set_Box", 32, 608, 0, 0, {{"box_id", "5"}, {"kind", "0"}, {"item_id", "3"}});
    // Kept as well: a missing flipX has a default, so it is no reason to leave a monster out.
    fixture.object("set_Monster", 32, 608, 0, 0, {{"id", "101"}, {"type", "Normal"}});
    fixture.object("set_Monster", 32, 608, 0, 0, {{"type", "Normal"}}); // no id
    fixture.object("set_Warp", 32, 64, 32, 32, {});                     // no type
    fixture.object("set_Board", 32, 608, 0, 0, {});                     // no id
    engine::TileMapNode* map = load(fixture);
    ASSERT_NE(map, nullptr);
    long problems = engine::Log::problemCount();
    StageMapObjects objects = StageMapReader::readObjects(*map, "stage5_9.tmx", 1.0f, true);
    // One line for each object left out: four boxes, one monster, one warp and one board. The two
    // valid objects add none.
    EXPECT_EQ(engine::Log::problemCount() - problems, 7);
    ASSERT_EQ(objects.boxes.size(), 1u);
    // The id proves that the box kept is the valid one and not one of the four faulty ones.
    EXPECT_EQ(objects.boxes[0].boxId, 5);
    EXPECT_EQ(objects.monsters.size(), 1u);
    EXPECT_TRUE(objects.warps.empty());
    EXPECT_TRUE(objects.boards.empty());
}
