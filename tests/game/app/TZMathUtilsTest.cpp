/*
 * Pins the combat and growth formulas to exact numbers, including the rounding that single
 * precision and integer division cause. Where a formula rolls dice, ScriptedRolls replaces the
 * source behind RandomSource with a fixed queue, so that each expected value can be worked out by
 * hand. The source is shared by the whole process, so just one script may be active at a time and
 * it has to be removed before the next one starts.
 */
#include "game/app/TZMathUtils.h"

#include "game/app/RandomSource.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

/// Feeds exact rolls to the game's random source for one test.
class ScriptedRolls {
public:
    explicit ScriptedRolls(std::deque<uint32_t> rolls) : rolls_(std::move(rolls)) {
        // The lambda keeps a pointer to this object, so the object must stay in place until the
        // destructor has removed the lambda. Once the queue is empty, further rolls give 0.
        RandomSource::setSource([this] {
            uint32_t next = rolls_.empty() ? 0 : rolls_.front();
            if (!rolls_.empty()) {
                rolls_.pop_front();
            }
            return next;
        });
    }
    // Without this reset a later roll would call into a destroyed object.
    ~ScriptedRolls() { RandomSource::setSource({}); }

private:
    std::deque<uint32_t> rolls_;
};

TEST(TZMathUtils, HitThresholdsFollowSinglePrecisionArithmetic) {
    struct Case {
        int hitRate, evadeRate, threshold;
    };
    const Case cases[] = {{0, 0, 7150}, {2, 0, 7409}, {5, 200, 1300}, {100, 20, 13433}, {0, -40, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(TZMathUtils::hitThreshold(c.hitRate, c.evadeRate), c.threshold)
            << c.hitRate << " vs " << c.evadeRate;
    }
    {
        // The comparison includes the threshold: with 7409 a roll of 7409 hits and 7410 misses.
        // The third roll, 17409, is reduced to 7409 and hits again. The block ends this script
        // before the next one is installed.
        ScriptedRolls rolls({7409, 7410, 10000 + 7409});
        EXPECT_TRUE(TZMathUtils::isHit(2, 0));
        EXPECT_FALSE(TZMathUtils::isHit(2, 0));
        EXPECT_TRUE(TZMathUtils::isHit(2, 0)) << "the roll is taken modulo 10000";
    }
    ScriptedRolls rolls({9999});
    // The threshold of 13433 lies above the highest possible roll, so even 9999 hits.
    EXPECT_TRUE(TZMathUtils::isHit(100, 20));
}

TEST(TZMathUtils, DamageScalesByAWholePercentageBelowTheMaximumAndNeverGoesNegative) {
    struct Case {
        int attack, defense, minRate, maxRate;
        uint32_t roll;
        int damage;
    };
    // Half the defense, rounded down, comes off the attack, and the rest is scaled by minRate plus
    // the roll modulo the span. For 200 against 0 with 80..120, roll 39 gives rate 119 and 200 *
    // 1.19 = 238.
    const Case cases[] = {
        {100, 30, 80, 80, 0, 85},   // empty range: no scaling
        {100, 0, 53, 54, 0, 52},    // 0.53f * 100 lies just below 53
        {100, 31, 100, 101, 7, 85}, // the rate is always 100; 31 / 2 is 15
        {10, 40, 100, 120, 5, 0},   // never below 0
        {200, 0, 80, 120, 39, 238}, // roll 39 of a 40 span: rate 119, never 120
        {200, 0, 80, 120, 40, 160}, // the roll wraps modulo the span
    };
    for (const Case& c : cases) {
        ScriptedRolls rolls({c.roll});
        EXPECT_EQ(TZMathUtils::getDamage(c.attack, c.defense, c.minRate, c.maxRate), c.damage)
            << c.attack << "/" << c.defense << " " << c.minRate << ".." << c.maxRate << " roll " << c.roll;
    }
}

TEST(TZMathUtils, CurvesTotalsAttributesAndRandomNumbers) {
    EXPECT_EQ(TZMathUtils::getNextExp(1), 2);
    EXPECT_EQ(TZMathUtils::getNextExp(2), 8);
    EXPECT_EQ(TZMathUtils::getNextExp(3), 18);
    EXPECT_EQ(TZMathUtils::getNextExp(10), 200);
    // The curve is 2 * level * level. 32767 is the last level whose result fits an int, since
    // 32768 would give 2147483648, one too many.
    EXPECT_EQ(TZMathUtils::getNextExp(32767), 2147352578);
    EXPECT_EQ(TZMathUtils::getNextExp(40000), 2147483647) << "saturates instead of overflowing";

    EXPECT_EQ(TZMathUtils::getSpeedDisplay(60), 1.0f);
    EXPECT_EQ(TZMathUtils::getSpeedDisplay(30), 0.5f);
    EXPECT_EQ(TZMathUtils::getSpeedDisplay(0), 0.0f);

    EXPECT_EQ(TZMathUtils::getTotalParameter(12, 1, 0), 12);
    // 16 is 12 plus the 2 levels above the first plus the last argument, 2.
    EXPECT_EQ(TZMathUtils::getTotalParameter(12, 3, 2), 16);

    struct Attribute {
        int attacker, defender;
        float factor;
    };
    // Equal attributes, or a 0 on either side, are neutral. 1 beats 3, 2 beats 1 and 3 beats 2 for
    // 1.25. The other pairs listed, even 1 against the unknown 4, give 0.9.
    const Attribute attributes[] = {{2, 2, 1.0f},  {0, 3, 1.0f}, {3, 0, 1.0f}, {1, 3, 1.25f}, {2, 1, 1.25f},
                                    {3, 2, 1.25f}, {3, 1, 0.9f}, {1, 2, 0.9f}, {2, 3, 0.9f},  {1, 4, 0.9f}};
    for (const Attribute& a : attributes) {
        EXPECT_EQ(TZMathUtils::chk_attribute(a.attacker, a.defender), a.factor)
            << a.attacker << " vs " << a.defender;
    }

    // A limit of 0 or less gives 0, so there is never a remainder by zero.
    EXPECT_EQ(TZMathUtils::get_random_mt(0), 0);
    EXPECT_EQ(TZMathUtils::get_random_mt(-5), 0);
    {
        ScriptedRolls rolls({1005, 99, 98, 0xFFFFFFFFu});
        EXPECT_EQ(TZMathUtils::get_random_mt(1000), 5);
        EXPECT_TRUE(TZMathUtils::isTicketGet());
        EXPECT_FALSE(TZMathUtils::isTicketGet());
        // 4294967295 modulo 6 is 3. Taken as a signed int the same bits would be -1 and the result
        // negative.
        EXPECT_EQ(TZMathUtils::get_random_mt(6), static_cast<int>(0xFFFFFFFFu % 6u)) << "unsigned remainder";
    }
    RandomSource::seed(7);
    int first = TZMathUtils::get_random_mt(1000000);
    RandomSource::seed(7);
    EXPECT_EQ(TZMathUtils::get_random_mt(1000000), first) << "a fixed seed replays the same numbers";
}

} // namespace
