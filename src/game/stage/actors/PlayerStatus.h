#pragma once

/// The heroine's state. Plain ints so the stage can compare and store them as numbers.
enum PlayerStatus : int {
    PLAYER_STATUS_STOP = -1,    ///< standing
    PLAYER_STATUS_RUN = 0,      ///< running
    PLAYER_STATUS_ATTACK = 1,   ///< fighting
    PLAYER_STATUS_STUN = 2,     ///< stunned by a blow
    PLAYER_STATUS_FALL = 3,     ///< falling
    PLAYER_STATUS_STEP_UP = 4,  ///< stepping up (never entered; she may stop or run from it)
    PLAYER_STATUS_TUMBLE = 5,   ///< tumbling sideways: a walkway to the side, or the knock-back
    PLAYER_STATUS_TUMBLE_V = 6, ///< tumbling on a walkway that carries her up or down
    PLAYER_STATUS_WARP = 7,     ///< warping
    PLAYER_STATUS_GOAL = 8,     ///< walking off at the goal (final)
    PLAYER_STATUS_DEAD = 9,     ///< dead
};
