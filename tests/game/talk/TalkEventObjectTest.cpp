/*
 * Checks which talk opens at which stage moment, when a talk already seen is refused, and how the
 * stored dungeon index moves. checkTalkEvent is called either with a world and a talk id, or with
 * a world, dungeon, stage and moment from which the talk is looked up. Two pieces of stored state
 * decide the outcomes: the rows of seen talks and the index in the key-value store. Both are read
 * back after the calls, since a call may change the index and still return no talk.
 */
#include "game/talk/TalkEventObject.h"

#include "engine/core/KeyValueStore.h"
#include "game/data/TalkManageController.h"
#include "game/talk/TalkLayer.h"
#include "game/talk/TalkTestSupport.h"

namespace {

constexpr StageTalkPendingTask kBefore = StageTalkPendingTaskStart;
constexpr StageTalkPendingTask kAfter = StageTalkPendingTaskGoal;

using TalkEventObjectTest = TalkTest;

// Answers -1 for a missing key, so that an index never written can be told from a stored one.
int dungeonIndex() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    return store->hasKey(TalkEventObject::kDungeonIndexKey)
               ? store->getIntegerForKey(TalkEventObject::kDungeonIndexKey)
               : -1;
}

TEST_F(TalkEventObjectTest, AFixtureScreenTapsThroughATalkThatThenNeverOpensAgain) {
    addTalk(9001, {{.side = 0, .text = "one"}, {.side = 1, .text = "two"}, {.side = 0, .text = "three"}});
    engine::RefPtr<TalkLayer> talk(TalkEventObject::checkTalkEvent(0, 9001));
    ASSERT_NE(talk.get(), nullptr);
    // The returned layer has no parent and no delegate yet; both must be set here for the talk to
    // run and its end to be heard.
    talk->setDelegate(opener);
    opener->addChild(talk.get());

    // The condition itself taps on each check, so the test does not depend on how many taps the
    // three lines need, and the limit of 600 keeps a stuck talk from hanging it.
    ASSERT_TRUE(driver.runUntil(
        [&] {
            driver.tap(screenMiddle());
            return !opener->endedTalks.empty();
        },
        600));
    EXPECT_EQ(opener->endedTalks, std::vector<int>{9001});
    // The row reads world, talk id, seen flag.
    EXPECT_EQ(seenRows(), std::vector<std::string>{"0,9001,1"});
    EXPECT_EQ(talk->getParent(), nullptr);
    driver.step(30);
    EXPECT_EQ(opener->endedTalks.size(), 1u);
    // The row written at the end is what closes the talk now; the same call opened it above.
    EXPECT_EQ(TalkEventObject::checkTalkEvent(0, 9001), nullptr);
}

TEST_F(TalkEventObjectTest, TheTriggerTablePicksTheTalkOfEachStageMomentByWorld) {
    // A 0 means no talk. For example, after stage 1-5 world 1 gives talk 7, world 2 gives 215 and
    // other worlds give nothing, while 1-3 gives talk 5 in every world.
    struct Row {
        int dungeon, stage;
        StageTalkPendingTask moment;
        int world1, world2, otherWorlds;
    };
    const Row table[] = {
        {1, 1, kBefore, 2, 211, 0},  {1, 2, kAfter, 4, 212, 0},  {1, 3, kAfter, 5, 5, 5},
        {1, 4, kAfter, 6, 6, 6},     {1, 5, kAfter, 7, 215, 0},  {2, 1, kBefore, 21, 221, 0},
        {2, 2, kAfter, 22, 22, 22},  {2, 5, kAfter, 25, 225, 0}, {3, 1, kBefore, 31, 231, 0},
        {3, 2, kAfter, 32, 32, 32},  {3, 5, kAfter, 36, 235, 0}, {4, 1, kBefore, 41, 241, 0},
        {4, 1, kAfter, 42, 42, 42},  {4, 2, kAfter, 43, 43, 43}, {4, 5, kAfter, 45, 245, 0},
        {5, 1, kBefore, 51, 251, 0}, {5, 2, kAfter, 52, 52, 52}, {5, 5, kAfter, 55, 255, 0},
        {6, 1, kBefore, 61, 261, 0}, {6, 4, kAfter, 64, 64, 64}, {6, 5, kAfter, 65, 265, 0},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::to_string(row.dungeon) + "-" + std::to_string(row.stage) + " moment " +
                     std::to_string(int(row.moment)));
        // Worlds 3 and 0 both stand for the worlds that have no column of their own.
        const std::pair<int, int> worlds[] = {
            {1, row.world1}, {2, row.world2}, {3, row.otherWorlds}, {0, row.otherWorlds}};
        for (auto [world, expected] : worlds) {
            SCOPED_TRACE("world " + std::to_string(world));
            // Opening a talk does not mark it as seen, so talk 5 can be asked for in four worlds
            // in a row. Each layer is released at the end of its round without being played.
            engine::RefPtr<TalkLayer> talk(
                TalkEventObject::checkTalkEvent(world, row.dungeon, row.stage, row.moment));
            if (expected == 0) {
                EXPECT_EQ(talk.get(), nullptr);
                continue;
            }
            ASSERT_NE(talk.get(), nullptr);
            EXPECT_EQ(talk->getTalkId(), expected);
            EXPECT_EQ(talk->getWorldId(), world) << "recorded under the world it was asked in";
            EXPECT_EQ(talk->getParent(), nullptr) << "the caller adds it";
            EXPECT_NE(talk->getSkipButton(), nullptr);
        }
    }
}

TEST_F(TalkEventObjectTest, OtherMomentsGiveNothingAndWriteNothing) {
    struct Case {
        // The moment is a plain int so that the cases can go outside the two named moments, as 2
        // and -1 do; it is cast at the call.
        int world, dungeon, stage, moment;
    };
    const Case cases[] = {{1, 1, 1, 1}, {1, 1, 2, 0}, {1, 7, 1, 0}, {1, 7, 5, 1}, {1, 0, 5, 1},
                          {1, 1, 5, 2}, {2, 3, 3, 1}, {1, 6, 3, 1}, {1, 1, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dungeon) + "-" + std::to_string(c.stage) + " moment " +
                     std::to_string(c.moment));
        EXPECT_EQ(
            TalkEventObject::checkTalkEvent(c.world, c.dungeon, c.stage, StageTalkPendingTask(c.moment)),
            nullptr);
        // Checked inside the loop because dungeon 7 has a last stage in the cases too, and that
        // must not write an index either.
        EXPECT_EQ(dungeonIndex(), -1);
    }
    EXPECT_TRUE(seenRows().empty());
}

// The index becomes the finished dungeon plus one, so dungeon 3 stores 4 and dungeon 5 stores 6.
// It does not depend on a talk being found.
TEST_F(TalkEventObjectTest, TheLastStageOfDungeonsOneToFiveMovesTheDungeonIndexTalkOrNot) {
    struct Case {
        int world, dungeon;
        bool talk;
        int index; // -1: untouched
    };
    const Case cases[] = {
        {1, 3, true, 4},                   // talk 36
        {3, 2, false, 3},                  // no talk in world 3, yet the index moves
        {0, 5, false, 6}, {2, 4, true, 5}, // talk 245
        {1, 6, true, -1},                  // 65: the last dungeon writes no index
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " dungeon " + std::to_string(c.dungeon));
        // The deletion has to reach the file as well, because each round ends by reloading it.
        // Otherwise the last case, which writes nothing, would read back the 5 of the case before
        // it.
        engine::KeyValueStore::getInstance()->deleteValueForKey(TalkEventObject::kDungeonIndexKey);
        ASSERT_TRUE(engine::KeyValueStore::getInstance()->flush());
        engine::RefPtr<TalkLayer> talk(TalkEventObject::checkTalkEvent(c.world, c.dungeon, 5, kAfter));
        EXPECT_EQ(talk.get() != nullptr, c.talk);
        // Flushed at once: a fresh read of the file sees it.
        engine::KeyValueStore::getInstance()->reloadFromDisk();
        EXPECT_EQ(dungeonIndex(), c.index);
    }
}

TEST_F(TalkEventObjectTest, AnIndexThatCannotBeSavedStaysInMemory) {
    // The folder does not exist, so saving fails. The index is then read without a reload, which
    // shows that the new value is kept for the running game.
    engine::KeyValueStore::getInstance()->setFilePath(services.scratch / "missing-folder/settings.kv");
    TalkEventObject::updateDungeonIndex(AppConstant::DUNGEON_TYPE_TOWER);
    EXPECT_EQ(dungeonIndex(), 3);
}

TEST_F(TalkEventObjectTest, ASeenTalkStaysClosedInEveryWorldButTheIndexIsStillWritten) {
    // Talk 7 is what world 1 gets after stage 1-5. Its row suppresses the talk, yet the index
    // still moves to 1 + 1 = 2.
    TalkManageController::insertTalkManage(1, 7, true);
    EXPECT_EQ(TalkEventObject::checkTalkEvent(1, 1, 5, kAfter), nullptr);
    EXPECT_EQ(dungeonIndex(), 2);

    // Talk 5 is shared by all worlds, and its row is matched by talk id alone: recorded under
    // world 1, it is refused in worlds 2 and 0.
    TalkManageController::insertTalkManage(1, 5, true);
    EXPECT_EQ(TalkEventObject::checkTalkEvent(2, 1, 3, kAfter), nullptr) << "seen in world 1";
    EXPECT_EQ(TalkEventObject::checkTalkEvent(0, 5), nullptr) << "seen from another screen";

    // A flag of 0 does not count as seen.
    TalkManageController::insertTalkManage(1, 6, false);
    // Stage 1-4 gives talk 6 in world 2, the talk just recorded with a false flag.
    engine::RefPtr<TalkLayer> talk(TalkEventObject::checkTalkEvent(2, 1, 4, kAfter));
    EXPECT_NE(talk.get(), nullptr);
}

} // namespace
