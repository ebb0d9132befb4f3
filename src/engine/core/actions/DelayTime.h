#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Does nothing for `duration` seconds (a pause inside a sequence).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    /// A delay of the same length.
    DelayTime* reverse() const override;
    void update(float) override {}

protected:
    explicit DelayTime(float duration);
};

} // namespace engine
