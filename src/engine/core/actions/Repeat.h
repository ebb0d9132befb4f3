#pragma once

#include "engine/core/actions/Action.h"

#include <cstdint>

namespace engine {

/// Runs an action `times` times in a row (each run restarts it from the node's state then); its
/// duration is times × the action's. Large counts (2^30, "endless in practice") are fine.
class Repeat : public ActionInterval {
public:
    /// Null action: logged, null. A count of 0 does nothing and is done at once.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    /// The action's reverse repeated as often; null (logged) when the action has none.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;

    unsigned getTimes() const { return times_; }
    /// Whole runs finished since the start.
    uint64_t getCompletedRuns() const { return completed_; }

    /// A zero-length action repeated a huge number of times would stall a pass; at most this many
    /// runs finish in one step (logged when reached).
    static constexpr uint64_t kMaxRunsPerStep = 10000;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    uint64_t completed_ = 0;
    bool innerRunning_ = false;
};

} // namespace engine
