/*
 * Checks two ways of building text. TemplateFiller replaces %s, %d and %% from a list of typed
 * arguments and leaves every other percent sequence as it stands, so a template cannot fail on a
 * wrong or missing argument. formatString is the printf-style counterpart, tested for results of
 * very different lengths.
 */
#include "engine/core/TemplateFiller.h"

#include "engine/core/StringFormat.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::TemplateArg;
using engine::TemplateFiller;

TEST(TemplateFiller, FillsOnlyTheExpectedPlaceholders) {
    struct Case {
        const char* templateText;
        std::vector<TemplateArg> args;
        const char* expected;
    };
    // Scanning runs once from left to right: in "%%%s%%" the first pair gives %, then %s gives
    // mid, then the last pair gives %. In "%%s" the pair is used up first, so the s is plain text
    // and the argument stays unused. The 1 << 40 row needs more than 32 bits.
    const std::vector<Case> cases = {
        {"%sを手に入れた！", {"炎の剣"}, "炎の剣を手に入れた！"},
        {"ゴールド%dを獲得", {250}, "ゴールド250を獲得"},
        {"%s Lv.%d", {"Sword", 12}, "Sword Lv.12"},
        {"100%% off", {}, "100% off"},
        {"rate 50%", {}, "rate 50%"},         // lone '%' at the end
        {"50% de %s", {"x"}, "50% de x"},     // stray "% " stays
        {"%n%x%p%5d", {1, 2}, "%n%x%p%5d"},   // never a printf format
        {"%s and %s", {"one"}, "one and %s"}, // too few arguments
        {"%d", {}, "%d"},
        {"%s", {"a", "b", "c"}, "a"},       // too many: ignored
        {"%d items", {"text"}, "%d items"}, // a text for %d is consumed, %d stays
        {"%s/%d", {7, "z"}, "7/%d"},        // a number for %s is written in decimal
        {"%%s", {"unused"}, "%s"},
        {"%%%s%%", {"mid"}, "%mid%"},
        {"", {"x"}, ""},
        {"no placeholders", {"x"}, "no placeholders"},
        {"%s", {int64_t{1} << 40}, "1099511627776"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemplateFiller::fill(c.templateText, c.args), c.expected) << c.templateText;
    }
    EXPECT_EQ(TemplateFiller::fill("%s-%d", {"a", 1}), "a-1");
}

TEST(StringFormat, FormatsAnyLength) {
    EXPECT_EQ(engine::formatString("stage%d_%d.tmx", 3, 4), "stage3_4.tmx");
    EXPECT_EQ(engine::formatString("%s", ""), "");
    // Long enough to outgrow a fixed-size buffer.
    std::string longText(100000, 'q');
    std::string formatted = engine::formatString("[%s|%05d]", longText.c_str(), 42);
    // The eight extra characters are the two brackets, the bar and the five digits of 00042.
    EXPECT_EQ(formatted.size(), longText.size() + 8);
    EXPECT_EQ(formatted.substr(formatted.size() - 7), "|00042]");
}

} // namespace
