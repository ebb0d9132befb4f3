// Starts the built game headless, the way a player or a script does, and checks what the launch
// makes of the folders it is given: its exit code, its error line and the files it leaves.

#include "engine/core/ScratchFolder.h"
#include "game/data/SqlHelper.h"
#include "game/data/WriterProcess.h"
#include "main/GameProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 5;

struct GameRun {
    int exitCode = -1;
    std::string errors; ///< everything the game wrote to standard error
};

/// Runs the game headless for a few frames with `flags` and waits for it to end.
GameRun runGame(const ScratchFolder& scratch, std::vector<std::string> flags,
                const GameProcess::Options& options = {}) {
    flags.insert(flags.begin(), {"--headless", "--frames", std::to_string(kFrames)});
    GameProcess game(scratch.path(), flags, options);
    GameRun run;
    run.exitCode = game.wait();
    run.errors = game.err();
    return run;
}

/// The lines of the run's log at error level.
std::vector<std::string> errorLines(const GameRun& run) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < run.errors.size()) {
        size_t end = run.errors.find('\n', start);
        end = end == std::string::npos ? run.errors.size() : end;
        const std::string line = run.errors.substr(start, end - start);
        if (line.rfind("[error]", 0) == 0) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

/// True when one error line holds every piece.
bool oneErrorLineSays(const GameRun& run, const std::vector<std::string>& pieces) {
    for (const std::string& line : errorLines(run)) {
        bool all = true;
        for (const std::string& piece : pieces) {
            all = all && line.find(piece) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

int brokenCopies(const std::string& folder) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        found += entry.path().filename().string().find(".broken-") != std::string::npos;
    }
    return found;
}

class GameLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player of the privilege tests must be able to reach the folders inside.
        fs::permissions(scratch.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }

    /// A data folder holding the save a first normal launch made.
    std::string playedDataFolder(const std::string& name) const {
        const std::string data = scratch / name;
        const GameRun first = runGame(scratch, {"--data", data});
        EXPECT_EQ(first.exitCode, 0) << first.errors;
        EXPECT_TRUE(fs::exists(save(data)));
        return data;
    }

    static std::string save(const std::string& data) { return data + "/" + SqlHelper::kUserFileName; }

    /// False when the player of a privilege case could not be made (the test is then skipped).
    static bool couldRunAsPlayer(const GameRun& run) {
        return run.exitCode != GameProcess::kCannotStartThatWay;
    }

    const GameProcess::Options asPlayer{"", true};

    ScratchFolder scratch;
};

TEST_F(GameLaunchTest, RelativeAssetAndDataFoldersAreTakenFromTheWorkingFolder) {
    const fs::path assets(FENNARU_TEST_ASSET_DIR);
    const fs::path from = assets.parent_path();
    const std::string data = fs::relative(scratch / "data", from).string();
    ASSERT_NE(data.front(), '/');

    const GameRun run =
        runGame(scratch, {"--assets", assets.filename().string(), "--data", data}, {from, false});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(errorLines(run).empty()) << run.errors;
    EXPECT_TRUE(fs::exists(scratch / "data/" + SqlHelper::kUserFileName)) << run.errors;
    EXPECT_TRUE(fs::exists(scratch / "data/" + SqlHelper::kMasterFileName)) << run.errors;
}

TEST_F(GameLaunchTest, AnAssetRootWithoutTheGamesFilesIsAFailedLaunch) {
    fs::create_directories(scratch / "empty");
    fs::create_directories(scratch / "only-db/DB");
    fs::copy_file(std::string(FENNARU_TEST_ASSET_DIR) + "/DB/" + SqlHelper::kMasterFileName,
                  scratch / "only-db/DB/" + SqlHelper::kMasterFileName);
    for (const char* root : {"missing", "empty", "only-db"}) {
        SCOPED_TRACE(root);
        const std::string data = scratch / (std::string("data-") + root);
        const GameRun run = runGame(scratch, {"--assets", scratch / root, "--data", data});
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_TRUE(oneErrorLineSays(run, {"\"" + (scratch / root) + "\""})) << run.errors;
        EXPECT_FALSE(fs::exists(save(data))) << "a failed launch makes no save";
    }
}

// A save that may be intact but cannot be used right now is never replaced: the launch stops and
// names the file.
TEST_F(GameLaunchTest, ASaveThatIsLockedOrUnreadableStopsTheLaunchAndStaysAsItWas) {
    {
        SCOPED_TRACE("locked by another process");
        const std::string data = playedDataFolder("locked");
        const std::string before = ScratchFolder::read(save(data));
        WriterProcess writer(save(data), "begin exclusive; update user_data set money = 1;");
        ASSERT_TRUE(writer.ready());
        const GameRun run = runGame(scratch, {"--data", data});
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_TRUE(oneErrorLineSays(run, {save(data), "locked"})) << run.errors;
        EXPECT_EQ(ScratchFolder::read(save(data)), before);
        EXPECT_EQ(brokenCopies(data), 0);
    }
    {
        SCOPED_TRACE("unreadable to the player");
        const std::string data = playedDataFolder("unreadable");
        const std::string before = ScratchFolder::read(save(data));
        // The folder stays open to the player: only the file is out of reach.
        fs::permissions(data, fs::perms::all);
        fs::permissions(save(data),
                        ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
        const GameRun run = runGame(scratch, {"--data", data}, asPlayer);
        fs::permissions(save(data), fs::perms::owner_read | fs::perms::owner_write);
        if (!couldRunAsPlayer(run)) {
            GTEST_SKIP() << "cannot start the game as an unprivileged user here";
        }
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_TRUE(oneErrorLineSays(run, {save(data), "Permission denied"})) << run.errors;
        EXPECT_EQ(ScratchFolder::read(save(data)), before);
        EXPECT_EQ(brokenCopies(data), 0);
    }
}

TEST_F(GameLaunchTest, AReadOnlyDataFolderOpensItsSaveButCannotStartANewOne) {
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const std::string empty = scratch / "empty";
    fs::create_directories(empty);
    fs::permissions(empty, readOnly);
    const GameRun fresh = runGame(scratch, {"--data", empty}, asPlayer);
    if (!couldRunAsPlayer(fresh)) {
        GTEST_SKIP() << "cannot start the game as an unprivileged user here";
    }
    EXPECT_EQ(fresh.exitCode, 1) << fresh.errors;
    EXPECT_TRUE(oneErrorLineSays(fresh, {"\"" + empty + "\"", "Permission denied"})) << fresh.errors;
    EXPECT_EQ(errorLines(fresh).size(), 2u) << "the reason, then the runner's exit line:\n" << fresh.errors;

    const std::string played = playedDataFolder("played");
    const std::string before = ScratchFolder::read(save(played));
    fs::permissions(played, readOnly);
    const GameRun again = runGame(scratch, {"--data", played}, asPlayer);
    EXPECT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(ScratchFolder::read(save(played)), before);
    fs::permissions(empty, fs::perms::owner_all);
    fs::permissions(played, fs::perms::owner_all);
}

} // namespace
