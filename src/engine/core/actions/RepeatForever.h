#pragma once

#include "engine/core/actions/Action.h"

#include <cstdint>

namespace engine {

/// Runs an action again and again until it is stopped; never done by itself. Each run restarts the
/// action from the node's state then. A zero-length action runs once per step, so it never hangs.
/// Not a finite action, so it cannot sit inside a sequence.
class RepeatForever : public Action {
public:
    /// Null action: logged, null.
    static RepeatForever* create(FiniteTimeAction* action);

    RepeatForever* clone() const override;
    /// The action's reverse, repeated forever; null (logged) when the action has none.
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    /// Whole runs finished since the start.
    uint64_t getCompletedRuns() const { return completed_; }

protected:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}

private:
    /// Ends the run in progress and starts the next; false when that stopped this action.
    bool finishRun();

    RefPtr<FiniteTimeAction> inner_;
    /// Seconds into the run in progress.
    double runElapsed_ = 0.0;
    uint64_t completed_ = 0;
    bool firstTick_ = true;
    bool innerRunning_ = false;
};

} // namespace engine
