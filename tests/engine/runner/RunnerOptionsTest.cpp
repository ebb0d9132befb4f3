#include "engine/runner/RunnerOptions.h"

#include <gtest/gtest.h>

namespace {

using engine::RunnerOptions;

TEST(RunnerOptions, ParsesEveryFlag) {
    RunnerOptions options;
    auto result =
        options.parse({"--headless",   "--size",      "320x480",  "--lang", "en",          "--data",
                       "/tmp/d",       "--assets=/a", "--frames", "300",    "--seed",      "7",
                       "--now",        "1700000000",  "--script", "s.txt",  "--dump-tree", "out.json",
                       "--screenshot", "shot.png",    "--zoom",   "2"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.language, "en");
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.assetDir, "/a");
    EXPECT_EQ(options.frames, 300);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.nowUnixSeconds, 1700000000);
    EXPECT_EQ(options.scriptFile, "s.txt");
    EXPECT_EQ(options.dumpTreeFile, "out.json");
    EXPECT_EQ(options.screenshotFile, "shot.png");
    EXPECT_EQ(options.windowZoom, 2);
}

TEST(RunnerOptions, BadSizeKeepsTheDefault) {
    for (const char* size : {"640", "0x100", "-5x10", "axb", "100x", "99999x10", "10x10x10", ""}) {
        RunnerOptions options;
        auto result = options.parse({"--size", size});
        EXPECT_TRUE(result.ok) << size;
        EXPECT_EQ(options.width, RunnerOptions::defaultWidth()) << size;
        EXPECT_EQ(options.height, RunnerOptions::defaultHeight()) << size;
    }
}

TEST(RunnerOptions, BadFlagsAreErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--seed", "-3"}, {"--now", "soon"},
        {"--bogus"},  {"stray"},          {"--zoom", "-1"},    {"--zoom", "17"},
    };
    for (const auto& args : cases) {
        RunnerOptions options;
        auto result = options.parse(args);
        EXPECT_FALSE(result.ok) << args[0];
        EXPECT_FALSE(result.error.empty());
    }
}

} // namespace
