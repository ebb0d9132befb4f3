#pragma once

/// The side a monster steps toward; numbered like the heroine's directions.
enum MonsterMoveType : int {
    MONSTER_MOVE_TYPE_RIGHT = 2,
    MONSTER_MOVE_TYPE_LEFT = 4,
};
