// The deployment settings file: defaults, a full round trip, and every kind of bad input falling
// back key by key with a log line.
#include "game/host/DeploymentSettings.h"

#include "engine/core/Log.h"
#include "engine/core/ScratchFolder.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using engine::Log;

namespace {

// Settings are compared through their JSON text, which covers every field the writer puts out in
// one check.
const std::string kDefaultsText = DeploymentSettings().toJsonText();

/// Every field changed from its default.
DeploymentSettings everythingSet() {
    // List entries carry their index, so a round trip that shifted or swapped entries would not go
    // unnoticed.
    DeploymentSettings s;
    for (size_t i = 0; i < s.achievementIds.size(); ++i) {
        s.achievementIds[i] = "ach-" + std::to_string(i);
    }
    for (size_t i = 0; i < s.leaderboardIds.size(); ++i) {
        s.leaderboardIds[i] = "board-" + std::to_string(i);
    }
    for (size_t i = 0; i < s.webPages.size(); ++i) {
        // Plain http is used here and https in the share links, so the round trip covers both
        // accepted schemes.
        s.webPages[i] = "http://pages.example/" + std::to_string(i);
    }
    s.shareLinkIosJapan = "https://share.example/ja";
    s.shareLinkIosOther = "https://share.example/other";
    s.shareLinkAndroid = "https://share.example/android";
    s.storePluginName = "StoreRecording";
    // Quotes, a backslash and non-ASCII bytes all have to survive JSON escaping and reading back.
    s.storeAppKey = "key \"quoted\" \\ and unicode \xE8\xA3\x9C";
    for (size_t i = 0; i < s.productIds.size(); ++i) {
        s.productIds[i] = "product_" + std::to_string(i);
    }
    s.bannerSpotId = "banner";
    s.rewardedSpotId = "rewarded";
    s.interstitialSpotId = "interstitial";
    s.hostActivityClass = "a/Host";
    s.bannerClass = "a/Banner";
    s.rewardedClass = "a/Rewarded";
    s.interstitialClass = "a/Interstitial";
    s.eventServerUrl = "https://events.example/base/";
    s.secondServerUrl = "http://second.example/";
    s.webPictureUrl = "https://pictures.example/p.png";
    // A raw line break is not allowed inside a JSON string, so the writer has to escape this one.
    s.creditText = "(c) someone\nsecond line";
    s.desktopSignedIn = true;
    s.desktopNetworkOnline = true;
    s.desktopScoresAnswer = true;
    s.desktopOpenBrowser = true;
    return s;
}

} // namespace

TEST(DeploymentSettings, EmptyTextGivesTheDocumentedDefaults) {
    // All four count as nothing configured and log no problem. A bare null is accepted this way,
    // while an array at the top level is reported in the bad-input test.
    for (const char* text : {"", "  \n\t", "{}", "null"}) {
        SCOPED_TRACE(text);
        // The problem count is a running total, so it is noted before the call and compared
        // afterwards, not expected to be zero.
        long problems = Log::problemCount();
        DeploymentSettings s = DeploymentSettings::fromJsonText(text);
        EXPECT_EQ(Log::problemCount(), problems);
        EXPECT_EQ(s.toJsonText(), kDefaultsText);
    }
    DeploymentSettings d;
    for (const std::string& id : d.achievementIds) {
        EXPECT_EQ(id, "");
    }
    EXPECT_EQ(d.leaderboardIds[2], "");
    EXPECT_EQ(d.leaderboardIds[3], "");
    // Product ids have non-empty defaults made of a fixed prefix and their index, unlike the
    // achievement and leaderboard ids.
    EXPECT_EQ(d.productIds[0], "quimbel_gold_0");
    EXPECT_EQ(d.productIds[5], "quimbel_gold_5");
    EXPECT_EQ(d.storePluginName, "");
    EXPECT_EQ(d.storeAppKey, "");
    EXPECT_FALSE(d.desktopSignedIn || d.desktopNetworkOnline || d.desktopScoresAnswer ||
                 d.desktopOpenBrowser);
    for (const std::string& page : d.webPages) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(page.rfind("https://example.invalid/", 0), 0u) << page;
    }
    EXPECT_EQ(d.eventServerUrl.rfind("https://", 0), 0u) << "the event server defaults to https";
}

TEST(DeploymentSettings, AFullFileRoundTrips) {
    DeploymentSettings original = everythingSet();
    std::string text = original.toJsonText();
    // If the changed settings gave the default text, a reader that ignored its input could pass
    // the round trip.
    ASSERT_NE(text, kDefaultsText);
    long problems = Log::problemCount();
    DeploymentSettings back = DeploymentSettings::fromJsonText(text);
    EXPECT_EQ(Log::problemCount(), problems);
    EXPECT_EQ(back.toJsonText(), text);
    // A field missing from both the writer and the reader would leave the two texts equal, so some
    // fields are also compared directly.
    EXPECT_EQ(back.achievementIds, original.achievementIds);
    EXPECT_EQ(back.webPages, original.webPages);
    EXPECT_EQ(back.storeAppKey, original.storeAppKey);
    EXPECT_EQ(back.creditText, original.creditText);
    EXPECT_EQ(back.secondServerUrl, original.secondServerUrl);
    EXPECT_TRUE(back.desktopOpenBrowser);
}

TEST(DeploymentSettings, BadInputFallsBackKeyByKeyWithALogLine) {
    // logLines is the exact rise in the problem count, and check looks at the settings that were
    // read. It is a std::function because the lambdas capture, which a plain function pointer
    // cannot hold.
    struct Case {
        const char* what;
        std::string text;
        long logLines;
        std::function<void(const DeploymentSettings&)> check;
    };
    // The checks refer to these defaults, so they are declared before the cases and outlive them.
    const DeploymentSettings d;
    const std::vector<Case> cases = {
        {"invalid JSON", R"({"creditText": "x",)", 1,
         [&](const DeploymentSettings& s) { EXPECT_EQ(s.creditText, ""); }},
        {"not an object", R"(["creditText"])", 1,
         [&](const DeploymentSettings& s) { EXPECT_EQ(s.creditText, ""); }},
        {"text of the wrong type", R"({"creditText": 5, "store": {"appKey": "k"}})", 1,
         [&](const DeploymentSettings& s) {
             EXPECT_EQ(s.creditText, "");
             EXPECT_EQ(s.storeAppKey, "k") << "the other keys are still read";
         }},
        {"flag of the wrong type", R"({"desktop": {"signedIn": "yes", "openBrowser": true}})", 1,
         [&](const DeploymentSettings& s) {
             // The bad flag falls back to false, while its neighbour in the same section is still
             // read.
             EXPECT_FALSE(s.desktopSignedIn);
             EXPECT_TRUE(s.desktopOpenBrowser);
         }},
        {"list of the wrong type", R"({"webPages": "https://one.example/"})", 1,
         [&](const DeploymentSettings& s) { EXPECT_EQ(s.webPages, d.webPages); }},
        {"list entry of the wrong type", R"({"leaderboardIds": ["a", 2, "c", "d"]})", 1,
         [&](const DeploymentSettings& s) {
             // The number in second place falls back alone. The entries after it keep their index
             // and do not move up.
             EXPECT_EQ(s.leaderboardIds[0], "a");
             EXPECT_EQ(s.leaderboardIds[1], "");
             EXPECT_EQ(s.leaderboardIds[3], "d");
         }},
        {"non-http server",
         R"({"servers": {"eventBase": "ftp://events.example/", "second": "https://ok.example/"}})", 1,
         [&](const DeploymentSettings& s) {
             EXPECT_EQ(s.eventServerUrl, "") << "a bad address is emptied, not defaulted to a live one";
             EXPECT_EQ(s.secondServerUrl, "https://ok.example/");
         }},
        {"non-http pages and links",
         R"json({"webPages": ["javascript:alert(1)", "file:///etc/passwd", "https://", "https://ok.example/",
                              "http:/x", "https://a b/", "https://ok.example/6", "https://ok.example/7"],
                 "shareLinks": {"android": "market://x"}})json",
         6,
         [&](const DeploymentSettings& s) {
             // Five pages and the share link are refused, which makes the six log lines. Besides
             // the wrong schemes, an address with no host, one with a single slash and one with a
             // space are refused. The literal needs its own delimiter because the text contains a
             // closing bracket followed by a quote, which would end a plain raw string.
             EXPECT_EQ(s.webPages[0], "");
             EXPECT_EQ(s.webPages[1], "");
             EXPECT_EQ(s.webPages[2], "");
             EXPECT_EQ(s.webPages[3], "https://ok.example/");
             EXPECT_EQ(s.webPages[4], "");
             EXPECT_EQ(s.webPages[5], "");
             EXPECT_EQ(s.shareLinkAndroid, "");
         }},
        {"empty addresses are allowed", R"({"servers": {"webPicture": ""}})", 0,
         [&](const DeploymentSettings& s) { EXPECT_EQ(s.webPictureUrl, ""); }},
        {"unknown keys",
         R"({"creditTxt": "x", "store": {"pluginname": "y", "pluginName": "z"}, "extra": {}})", 3,
         [&](const DeploymentSettings& s) {
             // Each of the three unknown keys costs one line, also the one inside a section. Keys
             // are case-sensitive, so pluginname is not taken for pluginName.
             EXPECT_EQ(s.creditText, "");
             EXPECT_EQ(s.storePluginName, "z");
         }},
        {"a section that is not an object", R"({"store": 3, "ads": {"bannerSpotId": "b"}})", 1,
         [&](const DeploymentSettings& s) {
             // The whole section falls back with a single line, not one for each key it would have
             // held, and the next section is read as usual.
             EXPECT_EQ(s.productIds, d.productIds);
             EXPECT_EQ(s.bannerSpotId, "b");
         }},
        {"a short list", R"({"achievementIds": ["a0", "a1"]})", 1,
         [&](const DeploymentSettings& s) {
             // The given entries are kept and the rest stay at their defaults. The wrong length is
             // worth one line.
             EXPECT_EQ(s.achievementIds[0], "a0");
             EXPECT_EQ(s.achievementIds[1], "a1");
             EXPECT_EQ(s.achievementIds[2], "");
         }},
        {"a long list", R"({"store": {"productIds": ["p0","p1","p2","p3","p4","p5","p6"]}})", 1,
         [&](const DeploymentSettings& s) { EXPECT_EQ(s.productIds[5], "p5"); }},
        // Valid JSON whose number no double holds: the reader throws out_of_range, not parse_error.
        {"a number beyond a double", R"({"creditText": "x", "store": {"appKey": 1e999}})", 1,
         [&](const DeploymentSettings& s) { EXPECT_EQ(s.creditText, "") << "the whole file falls back"; }},
        {"a negative number beyond a double", R"([-1e999])", 1,
         [&](const DeploymentSettings& s) { EXPECT_EQ(s.storeAppKey, d.storeAppKey); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long problems = Log::problemCount();
        DeploymentSettings s = DeploymentSettings::fromJsonText(c.text);
        // An exact difference catches a silent fallback as well as one that is logged twice.
        EXPECT_EQ(Log::problemCount() - problems, c.logLines);
        c.check(s);
    }
}

// An input the fuzz program found, kept as it found it: a number beyond a double in a list.
TEST(DeploymentSettings, AFileFoundByFuzzingFallsBackToTheDefaultsWithOneLine) {
    // Opened in binary mode so the reader gets the bytes exactly as they are stored.
    std::ifstream file(std::string(FENNARU_TEST_SOURCE_DIR) +
                           "/tests/game/host/fuzz-found/number-beyond-double.json",
                       std::ios::binary);
    // The extra brackets around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An unreadable file would give empty text, which counts as valid settings, so this points to
    // the real cause.
    ASSERT_FALSE(text.empty());
    long problems = Log::problemCount();
    DeploymentSettings settings = DeploymentSettings::fromJsonText(text);
    EXPECT_EQ(Log::problemCount() - problems, 1);
    EXPECT_EQ(settings.toJsonText(), DeploymentSettings().toJsonText());
}

TEST(DeploymentSettings, TheSampleFileReadsCleanly) {
    std::string path = std::string(FENNARU_TEST_SOURCE_DIR) + "/src/game/host/deployment.sample.json";
    std::string text = ScratchFolder::read(path);
    // Without this check an unreadable sample would pass for empty settings and log no problem.
    ASSERT_FALSE(text.empty()) << path;
    long problems = Log::problemCount();
    DeploymentSettings sample = DeploymentSettings::fromJsonText(text);
    EXPECT_EQ(Log::problemCount(), problems)
        << "the sample has a key the reader does not know, or a bad value";
    // The defaults, except that the sample loads the recording store plugin.
    DeploymentSettings expected;
    // The whole text is compared, so a changed default has to be changed in the sample too, if the
    // sample spells it out.
    expected.storePluginName = "StoreRecording";
    EXPECT_EQ(sample.toJsonText(), expected.toJsonText());
}

TEST(DeploymentSettings, LoadFileReadsAPathAndAMissingFileGivesDefaults) {
    ScratchFolder folder;
    std::string path = folder.write("config/deployment.json", R"({"creditText": "from the file"})");
    EXPECT_EQ(DeploymentSettings::loadFile(path).creditText, "from the file");

    // Every line written while the missing file is read, whatever its level.
    std::string capture = folder / "log.txt";
    // The log level and file are shared by all tests in the process. The level is saved here and
    // put back after the load, so later tests are not affected.
    engine::LogLevel level = Log::minimumLevel();
    Log::setMinimumLevel(engine::LogLevel::Info);
    ASSERT_TRUE(Log::setFile(capture));
    std::string missingPath = folder / "nothing-here.json";
    // Has to run between the two setFile calls, so the captured file holds just the lines of this
    // load.
    DeploymentSettings missing = DeploymentSettings::loadFile(missingPath);
    Log::setFile("");
    Log::setMinimumLevel(level);

    EXPECT_EQ(missing.toJsonText(), kDefaultsText);
    std::string lines = ScratchFolder::read(capture);
    // Counting line breaks means that a second message, or one message spread over two lines,
    // would fail.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << "a missing file is worth one line:\n"
                                                               << lines;
    // The line has to name the path, so that whoever reads the log can tell which file was looked
    // for.
    EXPECT_NE(lines.find(missingPath), std::string::npos) << lines;
}
