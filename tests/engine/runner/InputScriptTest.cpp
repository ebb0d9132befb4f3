/*
 * Hands script text to InputScript::parse and checks the events or the error it gives back. A
 * script line is a frame number, a verb and the verb's arguments; events come out ordered by
 * frame, each with the line it came from. An error gives a line number and a message and leaves no
 * events at all. The last test converts key codes to names and back, since key lines depend on
 * those names.
 */
#include "engine/runner/InputScript.h"

#include <gtest/gtest.h>

namespace {

using engine::InputScript;
using engine::KeyCode;
using Kind = engine::ScriptEvent::Kind;

TEST(InputScript, ParsesEveryEventKind) {
    // The odd spacing is deliberate: leading blanks, an empty line and a carriage return must not
    // matter, while the double space inside the typed text must survive. A # starts a comment only
    // at the start of a line, so the one in the tap-path argument stays.
    const char* script = "# a comment line\n"
                         "0 down 10 20.5\n"
                         "  1 move 11 -3\n"
                         "\n"
                         "2 up 12 22\n"
                         "3 tap 320 568\n"
                         "4 tap-path /menu/#12/@engine::Sprite[2]\n"
                         "5 back\n"
                         "6 background\r\n"
                         "7 foreground\n"
                         "8 screenshot shots/title.png\n"
                         "9 dump out.json\n"
                         "10 key enter\n"
                         "11 text ゆうしゃ abc  def\n"
                         "12 wait-http\n";
    auto result = InputScript::parse(script);
    ASSERT_TRUE(result.ok) << result.error;
    // The loop below indexes the expected table by the number of events, so a wrong count has to
    // stop the test here before it reads past the table.
    ASSERT_EQ(result.events.size(), 13u);
    struct Expected {
        Kind kind;
        float x, y;
        const char* argument;
        int line;
    };
    const Expected expected[] = {
        {Kind::Down, 10, 20.5f, "", 2},
        {Kind::Move, 11, -3, "", 3},
        {Kind::Up, 12, 22, "", 5},
        {Kind::Tap, 320, 568, "", 6},
        {Kind::TapPath, 0, 0, "/menu/#12/@engine::Sprite[2]", 7},
        {Kind::Back, 0, 0, "", 8},
        {Kind::Background, 0, 0, "", 9},
        {Kind::Foreground, 0, 0, "", 10},
        {Kind::Screenshot, 0, 0, "shots/title.png", 11},
        {Kind::Dump, 0, 0, "out.json", 12},
        {Kind::Key, 0, 0, "enter", 13},
        {Kind::Text, 0, 0, "ゆうしゃ abc  def", 14},
        {Kind::WaitHttp, 0, 0, "", 15},
    };
    for (size_t i = 0; i < result.events.size(); ++i) {
        const auto& event = result.events[i];
        // The script numbers its events 0 to 12 in order, so the index doubles as the expected
        // frame.
        EXPECT_EQ(event.frame, static_cast<int64_t>(i));
        EXPECT_EQ(event.kind, expected[i].kind) << i;
        EXPECT_EQ(event.point.x, expected[i].x) << i;
        EXPECT_EQ(event.point.y, expected[i].y) << i;
        EXPECT_EQ(event.argument, expected[i].argument) << i;
        EXPECT_EQ(event.line, expected[i].line) << i;
    }
    // The script spells the key in lower case; the runner's script test writes Enter, so case
    // doesn't matter.
    EXPECT_EQ(result.events[10].key, KeyCode::Enter);
}

TEST(InputScript, EventsComeInFrameOrderKeepingFileOrderWithinAFrame) {
    // Sorting must be stable: within frame 2 the press has to stay before its release, or the
    // touch would end before it began. The last line also has no line break.
    auto result = InputScript::parse("5 tap 1 1\n2 down 0 0\n5 back\n2 up 0 0");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.events.size(), 4u);
    EXPECT_EQ(result.events[0].kind, Kind::Down);
    EXPECT_EQ(result.events[1].kind, Kind::Up);
    EXPECT_EQ(result.events[2].kind, Kind::Tap);
    EXPECT_EQ(result.events[3].kind, Kind::Back);
}

TEST(InputScript, MalformedLineStopsWithItsLineNumber) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"tap 1 2", 1},                 // no frame
        {"0 tap 1 2\n-1 tap 1 2", 2},   // negative frame
        {"0 tap 1 2\n\n3x tap 1 2", 3}, // frame with junk
        {"0 jump 1 2", 1},              // unknown verb
        {"0", 1},                       // verb missing
        {"0 tap 1", 1},                 // one coordinate
        {"0 tap 1 y", 1},               // not a number
        {"0 tap 1,5 2", 1},             // comma decimal
        {"0 tap 1 2 3", 1},             // extra word
        {"0 tap nan 2", 1},             // not finite
        {"0 back now", 1},              // argument where none belongs
        {"0 key", 1},                   // missing key name
        {"0 key F13", 1},               // unknown key
        {"0 screenshot", 1},            // missing file
        {"0 dump a b", 1},              // two files
        {"0 text", 1},                  // nothing to type
        {"# ok\n1 tap 1 1\n2 wait-http 5", 3},
    };
    for (const Case& c : cases) {
        auto result = InputScript::parse(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.errorLine, c.line) << c.script;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the line number.
        EXPECT_EQ(result.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << result.error;
        // Lines before the bad one are dropped too: the second case has a valid first line and
        // still yields nothing.
        EXPECT_TRUE(result.events.empty());
    }
}

TEST(InputScript, KeyNamesRoundTrip) {
    // The loop walks the numeric values from Back to Menu, so a key added between them needs a
    // name that parses back, and one placed after Menu isn't covered.
    for (int code = static_cast<int>(KeyCode::Back); code <= static_cast<int>(KeyCode::Menu); ++code) {
        KeyCode parsed = KeyCode::None;
        auto key = static_cast<KeyCode>(code);
        ASSERT_TRUE(InputScript::keyCodeFromName(InputScript::keyCodeName(key), parsed)) << code;
        EXPECT_EQ(parsed, key);
    }
}

} // namespace
