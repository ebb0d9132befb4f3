#pragma once

#include "engine/core/actions/ScaleTo.h"

namespace engine {

/// Multiplies a node's scale by (factorX, factorY) over `duration` seconds.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    /// Scales by the inverse factors; a factor of 0 cannot be undone (logged, null).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(float duration, float factorX, float factorY);

private:
    float factorX_ = 1.0f;
    float factorY_ = 1.0f;
};

} // namespace engine
