#pragma once

#include "engine/core/actions/Action.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Runs actions together, all starting at once; its duration is the longest child's, and each
/// child ends (and is stopped) at its own end.
class Spawn : public ActionInterval {
public:
    /// Null entries are skipped (logged); null when no action is left.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    /// Every child reversed, each shorter one delayed so that all end together as the original
    /// began together; null (logged) when a child has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;

protected:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> children);

private:
    std::vector<RefPtr<FiniteTimeAction>> children_;
    std::vector<bool> finished_;
};

} // namespace engine
