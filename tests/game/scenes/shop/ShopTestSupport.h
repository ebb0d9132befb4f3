#pragma once

#include "game/app/RandomSource.h"
#include "game/scenes/side/SideTestSupport.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

/// A launched game for the gacha and shop screens, with the random seam fed exact rolls.
class ShopTest : public SideTest {
protected:
    ~ShopTest() override { RandomSource::setSource({}); }

    /// The next rolls, in order; once they are used up every roll is 0.
    void scriptRolls(std::initializer_list<uint32_t> rolls) { scriptRollList(std::vector<uint32_t>(rolls)); }
    void scriptRollList(const std::vector<uint32_t>& rolls) {
        auto queue = std::make_shared<std::deque<uint32_t>>(rolls.begin(), rolls.end());
        RandomSource::setSource([queue] {
            if (queue->empty()) {
                return uint32_t{0};
            }
            const uint32_t roll = queue->front();
            queue->pop_front();
            return roll;
        });
    }
};
