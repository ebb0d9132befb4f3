/*
 * Parses command lines into RunnerOptions and checks the stored values, or that parsing fails with
 * a message. Each case uses a new options object, so no value carries over from an earlier parse.
 * The size tests work as a pair, one just outside the limits and one exactly on them.
 */
#include "engine/runner/RunnerOptions.h"

#include <gtest/gtest.h>

namespace {

using engine::RunnerOptions;

TEST(RunnerOptions, ParsesEveryFlag) {
    RunnerOptions options;
    // Values may follow their flag as a separate word or be joined to it with an equals sign, as
    // --assets is here.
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

TEST(RunnerOptions, BadSizesAndLanguagesAreErrors) {
    // Each side is limited on its own, so 63x100 and 100x63 both fail, as do 4097x100 and
    // 100x4097. A third number or a missing side is refused and not ignored.
    for (const char* size : {"640", "0x100", "-5x10", "axb", "100x", "99999x10", "10x10x10", "", "100", "0x0",
                             "63x100", "100x63", "4097x100", "100x4097"}) {
        RunnerOptions options;
        auto result = options.parse({"--size", size});
        EXPECT_FALSE(result.ok) << size;
        // The message has to name the flag, so a user with a long command line can tell which
        // value was refused.
        EXPECT_NE(result.error.find("--size"), std::string::npos) << result.error;
    }
    // Language codes are matched exactly: upper case and a region suffix are both refused.
    for (const char* lang : {"fr", "", "JA", "ja_JP"}) {
        RunnerOptions options;
        EXPECT_FALSE(options.parse({"--lang", lang}).ok) << lang;
    }
}

TEST(RunnerOptions, SizesFromSixtyFourToFourThousandNinetySixAreTaken) {
    const struct {
        const char* text;
        int width;
        // Both limits are themselves valid, and the separator may be a capital X.
        int height;
    } cases[] = {{"64x64", 64, 64}, {"4096x4096", 4096, 4096}, {"640X1136", 640, 1136}};
    for (const auto& c : cases) {
        RunnerOptions options;
        ASSERT_TRUE(options.parse({"--size=" + std::string(c.text)}).ok) << c.text;
        EXPECT_EQ(options.width, c.width) << c.text;
        EXPECT_EQ(options.height, c.height) << c.text;
    }
}

TEST(RunnerOptions, BadFlagsAreErrors) {
    // Covers a missing value, numbers out of range, words in place of numbers, an unknown flag and
    // a word that is no flag. Every case has at least one word, which args[0] below relies on.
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
