#include "game/app/LocalizedString.h"

#include "engine/core/FileUtils.h"
#include "game/app/AppConstant.h"

#include <gtest/gtest.h>

namespace {

// The lookups keep what they read for the whole process, so the order matters here: first the
// run without any table, then the fixture table that shows every parsing rule.
TEST(LocalizedString, WithoutATableEveryLookupGivesItsDefaultThenAFoundTableIsParsedByTheFileRules) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({});
    files->setAssetRoot("/nonexistent-asset-root");

    EXPECT_EQ(LocalizedString("TITLE"), "");
    const char* fallback = "fallback";
    EXPECT_EQ(LocalizedString("TITLE", fallback), fallback);
    EXPECT_STREQ(LocalizedString("TITLE", nullptr), "") << "a null fallback must not reach the caller";

    // The table appears later: the next lookups read it (an empty read is not cached).
    files->setAssetRoot(FENNARU_APP_FIXTURES);

    struct Case {
        const char* key;
        const char* twoArgument; // nullptr: missing key
        const char* oneArgument;
    };
    const Case cases[] = {
        {"TITLE", "Start", "Start"},
        {"MULTI", "line one\\nline two", "line one\nline two"},
        {"DUP", "first", "first"},
        {"A", "x", "x"},
        {"B", "x", "x"},
        {"EMPTY", nullptr, ""},
        {"BLANK", nullptr, ""},
        {"NOEQUALS", nullptr, ""},
        {"NOTED", nullptr, ""},
        {"TWO WORDS", "a 'b' c", "a 'b' c"},
        {"title", nullptr, ""},
        {" TITLE", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const char* missing = "<missing>";
        const char* got = LocalizedString(c.key, missing);
        if (c.twoArgument) {
            EXPECT_STREQ(got, c.twoArgument);
        } else {
            EXPECT_EQ(got, missing);
        }
        EXPECT_EQ(LocalizedString(c.key), c.oneArgument);
    }

    // Display names go through the two-argument lookup.
    EXPECT_EQ(AppConstant::getWorldName(AppConstant::WORLD_1), "Plains");
    for (int other : {0, 4, -1}) {
        EXPECT_EQ(AppConstant::getWorldName(static_cast<AppConstant::WorldType>(other)), "Beyond");
    }
    EXPECT_EQ(AppConstant::getDungeonName(AppConstant::DUNGEON_TYPE_WATER), "Waterway");
    EXPECT_EQ(AppConstant::getRarityName(AppConstant::RARITY_RARE), "") << "a key missing from the table";
    EXPECT_EQ(AppConstant::getDungeonName(static_cast<AppConstant::DungeonType>(9)), "");
    engine::FileUtils::destroyInstance();
}

TEST(LocalizedStringSplit, PiecesBetweenDelimitersAreTrimmedAndEmptyRunsGiveNoPiece) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::list<std::string> pieces;
    };
    const Case cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {";a;;b;", ";", {"a", "b"}},
        {"a; ' ' ;b", ";", {"a", "", "b"}},
        {"  'KEY' = \"Text\"  ", "=", {"KEY", "Text"}},
        {"", ";", {}},
        {"\n", ";", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split(c.text, c.delimiters), c.pieces);
    }
    // A long run of delimiters around a few pieces (its time is in bench_data).
    std::string run(1 << 20, ';');
    EXPECT_EQ(split(run + "a" + run + "b=c" + run, ";"), (std::list<std::string>{"a", "b=c"}));
    EXPECT_EQ(trim("\"'x'\"", kLocalizedTrimCharacters), "x");
    EXPECT_EQ(trim(" \t ", kLocalizedTrimCharacters), "");
    EXPECT_EQ(trim("abcba", "a"), "bcb");
}

} // namespace
