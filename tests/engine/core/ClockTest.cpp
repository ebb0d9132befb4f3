/*
 * Checks that the game clock derives its milliseconds and Unix time purely from the frame count at
 * 60 frames per second, truncating fractions, and never runs backwards.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace {

using engine::Clock;

TEST(Clock, TimeFollowsTheFrameCountFromTheStartTime) {
    Clock::destroyInstance();
    Clock* clock = Clock::getInstance();
    clock->setStartUnixSeconds(1700000000);
    struct Case {
        int64_t frames; // total frames passed
        int64_t milliseconds;
        int64_t unixSeconds;
    };
    const Case cases[] = {
        {0, 0, 1700000000},     {1, 16, 1700000000},    {59, 983, 1700000000},
        {60, 1000, 1700000001}, {63, 1050, 1700000001}, {86400 * 60, 86400000, 1700086400},
    };
    for (const Case& c : cases) {
        // Advances by the difference to reach the row's total, so rows must stay in ascending
        // order: a negative step is refused. For example, 59 frames give 59 x 1000 / 60 = 983 ms.
        clock->advanceFrames(c.frames - clock->frame());
        EXPECT_EQ(clock->nowMilliseconds(), c.milliseconds) << clock->frame();
        EXPECT_EQ(clock->unixSeconds(), c.unixSeconds) << clock->frame();
    }
    // Beyond 32 bits of milliseconds (50 days of frames) nothing wraps.
    clock->advanceFrames(int64_t{60} * 86400 * 60); // 60 days
    EXPECT_EQ(clock->nowMilliseconds(), 86400000 + int64_t{60} * 24 * 3600 * 1000);
    clock->advanceFrames(-5); // refused: the clock is monotonic
    EXPECT_EQ(clock->nowMilliseconds(), 86400000 + int64_t{60} * 24 * 3600 * 1000);
    Clock::destroyInstance();
}

} // namespace
