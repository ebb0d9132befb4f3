#pragma once

#include "engine/core/actions/Action.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Runs actions one after the other; its duration is the sum of theirs. Each child starts when
/// the one before it has ended (in the same step when the earlier one ends there), instant children
/// run when the sequence reaches them. Stopping the sequence stops the running child and drops
/// everything still pending, including call-backs.
class Sequence : public ActionInterval {
public:
    /// Null entries are skipped (logged); null when no action is left. The sequence retains its
    /// children; an instance listed twice runs as a clone the second time.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    /// Clones every child.
    Sequence* clone() const override;
    /// The reversed children in reverse order; null (logged) when a child has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;

    size_t getActionCount() const { return children_.size(); }

protected:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> children);

private:
    std::vector<RefPtr<FiniteTimeAction>> children_;
    /// Start time of each child, seconds from the start of the sequence.
    std::vector<double> startTimes_;
    size_t current_ = 0;
    bool childRunning_ = false;
};

/// Shared by the composite actions: the non-null actions, retained, each distinct instance once.
std::vector<RefPtr<FiniteTimeAction>> collectChildActions(const std::vector<FiniteTimeAction*>& actions,
                                                          const char* owner);

} // namespace engine
