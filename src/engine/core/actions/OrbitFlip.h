#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// A flat picture turned about its vertical axis, as a camera orbiting it would show it: over
/// `duration` seconds the turn angle goes from `angleZ` to `angleZ + deltaAngleZ` (degrees) and the
/// picture's horizontal extent follows cos(angle): its scale X becomes (unturned scale X) × cos, so it
/// narrows to nothing at 90° and shows mirrored past it.
///
/// The angle is absolute, not added up: a 180° turn in 0 s shows the picture mirrored, and a later
/// turn with every angle 0 sets it back to how it was before the first turn (the unturned scale is
/// remembered per node while a turn shows). The radius and the x angle change nothing on a flat
/// picture; they are kept for clone and reverse.
class OrbitFlip : public ActionInterval {
public:
    static OrbitFlip* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                             float angleX, float deltaAngleX);

    OrbitFlip* clone() const override;
    /// The same turn walked back: from the end angles to the start angles.
    OrbitFlip* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    /// Stopped early, the picture keeps its mirror state (the sign of cos) at its full width.
    void stop() override;

    /// The horizontal factor of a picture turned by `degrees`: cos(degrees).
    static float horizontalFactor(float degrees);

protected:
    OrbitFlip(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
              float deltaAngleX);

private:
    void applyFactor(float factor);

    float radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_;
    /// The node's scale X as it would be without any turn.
    float baseScaleX_ = 1.0f;
    float lastFactor_ = 1.0f;
    bool reachedEnd_ = false;
};

} // namespace engine
