#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Shows its node at once.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    /// A Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

} // namespace engine
