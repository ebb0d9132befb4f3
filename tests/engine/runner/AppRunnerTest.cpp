/*
 * Plays a tiny game through AppRunner without a window and checks what each run leaves behind:
 * exit codes, JSON dumps, PNG files, saved settings, the clock and the counts kept by the game
 * itself. Most tests go through runWith, which makes a new runner, adds the headless and folder
 * flags and hands back the exit code. The clock, the file utilities and the seed are still read
 * after a run has returned, so they are shared state that outlives the runner. Applications
 * derived from TestApplication call its launch() first, because they schedule their own work on
 * the scene it starts.
 */
#include "engine/runner/AppRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/FileUtils.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/host/HostProvider.h"
#include "engine/render/ScreenCapture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using engine::AppRunner;

/// A tiny game: a panel, a node that moves one point per frame and a button that counts taps. Each
/// frame it also draws a number from a source seeded by --seed and reads the clock, and its dump
/// section shows both, so a run that ignored either flag would show it.
class TestApplication : public engine::Application {
public:
    // The scene, the listener and the dump section are all set up before launchResult is returned,
    // so a launch told to fail has still done its whole setup.
    bool launch() override {
        ++launches;
        auto* scene = engine::Scene::create();
        auto* panel = engine::LayerColor::create(engine::Color4B{10, 20, 30, 230}, 100.0f, 50.0f);
        panel->setPosition(10.0f, 20.0f);
        scene->addChild(panel, -1, "panel");
        auto* mover = engine::Node::create();
        // 0.3f has no exact binary value: nine digits print it as 0.300000012, while 0.3 is the
        // shortest text that reads back to the same float. The dump comparison test looks for the
        // long form.
        mover->setScale(0.3f);
        scene->addChild(mover, 0, "mover");
        mover->schedule([mover](float) { mover->setPositionX(mover->getPositionX() + 1.0f); }, 0.0f, "move");
        // Without --seed the generator starts from 0, so the numbers are repeatable in that case
        // too.
        random.seed(static_cast<std::mt19937::result_type>(AppRunner::seed().value_or(0)));
        // An interval of 0 runs the callback once per pass. rollSum grows by 0 to 999 each time,
        // so it depends on both the seed and the number of passes.
        scene->schedule(
            [this](float) {
                rollSum += random() % 1000;
                clockMilliseconds = engine::Clock::getInstance()->unixMilliseconds();
            },
            0.0f, "roll");
        auto* button = engine::LayerColor::create(engine::Color4B{255, 255, 255, 255}, 40.0f, 40.0f);
        button->setPosition(200.0f, 300.0f);
        button->setTag(12);
        panel->addChild(button);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, and only a claimed touch reaches onTouchEnded. A touch
        // that starts outside the button therefore leaves taps unchanged.
        listener->onTouchBegan = [button](engine::Touch* touch, engine::Event*) {
            engine::Vec2 local = button->convertToNodeSpace(touch->getLocation());
            engine::Rect area(0, 0, button->getContentSize().width, button->getContentSize().height);
            return area.containsPoint(local);
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++taps; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, button);
        engine::Director::getInstance()->runWithScene(scene);
        // The section holds this and reads the counters when the dump is written, not now, so the
        // application has to stay alive until the run has written its last dump.
        AppRunner::addDumpSection("test", [this](engine::JsonWriter& json) {
            json.beginObject();
            json.field("taps", taps);
            // uint64_t and int64_t are different built-in types on different platforms; the casts
            // pick one fixed overload of field() everywhere.
            json.field("rollSum", static_cast<unsigned long long>(rollSum));
            json.field("clockMilliseconds", static_cast<long long>(clockMilliseconds));
            json.endObject();
        });
        return launchResult;
    }
    void enterBackground() override { ++backgrounds; }
    void enterForeground() override { ++foregrounds; }

    bool launchResult = true;
    int launches = 0;
    int taps = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    std::mt19937 random;
    uint64_t rollSum = 0;
    int64_t clockMilliseconds = 0;
};

// Gives each test a folder of its own that serves as the asset root and holds the data folder,
// scripts and outputs. Several runs within one test share it, so a later run sees the files of an
// earlier one.
class AppRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process.
        folder = std::filesystem::temp_directory_path() /
                 ("fennaru-runner-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    // Both singletons can still exist after a run, pointing at this folder and at this test's
    // time. They go before the folder does, so the next test starts with new ones.
    void TearDown() override {
        engine::FileUtils::destroyInstance();
        engine::Clock::destroyInstance();
        std::filesystem::remove_all(folder);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the caller passes the path to a runner.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name)) << text;
        return path(name);
    }
    // Binary mode keeps PNG bytes unchanged. A file that can't be opened reads as an empty string,
    // so callers notice a missing output through their checks on the content.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Returns the runner's exit code, or -1 when the flags don't parse, a value that can't be
    // mistaken for the 0, 1 and 2 the tests expect from run(). The runner takes ownership of the
    // host and is destroyed on return, while the application belongs to the caller and can be
    // inspected afterwards.
    int runWith(TestApplication& app, std::vector<std::string> args,
                std::unique_ptr<engine::HostProvider> host = nullptr) {
        AppRunner runner;
        runner.setHostProvider(std::move(host));
        args.insert(args.end(), {"--headless", "--data", path("data"), "--assets", folder.string()});
        if (!runner.parseArguments(args)) {
            return -1;
        }
        return runner.run(app);
    }

    std::filesystem::path folder;
};

TEST_F(AppRunnerTest, TwoRunsWithTheSameFlagsGiveIdenticalDumps) {
    // Two runs with seed 7, then one with seed 8; all at the same --now.
    const char* seeds[] = {"7", "7", "8"};
    std::string dumps[3];
    for (int i = 0; i < 3; ++i) {
        // A new application for each run starts with a new generator and a zero rollSum, so equal
        // dumps come from equal flags and not from carried-over state.
        TestApplication app;
        std::string out = path("out" + std::to_string(i) + ".json");
        ASSERT_EQ(
            runWith(app, {"--frames", "30", "--seed", seeds[i], "--now", "1700000000", "--dump-tree", out}),
            0);
        dumps[i] = read(out);
    }
    // Two missing files would both read as empty and compare equal, so this has to hold before the
    // comparison means anything.
    ASSERT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(dumps[0], dumps[2]) << "another seed draws other numbers";
    // The seed is static and keeps the value of the last parsed run, here the third.
    EXPECT_EQ(AppRunner::seed(), 8u);
    // 29 whole frames have passed when the 30th pass reads the clock.
    EXPECT_NE(dumps[0].find("\"clockMilliseconds\": 1700000000483"), std::string::npos) << dumps[0];
    // The shape the tools rely on.
    const char* expectedPieces[] = {
        "\"frame\": 30,",
        "\"app\": {",
        "\"test\": {",
        "\"scene\": {",
        "\"path\": \"/\"",
        "\"path\": \"/panel\"",
        "\"path\": \"/panel/#12\"",
        "\"path\": \"/mover\"",
        "\"children\": [",
    };
    for (const char* piece : expectedPieces) {
        EXPECT_NE(dumps[0].find(piece), std::string::npos) << piece << "\n" << dumps[0];
    }
    EXPECT_EQ(dumps[0].find("0.30000001"), std::string::npos) << "floats are written in their short form";
}

TEST_F(AppRunnerTest, ScriptEventsGoThroughTheDispatchPath) {
    TestApplication app;
    // The panel at (10, 20) and the button at (200, 300) inside it put the button at x 210 to 250
    // and y 320 to 360. The tap at (230, 340) is thus local (20, 20), and the press at (220, 330)
    // is local (10, 10); both hit.
    std::string script = write("script.txt", "# taps on the button, one by position, one by path\n"
                                             "2 tap 230 340\n"
                                             "4 tap 5 5\n"
                                             "6 tap-path /panel/#12\n"
                                             "8 background\n"
                                             "8 background\n"
                                             "9 foreground\n"
                                             "10 dump " +
                                                 path("mid.json") +
                                                 "\n"
                                                 "12 down 220 330\n"
                                                 "13 up 220 330\n"
                                                 "14 key Enter\n"
                                                 "14 text abc\n"
                                                 "15 wait-http\n"
                                                 "30 tap 230 340\n"); // after the last frame: never runs
    ASSERT_EQ(runWith(app, {"--frames", "20", "--script", script}), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(app.taps, 3); // the tap at (5, 5) misses
    // The script asks for the background twice in frame 8, but the application is told only when
    // its state changes.
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    std::string mid = read(path("mid.json"));
    // The dump of frame 10 shows the state after pass 10: eleven passes counted, the one in the
    // background among them.
    EXPECT_NE(mid.find("\"frame\": 11,"), std::string::npos) << mid;
    // The taps of frames 2 and 6 have been counted by then; the press and release of frames 12 and
    // 13 are still to come.
    EXPECT_NE(mid.find("\"taps\": 2"), std::string::npos) << mid;
}

// The first script line is valid and the second is not. The whole script is parsed before the
// application launches, so not even the valid line runs, and the exit code is 2.
TEST_F(AppRunnerTest, MalformedScriptStopsBeforeLaunch) {
    TestApplication app;
    std::string script = write("bad.txt", "1 tap 10 10\n2 tap ten 10\n");
    EXPECT_EQ(runWith(app, {"--frames", "5", "--script", script}), 2);
    EXPECT_EQ(app.launches, 0);
    // A script file that can't be read ends with the same code as one that can't be parsed.
    EXPECT_EQ(runWith(app, {"--frames", "5", "--script", path("missing.txt")}), 2);
}

TEST_F(AppRunnerTest, ClockStartsAtNowAndFollowsFrames) {
    TestApplication app;
    // Time advances by a sixtieth of a second per frame, however fast the loop really runs: 150
    // frames are 2.5 seconds. Whole Unix seconds drop the half, which gives 1700000002.
    ASSERT_EQ(runWith(app, {"--frames", "150", "--now", "1700000000"}), 0);
    EXPECT_EQ(engine::Clock::getInstance()->unixSeconds(), 1700000002);
    EXPECT_EQ(engine::Clock::getInstance()->nowMilliseconds(), 2500);
}

TEST_F(AppRunnerTest, ScreenshotsAreWrittenAsPng) {
    TestApplication app;
    // One picture is asked for by the script in the middle of the run and the other by the flag,
    // so both ways of taking a screenshot are covered.
    std::string script = write("shot.txt", "3 screenshot " + path("mid.png") + "\n");
    ASSERT_EQ(runWith(app, {"--frames", "5", "--size", "64x96", "--script", script, "--screenshot",
                            path("end.png")}),
              0);
    for (const char* name : {"mid.png", "end.png"}) {
        std::string png = read(path(name));
        // A PNG file starts with an eight-byte signature whose second to fourth bytes spell PNG.
        // The size is checked first because substr throws when its start lies beyond the end of
        // the string.
        ASSERT_GE(png.size(), 8u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    }
}

TEST_F(AppRunnerTest, RelativeFoldersAreMadeAbsoluteOnceAtStart) {
    TestApplication app;
    // The runner is set up by hand here because runWith passes absolute folders.
    AppRunner runner;
    // From /home/a/build, a folder /tmp/x becomes ../../../tmp/x, so the expected roots below also
    // require the parent steps to be resolved.
    const std::string relative = std::filesystem::relative(folder, std::filesystem::current_path()).string();
    ASSERT_NE(relative.front(), '/');
    ASSERT_TRUE(runner.parseArguments(
        {"--headless", "--frames", "1", "--data", relative + "/data", "--assets", relative}));
    ASSERT_EQ(runner.run(app), 0);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    EXPECT_EQ(files->assetRoot(), folder.string());
    // The writable path ends in a slash, so a file name can be appended directly; the asset root
    // above has none.
    EXPECT_EQ(files->getWritablePath(), (folder / "data/").string());
}

/// Sets a setting without flushing it, then sends itself a stop signal in its fifth pass.
class SelfStoppingApplication : public TestApplication {
public:
    explicit SelfStoppingApplication(int signalNumber) : signalNumber_(signalNumber) {}
    bool launch() override {
        // This comes first because getRunningScene() below needs the scene that the base class
        // starts.
        TestApplication::launch();
        engine::KeyValueStore::getInstance()->setIntegerForKey("unflushed", 41);
        engine::Director::getInstance()->getRunningScene()->schedule(
            [this](float) {
                // Testing for equality sends the signal once. raise() returns after the handler
                // has run on this same thread, so the fifth pass can still finish and the dump
                // shows frame 5.
                if (++passes_ == 5) {
                    std::raise(signalNumber_);
                }
            },
            0.0f, "stop");
        return true;
    }

private:
    int signalNumber_;
    int passes_ = 0;
};

TEST_F(AppRunnerTest, AStopSignalEndsTheRunAtTheNextFrameWithItsOutputs) {
    for (int number : {SIGTERM, SIGINT}) {
        SelfStoppingApplication app(number);
        std::string dump = path("end.json");
        // No --frames: only the signal ends this run.
        ASSERT_EQ(runWith(app, {"--dump-tree", dump}), 0);
        EXPECT_NE(read(dump).find("\"frame\": 5,"), std::string::npos) << read(dump).substr(0, 80);
        // This is read before the store is destroyed below, so the value must have reached the
        // disk during the run itself and can't come from a write at destruction.
        EXPECT_NE(read(path("data/settings.kv")).find("unflushed"), std::string::npos);
        // Dropping the singleton gives the run for the next signal a new store instead of the
        // object this one filled.
        engine::KeyValueStore::destroyInstance();
    }
}

/// Host services that count what the runner does with them; the counts outlive the provider, which
/// the runner owns.
class CountingHost : public engine::HostProvider {
public:
    struct Counts {
        int starts = 0;
        int stops = 0;
        int postedRuns = 0;
        bool postedOnMainThread = false;
    };
    explicit CountingHost(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}

    void start(engine::HostPoster poster) override {
        // The posting thread is joined before start() returns, so the poster has to queue the
        // callback and come back at once. If it waited for the main loop to run it, both threads
        // would wait for each other.
        ++counts_->starts;
        // A callback from another thread, as the Java side sends them, must reach the main loop.
        auto counts = counts_;
        std::thread::id mainThread = std::this_thread::get_id();
        std::thread([poster, counts, mainThread] {
            poster([counts, mainThread] {
                ++counts->postedRuns;
                counts->postedOnMainThread = std::this_thread::get_id() == mainThread;
            });
        }).join();
    }
    void writeDump(engine::JsonWriter& writer) const override {
        writer.beginObject();
        writer.field("starts", counts_->starts);
        writer.endObject();
    }
    void stop() override { ++counts_->stops; }

private:
    std::shared_ptr<Counts> counts_;
};

TEST_F(AppRunnerTest, TheApplicationsHostServicesRunForTheRunAndAreDumped) {
    auto counts = std::make_shared<CountingHost::Counts>();
    TestApplication app;
    std::string out = path("host.json");
    // The provider moves into the runner and is gone when runWith returns; the test reads the
    // results through its own share of counts.
    ASSERT_EQ(runWith(app, {"--frames", "3", "--dump-tree", out}, std::make_unique<CountingHost>(counts)), 0);
    EXPECT_EQ(counts->starts, 1);
    EXPECT_EQ(counts->stops, 1);
    EXPECT_EQ(counts->postedRuns, 1);
    EXPECT_TRUE(counts->postedOnMainThread);
    // The match includes line breaks and indentation, so it also fixes how deep the section is
    // nested and that starts is its only field.
    EXPECT_NE(read(out).find("\"host\": {\n      \"starts\": 1\n    }"), std::string::npos) << read(out);

    TestApplication plain;
    ASSERT_EQ(runWith(plain, {"--frames", "3", "--dump-tree", out}), 0);
    EXPECT_EQ(read(out).find("\"host\""), std::string::npos) << "no provider, no host section";
}

/// The tiny game that also captures the screen to a file in its third pass.
class CapturingApplication : public TestApplication {
public:
    bool launch() override {
        const bool launched = TestApplication::launch();
        engine::Director* director = engine::Director::getInstance();
        director->getRunningScene()->schedule(
            [this, director](float) {
                // The total counts finished passes, so it is 2 during the third pass.
                if (director->getTotalFrames() != kCaptureFrame) {
                    return;
                }
                engine::ScreenCapture::captureToFile(
                    file, [this, director](bool succeeded, const std::string&) {
                        completedFrame = static_cast<int64_t>(director->getTotalFrames());
                        completedWell = succeeded;
                    });
            },
            0.0f, "capture");
        return launched;
    }

    static constexpr unsigned kCaptureFrame = 2;
    std::string file;
    // Starts at -1 so that a callback that never came fails the test's lower bound; the upper
    // bound alone would accept it.
    int64_t completedFrame = -1;
    bool completedWell = false;
};

TEST_F(AppRunnerTest, ACaptureCompletesInTheSamePassOfEveryBackToBackRunHoweverLongItsEncodingTakes) {
    // A large frame takes far longer to encode than the few passes left after it.
    for (int run = 0; run < 2; ++run) {
        CapturingApplication app;
        app.file = path("capture.png");
        // The capture starts in frame 2 of 8, leaving five more passes, and covers 4,194,304
        // pixels. Completion must be seen in frame 3 or 4, so it has to follow the frame count and
        // not the encoder's speed.
        ASSERT_EQ(runWith(app, {"--frames", "8", "--size", "2048x2048"}), 0);
        EXPECT_TRUE(app.completedWell) << "run " << run;
        EXPECT_LE(app.completedFrame, CapturingApplication::kCaptureFrame + 2) << "run " << run;
        EXPECT_GT(app.completedFrame, CapturingApplication::kCaptureFrame) << "run " << run;
        EXPECT_TRUE(std::filesystem::exists(app.file));
    }
}

// A refused launch has an exit code of its own, apart from the 2 of a bad script.
TEST_F(AppRunnerTest, FailedLaunchExitsOne) {
    TestApplication app;
    app.launchResult = false;
    EXPECT_EQ(runWith(app, {"--frames", "5"}), 1);
}

} // namespace
