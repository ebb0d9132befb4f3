#pragma once

/// A direction on the stage; a moving walkway's flow uses the same numbers.
enum MoveType : int {
    MOVE_TYPE_UP = 1,
    MOVE_TYPE_RIGHT = 2,
    MOVE_TYPE_DOWN = 3,
    MOVE_TYPE_LEFT = 4,
};
