#include "game/data/ArtsController.h"
#include "game/data/DataTestSupport.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/UserDataController.h"

#include <climits>
#include <filesystem>
#include <sqlite3.h>

namespace {

// Connections hold one descriptor each while they are open (a read leaves no journal behind).
int openDescriptors() {
    int found = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++found;
    }
    return found;
}

// A writer outside the data layer, as another process would be.
void writeMoneyDirectly(const std::string& path, int money) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string sql = "update user_data set money = " + std::to_string(money);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

class SqlConnectionTest : public DataTest {};

TEST_F(SqlConnectionTest, InnerOperationsShareOneConnectionPerFileAndCloseWithTheOutermost) {
    launch();
    const int idle = openDescriptors();
    {
        SqlConnection outer(DBType::Master);
        ASSERT_TRUE(outer.isOpen());
        EXPECT_EQ(openDescriptors(), idle + 1);

        // The first inner read of the save opens it; the repeated reads and a catalogue read reuse.
        InventoryArtsController::getInventoryArtsData(1);
        const int withSave = openDescriptors();
        EXPECT_EQ(withSave, idle + 2);
        for (int id = 1; id <= 10; ++id) {
            InventoryArtsController::getInventoryArtsData(id);
            ArtsController::getArts(id);
        }
        EXPECT_EQ(openDescriptors(), withSave);
    }
    EXPECT_EQ(openDescriptors(), idle);

    // A whole picture-book read leaves nothing open either.
    EXPECT_FALSE(ArtsController::getAllItemCollection().empty());
    EXPECT_EQ(openDescriptors(), idle);
}

TEST_F(SqlConnectionTest, AKeptConnectionStillReadsTheFileAsItIsNow) {
    launch();
    SqlConnection outer(DBType::User);
    EXPECT_EQ(UserDataController::getMoney(), 0);
    // Written behind the layer's back between two reads on the kept connection: no stale value.
    writeMoneyDirectly(userPath(), 77);
    EXPECT_EQ(UserDataController::getMoney(), 77);
    UserDataController::addMoney(3);
    EXPECT_EQ(outer.firstInt("select money from user_data", -1), 80);
}

TEST_F(SqlConnectionTest, AWriteInsideAReadOfTheSameFileGoesThrough) {
    launch();
    InventoryArtsController::insert(std::vector<InventoryArtsData>{{5, 2}, {6, 0}});
    SqlConnection outer(DBType::User);
    int rows = 0;
    // Gold added for every owned weapon while the weapons are being stepped: the writes share the reading
    // connection instead of waiting for the lock it holds.
    EXPECT_TRUE(outer.forEachRow("select arts_id from inventory_arts order by arts_id", [&](const SqlRow&) {
        ++rows;
        UserDataController::addMoney(10);
    }));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(UserDataController::getMoney(), 30);
}

TEST_F(SqlConnectionTest, AScopeKeepsOneConnectionPerFileAcrossOperationsUntilItEnds) {
    launch();
    const int idle = openDescriptors();
    {
        SqlConnectionScope scope;
        for (int id = 1; id <= 20; ++id) {
            ArtsController::getArts(id);
        }
        // The catalogue and the save, each opened once.
        EXPECT_EQ(openDescriptors(), idle + 2);
        EXPECT_EQ(ArtsController::getArts(1).plus, 0);
        InventoryArtsController::update(1, 4, 2, 1);
        EXPECT_EQ(ArtsController::getArts(1).plus, 4);
    }
    EXPECT_EQ(openDescriptors(), idle);
}

TEST_F(SqlConnectionTest, AFileReplacedInsideAScopeIsReadAfresh) {
    launch();
    SqlConnectionScope scope;
    run(DBType::Master, "delete from arts");
    EXPECT_EQ(ArtsController::getArts(1).id, 0);
    // The kept connection to the old catalogue goes with it; the next read opens the fresh copy.
    SqlHelper::getInstance()->createDB(DBType::Master);
    EXPECT_EQ(ArtsController::getArts(1).id, 1);
}

TEST_F(SqlConnectionTest, TruncatedRealsStayInsideTheIntRange) {
    launch();
    SqlConnection connection(DBType::User);
    bool read = connection.firstRow("select 2.9, -2.9, 1e300, -1e300, null", [](const SqlRow& row) {
        EXPECT_EQ(row.getTruncated(0), 2);
        EXPECT_EQ(row.getTruncated(1), -2);
        EXPECT_EQ(row.getTruncated(2), INT_MAX);
        EXPECT_EQ(row.getTruncated(3), INT_MIN);
        EXPECT_EQ(row.getTruncated(4), 0);
    });
    EXPECT_TRUE(read);
}
