#pragma once

#include "engine/core/Node.h"
#include "game/stage/actors/HitType.h"
#include "game/stage/actors/HpType.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

/// The number (or "Miss", "Death!") that jumps out of the heroine or a monster when a blow lands or
/// misses, sized and coloured by the kind of blow. It flies for 1.0 s after `startHitAction` and then
/// leaves its parent by itself. Sizes are design points times the layout factor. Main thread only.
class HpObject : public engine::Node {
public:
    /// Draw order of the label inside the object, and of the object on the layer that shows it.
    static constexpr int kDepth = 68;

    /// A new, empty number each call (autoreleased: the caller adds it to a layer to keep it).
    static HpObject* getInstance();

    /// Builds the label: `value` is the text shown (a damage as digits, "Miss", "Death!").
    void setup(HpType type, const std::string& value, HitType hitType, bool specific, float attributeRate,
               bool critical, bool deathBlow);
    /// Places the label at `position` (the object's space) and starts its flight, which drifts to the
    /// right when `mirrored`, to the left otherwise.
    void startHitAction(engine::Vec2 position, bool mirrored);
    /// Removes the number from its parent (the end of the flight).
    void finishDisplay();

    /// The label, or null before setup.
    engine::Label* getLabel() const { return label; }

protected:
    HpObject() = default;

private:
    engine::Label* label = nullptr; ///< a child; the tree owns it
};
