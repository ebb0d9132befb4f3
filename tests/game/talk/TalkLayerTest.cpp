/*
 * Plays whole talks on the overlay with taps and engine passes, and checks when lines show, what a
 * tap does and how a talk ends. The first line comes a quarter second after the layer enters the
 * scene. From then on a tap completes a line that is still typing, moves past a whole one, or ends
 * the talk on the last. An end by tap, by the skip button or by finishTalk is told to the delegate
 * once and recorded as one row. getNextRow is the number of lines shown so far, so it is 1 while
 * the first is up.
 */
#include "game/talk/TalkLayer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/data/TalkManageController.h"
#include "game/talk/TalkLabel.h"
#include "game/talk/TalkStandObject.h"
#include "game/talk/TalkTestSupport.h"

namespace {

class TalkLayerTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        // The sides alternate left, right, left, so that each advance also changes the speaking
        // side.
        addTalk(9101, {{.side = 0, .text = "first line"},
                       {.side = 1, .text = "second line"},
                       {.side = 0, .text = "third line"}});
        addTalk(9102, {{.side = 0, .text = "only line"}});
    }

    TalkLayer* open(int talkId, int worldId = 1) {
        TalkLayer* talk = TalkLayer::create(worldId, talkId);
        talk->setDelegate(opener);
        opener->addChild(talk);
        // A finished talk leaves its parent, and this reference keeps it readable afterwards.
        // Opening another talk replaces it, so a pointer from an earlier call should not be used
        // after that.
        kept = talk;
        return talk;
    }

    /// Steps until the talk shows its first line (0.25 s after it entered).
    void waitForFirstLine(TalkLayer* talk) {
        // A talk without lines finishes with the row count still 0, so that ends the wait too. The
        // limit of 30 passes is twice the 15 that 0.25 s takes.
        ASSERT_TRUE(driver.runUntil([&] { return talk->getNextRow() > 0 || talk->isFinished(); }, 30));
    }

    // The result is null until the current side has spoken, because a side gets its label with its
    // first line.
    static TalkLabel* labelOf(TalkLayer* talk) {
        TalkStandObject* side =
            talk->getCurrentSide() == TalkPositionRight ? talk->getRightSide() : talk->getLeftSide();
        return side->getLabel();
    }

    static bool markShown(TalkLayer* talk) {
        TalkLabel* label = labelOf(talk);
        // The mark hangs in the window that holds the label. A side with no label yet counts as
        // unmarked.
        return label && label->getParent() && label->getParent()->getChildByTag(TalkLabel::kMarkTag);
    }

    /// Steps until the current line is typed out.
    void typeOut(TalkLayer* talk) {
        // The label's timer stops when the line is whole, so its absence is the sign to go on.
        ASSERT_TRUE(driver.runUntil([&] { return !labelOf(talk)->isScheduled(TalkLabel::kTimerKey); }, 120));
    }

    engine::RefPtr<TalkLayer> kept;
};

TEST_F(TalkLayerTest, TheFirstLineShowsAQuarterSecondAfterEnteringNotAfterCreating) {
    engine::RefPtr<TalkLayer> talk(TalkLayer::create(1, 9101));
    talk->setDelegate(opener);
    // If the delay ran from creation, these 60 passes would use it up and the line would show as
    // soon as the layer was added.
    driver.step(60); // created long before it is added
    opener->addChild(talk.get());
    EXPECT_EQ(talk->getColor(), engine::Color3B::black());
    EXPECT_EQ(talk->getOpacity(), TalkLayer::kDimOpacity);

    // 14 passes are just short of 0.25 s, and the 15th reaches it: 15 / 60 = 0.25.
    driver.step(14);
    EXPECT_EQ(talk->getNextRow(), 0);
    EXPECT_EQ(talk->getLeftSide()->getLabel(), nullptr);
    driver.step(1);
    EXPECT_EQ(talk->getNextRow(), 1);
    ASSERT_NE(talk->getLeftSide()->getLabel(), nullptr);
}

TEST_F(TalkLayerTest, ATapBeforeTheFirstLineOnlyClicks) {
    TalkLayer* talk = open(9101);
    // Two passes are well inside the opening delay, so there is no line to complete or to advance
    // from.
    driver.step(2);
    driver.tap(screenMiddle());
    EXPECT_EQ(timesPlayed("click.mp3"), 1);
    EXPECT_EQ(talk->getNextRow(), 0);
    EXPECT_TRUE(opener->endedTalks.empty());
    waitForFirstLine(talk);
    EXPECT_EQ(talk->getNextRow(), 1) << "the early tap did not advance or skip the first line";
}

TEST_F(TalkLayerTest, ATapOnAMiddleLineCompletesItAndOnlyTheNextTapAdvances) {
    TalkLayer* talk = open(9101);
    waitForFirstLine(talk);
    // Three passes are too few to type the ten characters of the first line, which the check below
    // makes sure of.
    driver.step(3);
    TalkLabel* label = labelOf(talk);
    ASSERT_LT(label->getShownBytes(), int(label->getLine().size())) << "still typing";

    driver.tap(screenMiddle());
    EXPECT_EQ(label->getString(), "first line");
    EXPECT_EQ(talk->getNextRow(), 1) << "no advance yet";
    EXPECT_TRUE(markShown(talk));

    driver.tap(screenMiddle());
    EXPECT_EQ(talk->getNextRow(), 2);
    EXPECT_EQ(talk->getCurrentSide(), TalkPositionRight);
    // Read from the left window directly, since markShown now looks at the right side.
    EXPECT_FALSE(talk->getLeftSide()->getWindow()->getChildByTag(TalkLabel::kMarkTag))
        << "the side stepping back loses its mark";
    EXPECT_EQ(timesPlayed("click.mp3"), 2);
}

TEST_F(TalkLayerTest, ATapOnTheLastLineEndsTheTalkEvenWhileItTypes) {
    TalkLayer* talk = open(9101);
    waitForFirstLine(talk);
    // Each line is typed out first, so one tap is enough to move on. Two rounds lead from the
    // first line to the third.
    for (int line = 0; line < 2; ++line) {
        typeOut(talk);
        driver.tap(screenMiddle());
    }
    ASSERT_EQ(talk->getNextRow(), 3);
    driver.step(2);
    TalkLabel* last = labelOf(talk);
    EXPECT_FALSE(markShown(talk)) << "the last line has no next mark";
    // A copy of the half-typed text. Comparing it after the end shows that the tap closed the talk
    // without filling in the line, unlike a tap on a middle line.
    std::string shown = last->getString();
    ASSERT_NE(shown, "third line");

    driver.tap(screenMiddle());
    EXPECT_EQ(opener->endedTalks, std::vector<int>{9101});
    EXPECT_EQ(last->getString(), shown) << "ended without completing the line";
    EXPECT_EQ(seenRows(), std::vector<std::string>{"1,9101,1"});
    EXPECT_EQ(talk->getParent(), nullptr);
}

TEST_F(TalkLayerTest, AOneLineTalkHasNoMarkAndEndsOnTheFirstTap) {
    TalkLayer* talk = open(9102, 2);
    waitForFirstLine(talk);
    // Typed to the end, so that a mark would be up if this line were given one.
    typeOut(talk);
    EXPECT_FALSE(markShown(talk));
    driver.tap(screenMiddle());
    EXPECT_EQ(opener->endedTalks, std::vector<int>{9102});
    EXPECT_EQ(seenRows(), std::vector<std::string>{"2,9102,1"});
}

TEST_F(TalkLayerTest, SkipEndsTheTalkAtAnyMomentAndRecordsItOnce) {
    TalkLayer* talk = open(9101, 0);
    ASSERT_NE(talk->getSkipButton(), nullptr);
    EXPECT_TRUE(driver.isShown(talk->getSkipButton()));
    // Pressed before any pass has run, so the talk ends while its first line is still waiting.
    ASSERT_TRUE(driver.tapNode(talk->getSkipButton()));
    EXPECT_EQ(opener->endedTalks, std::vector<int>{9101});
    EXPECT_EQ(seenRows(), std::vector<std::string>{"0,9101,1"});
    EXPECT_EQ(timesPlayed("click.mp3"), 1) << "the overlay under the button hears nothing";
    // Twice the opening delay: a start still pending after the end would show up here as a line or
    // a second call.
    driver.step(30);
    EXPECT_EQ(opener->endedTalks.size(), 1u) << "the first line never comes";
}

TEST_F(TalkLayerTest, EndingTwiceInOnePassRecordsOneRowAndCallsOnce) {
    struct Case {
        const char* name;
        bool skipFirst;
    };
    for (const Case& c : {Case{"two taps", false}, Case{"skip and tap", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases use the same talk, so the rows and calls of the first must be gone before the
        // second is counted.
        TalkManageController::deleteAll();
        opener->endedTalks.clear();
        TalkLayer* talk = open(9102);
        waitForFirstLine(talk);
        if (c.skipFirst) {
            engine::Rect skip = driver.worldRect(talk->getSkipButton());
            driver.touchDown({skip.midX(), skip.midY()}, 0);
            driver.touchUp({skip.midX(), skip.midY()}, 0);
        } else {
            driver.touchDown(screenMiddle(), 0);
            driver.touchUp(screenMiddle(), 0);
        }
        // A second finger asks for the end again with no engine pass in between, so the talk
        // cannot rely on the next frame to guard against ending twice.
        driver.touchDown(screenMiddle(), 1);
        driver.touchUp(screenMiddle(), 1);
        driver.step();
        EXPECT_EQ(opener->endedTalks, std::vector<int>{9102});
        EXPECT_EQ(seenRows().size(), 1u);
    }
    // An opener that ends the talk itself from its own code.
    TalkManageController::deleteAll();
    opener->endedTalks.clear();
    TalkLayer* talk = open(9101);
    // The same rule without touches: the second direct call must neither record nor report.
    talk->finishTalk();
    talk->finishTalk();
    EXPECT_EQ(opener->endedTalks, std::vector<int>{9101});
    EXPECT_EQ(seenRows().size(), 1u);
}

TEST_F(TalkLayerTest, ATalkOpenedAgainAfterItWasSeenPlaysAndAddsARow) {
    for (int round = 0; round < 2; ++round) {
        // A layer made directly does not consult the seen rows; the refusal belongs to
        // checkTalkEvent. Each round therefore plays in full and adds a row of its own, even when
        // an equal one exists.
        TalkLayer* talk = open(9102, 0);
        waitForFirstLine(talk);
        EXPECT_EQ(labelOf(talk)->getLine(), "only line");
        driver.tap(screenMiddle());
    }
    EXPECT_EQ(opener->endedTalks, (std::vector<int>{9102, 9102}));
    EXPECT_EQ(seenRows(), (std::vector<std::string>{"0,9102,1", "0,9102,1"}));
}

TEST_F(TalkLayerTest, ATalkWithoutLinesEndsWhereItsFirstLineWouldShow) {
    // No rows were added for this id. The talk ends by itself after the opening delay and is still
    // recorded as seen.
    TalkLayer* talk = open(9199);
    EXPECT_TRUE(talk->getRows().empty());
    driver.step(15);
    EXPECT_EQ(opener->endedTalks, std::vector<int>{9199});
    EXPECT_EQ(seenRows(), std::vector<std::string>{"1,9199,1"});
    EXPECT_EQ(talk->getParent(), nullptr);

    // Or at the first tap, before that.
    opener->endedTalks.clear();
    // With no line to wait for, an early tap ends the talk, whereas in a talk with lines the same
    // tap only clicks.
    open(9198);
    driver.tap(screenMiddle());
    EXPECT_EQ(opener->endedTalks, std::vector<int>{9198});
}

TEST_F(TalkLayerTest, ALineOnAnUnknownSideShowsOnTheLeftAndTapsAdvance) {
    // Side 5 is neither left nor right. The line falls back to the left and reports that side as
    // its own, so the next tap finds its label and can advance.
    addTalk(9103, {{.side = 5, .text = "odd"}, {.side = 1, .text = "right"}});
    TalkLayer* talk = open(9103);
    waitForFirstLine(talk);
    EXPECT_EQ(talk->getCurrentSide(), TalkPositionLeft);
    ASSERT_NE(talk->getLeftSide()->getLabel(), nullptr);
    EXPECT_EQ(talk->getLeftSide()->getLabel()->getLine(), "odd");
    EXPECT_EQ(talk->getLeftSide()->getSide(), TalkPositionLeft);
    typeOut(talk);
    driver.tap(screenMiddle());
    EXPECT_EQ(talk->getNextRow(), 2);
    EXPECT_EQ(talk->getRightSide()->getLabel()->getLine(), "right");
}

TEST_F(TalkLayerTest, TheOverlaySwallowsEveryTouchAndLeavesTheMusicAlone) {
    int touchesBelow = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // Returning true would claim the touch, so a touch that got past the overlay would be counted
    // here.
    below->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touchesBelow;
        return true;
    };
    // The listener ranks with the opener, the talk's parent, so the overlay drawn above it is
    // asked first.
    driver.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, opener);
    // Only the length of the history is compared, so even setting the same volume again would be
    // noticed.
    const size_t volumes = audio->musicVolumeHistory().size();
    TalkLayer* talk = open(9101);
    waitForFirstLine(talk);
    // The points lie near a corner, high up and low on the right. The first line is still typing,
    // so three taps do not reach the end of a three-line talk and the overlay is there for each.
    for (engine::Vec2 point : {engine::Vec2(5, 5), engine::Vec2(320, 900), engine::Vec2(600, 100)}) {
        driver.tap(point);
    }
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(audio->musicVolumeHistory().size(), volumes);
}

} // namespace
