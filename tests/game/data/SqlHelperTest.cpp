#include "game/data/DataTestSupport.h"
#include "game/data/SqlText.h"
#include "game/data/StageController.h"
#include "game/data/UserDataController.h"

#include <clocale>
#include <filesystem>
#include <fstream>

namespace {

int version(const std::string& path) {
    SqlConnection connection(path, true);
    return connection.firstInt("select version from db_version", -1);
}

int brokenCopies(const std::string& folder) {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            ++found;
        }
    }
    return found;
}

} // namespace

class SqlHelperTest : public DataTest {};

TEST_F(SqlHelperTest, FirstLaunchCopiesBothSeedsAndNamesThePaths) {
    launch();
    EXPECT_EQ(SqlHelper::getInstance()->getDBPath(DBType::User), scratch.path() + "/fennaru_userdata.sqlite");
    EXPECT_EQ(SqlHelper::getInstance()->getDBPath(DBType::Master), scratch.path() + "/fennaru_master.sqlite");
    EXPECT_EQ(SqlHelper::getInstance()->getDBPath(static_cast<DBType>(5)), "");
    EXPECT_EQ(version(userPath()), 3);
    EXPECT_EQ(UserDataController::getLevel(), 1);
    EXPECT_GT(count(DBType::Master, "select count(*) from arts"), 100);
}

TEST_F(SqlHelperTest, NextLaunchRenewsTheCatalogueAndKeepsTheSave) {
    launch();
    run(DBType::Master, "delete from arts");
    UserDataController::updateMoney(1234);
    SqlHelper::destroyInstance();
    launch();
    EXPECT_GT(count(DBType::Master, "select count(*) from arts"), 100);
    EXPECT_EQ(UserDataController::getMoney(), 1234);
}

// Saves that exist at launch: what is kept, what the version row says afterwards.
TEST_F(SqlHelperTest, ExistingSaveCases) {
    struct Case {
        const char* name;
        const char* prepare; // SQL run on a copy of the seed; null = write `bytes` instead
        const char* bytes;
        bool keptInPlace;
        int versionAfter;
    };
    const Case cases[] = {
        {"version 2 is raised to 3", "update db_version set version = 2; update user_data set money = 77",
         nullptr, true, 3},
        {"no version table is kept as it is", "drop table db_version; update user_data set money = 77",
         nullptr, true, -1},
        {"no player record is replaced", "drop table user_data", nullptr, false, 3},
        {"zero-byte file is replaced", nullptr, "", false, 3},
        {"foreign file is replaced", nullptr, "this is not a database at all, just some text", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(scratch.path());
        std::filesystem::create_directories(scratch.path());
        SqlHelper::destroyInstance();
        launch();
        if (c.prepare != nullptr) {
            run(DBType::User, c.prepare);
        } else {
            std::ofstream(userPath(), std::ios::binary | std::ios::trunc) << c.bytes;
        }
        SqlHelper::destroyInstance();
        launch();

        EXPECT_EQ(version(userPath()), c.versionAfter);
        if (c.keptInPlace) {
            EXPECT_EQ(UserDataController::getMoney(), 77);
            EXPECT_EQ(brokenCopies(scratch.path()), 0);
        } else {
            EXPECT_EQ(UserDataController::getLevel(), 1) << "the new save starts from the seed";
            EXPECT_EQ(brokenCopies(scratch.path()), 1) << "the unusable file is kept aside";
        }
    }
}

TEST_F(SqlHelperTest, MissingSeedLeavesTheExistingFilesUntouched) {
    launch();
    UserDataController::updateMoney(55);
    run(DBType::Master, "delete from skill");
    engine::FileUtils::getInstance()->setSearchPaths({"NoSuchFolder"});
    engine::FileUtils::getInstance()->setAssetRoot(scratch / "no-assets");
    SqlHelper::getInstance()->createDB(DBType::User);
    SqlHelper::destroyInstance();
    launch();
    EXPECT_EQ(UserDataController::getMoney(), 55);
    EXPECT_EQ(count(DBType::Master, "select count(*) from skill"), 0);
}

TEST_F(SqlHelperTest, ConnectionsNeverCreateAMissingSave) {
    launch();
    std::filesystem::remove(userPath());
    EXPECT_EQ(UserDataController::getMoney(), 0);
    UserDataController::updateMoney(10);
    EXPECT_FALSE(std::filesystem::exists(userPath()));
}

TEST_F(SqlHelperTest, MissingCatalogueIsRestoredForTheNextOperation) {
    launch();
    std::filesystem::remove(masterPath());
    EXPECT_EQ(count(DBType::Master, "select count(*) from skill"), -1);
    EXPECT_EQ(count(DBType::Master, "select count(*) from skill"), 14);
}

TEST_F(SqlHelperTest, CreateDbReplacesTheSaveAndIgnoresOtherValues) {
    launch();
    UserDataController::updateMoney(999);
    SqlHelper::getInstance()->createDB(static_cast<DBType>(2));
    EXPECT_EQ(UserDataController::getMoney(), 999);
    SqlHelper::getInstance()->createDB(DBType::User);
    EXPECT_EQ(UserDataController::getMoney(), 0);
}

TEST_F(SqlHelperTest, RealsAreWrittenInTheCLocaleWhateverTheProcessLocale) {
    EXPECT_EQ(SqlText::real(1.0 / 3.0), "0.333333");
    EXPECT_EQ(SqlText::real(0.5), "0.500000");
    launch();
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) {
        german = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    }
    StageController::updateCompRate(1, 1, 1, 0.5f);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_FLOAT_EQ(StageController::getAllStage(1, 1, "").front().completeBoxRate, 0.5f);
}
