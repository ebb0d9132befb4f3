/*
 * Covers splitting text, grouping digits, building titles and turning written line break markers
 * into real ones. The cases centre on the edges: empty text, trailing delimiters, the smallest int
 * and text that looks like a format string.
 */
#include "game/app/TZStringUtils.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

TEST(TZStringUtils, SplitKeepsEmptyPiecesExceptAfterATrailingDelimiter) {
    struct Case {
        const char* text;
        Pieces pieces;
    };
    // A delimiter closes the piece before it, and text left after the last one forms a final
    // piece. So "a,b," gives two pieces, "," gives one empty piece and "" gives none.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,b,", {"a", "b"}},
        {",", {""}},
        {"", {}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TZStringUtils::split(c.text, ','), c.pieces);
    }
    Pieces items;
    TZStringUtils::split("a,b", ',', items);
    EXPECT_EQ(TZStringUtils::split("c", ',', items), (Pieces{"a", "b", "c"})) << "items are not cleared";
}

TEST(TZStringUtils, FormatNumberGroupsThreeDigitsWithCommas) {
    struct Case {
        int value;
        const char* text;
    };
    // 1000005 checks that inner groups keep their zeros, -999 that no comma follows the sign, and
    // INT_MIN that the digits survive although its positive value does not fit an int.
    const Case cases[] = {{0, "0"},
                          {999, "999"},
                          {1000, "1,000"},
                          {1000005, "1,000,005"},
                          {1234567, "1,234,567"},
                          {-1234567, "-1,234,567"},
                          {-999, "-999"},
                          {2147483647, "2,147,483,647"},
                          {INT_MIN, "-2,147,483,648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TZStringUtils::formatNumber(c.value), c.text);
    }
}

TEST(TZStringUtils, TitlesAndLineBreakMarkers) {
    EXPECT_EQ(TZStringUtils::getItemTitle("Sword", 3), "Sword + 3");
    // Only a plus above 0 is shown.
    EXPECT_EQ(TZStringUtils::getItemTitle("Sword", 0), "Sword");
    EXPECT_EQ(TZStringUtils::getItemTitle("Sword", -1), "Sword");
    EXPECT_EQ(TZStringUtils::getStageTitleName(2, 4, "Cave 4"), "Cave 4");
    // The name must come back unchanged and not be read as a printf format, or the %d would be
    // replaced.
    EXPECT_EQ(TZStringUtils::getStageTitleName(1, 1, "100% %d"), "100% %d");

    // The literal holds a backslash followed by the letter n, two characters that become one line
    // break.
    EXPECT_EQ(TZStringUtils::YennToCR("one\\ntwo"), "one\ntwo");
    EXPECT_EQ(TZStringUtils::YennToCR("plain"), "plain");
    EXPECT_EQ(TZStringUtils::YennToCR("a\\n\\nb"), "a\n\nb");
    EXPECT_EQ(TZStringUtils::YennToCR("a\\ b n"), "a\\ b n");
    // Two backslashes and an n: the first backslash stays and the second pairs with the n.
    EXPECT_EQ(TZStringUtils::YennToCR("\\\\n"), "\\\n");
}

} // namespace
