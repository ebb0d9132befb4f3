/*
 * Keeps one record per target in targets_, which sets the stepping order, and a pointer to the
 * same record in index_ for lookup by node. Removal only empties an action's slot and calls
 * stop(), so indexes stay valid while update() walks the lists. Outside an update, a record with
 * no live action left is dropped at once; during one, that waits for compact(), which runs after
 * the last step. Actions call back into the manager from step() and stop(), so the order of
 * unlinking, stopping and releasing matters throughout.
 */
#include "engine/core/actions/ActionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/actions/Action.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
constexpr const char* kLogTag = "actions";
} // namespace

// One target's record. It is heap-allocated, so the pointers in index_ and those held by running
// loops survive growth of targets_. Members are destroyed in reverse order, so the actions are
// released before hold lets go of the target.
struct ActionManager::TargetActions {
    struct Entry {
        RefPtr<Action> action; ///< null once removed (the slot is compacted away later)
        // Set for an action added while update() runs, so that the pass skips it; compact() clears
        // it for the next pass.
        bool addedThisPass = false;
    };

    Node* target = nullptr;
    RefPtr<Ref> hold; ///< keeps the target alive while it has actions
    std::vector<Entry> actions;
    bool paused = false;

    // Counts filled slots only: a list of nothing but nulls is as good as empty, although its size
    // is not 0.
    bool hasLiveActions() const {
        return std::any_of(actions.begin(), actions.end(), [](const Entry& e) { return bool(e.action); });
    }
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

Action* ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENGINE_LOG_WARN(kLogTag, "addAction: null %s refused", action ? "target" : "action");
        return nullptr;
    }
    if (action->scheduled_) {
        // One instance holds the state of one run, so starting it a second time would overwrite
        // the progress of the first.
        ENGINE_LOG_WARN(kLogTag, "addAction: the action already runs on a node; running a clone instead");
        action = action->clone();
        if (!action) {
            return nullptr;
        }
    }
    TargetActions* element = find(target);
    if (!element) {
        auto fresh = std::make_unique<TargetActions>();
        fresh->target = target;
        fresh->hold = RefPtr<Ref>(target);
        fresh->paused = paused;
        element = fresh.get();
        targets_.push_back(std::move(fresh));
        index_[target] = element;
    }
    // The slot is filled before startWithTarget runs, so a lookup or removal made from there
    // already finds the action.
    element->actions.push_back({RefPtr<Action>(action), updating_});
    // An add during an update needs compact() too, even if nothing is removed, because the
    // addedThisPass mark would otherwise keep the action from ever stepping.
    needsCompact_ = needsCompact_ || updating_;
    // Set before startWithTarget, so adding the same instance again from inside that call gets a
    // clone.
    action->scheduled_ = true;
    action->startWithTarget(target);
    return action;
}

void ActionManager::stopEntry(TargetActions& element, size_t index) {
    // Take the action out first, so whatever stop() does sees it gone; release it last.
    RefPtr<Action> action = std::move(element.actions[index].action);
    // Set to null explicitly, since the rest of the class reads a null slot as removed, whatever
    // the move left behind.
    element.actions[index].action = nullptr;
    if (!action) {
        return;
    }
    needsCompact_ = true;
    // Cleared before stop(), so a stop() that adds the same action again restarts this instance
    // and not a clone.
    action->scheduled_ = false;
    action->stop();
}

// Erases a record that has no live action. It does nothing during an update, because update()
// walks targets_ by index and holds a raw pointer to the current record; compact() drops such
// records afterwards.
void ActionManager::dropIfEmpty(TargetActions* element) {
    if (updating_ || !element || element->hasLiveActions()) {
        return;
    }
    auto it =
        std::find_if(targets_.begin(), targets_.end(), [&](const auto& e) { return e.get() == element; });
    if (it == targets_.end()) {
        return;
    }
    // Unlink before releasing: the target may die here and its destructor may call back in.
    std::unique_ptr<TargetActions> gone = std::move(*it);
    targets_.erase(it);
    index_.erase(gone->target);
}

void ActionManager::removeAllActions() {
    // The targets are copied first, because each removal may erase a record from targets_, which
    // would upset a loop running over it.
    std::vector<Node*> targets;
    for (const auto& element : targets_) {
        targets.push_back(element->target);
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* element = find(target);
    if (!element) {
        return;
    }
    // Keep the target alive while its actions' stop() run.
    RefPtr<Ref> hold = element->hold;
    // Only the actions present now: one that a stop() starts on the node stays.
    size_t count = element->actions.size();
    for (size_t i = 0; i < count && i < element->actions.size(); ++i) {
        stopEntry(*element, i);
    }
    dropIfEmpty(find(target));
}

// The action alone doesn't tell its target, so every record is searched in turn. The search ends
// at the first match, since scheduled_ keeps one instance from filling two slots.
void ActionManager::removeAction(Action* action) {
    if (!action || !action->scheduled_) {
        return;
    }
    for (const auto& element : targets_) {
        for (size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i].action == action) {
                TargetActions* owner = element.get();
                // The record's own hold may go in dropIfEmpty, so this one keeps the target alive
                // until the method returns.
                RefPtr<Ref> hold = owner->hold;
                stopEntry(*owner, i);
                dropIfEmpty(owner);
                return;
            }
        }
    }
}

// Removes the first live match in the order of adding. With tags 7, 3, 7 a call for 7 empties slot
// 0 and leaves slot 2 running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* element = find(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        const auto& action = element->actions[i].action;
        if (action && action->getTag() == tag) {
            RefPtr<Ref> hold = element->hold;
            stopEntry(*element, i);
            dropIfEmpty(element);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetActions* element = find(target);
    if (!element) {
        return;
    }
    RefPtr<Ref> hold = element->hold;
    // The count is taken before any stop() runs, so an action with the same tag that a stop()
    // starts is appended past it and stays.
    size_t count = element->actions.size();
    for (size_t i = 0; i < count && i < element->actions.size(); ++i) {
        const auto& action = element->actions[i].action;
        if (action && action->getTag() == tag) {
            stopEntry(*element, i);
        }
    }
    dropIfEmpty(find(target));
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const TargetActions* element = find(target)) {
        for (const auto& entry : element->actions) {
            if (entry.action && entry.action->getTag() == tag) {
                return entry.action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* element = find(target);
    if (!element) {
        return 0;
    }
    // Emptied slots can linger until compact(), so the list's size could be too high: with slots
    // A, null, B the result is 2.
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const auto& e) { return bool(e.action); }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t total = 0;
    for (const auto& element : targets_) {
        total += getNumberOfRunningActionsInTarget(element->target);
    }
    return total;
}

// The flag lives in the target's record, so pausing a target without actions leaves no trace; an
// action added later follows the flag passed to addAction.
void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetActions* element = find(target);
    return element && element->paused;
}

// Walks targets and slots by index and reads the sizes afresh each time, because a step may append
// to either list. Nothing is erased until the walk ends. An action that throws is logged and
// stopped like a finished one, and the rest still step.
void ActionManager::update(float dt) {
    if (updating_) {
        ENGINE_LOG_ERROR(kLogTag, "update: called from inside an action step; ignored");
        return;
    }
    updating_ = true;
    // Targets added during this update have only this pass's actions, which wait anyway.
    for (size_t t = 0; t < targets_.size(); ++t) {
        TargetActions* element = targets_[t].get();
        if (element->paused) {
            continue;
        }
        // The target stays valid through its own call-backs, even when they remove it with cleanup.
        RefPtr<Ref> hold = element->hold;
        for (size_t i = 0; i < element->actions.size(); ++i) {
            // Checked again before each action, since a step may pause its own target; the actions
            // after it then wait as well.
            if (element->paused) {
                break;
            }
            if (!element->actions[i].action || element->actions[i].addedThisPass) {
                continue;
            }
            // This reference keeps the action alive through its own step, even if the step removes
            // it and empties the slot.
            RefPtr<Action> action = element->actions[i].action;
            bool failed = false;
            try {
                action->step(dt);
            } catch (const std::exception& e) {
                ENGINE_LOG_ERROR(kLogTag, "an action threw and was removed: %s", e.what());
                failed = true;
            } catch (...) {
                ENGINE_LOG_ERROR(kLogTag, "an action threw a non-standard exception and was removed");
                failed = true;
            }
            // The step may have removed this action (or all of the target's) already.
            if (i < element->actions.size() && element->actions[i].action == action &&
                (failed || action->isDone())) {
                stopEntry(*element, i);
            }
        }
    }
    // Cleared before compact(), so calls made by targets that die there take effect at once and
    // aren't treated as part of the pass.
    updating_ = false;
    compact();
}

// Closes the gaps and keeps the order: slots A, null, B become A, B. Records left empty move to
// gone, the others to kept.
void ActionManager::compact() {
    if (!needsCompact_) {
        return;
    }
    // Reset first, so that a removal made by a dying target below can request the next compaction
    // without being overwritten.
    needsCompact_ = false;
    std::vector<std::unique_ptr<TargetActions>> gone;
    std::vector<std::unique_ptr<TargetActions>> kept;
    kept.reserve(targets_.size());
    for (auto& element : targets_) {
        auto& actions = element->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const auto& e) { return !e.action; }),
                      actions.end());
        for (auto& entry : actions) {
            entry.addedThisPass = false;
        }
        if (actions.empty()) {
            // Erased while element still owns the record, as the key is read from it and the move
            // on the next line leaves element null.
            index_.erase(element->target);
            gone.push_back(std::move(element));
        } else {
            kept.push_back(std::move(element));
        }
    }
    targets_ = std::move(kept);
    // Released last: targets that die here may call back into this manager.
    gone.clear();
}

} // namespace engine
