#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Removes its node from the parent at once, with cleanup by default (which also stops this and
/// every other action of the node). The node stays valid until the action phase is past it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    /// Removal cannot be undone; the reverse is a copy, as for other instant actions.
    RemoveSelf* reverse() const override;
    void update(float t) override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

private:
    bool cleanup_ = true;
};

} // namespace engine
