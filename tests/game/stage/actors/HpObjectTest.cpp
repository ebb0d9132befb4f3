/*
 * Checks the number that shows a blow: setup turns the value and the kind of blow into a label
 * with text, size, colour and outline, and startHitAction then moves that label. The first two
 * tests read the label straight after setup, with no frame run. The third puts the number on the
 * map and steps the driver, because the flight advances with frames and ends with the number off
 * the map.
 */
#include "game/stage/actors/HpObject.h"

#include "engine/render/Label.h"
#include "game/stage/actors/ActorTestSupport.h"

#include <string>

namespace {

using HpObjectTest = ActorTest;

// A miss is settled before the critical and death blow flags, and a critical before a death blow;
// the damage decides when none of them applies. A limit belongs to the smaller size: 300 gives 42,
// 301 gives 80.
TEST_F(HpObjectTest, SizeFollowsTheKindOfBlowThenTheDamage) {
    struct Case {
        std::string value;
        HitType hit;
        bool critical;
        bool deathBlow;
        int size;
    };
    const Case cases[] = {
        {"300", HIT_TYPE_HIT, false, false, 42},    {"301", HIT_TYPE_HIT, false, false, 80},
        {"500", HIT_TYPE_HIT, false, false, 80},    {"501", HIT_TYPE_HIT, false, false, 140},
        {"1000", HIT_TYPE_HIT, false, false, 140},  {"1001", HIT_TYPE_HIT, false, false, 200},
        {"Miss", HIT_TYPE_MISS, true, true, 32},    {"5", HIT_TYPE_HIT, true, true, 180},
        {"Death!", HIT_TYPE_HIT, false, true, 150},
    };
    for (const Case& c : cases) {
        HpObject* number = HpObject::getInstance();
        number->setup(HP_TYPE_MONSTER, c.value, c.hit, false, 1.0f, c.critical, c.deathBlow);
        ASSERT_NE(number->getLabel(), nullptr);
        EXPECT_EQ(number->getLabel()->getFontSize(), float(c.size)) << c.value;
        EXPECT_EQ(number->getLabel()->getString(), c.value);
        EXPECT_EQ(number->getLabel()->getOutlineSize(), 4);
        EXPECT_EQ(number->getLabel()->getLocalZOrder(), HpObject::kDepth);
    }
}

// The rows switch off one winning rule after another, which shows the order: specific, critical,
// death blow, attribute rate above or below 1, and last the kind of target.
TEST_F(HpObjectTest, ColourTakesTheFirstRuleThatApplies) {
    struct Case {
        HpType type;
        bool specific;
        float attributeRate;
        bool critical;
        bool deathBlow;
        engine::Color3B colour;
    };
    const Case cases[] = {
        {HP_TYPE_MONSTER, true, 1.25f, true, true, {255, 0, 0}},
        {HP_TYPE_MONSTER, false, 1.25f, true, true, {255, 0, 255}},
        {HP_TYPE_MONSTER, false, 1.25f, false, true, {0, 0, 0}},
        {HP_TYPE_MONSTER, false, 1.25f, false, false, {0, 255, 0}},
        {HP_TYPE_MONSTER, false, 0.9f, false, false, {0, 0, 255}},
        {HP_TYPE_MONSTER, false, 1.0f, false, false, {255, 255, 255}},
        {HP_TYPE_PLAYER, false, 1.0f, false, false, {255, 255, 0}},
    };
    for (const Case& c : cases) {
        HpObject* number = HpObject::getInstance();
        number->setup(c.type, "12", HIT_TYPE_HIT, c.specific, c.attributeRate, c.critical, c.deathBlow);
        engine::Color3B colour = number->getLabel()->getColor();
        EXPECT_EQ(colour, c.colour) << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    }
    // A miss keeps the specific and critical colours.
    HpObject* miss = HpObject::getInstance();
    miss->setup(HP_TYPE_MONSTER, "Miss", HIT_TYPE_MISS, true, 1.0f, false, false);
    EXPECT_EQ(miss->getLabel()->getColor(), engine::Color3B(255, 0, 0));
}

TEST_F(HpObjectTest, FlightRisesCurvesAwayAtHalfSizeAndEndsAfterOneSecond) {
    struct Case {
        bool mirrored;
        float adj;
    };
    for (const Case& c : {Case{false, 1.0f}, Case{true, 1.0f}, Case{false, 2.0f}}) {
        app.setPosAdjust(c.adj);
        // This reference keeps the number alive after it leaves the map, so its parent can still
        // be read.
        engine::RefPtr<HpObject> number = HpObject::getInstance();
        number->setup(HP_TYPE_MONSTER, "12", HIT_TYPE_HIT, false, 1.0f, false, false);
        EXPECT_EQ(number->getLabel()->getFontSize(), 42.0f * c.adj);
        EXPECT_EQ(number->getLabel()->getOutlineSize(), int(4 * c.adj));
        map->addChild(number.get(), HpObject::kDepth);
        engine::Vec2 start(100.0f, 200.0f);
        number->startHitAction(start, c.mirrored);
        engine::Label* label = number->getLabel();

        // Step counts run one over the time in sixtieths of a second: 31 steps for 0.5 s, 61 for
        // 1.0 s.
        driver.step(31); // the rise (0.2 s) and the pause (0.3 s) are over
        engine::Vec2 curveStart = start + engine::Vec2(0.0f, 60.0f * c.adj);
        EXPECT_FLOAT_EQ(label->getPositionX(), curveStart.x);
        EXPECT_FLOAT_EQ(label->getPositionY(), curveStart.y);
        EXPECT_EQ(label->getScale(), 0.5f);

        driver.step(29);
        EXPECT_EQ(number->getParent(), map) << "still flying just before 1.0 s";
        driver.step(1);
        EXPECT_EQ(number->getParent(), nullptr) << "gone at 1.0 s";
        // The end lies 60 to the side and 30 below the top of the rise. With adj 1 and no
        // mirroring, (100, 200) rises to (100, 260) and ends at (40, 230).
        float side = c.mirrored ? 1.0f : -1.0f;
        EXPECT_NEAR(label->getPositionX() - curveStart.x, side * 60.0f * c.adj, 1e-3f);
        EXPECT_NEAR(label->getPositionY() - curveStart.y, -30.0f * c.adj, 1e-3f);
        EXPECT_EQ(label->getScale(), 0.5f);
    }
}

} // namespace
