/*
 * Checks what a launch does with the save and the catalogue it finds on disk. The catalogue is
 * renewed from its seed each time, while a usable save is kept and an unusable one is set aside
 * and replaced. A locked save or an unreadable catalogue leaves the helper not ready, with a
 * reason that names the file. The usual path is to launch, change the files, destroy the SqlHelper
 * instance and launch again, since the next launch has to start from what is on disk. Where a
 * second process matters, WriterProcess holds or breaks off a transaction on the save.
 */
#include "engine/core/Log.h"
#include "game/data/DataTestSupport.h"
#include "game/data/SqlText.h"
#include "game/data/StageController.h"
#include "game/data/UserDataController.h"
#include "game/data/WriterProcess.h"

#include <clocale>
#include <filesystem>
#include <fstream>

namespace {

// Opens the file by its path, apart from the controllers. The fallback of -1 is what the case
// without a db_version table expects to see.
int version(const std::string& path) {
    SqlConnection connection(path, true);
    return connection.firstInt("select version from db_version", -1);
}

std::string bytesOf(const std::string& path) {
    return ScratchFolder::read(path);
}

// Matches on the middle part of the name only, so the text around ".broken-" may vary. Looks at
// the folder itself and not at subfolders.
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
    // A value outside the enumeration gets an empty path and not one of the two real files.
    EXPECT_EQ(SqlHelper::getInstance()->getDBPath(static_cast<DBType>(5)), "");
    EXPECT_EQ(version(userPath()), 3);
    EXPECT_EQ(UserDataController::getLevel(), 1);
    EXPECT_GT(count(DBType::Master, "select count(*) from arts"), 100);
}

TEST_F(SqlHelperTest, NextLaunchRenewsTheCatalogueAndKeepsTheSave) {
    launch();
    // Each file is given a mark: emptied weapons must be back after the next launch, while the
    // changed money must still be there.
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
        // True expects the money of 77 to survive and no set-aside copy. False expects a fresh
        // save at level 1, one set-aside copy and one logged problem.
        bool keptInPlace;
        int versionAfter;
    };
    // Only the cases that keep the save set the money to 77, as proof that the same file came
    // through the launch.
    const Case cases[] = {
        {"version 2 is raised to 3", "update db_version set version = 2; update user_data set money = 77",
         nullptr, true, 3},
        {"no version table is kept as it is", "drop table db_version; update user_data set money = 77",
         nullptr, true, -1},
        {"no player table is replaced", "drop table user_data", nullptr, false, 3},
        {"a player table without its row is replaced", "delete from user_data", nullptr, false, 3},
        {"zero-byte file is replaced", nullptr, "", false, 3},
        {"foreign file is replaced", nullptr, "this is not a database at all, just some text", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the folder also removes the copy set aside by the previous case, so the count
        // of 1 below belongs to this case alone. The launch that follows creates the intact save
        // that is then damaged.
        std::filesystem::remove_all(scratch.path());
        std::filesystem::create_directories(scratch.path());
        SqlHelper::destroyInstance();
        launch();
        if (c.prepare != nullptr) {
            run(DBType::User, c.prepare);
        } else {
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // on disk before the next launch. Truncating and writing "" leaves a file of zero
            // bytes.
            std::ofstream(userPath(), std::ios::binary | std::ios::trunc) << c.bytes;
        }
        SqlHelper::destroyInstance();
        // The log keeps a running total, so the count is taken just before the launch and
        // subtracted just after it.
        const long problemsBefore = engine::Log::problemCount();
        launch();
        const long problemsLogged = engine::Log::problemCount() - problemsBefore;

        EXPECT_TRUE(SqlHelper::getInstance()->isReady());
        EXPECT_EQ(version(userPath()), c.versionAfter);
        if (c.keptInPlace) {
            EXPECT_EQ(UserDataController::getMoney(), 77);
            EXPECT_EQ(brokenCopies(scratch.path()), 0);
        } else {
            EXPECT_EQ(UserDataController::getLevel(), 1) << "the new save starts from the seed";
            EXPECT_EQ(brokenCopies(scratch.path()), 1) << "the unusable file is kept aside";
            EXPECT_EQ(problemsLogged, 1) << "one line says what was found and where it went";
            const int money = UserDataController::getMoney();
            UserDataController::addMoney(5);
            EXPECT_EQ(UserDataController::getMoney(), money + 5) << "the new save keeps what is written";
        }
    }
}

// A writer killed between its writes and its commit leaves a hot journal; the committed save must
// come back whole through SQLite's own rollback.
TEST_F(SqlHelperTest, ASaveKilledInTheMiddleOfAWriteKeepsItsLastCommittedProgress) {
    launch();
    UserDataController::updateMoney(1234);
    SqlHelper::destroyInstance();
    const std::string committed = bytesOf(userPath());
    {
        // A small page cache makes the writer spill its changed pages into the file before the commit.
        WriterProcess writer(userPath(),
                             "pragma cache_size = 10; begin; update user_data set money = 999999; "
                             "create table filler(x); with recursive n(i) as (select 1 union all "
                             "select i + 1 from n where i < 300) insert into filler select "
                             "randomblob(4000) from n;");
        // The 300 rows of 4000 bytes come to about 1.2 million bytes, far more than ten pages
        // hold. No commit is sent, so the kill ends an open transaction.
        ASSERT_TRUE(writer.ready());
        writer.kill();
    }
    // Both conditions must hold before the launch means anything: without a journal and changed
    // pages there would be nothing to roll back, and the checks below would pass without testing
    // recovery.
    ASSERT_GT(std::filesystem::file_size(userPath() + "-journal"), 0u) << "the fixture leaves a hot journal";
    ASSERT_NE(bytesOf(userPath()), committed) << "the fixture leaves uncommitted pages in the file";

    launch();
    EXPECT_TRUE(SqlHelper::getInstance()->isReady());
    EXPECT_EQ(UserDataController::getMoney(), 1234);
    EXPECT_EQ(count(DBType::User, "select count(*) from sqlite_master where name = 'filler'"), 0);
    EXPECT_EQ(brokenCopies(scratch.path()), 0);
}

// Another process holding the save's lock: a short hold is waited for, a lasting one stops the launch
// and leaves every byte of the save as it was.
TEST_F(SqlHelperTest, ALockedSaveIsWaitedForAndNeverReplaced) {
    launch();
    UserDataController::updateMoney(50);
    SqlHelper::destroyInstance();
    {
        WriterProcess writer(userPath(), "begin exclusive; update user_data set money = 4321;", 300);
        // The launch may only begin once the writer reports ready; otherwise it could open the
        // save before the lock is taken.
        ASSERT_TRUE(writer.ready());
        launch();
        writer.finish();
    }
    EXPECT_TRUE(SqlHelper::getInstance()->isReady());
    EXPECT_EQ(UserDataController::getMoney(), 4321) << "the launch waited for the writer's commit";
    SqlHelper::destroyInstance();

    const std::string before = bytesOf(userPath());
    // This writer lives until the end of the test, so the lock is still held during the launch and
    // all the checks after it. The bytes to compare with were read before it started.
    WriterProcess writer(userPath(), "begin exclusive; update user_data set money = 1;");
    ASSERT_TRUE(writer.ready());
    launch();
    EXPECT_FALSE(SqlHelper::getInstance()->isReady());
    EXPECT_NE(SqlHelper::getInstance()->getFailure().find(userPath()), std::string::npos);
    EXPECT_NE(SqlHelper::getInstance()->getFailure().find("locked"), std::string::npos);
    EXPECT_EQ(bytesOf(userPath()), before);
    EXPECT_EQ(brokenCopies(scratch.path()), 0);
}

TEST_F(SqlHelperTest, MissingSeedLeavesTheExistingFilesUntouched) {
    launch();
    UserDataController::updateMoney(55);
    run(DBType::Master, "delete from skill");
    engine::FileUtils::getInstance()->setSearchPaths({"NoSuchFolder"});
    // The search path and the asset root are both turned away, so the seeds cannot be found by
    // either route. Neither createDB nor the next launch may then touch what exists: the money
    // stays 55 and the emptied skill table stays empty.
    engine::FileUtils::getInstance()->setAssetRoot(scratch / "no-assets");
    SqlHelper::getInstance()->createDB(DBType::User);
    SqlHelper::destroyInstance();
    launch();
    EXPECT_EQ(UserDataController::getMoney(), 55);
    EXPECT_EQ(count(DBType::Master, "select count(*) from skill"), 0);
}

TEST_F(SqlHelperTest, ACatalogueThatCannotBeRenewedServesOnlyWhileItCanBeRead) {
    launch();
    engine::FileUtils::getInstance()->setSearchPaths({"NoSuchFolder"});
    engine::FileUtils::getInstance()->setAssetRoot(scratch / "no-assets");
    SqlHelper::destroyInstance();
    launch();
    EXPECT_TRUE(SqlHelper::getInstance()->isReady()) << "the catalogue of the last launch serves";

    // Cuts the catalogue to zero bytes. With no seed to renew it from, the launch has to report
    // failure, and the size check at the end shows that nothing was written into the file.
    std::ofstream(masterPath(), std::ios::trunc).flush();
    SqlHelper::destroyInstance();
    launch();
    EXPECT_FALSE(SqlHelper::getInstance()->isReady());
    EXPECT_NE(SqlHelper::getInstance()->getFailure().find(masterPath()), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(masterPath()), 0u);
}

TEST_F(SqlHelperTest, ConnectionsNeverCreateAMissingSave) {
    launch();
    std::filesystem::remove(userPath());
    // A read without a file gives 0 and a write is lost; neither may create an empty database that
    // a later launch would find in place of a save.
    EXPECT_EQ(UserDataController::getMoney(), 0);
    UserDataController::updateMoney(10);
    EXPECT_FALSE(std::filesystem::exists(userPath()));
}

TEST_F(SqlHelperTest, MissingCatalogueIsRestoredForTheNextOperation) {
    launch();
    std::filesystem::remove(masterPath());
    // The read that meets the missing file still fails and gives -1, but the catalogue is put back
    // along the way, so the same query then finds the 14 skills.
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
    // German and French write a decimal comma, which would turn 0.5 into "0,500000" and break the
    // SQL. setlocale returns null for a locale that is not installed, hence the second try; with
    // neither present the update runs in the current locale.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) {
        german = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    }
    StageController::updateCompRate(1, 1, 1, 0.5f);
    // The locale belongs to the whole process, so it is set back before the value is read and
    // before other tests run.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_FLOAT_EQ(StageController::getAllStage(1, 1, "").front().completeBoxRate, 0.5f);
}
