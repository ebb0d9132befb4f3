#pragma once

/// The direction a moving walkway carries the heroine; numbered like her directions. A map may name
/// any other value, which lays the walkway out as one flowing right.
enum MovingWalkwayType : int {
    MOVING_WALKWAY_TYPE_UP = 1,
    MOVING_WALKWAY_TYPE_RIGHT = 2,
    MOVING_WALKWAY_TYPE_DOWN = 3,
    MOVING_WALKWAY_TYPE_LEFT = 4,
};
