#pragma once

/// The multipliers a world puts on a stage: box gold, monster strength and rewards, and the chance of
/// a rainbow box (out of 1000). Any world but 2 and 3 plays like world 1.
struct StageWorldRates {
    float boxMoneyRate = 1.5f;
    float monsterPowerRate = 1.0f;
    float monsterRewardRate = 1.0f;
    int rainbowThreshold = 50;

    static StageWorldRates forWorld(int world) {
        switch (world) {
        case 2:
            return {2.0f, 3.0f, 2.0f, 75};
        case 3:
            return {3.5f, 10.0f, 5.0f, 100};
        default:
            return {};
        }
    }
};
