#pragma once

#include "engine/core/actions/FadeTo.h"

namespace engine {

/// Fades a node from its current opacity to 255 over `duration` seconds. On a node that is already
/// opaque it holds 255 for its duration.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    /// A FadeOut of the same duration.
    FadeTo* reverse() const override;

protected:
    explicit FadeIn(float duration);
};

} // namespace engine
