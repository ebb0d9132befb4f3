/*
 * Checks the rules EditBoxText applies to text that is typed or set: a maximum length, a numeric
 * filter, removal of malformed UTF-8, and backspace. The tests work on the text object alone,
 * without a widget or scene. Expected values are compared byte for byte, so this source must stay
 * saved as UTF-8.
 */
#include "engine/ui/EditBoxText.h"

#include "engine/ui/Utf8Text.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(EditBoxTextTest, MaximumCountsCodePointsNotBytes) {
    EditBoxText text;
    text.setMaxLength(20);
    // Each of these characters takes 3 bytes, so 20 of them fill the limit at 60 bytes.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(text.insert("あ")) << i;
    }
    EXPECT_EQ(text.getText().size(), 60u);
    EXPECT_FALSE(text.insert("い")) << "the 21st character is refused";
    EXPECT_EQ(Utf8Text::codePointCount(text.getText()), 20u);

    text.setText(repeat("漢", 25));
    EXPECT_EQ(text.getText(), repeat("漢", 20)) << "a set text is cut at a code point";
    EXPECT_TRUE(text.deleteBackward());
    EXPECT_EQ(text.getText(), repeat("漢", 19));

    text.setMaxLength(0);
    text.setText(repeat("x", 500));
    EXPECT_EQ(text.getText().size(), 500u) << "no maximum: unlimited";
}

TEST(EditBoxTextTest, NumericModeKeepsDigitsAndALeadingSign) {
    EditBoxText text;
    text.setInputMode(EditBoxText::InputMode::NUMERIC);
    text.setMaxLength(9);
    struct Case {
        const char* typed;
        const char* expected;
    };
    // In "+7x-8" the leading plus stays, x is dropped, and the minus is dropped because it is no
    // longer first, leaving "+78". Full-width digits do not count as digits.
    const Case cases[] = {{"12a3", "123"},
                          {"-5", "-5"},
                          {"5-", "5"},
                          {"abc", ""},
                          {"１２", ""},
                          {"+7x-8", "+78"},
                          {"1234567890123", "123456789"}};
    for (const Case& c : cases) {
        text.setText("");
        text.insert(c.typed);
        EXPECT_EQ(text.getText(), c.expected) << c.typed;
    }
    text.setText("12");
    text.insert("-");
    EXPECT_EQ(text.getText(), "12") << "a sign only at the start";
}

TEST(EditBoxTextTest, InvalidUtf8IsDropped) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // The first literal is split because "\xffb" would read b as another hex digit. C0 AF is a
    // two-byte form of the one-byte slash, ED A0 80 is U+D800, and F4 90 80 80 is U+110000.
    const Case cases[] = {
        {"a\xff"
         "b",
         "ab"},
        {"\xe3\x81", ""}, // truncated sequence
        {"\xc0\xaf"
         "x",
         "x"}, // overlong slash
        {"\xed\xa0\x80"
         "y",
         "y"}, // surrogate
        {"\xf4\x90\x80\x80"
         "z",
         "z"},                // beyond U+10FFFF
        {"あ\x80い", "あい"}, // stray continuation byte
        {"😀", "😀"},
    };
    for (const Case& c : cases) {
        EditBoxText text;
        text.setText(c.input);
        EXPECT_EQ(text.getText(), c.expected);
    }
}

TEST(EditBoxTextTest, BackspaceRemovesOneCodePoint) {
    EditBoxText text;
    // The characters take 1, 3 and 4 bytes, so removing a single byte would leave a broken
    // sequence.
    text.setText("aあ😀");
    EXPECT_TRUE(text.deleteBackward());
    EXPECT_EQ(text.getText(), "aあ");
    EXPECT_TRUE(text.deleteBackward());
    EXPECT_TRUE(text.deleteBackward());
    EXPECT_FALSE(text.deleteBackward());
    EXPECT_EQ(text.getText(), "");
}

} // namespace
