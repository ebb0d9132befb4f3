/*
 * Checks that KeyValueStore keeps typed settings in memory, writes them to a text file on flush
 * and reads them back, also when that file is damaged or cannot be written. The file is a header
 * line followed by one line per value, with a type letter, the key and the value separated by
 * tabs; several tests write such files by hand. The writable path must be set before the store is
 * created, since the store finds its file there. A new instance or a reload makes the store go
 * back to the disk.
 */
#include "engine/core/KeyValueStore.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ScratchFolder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::AppIdentity;
using engine::FileUtils;
using engine::KeyValueStore;

/// The first line of a settings file of the application in force.
std::string header() {
    return AppIdentity::current().settingsHeader;
}

// Set-up and tear-down follow the dependency: FileUtils gets the scratch path before the store
// exists, and the store is destroyed before FileUtils. store is not owned and becomes invalid on
// destroyInstance, so a test that recreates the singleton must fetch it again.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        KeyValueStore::destroyInstance();
        FileUtils::getInstance()->setWritablePath(scratch.path());
        store = KeyValueStore::getInstance();
    }
    void TearDown() override {
        KeyValueStore::destroyInstance();
        FileUtils::destroyInstance();
    }
    std::string storeFile() const { return scratch / KeyValueStore::kFileName; }

    ScratchFolder scratch;
    KeyValueStore* store = nullptr;
};

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // 2147483648 + 12345 = 2147495993, which is above the largest 32-bit int, 2147483647. A value
    // cut to 32 bits anywhere on the way would come back changed.
    const int64_t big = (int64_t{1} << 31) + 12345;
    store->setIntegerForKey("USER_DEFAULT_DUNGEON_INDEX", -7);
    store->setInt64ForKey("LAST_LOGIN_DAY", big);
    store->setInt64ForKey("MIN64", std::numeric_limits<int64_t>::min());
    store->setFloatForKey("USER_DEFAULT_IS_MUSIC", 0.3f);
    // This is the smallest normal float, where a text form with too few digits or a fixed number
    // of decimals would lose the value.
    store->setFloatForKey("TINY", 1.17549435e-38f);
    store->setBoolForKey("FLAG", true);
    // Tab and line break are the file's own separators, so they survive only if they are escaped,
    // and the backslash must then be escaped as well. The next key repeats the test for a tab
    // inside a key.
    store->setStringForKey("NAME", "tab\there\nnew line \\ back ダンジョン");
    store->setStringForKey("key with\ttab", "");
    ASSERT_TRUE(store->flush());
    // Drops the values in memory, so the checks below see what the file holds.
    store->reloadFromDisk();

    EXPECT_EQ(store->getIntegerForKey("USER_DEFAULT_DUNGEON_INDEX", 0), -7);
    EXPECT_EQ(store->getInt64ForKey("LAST_LOGIN_DAY", 0), big);
    EXPECT_EQ(store->getInt64ForKey("MIN64", 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store->getFloatForKey("USER_DEFAULT_IS_MUSIC", 1.0f), 0.3f);
    EXPECT_EQ(store->getFloatForKey("TINY", 1.0f), 1.17549435e-38f);
    EXPECT_TRUE(store->getBoolForKey("FLAG", false));
    EXPECT_EQ(store->getStringForKey("NAME", ""), "tab\there\nnew line \\ back ダンジョン");
    // An empty string is a stored value, different from a missing key: hasKey is true and the
    // default is not used.
    EXPECT_TRUE(store->hasKey("key with\ttab"));
    EXPECT_EQ(store->getStringForKey("key with\ttab", "default"), "");

    // A fresh instance reads the same file at first use.
    KeyValueStore::destroyInstance();
    EXPECT_EQ(KeyValueStore::getInstance()->getInt64ForKey("LAST_LOGIN_DAY", 0), big);
}

TEST_F(KeyValueStoreTest, ValuesSetWithoutFlushAreLostAtReload) {
    store->setIntegerForKey("LOGIN_DAYS", 3);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("LOGIN_DAYS", 4);
    store->setInt64ForKey("LAST_LOGIN_DAY", 20000);
    EXPECT_EQ(store->getIntegerForKey("LOGIN_DAYS", 0), 4);
    // Goes back to the last flush: the changed value returns to 3, and the key that was never
    // flushed disappears.
    store->reloadFromDisk();
    EXPECT_EQ(store->getIntegerForKey("LOGIN_DAYS", 0), 3);
    EXPECT_FALSE(store->hasKey("LAST_LOGIN_DAY"));
}

// Of the four flushes only the second writes. The first has nothing to save and does not even
// create the file, the third follows a successful flush, and the fourth follows a set that changed
// nothing.
TEST_F(KeyValueStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->writeCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    store->setFloatForKey("USER_DEFAULT_IS_MUSIC", 0.5f);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->flush());
    store->setFloatForKey("USER_DEFAULT_IS_MUSIC", 0.5f); // same value again
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->writeCount(), 1);
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFileLeavesTheOldFileIntact) {
    store->setIntegerForKey("RESULT_VIEW_FIRST", 1);
    ASSERT_TRUE(store->flush());
    // A crash in the middle of a later flush leaves a half-written temporary file.
    scratch.write(std::string(KeyValueStore::kFileName) + ".tmp", header() + "\ni\tRESULT_VIEW_FI");
    // The new instance must read the complete file and ignore the leftover, and the leftover must
    // not block the flush further down.
    KeyValueStore::destroyInstance();
    store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey("RESULT_VIEW_FIRST", 0), 1);
    store->setIntegerForKey("RESULT_VIEW_FIRST", 2);
    ASSERT_TRUE(store->flush());
    store->reloadFromDisk();
    EXPECT_EQ(store->getIntegerForKey("RESULT_VIEW_FIRST", 0), 2);
}

TEST_F(KeyValueStoreTest, UnparsableFileGivesDefaultsAndIsKeptAsBroken) {
    const std::string brokenFiles[] = {
        "garbage that is no settings file\n",
        header() + "\ni\tLOGIN_DAYS\tnot-a-number\n",
        header() + "\ni\tLOGIN_DAYS\t99999999999\n", // too big for an int
        header() + "\nf\tVOLUME\tnan\n",
        header() + "\nb\tFLAG\tyes\n",
        header() + "\ni\tLOGIN_DAYS\t5", // cut off before its line break
        header() + "\nz\tKEY\t1\n",
    };
    for (const std::string& contents : brokenFiles) {
        // Frees the name for this round. While an earlier .broken file exists, the next damaged
        // file gets a numbered name, as the end of the test shows.
        std::filesystem::remove(scratch / (std::string(KeyValueStore::kFileName) + ".broken"));
        scratch.write(KeyValueStore::kFileName, contents);
        store->reloadFromDisk();
        // From the second round on, memory still holds the 1 set at the end of the round before,
        // so 42 also shows that a failed reload does not keep old values.
        EXPECT_EQ(store->getIntegerForKey("LOGIN_DAYS", 42), 42) << contents;
        std::string broken = storeFile() + ".broken";
        EXPECT_EQ(ScratchFolder::read(broken), contents);
        // The damaged file is moved and not copied, so a later start does not meet it again under
        // the normal name.
        EXPECT_FALSE(std::filesystem::exists(storeFile())) << contents;

        // The next flush writes a fresh file and leaves the broken one alone.
        store->setIntegerForKey("LOGIN_DAYS", 1);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(ScratchFolder::read(broken), contents);
    }
    // A second broken file does not replace the first one.
    scratch.write(KeyValueStore::kFileName, "junk 2\n");
    store->reloadFromDisk();
    EXPECT_EQ(ScratchFolder::read(storeFile() + ".broken.2"), "junk 2\n");
}

TEST_F(KeyValueStoreTest, WrongTypesAndBadInputGiveDefaults) {
    store->setStringForKey("TEXT", "abc");
    store->setIntegerForKey("OLD32", 123456); // saved as 32 bits by an older version
    store->setFloatForKey("VOLUME", 0.25f);
    EXPECT_EQ(store->getIntegerForKey("TEXT", 9), 9);
    EXPECT_EQ(store->getFloatForKey("TEXT", 0.5f), 0.5f);
    // A stored int can be read as 64 bits because no value is lost. The opposite kind of request,
    // an int from a stored float, gets the default on the next line.
    EXPECT_EQ(store->getInt64ForKey("OLD32", 0), 123456);
    EXPECT_EQ(store->getIntegerForKey("VOLUME", -1), -1);

    store->setFloatForKey("VOLUME", std::nanf(""));
    store->setFloatForKey("VOLUME", std::numeric_limits<float>::infinity());
    // NaN and infinity are refused by the setter, so the 0.25 set before them is still there. The
    // file format could not take them either: a nan in the file makes it unreadable.
    EXPECT_EQ(store->getFloatForKey("VOLUME", 1.0f), 0.25f);
    store->setIntegerForKey("", 5);
    EXPECT_FALSE(store->hasKey(""));
    EXPECT_EQ(store->getIntegerForKey("", 8), 8);

    // A set replaces both value and type.
    store->setIntegerForKey("TEXT", 4);
    EXPECT_EQ(store->getIntegerForKey("TEXT", 0), 4);
}

TEST_F(KeyValueStoreTest, FailedFlushKeepsValuesForTheNextTry) {
    std::filesystem::create_directories(storeFile()); // a folder where the file should go
    store->setIntegerForKey("LOGIN_DAYS", 7);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->getIntegerForKey("LOGIN_DAYS", 0), 7);
    // The folder is empty, so remove can delete it. The flush below succeeds without another set,
    // which shows that the failed one left the change marked as unsaved.
    std::filesystem::remove(storeFile());
    EXPECT_TRUE(store->flush());
    store->reloadFromDisk();
    EXPECT_EQ(store->getIntegerForKey("LOGIN_DAYS", 0), 7);
}

TEST_F(KeyValueStoreTest, TheHeaderIsTheApplicationsOwn) {
    const AppIdentity neutral = AppIdentity::current();
    AppIdentity application = neutral;
    application.settingsHeader = "# some application settings 1";
    AppIdentity::setCurrent(application);
    scratch.write(KeyValueStore::kFileName, "# some application settings 1\ni\tLOGIN_DAYS\t5\n");
    // The store must be created anew after the identity has changed, so that it reads the
    // hand-written file under the new header.
    KeyValueStore::destroyInstance();
    EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("LOGIN_DAYS", 0), 5);
    KeyValueStore::getInstance()->setIntegerForKey("LOGIN_DAYS", 6);
    ASSERT_TRUE(KeyValueStore::getInstance()->flush());
    EXPECT_EQ(ScratchFolder::read(storeFile()), "# some application settings 1\ni\tLOGIN_DAYS\t6\n");

    // Another application's file is not read as this one's.
    AppIdentity::setCurrent(neutral);
    KeyValueStore::destroyInstance();
    // The file holds a well-formed LOGIN_DAYS of 6, but its first line is not the header now in
    // force, so the default is returned.
    EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("LOGIN_DAYS", 42), 42);
}

} // namespace
