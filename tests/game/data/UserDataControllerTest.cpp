/*
 * Checks the player's single user_data row: its starting values, the setters and getters for
 * single columns, additions to money and tickets, and the wider updates. Values are written
 * through one method and usually read through another, so a mix-up of columns would show. The last
 * two tests damage the table, to pin down what reads and writes do when the row or a column is
 * gone. The fixture launches the game before each test body.
 */
#include "game/data/UserDataController.h"

#include "game/data/DataTestSupport.h"

#include <limits>

class UserDataControllerTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        launch();
    }
};

TEST_F(UserDataControllerTest, NewSaveStartsAtLevelOneWithTheStartingKit) {
    const UserData data = UserDataController::getUserData();
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(data.exp, 0);
    EXPECT_EQ(data.money, 0);
    EXPECT_EQ(data.outfitArtsId, 1);
    EXPECT_EQ(data.outfitProtectorId, 1);
    // An unused skill slot of a new save holds -1, which differs from the 0 that a missing row
    // gives later on.
    EXPECT_EQ(data.outfitLeftSkillId, -1);
    EXPECT_EQ(data.outfitRightSkillId, -1);
    EXPECT_EQ(data.outfitCenterSkillId, -1);
    EXPECT_EQ(data.worldId, 1);
    EXPECT_EQ(data.playSpeed, 1);
    EXPECT_EQ(data.character, 0);
}

TEST_F(UserDataControllerTest, SettersWriteTheirColumnAndGettersReadIt) {
    // Pairs a setter with the getter of the same column. Both are static methods, so plain
    // function pointers are enough.
    struct Case {
        const char* name;
        void (*set)(int);
        int (*get)();
        int value;
    };
    // Money, world, play speed and character get values that differ from those of a new save, so a
    // setter that did nothing would fail.
    const Case cases[] = {
        {"money", UserDataController::updateMoney, UserDataController::getMoney, 4321},
        {"world", UserDataController::updateWorld, UserDataController::getWorld, 2},
        {"play speed", UserDataController::updatePlaySpeed, UserDataController::getPlaySpeed, 0},
        {"character", UserDataController::updateCharacter, UserDataController::getCharacter, 2},
        {"movie", UserDataController::updateMovie, UserDataController::getMovieUpdate, 1},
        {"rare dungeon", UserDataController::updateRareDungeon, UserDataController::getRareDungeon, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(c.value);
        EXPECT_EQ(c.get(), c.value);
    }
    // These five columns are read back through the whole record. Their values all differ, so two
    // swapped columns would be noticed.
    UserDataController::updateOutfitLeftSkillId(3);
    UserDataController::updateOutfitRightSkillId(-1);
    UserDataController::updateOutfitCenterSkillId(10);
    UserDataController::updateOutfitArtsId(20);
    UserDataController::updateOutfitProtectorId(21);
    const UserData data = UserDataController::getUserData();
    EXPECT_EQ(data.outfitLeftSkillId, 3);
    EXPECT_EQ(data.outfitRightSkillId, -1);
    EXPECT_EQ(data.outfitCenterSkillId, 10);
    EXPECT_EQ(data.outfitArtsId, 20);
    EXPECT_EQ(data.outfitProtectorId, 21);
}

TEST_F(UserDataControllerTest, AdditionsAddUpAndSaturateAtTheIntRange) {
    UserDataController::updateMoney(1000);
    UserDataController::addMoney(500);
    UserDataController::addMoney(500);
    EXPECT_EQ(UserDataController::getMoney(), 2000);

    // The count starts at 0, and nothing clamps the sum at zero.
    UserDataController::addContinueTicket(-1);
    EXPECT_EQ(UserDataController::getContinueTicket(), -1) << "a negative sum is stored";

    // The sum would pass the largest int by 90, so it stops at the limit instead of wrapping to a
    // negative amount.
    UserDataController::updateMoney(std::numeric_limits<int>::max() - 10);
    UserDataController::addMoney(100);
    EXPECT_EQ(UserDataController::getMoney(), std::numeric_limits<int>::max());

    // The first call lands exactly on the smallest int, and the second one tries to go below it.
    UserDataController::addGachaTicket(std::numeric_limits<int>::min());
    UserDataController::addGachaTicket(-5);
    EXPECT_EQ(UserDataController::getGachaTicket(), std::numeric_limits<int>::min());

    UserDataController::addThreeSkillTicket(2);
    EXPECT_EQ(UserDataController::getThreeSkillTicket(), 2);
}

TEST_F(UserDataControllerTest, EndOfRunSaveAddsTheGoldGained) {
    UserDataController::updateLevelWithExp(10, 5);
    UserDataController::updateMoney(1000);
    // Level and experience replace the stored values, so 40 is stored and not 45, while the gold
    // is added: 1000 + 300 = 1300.
    UserDataController::updateStageFeedbackUpdate(12, 40, 300);
    const UserData data = UserDataController::getUserData();
    EXPECT_EQ(data.level, 12);
    EXPECT_EQ(data.exp, 40);
    EXPECT_EQ(data.money, 1300);
}

TEST_F(UserDataControllerTest, WholeRecordUpdateLeavesTheOtherColumns) {
    // Gives the columns that update() must leave alone known values before the record is read.
    UserDataController::updateOutfitCenterSkillId(4);
    UserDataController::updateWorld(2);
    UserDataController::addGachaTicket(3);
    UserData data = UserDataController::getUserData();
    data.level = 9;
    data.money = 50;
    data.outfitRightSkillId = 11;
    // These values are changed in the record but must not reach the row. The centre skill, world
    // and ticket count keep the 4, 2 and 3 written above, although the right skill is saved.
    data.outfitCenterSkillId = 99;
    data.worldId = 3;
    data.gachaTicket = 0;
    UserDataController::update(data);
    const UserData after = UserDataController::getUserData();
    EXPECT_EQ(after.level, 9);
    EXPECT_EQ(after.money, 50);
    EXPECT_EQ(after.outfitRightSkillId, 11);
    EXPECT_EQ(after.outfitCenterSkillId, 4);
    EXPECT_EQ(after.worldId, 2);
    EXPECT_EQ(after.gachaTicket, 3);
}

TEST_F(UserDataControllerTest, NoRowGivesZerosAndWritesNothing) {
    run(DBType::User, "delete from user_data");
    // Neither call may create a row when there is none to update, which the final count confirms.
    UserDataController::addMoney(10);
    UserDataController::updateStageFeedbackUpdate(5, 5, 5);
    const UserData data = UserDataController::getUserData();
    EXPECT_EQ(data.level, 0);
    EXPECT_EQ(data.money, 0);
    // The missing row gives plain zeros, not the -1 of a new save.
    EXPECT_EQ(data.outfitLeftSkillId, 0);
    EXPECT_EQ(count(DBType::User, "select count(*) from user_data"), 0);
}

TEST_F(UserDataControllerTest, MissingColumnGivesDefaultsAndTheGameGoesOn) {
    run(DBType::User, "alter table user_data drop column gacha_ticket");
    EXPECT_EQ(UserDataController::getGachaTicket(), 0);
    // This write names the dropped column too and must fail without stopping the test.
    UserDataController::addGachaTicket(1);
    EXPECT_EQ(UserDataController::getUserData().level, 0) << "the whole-record select fails as one";
    // Reading a single column does not touch the missing one, so the real level is still found.
    EXPECT_EQ(UserDataController::getLevel(), 1);
}
