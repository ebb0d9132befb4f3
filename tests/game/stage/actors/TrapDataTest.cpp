/*
 * Calls isInvoke on a floor's timer and checks on which calls the floor acts. The interval and the
 * hit point change come from the row chosen by the type id. The count lives in the timer object,
 * so it survives between visits and returns to 0 when the floor acts.
 */
#include "game/stage/actors/TrapData.h"

#include "engine/core/Log.h"
#include "game/stage/actors/ActorTestSupport.h"

#include <vector>

namespace {

using TrapDataTest = ActorTest;

/// The calls among the first `calls` on which the floor acts.
std::vector<int> actingCalls(TrapData& timer, int calls) {
    std::vector<int> acting;
    for (int call = 1; call <= calls; ++call) {
        if (timer.isInvoke()) {
            acting.push_back(call);
        }
    }
    return acting;
}

TEST_F(TrapDataTest, FloorActsOnEveryNthFrameFromItsRow) {
    struct Case {
        TrapType type;
        int addHp;
        int maxInvokeFps;
        std::vector<int> acting; // within the first 6 calls, or the first 90 for the 30-frame floor
    };
    // Intervals of 1 and 0 both act on each call, so 0 does not switch a floor off.
    const Case cases[] = {
        {99001, -5, 30, {30, 60, 90}},
        {99002, -1, 1, {1, 2, 3, 4, 5, 6}},
        {99003, 7, 0, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        engine::RefPtr<TrapData> timer = TrapData::create(c.type);
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->getAddHp(), c.addHp) << c.type;
        EXPECT_EQ(timer->getMaxInvokeFps(), c.maxInvokeFps) << c.type;
        EXPECT_EQ(timer->getCurrentInvokeFps(), 0) << c.type;
        EXPECT_EQ(actingCalls(*timer, c.maxInvokeFps == 30 ? 90 : 6), c.acting) << c.type;
    }
}

TEST_F(TrapDataTest, CountCarriesOverBetweenVisits) {
    engine::RefPtr<TrapData> timer = TrapData::create(99001);
    EXPECT_TRUE(actingCalls(*timer, 20).empty()); // first visit: 20 frames on the floor
    EXPECT_EQ(timer->getCurrentInvokeFps(), 20);
    // 20 + 10 reaches the interval of 30, so the tenth call of this visit acts and resets the
    // count.
    EXPECT_EQ(actingCalls(*timer, 10), std::vector<int>{10}); // back again: the 30th frame in all
    EXPECT_EQ(timer->getCurrentInvokeFps(), 0);
}

TEST_F(TrapDataTest, TypeWithoutRowNeverChangesHitPointsAndIsLogged) {
    long problems = engine::Log::problemCount();
    engine::RefPtr<TrapData> timer = TrapData::create(424242);
    ASSERT_TRUE(timer);
    // A missing row still yields a timer; its change of 0 leaves hit points alone even when the
    // floor acts.
    EXPECT_EQ(engine::Log::problemCount(), problems + 1);
    EXPECT_EQ(timer->getAddHp(), 0);
    EXPECT_EQ(timer->getMaxInvokeFps(), 0);
}

} // namespace
