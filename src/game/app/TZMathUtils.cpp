/*
 * Computes the balance formulas for experience, hits, damage and attributes, without state of its
 * own. Results worked out in floating point come back to int through truncateToInt, which keeps
 * them in range. The random ones take at most one draw from RandomSource per call, so adding or
 * skipping a draw shifts what later calls receive.
 */
#include "game/app/TZMathUtils.h"

#include "game/app/RandomSource.h"

#include <climits>
#include <cmath>
#include <cstdint>

int TZMathUtils::truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Casting an out-of-range double to int is undefined, so both bounds are caught before the
    // cast.
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int TZMathUtils::getNextExp(int level) {
    // Working in double keeps a high level from overflowing: level 40000 gives 3.2 billion, which
    // is then held at INT_MAX.
    double square = std::pow(static_cast<double>(level), 2.0);
    return truncateToInt(square + square);
}

float TZMathUtils::getSpeedDisplay(int frames) {
    return static_cast<float>(frames) * 0.016666668f;
}

int TZMathUtils::getTotalParameter(int base, int level, int plus) {
    // The sum is made in 64 bits so that it cannot wrap before it is clamped; base 10, level 3,
    // plus 2 gives 14.
    int64_t total = static_cast<int64_t>(base) + level + plus - 1;
    return truncateToInt(static_cast<double>(total));
}

int TZMathUtils::hitThreshold(int hitRate, int evadeRate) {
    float x = static_cast<float>(hitRate) + 55.0f;
    float y = static_cast<float>(evadeRate) + 40.0f;
    if (y == 0.0f) {
        return 0; // an evasion of exactly -40 would divide by zero
    }
    // Hit rate 45 against evasion 60 gives 100 / 100 * 5200 = 5200. As isHit also accepts an equal
    // roll, 5201 of the 10000 rolls land.
    float q = x / y;
    float t = q * 5200.0f;
    return truncateToInt(t);
}

bool TZMathUtils::isHit(int hitRate, int evadeRate) {
    int threshold = hitThreshold(hitRate, evadeRate);
    int roll = static_cast<int>(RandomSource::next() % 10000u);
    return roll <= threshold;
}

int TZMathUtils::getDamage(int attack, int defense, int minRate, int maxRate) {
    // An empty or reversed range leaves the attack unscaled and takes no draw. With rates 90 to
    // 110 the span is 20, so r is 0 to 19; r = 10 gives rate 1.0.
    int64_t span = static_cast<int64_t>(maxRate) - minRate;
    if (span > 0) {
        uint32_t r = RandomSource::next() % static_cast<uint32_t>(span);
        float rate = static_cast<float>(static_cast<int64_t>(minRate) + r) / 100.0f;
        attack = truncateToInt(static_cast<float>(attack) * rate);
    }
    // Half the defense is taken off in whole numbers: attack 200 against defense 51 loses 25 and
    // leaves 175.
    int64_t result = static_cast<int64_t>(attack) - defense / 2;
    return result < 0 ? 0 : truncateToInt(static_cast<double>(result));
}

int TZMathUtils::get_random_mt(int n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>(RandomSource::next() % static_cast<uint32_t>(n));
}

bool TZMathUtils::isTicketGet() {
    return get_random_mt(100) > 98;
}

float TZMathUtils::chk_attribute(int attackerAttribute, int defenderAttribute) {
    if (attackerAttribute == defenderAttribute || attackerAttribute == 0 || defenderAttribute == 0) {
        return 1.0f;
    }
    // The advantages form a ring: 1 beats 3, 3 beats 2 and 2 beats 1. Two different non-zero
    // values outside these pairs give 0.9.
    bool advantage = (attackerAttribute == 1 && defenderAttribute == 3) ||
                     (attackerAttribute == 2 && defenderAttribute == 1) ||
                     (attackerAttribute == 3 && defenderAttribute == 2);
    return advantage ? 1.25f : 0.9f;
}
