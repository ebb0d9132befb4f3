#pragma once

#include "engine/core/Node.h"

namespace engine {
class Scale9Sprite;
} // namespace engine

/// The HP bar over a monster in battle: a black back and a coloured fill of the common sheet's
/// "simple_gauge.png", `width` points wide and 6 design points high, centred on the node's x.
/// Hidden until `show`. Main thread only.
class SimpleGaugeObject : public engine::Node {
public:
    /// A bar of `width` points (autoreleased: the owner keeps a handle).
    static SimpleGaugeObject* create(float width);

    void show();
    /// Removes the bar from its parent.
    void dismiss();
    /// Fills the bar to current / maximum: yellow above a fifth, red at a fifth or below, empty when
    /// current is negative or the maximum is 0 or below.
    void update(int maximum, int current);
    /// The node's own per-pass update stays reachable beside this one.
    using engine::Node::update;

    /// The coloured fill and the black back.
    engine::Scale9Sprite* getBar() const { return bar; }
    engine::Scale9Sprite* getFrame() const { return frame; }

protected:
    SimpleGaugeObject() = default;

private:
    void setup(float width);

    engine::Scale9Sprite* bar = nullptr;   ///< a child; the tree owns it
    engine::Scale9Sprite* frame = nullptr; ///< a child; the tree owns it
};
