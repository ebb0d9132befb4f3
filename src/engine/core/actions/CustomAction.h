#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Base for interval actions the game defines itself (a music fade, say). Derive, implement
/// onUpdate and clone, and optionally onStart, onStop and reverse; create through a static
/// `create(...)` that calls `autoreleased(new T(...))`.
///
/// Contract: onStart(target) runs when the action is started on a node; onUpdate(t) with t rising
/// from 0 to 1 (the elapsed fraction; exactly 1 on the last step; a duration of 0 gives one call with
/// 1); onStop() exactly once per start, whether the action ran to its end or was removed early
/// (stopAllActions, stopAction, the node's cleanup). getTarget() is still valid inside onStop.
class CustomAction : public ActionInterval {
public:
    CustomAction* clone() const override = 0;
    /// None by default (logged, null); override to offer one.
    CustomAction* reverse() const override;

    void startWithTarget(Node* target) final;
    void update(float t) final;
    void stop() final;

protected:
    /// Duration in seconds; negative becomes 0 (logged).
    explicit CustomAction(float duration);

    virtual void onStart(Node* target);
    virtual void onUpdate(float t) = 0;
    virtual void onStop();

private:
    bool started_ = false;
};

} // namespace engine
