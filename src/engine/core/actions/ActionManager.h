#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs the timed actions of every node. The Director owns one and calls update(dt) once per pass
/// in its action phase; nodes forward runAction / stopAction / pause / resume / cleanup here.
///
/// Order: targets step in the order they first got an action, each target's actions in the order
/// they were added. An action added during update() first steps in the next pass; one added
/// earlier in the pass steps in this one. A removed action never steps again, even later in the
/// same update.
///
/// Ownership: the manager retains every action it runs and every target that has actions, so a
/// target removed with cleanup inside its own call-back stays valid until update() is past it; a
/// target's cleanup must call removeAllActionsFromTarget (Node::cleanup does). Main thread only.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` (startWithTarget now, first step at the next action phase).
    /// `paused` only applies when the target has no actions yet; otherwise the target keeps its
    /// paused state. An instance that is already running somewhere is not shared: a clone runs
    /// instead (logged). Null action or target: refused, logged. Returns the action that runs.
    Action* addAction(Action* action, Node* target, bool paused);

    /// Stops (Action::stop) and drops every action of every target.
    void removeAllActions();
    /// Stops and drops every action of `target`; none of them steps again.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and drops one running action; unknown actions are ignored.
    void removeAction(Action* action);
    /// Stops and drops the first action of `target` with this tag, if any.
    void removeActionByTag(int tag, Node* target);
    /// Stops and drops every action of `target` with this tag.
    void removeAllActionsByTag(int tag, Node* target);

    /// The first running action of `target` with this tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    /// Actions of `target` that have not finished or been removed (including ones added this pass).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// All running actions of all targets.
    size_t getNumberOfRunningActions() const;

    /// While paused, a target's actions do not step (they keep their progress).
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action of every unpaused target by dt seconds (the Director's action phase).
    void update(float dt);

private:
    struct TargetActions;

    TargetActions* find(const Node* target) const;
    void stopEntry(TargetActions& element, size_t index);
    void dropIfEmpty(TargetActions* element);
    void compact();

    std::vector<std::unique_ptr<TargetActions>> targets_;
    std::unordered_map<const Node*, TargetActions*> index_;
    bool updating_ = false;
    /// Set when slots were emptied or filled during an update; compact() has work then.
    bool needsCompact_ = false;
};

} // namespace engine
