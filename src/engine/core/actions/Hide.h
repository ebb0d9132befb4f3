#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Hides its node at once.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    /// A Show.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

} // namespace engine
