#pragma once

#include "engine/core/Node.h"

namespace engine {
class Label;
} // namespace engine

/// The number counting down a big boss's strikes toward its finisher. Display only. Main thread only.
class CountObject : public engine::Node {
public:
    /// Draw order of the label inside the object.
    static constexpr int kDepth = 68;

    /// A new, empty countdown each call (autoreleased: the owner keeps a handle).
    static CountObject* getInstance();

    /// Shows `count` at `position` (the object's space), white.
    void setup(int count, engine::Vec2 position);
    /// One strike less: the new count is shown, red at 1, yellow at 2, white otherwise.
    void countdown();
    int getCount() const { return count; }
    /// Changes the number only; the text stays until the next countdown.
    void setCount(int value) { count = value; }

    /// The label, or null before setup.
    engine::Label* getLabel() const { return label; }

protected:
    CountObject() = default;

private:
    int count = 0;
    engine::Label* label = nullptr; ///< a child; the tree owns it
};
