/*
 * Checks a label that types its line one character per timer tick and tells its delegate when the
 * line is whole. setStringWithRunText starts the timer and the engine's passes drive it.
 * isNextText completes a line still being typed and answers false, or answers true if the line is
 * already whole. The fixture's counter is the delegate, and typeOut stops at the first report it
 * holds, so it has to be cleared before another line is typed that way.
 */
#include "game/talk/TalkLabel.h"

#include "game/talk/TalkLabelDelegate.h"
#include "game/talk/TalkTestSupport.h"

namespace {

struct ReportCounter : TalkLabelDelegate {
    void callbackTalkLabel(TalkMessageEffectType type) override { reports.push_back(type); }
    std::vector<TalkMessageEffectType> reports;
};

/// A label in a window node, as a talk side holds it.
class TalkLabelTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        window = engine::Node::create();
        window->setContentSize({560.0f, 284.0f});
        opener->addChild(window);
        label =
            TalkLabel::createWithTTF({"PixelMplus12-Bold.ttf", 36.0f}, "", engine::TextHAlignment::Left, 0);
        ASSERT_NE(label, nullptr);
        label->setDimensions(500.0f, 284.0f);
        label->setDelegate(&counter);
        window->addChild(label);
        // The base point for the text; the typed text is expected 6 points right of and below it.
        label->setOriginalPosition({28.0f, 298.0f});
    }

    // The mark is a child of the window, beside the label, so it is looked for there.
    bool markShown() const { return window->getChildByTag(TalkLabel::kMarkTag) != nullptr; }

    struct Typing {
        std::vector<std::string> shown; // the text after each tick that added a character
        int ticksToReport = 0;          // ticks until the end was reported, that one included
    };

    /// Steps frame by frame until the line is reported whole, counting the ticks.
    Typing typeOut(const std::string& line, bool mark) {
        Typing typing;
        label->setStringWithRunText(line, 0.02f, mark);
        // The frame limit lets a line that never reports fail its checks instead of looping
        // forever.
        for (int frame = 0; frame < 600 && counter.reports.empty(); ++frame) {
            const int before = label->getShownBytes();
            driver.step();
            // A tick of 0.02 s is longer than a frame of 1/60 s, so a pass holds at most one tick
            // and a change in the byte count means exactly one. Passes without a tick are not
            // counted.
            if (label->getShownBytes() != before) {
                typing.shown.push_back(label->getString());
                ++typing.ticksToReport;
            } else if (!counter.reports.empty()) {
                ++typing.ticksToReport;
            }
        }
        return typing;
    }

    engine::Node* window = nullptr;
    TalkLabel* label = nullptr;
    ReportCounter counter;
};

TEST_F(TalkLabelTest, ALineTypesOneWholeCharacterPerTickAndReportsOnTheNext) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"ascii", "abc", {"a", "ab", "abc"}},
        {"japanese", "ねこだ", {"ね", "ねこ", "ねこだ"}},
        {"mixed widths", "a\xC3\xA9\xF0\x9F\x98\x80", {"a", "a\xC3\xA9", "a\xC3\xA9\xF0\x9F\x98\x80"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counter.reports.clear();
        Typing typing = typeOut(c.line, true);
        EXPECT_EQ(typing.shown, c.shown);
        // One tick more than there are characters: "abc" takes 4, and the empty line reports on
        // its first.
        EXPECT_EQ(typing.ticksToReport, int(c.shown.size()) + 1);
        EXPECT_EQ(counter.reports, std::vector<TalkMessageEffectType>{TalkMessageEffectEnd});
        EXPECT_FALSE(label->isScheduled(TalkLabel::kTimerKey));
        EXPECT_TRUE(markShown());
    }
}

TEST_F(TalkLabelTest, TheTimerTicksFiftyTimesInSixtyFrames) {
    // Sixty counted frames make 1 s, and 1 / 0.02 = 50 ticks. The line has 80 characters so that
    // it cannot run out before then.
    label->setStringWithRunText(std::string(80, 'x'), 0.02f, false);
    driver.step(61); // the timer starts counting at the pass after it was made
    EXPECT_EQ(label->getShownBytes(), 50);
}

TEST_F(TalkLabelTest, TheTypedTextKeepsItsTopLeftCornerSixPointsFromTheBase) {
    label->setStringWithRunText("ab", 0.02f, false);
    driver.step(3);
    const engine::Size size = label->getContentSize();
    // The position is the centre of the text, so half its size leads to the corner, expected at
    // (34, 292). As the size grows with each character, the label has to move to keep that corner
    // still.
    EXPECT_FLOAT_EQ(label->getPositionX() - size.width / 2.0f, 28.0f + 6.0f);
    EXPECT_FLOAT_EQ(label->getPositionY() + size.height / 2.0f, 298.0f - 6.0f);
}

TEST_F(TalkLabelTest, CompletingALineReportsOnceAndTheNextAskAnswersTrue) {
    label->setStringWithRunText("a longer line", 0.02f, true);
    driver.step(4);
    ASSERT_GT(label->getShownBytes(), 0);
    // The first ask does all that typing to the end would do: it shows the full line, reports,
    // adds the mark and stops the timer.
    EXPECT_FALSE(label->isNextText());
    EXPECT_EQ(label->getString(), "a longer line");
    EXPECT_EQ(counter.reports.size(), 1u);
    EXPECT_TRUE(markShown());
    EXPECT_FALSE(label->isScheduled(TalkLabel::kTimerKey));

    EXPECT_TRUE(label->isNextText());
    driver.step(30);
    EXPECT_EQ(counter.reports.size(), 1u) << "no second report";
    // The label itself and a single mark.
    EXPECT_EQ(window->getChildrenCount(), 2u) << "one mark";
}

TEST_F(TalkLabelTest, WithoutTheMarkTheEndIsStillReportedAndANewLineClearsTheOldMark) {
    typeOut("first", true);
    ASSERT_TRUE(markShown());
    label->setStringWithRunText("second", 0.02f, false);
    EXPECT_FALSE(markShown()) << "gone before typing starts";
    EXPECT_EQ(label->getString(), "first") << "the old text stays until the first tick";
    // Cleared after the new line has started, so that only the second line's report is counted.
    counter.reports.clear();
    driver.step(20);
    EXPECT_EQ(label->getString(), "second");
    EXPECT_EQ(counter.reports.size(), 1u);
    EXPECT_FALSE(markShown());
}

TEST_F(TalkLabelTest, LeadBytesGiveTheCharacterLength) {
    // The ranges are checked at their edges: up to 0x7F one byte, 0x80 to 0xDF two, 0xE0 to 0xEF
    // three, and from 0xF0 four. Bytes that cannot start a character still get a length above 0,
    // so typing always moves forward.
    const std::pair<unsigned char, int> cases[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 2}, {0xBF, 2},
                                                   {0xC3, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4},
                                                   {0xF7, 4}, {0xF8, 4}, {0xFF, 4}};
    for (auto [lead, length] : cases) {
        EXPECT_EQ(TalkLabel::characterLength(lead), length) << int(lead);
    }
}

TEST_F(TalkLabelTest, ALineEndingInACutCharacterStopsAtItsEnd) {
    struct Case {
        const char* name;
        std::string line;
    };
    // The last lead byte promises more than the line holds: 0xE3 asks for three bytes where two
    // are left, and 0xF0 for four where one is left. The count must stop at 4 and 3 bytes, the
    // lengths of the lines.
    const Case cases[] = {{"cut three-byte character", "ab\xE3\x81"}, {"lone lead byte", "ab\xF0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counter.reports.clear();
        Typing typing = typeOut(c.line, false);
        EXPECT_EQ(counter.reports.size(), 1u) << "the timer ended";
        EXPECT_EQ(label->getShownBytes(), int(c.line.size()));
        // Two letters, then the cut remainder as one last step.
        EXPECT_EQ(typing.shown.size(), 3u);
        EXPECT_TRUE(label->isNextText());
    }
    // Completed by a tap instead.
    label->setStringWithRunText("x\xE3\x81", 0.02f, false);
    EXPECT_FALSE(label->isNextText());
    EXPECT_TRUE(label->isNextText());
}

TEST_F(TalkLabelTest, AMissingFontGivesNoLabel) {
    engine::Label::setStrictFonts(true);
    EXPECT_EQ(TalkLabel::createWithTTF({"no-such-font.ttf", 20.0f}, "", engine::TextHAlignment::Left, 0),
              nullptr);
    // The setting is static and would carry over to later tests. The check above is an EXPECT, so
    // this line is reached even when it fails.
    engine::Label::setStrictFonts(false);
    TalkLabel* made =
        TalkLabel::createWithTTF({"PixelMplus12-Bold.ttf", 20.0f}, "x", engine::TextHAlignment::Left, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getVerticalAlignment(), engine::TextVAlignment::Top);
}

} // namespace
