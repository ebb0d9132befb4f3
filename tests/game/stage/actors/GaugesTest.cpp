/*
 * Checks four on-screen meters: a strike countdown, an HP bar, an air gauge and a completion box.
 * They share one pattern: a test feeds in a number, then reads back the text, size, colour and
 * visibility that follow from it. The air gauge alone carries a running amount from one update to
 * the next, so the order and number of its calls decide the result. Edge inputs such as a zero
 * maximum, a negative rate or NaN must still give a defined picture.
 */
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorTestSupport.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/stage/actors/CountObject.h"
#include "game/stage/actors/OxygenGauge.h"
#include "game/stage/actors/SimpleGaugeObject.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using GaugesTest = ActorTest;

constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kYellow{255, 255, 0};

TEST_F(GaugesTest, CountdownShowsEachStrikeLeftInItsColour) {
    CountObject* count = CountObject::getInstance();
    // The setup gives the counter its number and place, and its label is read after that. The
    // starting number shows in white; later colours depend on the number left.
    count->setup(3, engine::Vec2(10.0f, 20.0f));
    engine::Label* label = count->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "3");
    EXPECT_EQ(label->getFontSize(), 42.0f);
    EXPECT_EQ(label->getOutlineSize(), 4);
    EXPECT_EQ(label->getPosition(), engine::Vec2(10.0f, 20.0f));
    EXPECT_EQ(label->getColor(), engine::Color3B::white());

    struct Step {
        std::string text;
        engine::Color3B colour;
    };
    for (const Step& step : {Step{"2", kYellow}, Step{"1", kRed}, Step{"0", engine::Color3B::white()}}) {
        count->countdown();
        EXPECT_EQ(label->getString(), step.text);
        EXPECT_EQ(label->getColor(), step.colour) << step.text;
    }
    // Setting the count back changes the number only: "0" stays until the next strike.
    count->setCount(3);
    EXPECT_EQ(count->getCount(), 3);
    EXPECT_EQ(label->getString(), "0");
}

TEST_F(GaugesTest, HpBarFillsByRateAndTurnsRedAtAFifth) {
    SimpleGaugeObject* gauge = SimpleGaugeObject::create(60.0f);
    map->addChild(gauge);
    ASSERT_NE(gauge->getBar(), nullptr);
    ASSERT_NE(gauge->getFrame(), nullptr);
    EXPECT_EQ(gauge->getFrame()->getContentSize(), engine::Size(60.0f, 6.0f));
    // The frame starts half its width to the left, 60 / 2 = 30, so the bar is centred on the
    // gauge's own position.
    EXPECT_EQ(gauge->getFrame()->getPosition(), engine::Vec2(-30.0f, 0.0f));
    EXPECT_EQ(gauge->getFrame()->getColor(), engine::Color3B::black());
    EXPECT_FALSE(gauge->getBar()->isVisible());
    EXPECT_FALSE(gauge->getFrame()->isVisible());
    gauge->show();
    EXPECT_TRUE(driver.isShown(gauge->getBar()));
    EXPECT_TRUE(driver.isShown(gauge->getFrame()));

    struct Case {
        // The width is 60 times current over maximum: 21 of 100 gives 12.6 and 20 of 100 gives 12.
        // A fifth itself already counts as red. A negative current gives width 0, and so does a
        // maximum of 0 or less, which must not reach the division.
        int maximum;
        int current;
        float width;
        engine::Color3B colour;
    };
    const Case cases[] = {
        {100, 100, 60.0f, kYellow}, {100, 21, 12.6f, kYellow}, {100, 20, 12.0f, kRed},
        {100, -5, 0.0f, kRed},      {0, 5, 0.0f, kRed},        {-3, 5, 0.0f, kRed},
    };
    for (const Case& c : cases) {
        gauge->update(c.maximum, c.current);
        EXPECT_NEAR(gauge->getBar()->getContentSize().width, c.width, 1e-4f) << c.current << "/" << c.maximum;
        EXPECT_EQ(gauge->getBar()->getContentSize().height, 6.0f);
        EXPECT_EQ(gauge->getBar()->getColor(), c.colour) << c.current << "/" << c.maximum;
    }
    gauge->dismiss();
    EXPECT_EQ(gauge->getParent(), nullptr);
}

TEST_F(GaugesTest, OxygenLastsSixHundredSixtyFramesUnderWater) {
    OxygenGauge* gauge = OxygenGauge::create();
    map->addChild(gauge);
    ASSERT_NE(gauge->getMeter(), nullptr);
    float frameWidth = gauge->getFrame()->getContentSize().width;
    // Both offsets are taken from the frame's width, also the vertical one: a frame 40 wide stands
    // at (280, -152).
    EXPECT_EQ(gauge->getFrame()->getPosition(), engine::Vec2(320.0f - frameWidth, -3.8f * frameWidth));
    EXPECT_FALSE(gauge->getFrame()->isVisible());
    EXPECT_FALSE(gauge->getMeter()->isVisible());
    EXPECT_FALSE(gauge->getMark()->isVisible());

    EXPECT_FALSE(gauge->update(false));
    EXPECT_FALSE(gauge->getFrame()->isVisible());

    // The frame of entering fills the air; each later frame under water takes one.
    int frame = 0;
    bool drowned = false;
    // The limit of 700 ends the loop if the air never runs out, so that the count below fails
    // instead of the test hanging.
    while (!drowned && frame < 700) {
        ++frame;
        drowned = gauge->update(true);
        float left = gauge->getOxygen();
        if (!drowned) {
            // The first call under water fills to 660 and takes nothing, hence 661 minus the call
            // number: call 1 leaves 660, call 660 leaves 1, and call 661 reaches 0 and reports
            // drowning.
            EXPECT_EQ(left, 661.0f - float(frame));
            EXPECT_TRUE(gauge->getMeter()->isVisible());
            EXPECT_NEAR(gauge->getMeter()->getPercentage(), left / 660.0f * 100.0f, 1e-3f);
            // The limit is a fifth of the full air, 660 / 5 = 132. Exactly 132 is already red.
            engine::Color3B expected = left > 132.0f ? engine::Color3B(98, 237, 149) : kRed;
            ASSERT_EQ(gauge->getMeter()->getColor(), expected) << left << " frames left";
        }
    }
    EXPECT_EQ(frame, 661);
    // An empty gauge hides the meter but keeps its frame on screen.
    EXPECT_FALSE(gauge->getMeter()->isVisible());
    EXPECT_TRUE(gauge->getFrame()->isVisible());
    EXPECT_TRUE(gauge->update(true)) << "still out of air on later frames";

    // Leaving hides it; coming back refills at once.
    EXPECT_FALSE(gauge->update(false));
    EXPECT_FALSE(gauge->getFrame()->isVisible());
    EXPECT_FALSE(gauge->update(true));
    EXPECT_EQ(gauge->getOxygen(), 660.0f);
    EXPECT_TRUE(gauge->getMeter()->isVisible());

    // Restoring refills and shows the meter again.
    for (int i = 0; i < 700; ++i) {
        gauge->update(true);
    }
    EXPECT_FALSE(gauge->getMeter()->isVisible());
    gauge->restore();
    EXPECT_EQ(gauge->getOxygen(), 660.0f);
    EXPECT_TRUE(gauge->getMeter()->isVisible());
    EXPECT_FALSE(gauge->update(true));
    // She is still under water after a restore, so the next call takes one at once. After coming
    // back from dry ground, the first call leaves the full 660 instead.
    EXPECT_EQ(gauge->getOxygen(), 659.0f);
}

TEST_F(GaugesTest, CompletionBoxSizesByType) {
    struct Case {
        CompleteBoxType type;
        float scale;
    };
    // The last value lies outside the named types and has to fall back to the normal scale.
    for (const Case& c : {Case{COMPLETE_BOX_TYPE_NORMAL, 1.0f}, Case{COMPLETE_BOX_TYPE_SMALL, 0.5f},
                          Case{COMPLETE_BOX_TYPE_LARGE, 1.5f}, Case{CompleteBoxType(7), 1.0f}}) {
        CompleteBox* box = CompleteBox::create(c.type);
        EXPECT_EQ(box->getScale(), c.scale) << int(c.type);
        ASSERT_NE(box->getFrame(), nullptr);
        // The node size is the frame's own size without the scale, so it is the same for the small
        // and the large box.
        EXPECT_EQ(box->getNodeSize(), box->getFrame()->getContentSize());
        EXPECT_EQ(box->getGauge()->getLocalZOrder(), 1);
        // The number has to lie above the gauge, or the rising fill would cover it.
        EXPECT_EQ(box->getRateLabel()->getLocalZOrder(), 2);
    }
}

TEST_F(GaugesTest, CompletionBoxFillsFromTheBottom) {
    CompleteBox* box = CompleteBox::create(COMPLETE_BOX_TYPE_NORMAL);
    map->addChild(box);
    engine::Size frame = box->getFrame()->getContentSize();
    ASSERT_GT(frame.height, 0.0f);

    struct Case {
        // The text is the rate times 100 with the fraction cut off, so 0.999 gives 99 and "100"
        // waits for a full 1. The float 7/10 lies slightly below 0.7; its product rounds to 70 in
        // float arithmetic, whereas in double it would stay below and show 69.
        float rate;
        std::string text;
        // At 0 and below the gauge is hidden, though the text still shows a negative rate. Colour
        // and area are not compared for those rows.
        bool shown;
        engine::Color3B colour;
    };
    const engine::Color3B green{34, 139, 34};
    const engine::Color3B orange{255, 165, 0};
    const Case cases[] = {
        {0.5f, "50", true, orange}, {7.0f / 10.0f, "70", true, orange}, {0.999f, "99", true, orange},
        {1.0f, "100", true, green}, {0.0f, "0", false, orange},         {-0.5f, "-50", false, orange},
    };
    for (const Case& c : cases) {
        box->updateCompRate(c.rate);
        EXPECT_EQ(box->getRateLabel()->getString(), c.text) << c.rate;
        EXPECT_EQ(box->getGauge()->isVisible(), c.shown) << c.rate;
        if (c.shown) {
            EXPECT_EQ(box->getGauge()->getColor(), c.colour) << c.rate;
            float height = frame.height * c.rate;
            // The area is measured from the top of the picture. With a frame 80 high and a rate of
            // 0.7, it is 56 high and starts at 24, so the fill grows upwards from the bottom.
            engine::Rect shownRect = box->getGauge()->getTextureRect();
            EXPECT_NEAR(shownRect.size.height, height, 1e-3f) << c.rate;
            EXPECT_NEAR(shownRect.origin.y, frame.height - height, 1e-3f) << "the lower part of the picture";
        }
    }
}

TEST_F(GaugesTest, CompletionBoxShowsARateThatIsNoNumberAsZero) {
    CompleteBox* box = CompleteBox::create(COMPLETE_BOX_TYPE_NORMAL);
    // A normal rate goes first, so that a text of "50" or a visible gauge left over from it would
    // show up below.
    box->updateCompRate(0.5f);
    long problems = engine::Log::problemCount();
    // NaN has no valid conversion to a whole number in C++, so it has to be caught before the text
    // is made. It is logged once and shown as an empty box.
    box->updateCompRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(engine::Log::problemCount(), problems + 1);
    EXPECT_EQ(box->getRateLabel()->getString(), "0");
    EXPECT_FALSE(box->getGauge()->isVisible());

    // A rate above 1 never fills past the frame.
    box->updateCompRate(2.0f);
    EXPECT_EQ(box->getGauge()->getTextureRect().size.height, box->getFrame()->getContentSize().height);
}

} // namespace
