/*
 * Builds the lottery and drop tables without launching the game and checks that they agree with
 * themselves. The draws depend on counts kept apart from the lists they describe, so the tests
 * hold the two together, look for repeated items and fix a few rows by value. For the drops, a
 * scripted random source walks through every roll from 0 to 99, which proves the rates exactly
 * instead of by sampling.
 */
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

class LotteryTables : public ::testing::Test {
protected:
    void SetUp() override { app.buildLotteryTables(); }
    GameApplication app;
};

TEST_F(LotteryTables, EveryCountMatchesItsListAndNoItemRepeatsInTheNormalLottery) {
    const GameApplication::GachaLevel& level = app.gachaLevels.at(0);
    EXPECT_EQ(level.countR, 78);
    EXPECT_EQ(level.countHR, 43);
    EXPECT_EQ(level.countSR, 37);
    EXPECT_EQ(level.countUR, 11);
    const std::pair<const std::map<int, GameApplication::GachaData>*, int> lists[] = {
        {&app.rareGachaList, level.countR},
        {&app.highRareGachaList, level.countHR},
        {&app.superRareGachaList, level.countSR},
        {&app.ultraRareGachaList, level.countUR}};
    // An item is identified by id and kind together. Item 4 appears as kind 2 in row 34 and kind 1
    // in row 35, and that is no repeat.
    std::set<std::pair<int, int>> seen;
    for (const auto& [list, count] : lists) {
        ASSERT_EQ(static_cast<int>(list->size()), count);
        // Keys must run from 0 to count - 1 without gaps; at() throws on a hole, even when the
        // size is right.
        for (int key = 0; key < count; ++key) {
            const GameApplication::GachaData& row = list->at(key);
            EXPECT_TRUE(seen.insert({row.itemId, row.itemKind}).second)
                << "item " << row.itemId << " kind " << row.itemKind << " twice";
            EXPECT_EQ(row.spare1, 2);
            EXPECT_EQ(row.spare2, 0);
        }
    }
    // The special lottery has only super rare rows, kept in a list of its own, so its other counts
    // stay at zero.
    const GameApplication::GachaLevel& special = app.specialGachaLevels.at(0);
    EXPECT_EQ(special.countSR, 3);
    EXPECT_EQ(special.countR + special.countHR + special.countUR, 0);
    EXPECT_EQ(app.specialGachaList.size(), 3u);
}

TEST_F(LotteryTables, KnownRowsAndLabels) {
    // Rows are fixed by key, so inserting one in the middle of a list moves the later ones and
    // fails here.
    EXPECT_EQ(app.superRareGachaList.at(29).itemId, 300);
    EXPECT_EQ(app.superRareGachaList.at(29).itemKind, 2);
    EXPECT_EQ(app.superRareGachaList.at(29).label, "BURMALO");
    EXPECT_EQ(app.rareGachaList.at(35).itemId, 4);
    EXPECT_EQ(app.rareGachaList.at(35).itemKind, 1);
    EXPECT_EQ(app.rareGachaList.at(34).itemId, 4);
    EXPECT_EQ(app.rareGachaList.at(34).itemKind, 2);
    EXPECT_EQ(app.rareGachaList.at(32).label, "がちゃ４");
    EXPECT_EQ(app.rareGachaList.at(33).label, "がちゃ１１");
    EXPECT_EQ(app.rareGachaList.at(77).label, "一升瓶");
    EXPECT_EQ(app.highRareGachaList.at(42).label, "レイピア");
    EXPECT_EQ(app.specialGachaList.at(2).label, "ポルカン");
}

TEST_F(LotteryTables, DropGroupsCoverEveryRollWithTheirRates) {
    struct Case {
        int group, fromRoll, toRoll, key;
    };
    // The width of each range is the rate in percent. Group 1 splits as 30, 30, 10, 10, 10, 10 and
    // group 2 as 30, 25, 15, 15, 15; both add up to 100, so no roll is left without a key.
    const Case cases[] = {{1, 0, 29, 1},  {1, 30, 59, 2},  {1, 60, 69, 3}, {1, 70, 79, 4},
                          {1, 80, 89, 5}, {1, 90, 99, 6},  {2, 0, 29, 7},  {2, 30, 54, 8},
                          {2, 55, 69, 9}, {2, 70, 84, 10}, {2, 85, 99, 11}};
    // The random source answers each roll; a wider number shows the draw takes it modulo 100.
    uint32_t scripted = 0;
    RandomSource::setSource([&] { return scripted; });
    for (const Case& c : cases) {
        for (int roll = c.fromRoll; roll <= c.toRoll; ++roll) {
            // For key 7 and roll 5 the source answers 705, and 705 modulo 100 is 5 again.
            scripted = static_cast<uint32_t>(roll) + 100u * static_cast<uint32_t>(c.key);
            ASSERT_EQ(app.drawDropKey(c.group), c.key) << "group " << c.group << " roll " << roll;
        }
    }
    // The source refers to the local `scripted`, so it must be taken out before this test ends.
    RandomSource::setSource(nullptr);
    EXPECT_EQ(app.dropTable.at(1).moneyMin, 10000);
    EXPECT_EQ(app.dropTable.at(1).moneyMax, 30000);
    EXPECT_EQ(app.dropTable.at(7).moneyMax, 100000);
    EXPECT_EQ(app.dropTable.at(8).itemId, 900);
}

} // namespace
