#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;
class ActionManager;

/// Base of every timed action run on a node through `Node::runAction` (or an ActionManager).
///
/// Life of an action: `startWithTarget` when it is added to the manager, then one `step(dt)` per
/// action phase (the first with elapsed time 0, at the first action phase after it was run), and
/// `stop()` exactly once when it is done or removed early. An action instance runs on one target at
/// a time; running it again while it runs makes the manager run a clone.
///
/// Ownership: `create()` functions return autoreleased objects; the manager retains what it runs.
/// `clone()` and `reverse()` also return autoreleased objects (or null). Main thread only.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    /// Time comparisons allow this much slack (seconds), so 90 ticks of 1/60 s are exactly 1.5 s.
    static constexpr double kTimeEpsilon = 1e-6;

    /// A fresh, independent copy that shares no state with this one (not started).
    virtual Action* clone() const = 0;
    /// The action that undoes this one, or null (logged) when there is none, as for to-actions.
    virtual Action* reverse() const;

    /// True once the action has nothing more to do; the manager then stops and drops it.
    virtual bool isDone() const;
    /// Called by the manager when the action is added; remembers the target (not retained: the
    /// manager keeps the target alive while it has actions).
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is removed. Subclasses restore what they must, then call
    /// the base, which forgets the target.
    virtual void stop();
    /// Advances by dt seconds (0 on the first step).
    virtual void step(float dt);
    /// Applies the state at progress t (0 at the start, 1 at the end).
    virtual void update(float t);

    /// The node the action runs on, or null before it starts and after it stopped.
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;

private:
    friend class ActionManager;

    int tag_ = kInvalidTag;
    /// Set while the action is held by a manager (detects one instance run twice).
    bool scheduled_ = false;
};

/// An action with a known duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

    /// Applies the state `seconds` after the start (clamped to 0..duration). Composite actions drive
    /// their children through this so long sequences keep full time precision; the default maps to
    /// update(t) with t = seconds / duration, and t = 1 within kTimeEpsilon of the end.
    virtual void updateToTime(double seconds);

protected:
    FiniteTimeAction() = default;
    /// Negative or non-finite durations become 0 (logged).
    void setDuration(float seconds);

    float duration_ = 0.0f;
};

/// An action spread over its duration: update(t) receives the elapsed fraction.
/// Game code may derive from it (or from CustomAction) for actions of its own.
class ActionInterval : public FiniteTimeAction {
public:
    /// Sets the duration (seconds; negative becomes 0, logged). Always succeeds; returns true.
    bool initWithDuration(float seconds);

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    /// Seconds since the first step.
    double getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;

    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

/// An action that happens at once, on its first step (duration 0).
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

/// Hands a freshly made action to the autorelease pool and returns it with its own type.
template <typename T> T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

} // namespace engine
