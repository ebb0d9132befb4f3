// The built game as a player starts it: a separate process, its exit code, its output files.

#include "main/GameProcess.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test works in its own folder under the system's temporary directory, named by process id
// and test name, so test processes running side by side never share files. GameProcess writes
// stdout.txt and stderr.txt there and truncates them at each start, so err() tells of the latest
// run only.
class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("fennaru-process-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    /// The flags every run gets: headless, a fresh data folder, the build tree's asset pack.
    std::vector<std::string> baseArgs() const {
        // SetUp does not create "data", so the first run of a test is handed a path that does not
        // exist yet. Later runs in the same test share that folder.
        return {"--headless",          "--lang", "ja", "--data", (folder / "data").string(), "--assets",
                FENNARU_TEST_ASSET_DIR};
    }
    std::vector<std::string> withBase(std::vector<std::string> extra) const {
        std::vector<std::string> args = baseArgs();
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    fs::path folder;
};

TEST_F(GameProcessTest, AStopSignalEndsAHeadlessRunLikeAClosedWindow) {
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number == SIGTERM ? "SIGTERM" : "SIGINT");
        // Both rounds use the same folder, so the files of the SIGTERM round have to go first. A
        // leftover running.json would end the wait below at once, and SIGINT could arrive before
        // the second game's loop runs.
        fs::path dump = folder / "end.json";
        fs::path shot = folder / "end.png";
        fs::remove(dump);
        fs::remove(shot);
        fs::path running = folder / "running.json";
        fs::remove(running);
        std::string script = (folder / "script.txt").string();
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before the game is started to read it.
        std::ofstream(script) << "2 dump " << running.string() << "\n";
        GameProcess game(folder, withBase({"--dump-tree", dump.string(), "--screenshot", shot.string(),
                                           "--script", script}));
        // Without --frames the run goes on, paced to the wall clock, until it is told to stop; the
        // dump of frame 2 says that its frame loop runs.
        for (int wait = 0; wait < 2000 && !fs::exists(running); ++wait) {
            // 2000 rounds of 10 ms give the game about 20 seconds to reach frame 2.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(fs::exists(running)) << game.err();
        game.signal(number);
        // wait() gives 128 plus the signal number for a process that a signal killed, 143 for
        // SIGTERM and 130 for SIGINT, so 0 proves that the game caught the signal and ended by
        // itself.
        ASSERT_EQ(game.wait(std::chrono::seconds(20)), 0) << game.err();
        std::string document = readFile(dump);
        EXPECT_NE(document.find("\"frame\": "), std::string::npos) << document.substr(0, 200);
        EXPECT_EQ(document.find("\"frame\": 0,"), std::string::npos) << "the loop had run";
        // A PNG file starts with one non-text byte, and the three letters follow it.
        EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
        EXPECT_NE(game.err().find("stop signal"), std::string::npos) << game.err();
    }
}

TEST_F(GameProcessTest, FilesTheRunnerCannotUseStopItWithExitTwo) {
    fs::create_directories(folder / "a-folder");
    // Each case is a flag and a path, and both are needed because the path is looked for in the
    // error output. They cover a folder and a missing file as input, then a missing parent folder
    // and an existing folder as output.
    const std::vector<std::vector<std::string>> cases = {
        {"--script", (folder / "a-folder").string()},
        {"--script", (folder / "missing.txt").string()},
        {"--dump-tree", (folder / "no-such-folder" / "out.json").string()},
        {"--screenshot", (folder / "no-such-folder" / "out.png").string()},
        {"--dump-tree", (folder / "a-folder").string()},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args = withBase(extra);
        // The frame limit lets a run that wrongly accepts the file end by itself with another exit
        // code, instead of going on until wait() kills it after 60 seconds.
        args.insert(args.end(), {"--frames", "5"});
        GameProcess game(folder, args);
        EXPECT_EQ(game.wait(), 2) << extra[0] << " " << extra[1] << "\n" << game.err();
        EXPECT_NE(game.err().find(extra[1]), std::string::npos) << "names the file:\n" << game.err();
    }
}

TEST_F(GameProcessTest, BadFlagValuesExitTwoWithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "100"},  {"--size", "0x0"},   {"--size", "99999x10"}, {"--lang", "fr"},
        {"--lang", ""},     {"--frames", "ten"}, {"--start-scene"},      {"--start-scene", "nowhere"},
        {"--no-such-flag"},
    };
    // The bad flag is passed without the base flags, so nothing else on the command line can cause
    // the exit code. The messages print args[0] alone because some cases have no second element.
    for (const auto& args : cases) {
        GameProcess game(folder, args);
        EXPECT_EQ(game.wait(), 2) << args[0];
        EXPECT_NE(game.err().find("usage:"), std::string::npos) << args[0] << "\n" << game.err();
    }
}

TEST_F(GameProcessTest, HelpPrintsTheUsageFirstAndNothingElse) {
    GameProcess game(folder, {"--help"});
    ASSERT_EQ(game.wait(), 0);
    // Searching backwards from position 0 can match only at the very start, so any text printed
    // before the usage fails this.
    EXPECT_EQ(game.out().rfind("usage:", 0), 0u) << game.out();
    EXPECT_NE(game.out().find("--start-scene"), std::string::npos) << game.out();
    EXPECT_EQ(game.err(), "");
}

TEST_F(GameProcessTest, StartSceneTakesBothFlagForms) {
    for (const char* form : {"--start-scene=title", "--start-scene"}) {
        std::vector<std::string> args = withBase({"--frames", "5", form});
        if (std::string(form) == "--start-scene") {
            // The value has to follow its flag directly, so it is added before --dump-tree.
            args.push_back("title");
        }
        fs::path dump = folder / "start.json";
        args.insert(args.end(), {"--dump-tree", dump.string()});
        GameProcess game(folder, args);
        ASSERT_EQ(game.wait(), 0) << form << "\n" << game.err();
        EXPECT_NE(readFile(dump).find("TitleScene"), std::string::npos) << form;
    }
}

TEST_F(GameProcessTest, AFreshGameRunsThreeHundredFramesCleanly) {
    // Under the sanitizer build this is the leak check of the game's own code.
    GameProcess game(folder, withBase({"--frames", "300"}));
    // Twice the default time is allowed; a run that exceeds it is killed and gives -1.
    EXPECT_EQ(game.wait(std::chrono::seconds(120)), 0) << game.err();
}

} // namespace
