/*
 * Checks how FileUtils finds, reads and writes files, using a scratch folder as the asset root.
 * Each fixture test starts from a newly created singleton, so search paths and cached lookups of
 * an earlier test cannot leak in. The tests write small files, set search paths relative to the
 * root, and compare the returned paths or contents. Helpers that need no instance, such as those
 * for extensions, absolute paths and atomic writes, are called directly on the class.
 */
#include "engine/core/FileUtils.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::FileUtils;

// scratch is constructed before SetUp runs, so its path is ready to serve as the root. files
// points at the singleton without owning it and becomes invalid as soon as a test calls
// destroyInstance.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setAssetRoot(scratch.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    ScratchFolder scratch;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, LookupTriesSearchPathsInOrderThenTheRoot) {
    scratch.write("Arts/shared.png", "arts");
    scratch.write("Button/shared.png", "button");
    scratch.write("Button/only-button.png", "b");
    scratch.write("root-only.txt", "r");
    files->addSearchPath("Missing"); // a folder that does not exist is kept all the same
    files->addSearchPath("Arts");
    files->addSearchPath("Button");
    EXPECT_EQ(files->searchPaths().size(), 3u);

    struct Case {
        const char* name;
        std::string expected;
    };
    // shared.png exists in two folders, and Arts wins because it was added first. A name may carry
    // a folder itself: Arts/shared.png exists under none of the search paths and is found from the
    // root, which is tried last.
    const Case cases[] = {
        {"shared.png", scratch / "Arts/shared.png"},
        {"only-button.png", scratch / "Button/only-button.png"},
        {"root-only.txt", scratch / "root-only.txt"},
        {"Arts/shared.png", scratch / "Arts/shared.png"},
        {"nowhere.png", ""},
        {"", ""},
        {"Arts", ""}, // a folder is not a file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
    }
    // An absolute path is taken as it is when the file exists, and gives an empty result when it
    // does not.
    std::string absolute = scratch / "Arts/shared.png";
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files->fullPathForFilename(scratch / "no/such/file"), "");
    // The 12 characters are the 10 of shared.png, the NUL and the x. Code that stopped at the NUL
    // would find the file in Arts, so the empty result shows that the whole name counts.
    EXPECT_EQ(files->fullPathForFilename(std::string("shared.png\0x", 12)), "");
}

TEST_F(FileUtilsTest, ChangingTheSearchPathsClearsTheCache) {
    scratch.write("Arts/shared.png", "arts");
    scratch.write("Button/shared.png", "button");
    files->setSearchPaths({"Arts", "Button"});
    EXPECT_EQ(files->fullPathForFilename("shared.png"), scratch / "Arts/shared.png");
    // The first lookup has already settled on Arts for this name. If its cached answer survived
    // the new order, the next line would still get the Arts file.
    files->setSearchPaths({"Button", "Arts"});
    EXPECT_EQ(files->fullPathForFilename("shared.png"), scratch / "Button/shared.png");

    // A miss is not cached: a file that appears later is found.
    EXPECT_EQ(files->fullPathForFilename("late.txt"), "");
    scratch.write("Arts/late.txt", "now");
    EXPECT_EQ(files->fullPathForFilename("late.txt"), scratch / "Arts/late.txt");
}

// Only readFile tells the two cases apart, by returning an empty optional for a missing file.
// getStringFromFile and getDataFromFile give an empty value either way.
TEST_F(FileUtilsTest, ReadingTellsMissingFromEmpty) {
    scratch.write("empty.txt", "");
    // The NUL in the middle shows that contents are read by length: all three bytes come back, not
    // just the first.
    scratch.write("text.txt", std::string("a\0b", 3));
    EXPECT_EQ(files->getStringFromFile("text.txt"), std::string("a\0b", 3));
    EXPECT_EQ(files->getDataFromFile("text.txt").size(), 3u);

    auto empty = files->readFile("empty.txt");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(files->readFile("missing.txt").has_value());
    EXPECT_EQ(files->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("missing.txt").empty());
    EXPECT_TRUE(files->isFileExist("empty.txt"));
    EXPECT_FALSE(files->isFileExist("missing.txt"));
}

TEST_F(FileUtilsTest, RelativeFileIsLookedUpBesideItsReferenceFirst) {
    scratch.write("MapChip/stage1_1.tmx", "map");
    scratch.write("MapChip/tiles.png", "beside");
    scratch.write("System/tiles.png", "elsewhere");
    scratch.write("System/only-here.png", "x");
    // System comes first here, so a plain search for tiles.png would find the wrong copy. The
    // reference is itself located through the search paths, and its folder MapChip is tried before
    // them.
    files->setSearchPaths({"System", "MapChip"});
    EXPECT_EQ(files->fullPathFromRelativeFile("tiles.png", "stage1_1.tmx"), scratch / "MapChip/tiles.png");
    // There is no such file beside the map, so the folder part is dropped and the bare name
    // only-here.png is looked up in the search paths.
    EXPECT_EQ(files->fullPathFromRelativeFile("../pics/only-here.png", "stage1_1.tmx"),
              scratch / "System/only-here.png");
    EXPECT_EQ(files->fullPathFromRelativeFile("none.png", "stage1_1.tmx"), "");
}

TEST(FileUtilsExtension, LowerExtensionWithDot) {
    // Only the last dot of the last path component counts: in a/b.c/file the dot belongs to a
    // folder, and x.tar.GZ gives .gz alone. A leading dot counts too, so .hidden is all extension.
    const std::pair<const char*, const char*> cases[] = {
        {"sheet.PLIST", ".plist"}, {"a/b.c/file", ""},     {"noext", ""},
        {"dir/x.tar.GZ", ".gz"},   {".hidden", ".hidden"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(FileUtils::lowerExtension(path), expected) << path;
    }
}

TEST_F(FileUtilsTest, WritablePathEndsInSlashAndIsCreated) {
    std::string wanted = scratch / "data/nested";
    files->setWritablePath(wanted);
    EXPECT_EQ(files->getWritablePath(), wanted + "/");
    EXPECT_TRUE(std::filesystem::is_directory(wanted));

    // The variable carries the prefix of the application's identity (here the neutral one).
    const std::string variable = engine::AppIdentity::current().environmentPrefix + "_DATA_DIR";
    ::setenv(variable.c_str(), (scratch / "from-env").c_str(), 1);
    // The old instance has an explicit path, so a new one is needed to pick up the variable. From
    // here on files is invalid, and the rest of the test uses the new instance and static calls.
    FileUtils::destroyInstance();
    std::string fromEnv = FileUtils::getInstance()->getWritablePath();
    ::unsetenv(variable.c_str());
    EXPECT_EQ(fromEnv, scratch / "from-env/");
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "from-env"));
    EXPECT_EQ(FileUtils::defaultWritablePath().back(), '/');
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeOrNotAtAll) {
    std::string target = scratch.write("save.txt", "old");
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, std::string("new contents")));
    EXPECT_EQ(ScratchFolder::read(target), "new contents");
    // The temporary file has been renamed over the target, so a successful write leaves no second
    // file.
    EXPECT_FALSE(std::filesystem::exists(FileUtils::temporaryPathFor(target)));

    // A folder in the way of the rename: the write fails, says so, and leaves nothing behind.
    std::filesystem::create_directories(scratch / "blocked");
    EXPECT_FALSE(FileUtils::writeFileAtomically(scratch / "blocked", std::string("x")));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "blocked"));
    EXPECT_FALSE(std::filesystem::exists(FileUtils::temporaryPathFor(scratch / "blocked")));
    // A missing parent folder is an error; the write does not create it.
    EXPECT_FALSE(FileUtils::writeFileAtomically(scratch / "no-such-folder/file", std::string("x")));

    // A caller that reports the failure itself gets the file and the system's reason.
    std::string error;
    const std::string text = "x";
    EXPECT_FALSE(
        FileUtils::writeFileAtomically(scratch / "no-such-folder/file", text.data(), text.size(), &error));
    // The message names the temporary file and not the target, because creating that file is the
    // step that fails.
    EXPECT_NE(error.find(scratch / "no-such-folder/file.tmp"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(FileUtilsTest, AFoundPathIsAbsoluteAndFindsTheSameFileAgain) {
    scratch.write("DB/seed.bin", "seed");
    const std::string relativeRoot =
        std::filesystem::relative(scratch.path(), std::filesystem::current_path()).string();
    // Guards the test itself: with an absolute root the checks below would prove nothing about
    // relative ones.
    ASSERT_NE(relativeRoot.front(), '/');
    files->setAssetRoot(relativeRoot);
    files->addSearchPath("DB");

    const std::string found = files->fullPathForFilename("seed.bin");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), '/');
    // Compares the files and not the text of the paths, so another spelling of the same location
    // is accepted.
    EXPECT_TRUE(std::filesystem::equivalent(found, scratch / "DB/seed.bin"));
    // Reading by the path the lookup gave must not search for it under the folders again.
    EXPECT_EQ(files->fullPathForFilename(found), found);
    EXPECT_EQ(files->getStringFromFile(found), "seed");
    EXPECT_EQ(files->getStringFromFile("seed.bin"), "seed");

    EXPECT_EQ(FileUtils::absolutePath(""), "");
    EXPECT_EQ(FileUtils::absolutePath("/already/absolute"), "/already/absolute");
    // The step into a and back out cancels, and the single dot disappears. The test creates none
    // of these folders, so the path need not exist.
    EXPECT_EQ(FileUtils::absolutePath("a/../b/./c"), (std::filesystem::current_path() / "b/c").string());
}

} // namespace
