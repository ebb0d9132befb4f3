#pragma once

/// How the heroine holds her weapon.
enum HoldStyle : int {
    HOLD_STYLE_MOVE = 0,   ///< walking
    HOLD_STYLE_ATTACK = 1, ///< fighting
};
