#pragma once

namespace engine {
class Event;
class Touch;
} // namespace engine

/// The hit test a touch listener uses for the node it belongs to.
class TZTouchUtils {
public:
    /// True when the touch lies on the content rectangle of the event's current target (edges
    /// included), through the positions, anchors, scales and rotations of the node and its parents.
    /// False when the event has no target.
    static bool isTouchEvent(engine::Touch& touch, engine::Event& event);
};
