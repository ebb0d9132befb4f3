/*
 * Keeps the registered listeners, sorts them into one calling order and passes touch, key and
 * custom events along it. Each dispatch works on its own copy of that order and raises
 * dispatchDepth_ while handlers run. During that time new listeners wait in pending_ and removed
 * ones are only marked unregistered. When the outermost dispatch ends, mergePending and then
 * compact bring listeners_ up to date. The order is cached and rebuilt when the listeners or the
 * scene graph version have changed.
 */
#include "engine/core/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace engine {

namespace {
// Draw-order index of every node of the tree (visit order: z < 0 children, node, the rest).
void indexDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& wanted, size_t& next) {
    // Relies on the children being sorted by ascending local z-order: the first loop stops at the
    // first child that is not negative. With child A at z -1 and child B at z 0, A gets 0, the
    // node 1 and B 2, so a higher index means drawn later and further in front.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        indexDrawOrder(children[i], wanted, next);
    }
    // Only nodes already in the map get an index stored, but the counter advances for every node,
    // so the stored values stay comparable across the tree.
    auto it = wanted.find(node);
    if (it != wanted.end()) {
        it->second = next;
    }
    ++next;
    for (; i < children.size(); ++i) {
        indexDrawOrder(children[i], wanted, next);
    }
}
} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : listeners_) {
        // Cleared before the release, since a listener that someone else still holds must not go
        // on looking registered.
        listener->registered_ = false;
        listener->release();
    }
    for (EventListener* listener : pending_) {
        listener->registered_ = false;
        listener->release();
    }
}

// ---- registration -------------------------------------------------------------------------

void EventDispatcher::addListener(EventListener* listener) {
    // Expects a non-null, unregistered listener whose node_ and fixedPriority_ are already set;
    // both public add methods see to that. The reference taken here is given back in
    // removeEventListener, compact or the destructor.
    listener->retain();
    listener->registered_ = true;
    // The sequence number breaks ties between equal priorities in favour of the earlier
    // registration.
    listener->sequence_ = nextSequence_++;
    if (listener->node_) {
        ++perNode_[listener->node_];
    }
    // A listener added by a handler does not take part in the running dispatch, nor in one nested
    // inside it, because the order is built from listeners_ alone.
    if (dispatchDepth_ > 0) {
        pending_.push_back(listener);
    } else {
        listeners_.push_back(listener);
        orderDirty_ = true;
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        ENGINE_LOG_WARN("events", "a listener needs a listener and a node; refused");
        return;
    }
    // Tested before node_ is written: removal uses node_ to find the right count in perNode_, so
    // changing it on a registered listener would leave the old node's count too high.
    if (listener->registered_) {
        ENGINE_LOG_WARN("events", "the listener is already registered; refused");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        ENGINE_LOG_WARN("events", "null listener refused");
        return;
    }
    if (listener->registered_) {
        ENGINE_LOG_WARN("events", "the listener is already registered; refused");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    addListener(listener);
}

EventListener* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                       std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places the listener after all scene graph listeners and after those with fixed
    // priority 0. The dispatcher holds a reference to it while it is registered.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) {
        return;
    }
    // The flag takes effect at once, even when the listener has to stay in the lists until the
    // dispatch ends.
    listener->registered_ = false;
    if (listener->type_ == EventListener::Type::TouchOneByOne) {
        // Claims are dropped with the registration, so a listener that is added again later does
        // not receive moves of touches from its earlier life.
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    }
    if (listener->node_) {
        auto it = perNode_.find(listener->node_);
        // The entry goes when the count reaches zero: with two listeners on a node it falls from 2
        // to 1 and then vanishes. rebuildOrder relies on the map naming only nodes that have
        // listeners.
        if (it != perNode_.end() && --it->second == 0) {
            perNode_.erase(it);
        }
    }
    orderDirty_ = true;
    if (dispatchDepth_ > 0) {
        // Still referenced by the running dispatch; released when it ends.
        needsCompact_ = true;
        return;
    }
    for (auto* list : {&listeners_, &pending_}) {
        auto it = std::find(list->begin(), list->end(), listener);
        if (it != list->end()) {
            // Erased before the release, because the release may destroy the listener.
            list->erase(it);
            listener->release();
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    // The count spares a scan of both lists for nodes that have no listeners, which matters when a
    // whole subtree is walked.
    if (perNode_.count(node)) {
        // Matches are gathered first because removeEventListener may erase from the very lists
        // being scanned.
        std::vector<EventListener*> matches;
        for (auto* list : {&listeners_, &pending_}) {
            for (EventListener* listener : *list) {
                if (listener->registered_ && listener->node_ == node) {
                    matches.push_back(listener);
                }
            }
        }
        for (EventListener* listener : matches) {
            removeEventListener(listener);
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Takes every registered custom listener of this name, whether it is bound to a node or has a
    // fixed priority.
    std::vector<EventListener*> matches;
    for (auto* list : {&listeners_, &pending_}) {
        for (EventListener* listener : *list) {
            if (listener->registered_ && listener->type_ == EventListener::Type::Custom &&
                static_cast<EventListenerCustom*>(listener)->getEventName() == eventName) {
                matches.push_back(listener);
            }
        }
    }
    for (EventListener* listener : matches) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Works on a copy because removal changes the lists. Entries already marked as removed are
    // skipped by the check in removeEventListener.
    std::vector<EventListener*> all = listeners_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (EventListener* listener : all) {
        removeEventListener(listener);
    }
}

void EventDispatcher::mergePending() {
    // Entries removed while they were pending are moved over too. The compact() call that follows
    // drops and releases them, so the two calls must stay in this order.
    for (EventListener* listener : pending_) {
        listeners_.push_back(listener);
    }
    if (!pending_.empty()) {
        orderDirty_ = true;
    }
    pending_.clear();
}

void EventDispatcher::compact() {
    if (!needsCompact_) {
        return;
    }
    // The stable partition keeps the remaining listeners in their previous relative order.
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](const EventListener* l) { return l->registered_; });
    // The removed listeners are set aside and the lists and the flag put in order before anything
    // is released, since a release may run a destructor that calls back into the dispatcher.
    std::vector<EventListener*> gone(keep, listeners_.end());
    listeners_.erase(keep, listeners_.end());
    needsCompact_ = false;
    for (EventListener* listener : gone) {
        listener->release();
    }
}

// ---- order --------------------------------------------------------------------------------

const std::vector<EventListener*>& EventDispatcher::orderedListeners() {
    // The cached order holds until a listener is added or removed or the scene graph version
    // differs from the one at the last rebuild. The reference returned points to that cache, which
    // a nested dispatch may rebuild, so the dispatch methods copy it.
    if (orderDirty_ || orderedForGraph_ != Node::sceneGraphVersion()) {
        rebuildOrder();
    }
    return ordered_;
}

void EventDispatcher::rebuildOrder() {
    constexpr size_t kNotInScene = SIZE_MAX;
    // Seeded with each node that has listeners, marked as not in the scene. The tree walk then
    // overwrites the marks of the nodes it meets.
    std::unordered_map<const Node*, size_t> drawIndex;
    for (const auto& [node, count] : perNode_) {
        (void)count;
        drawIndex.emplace(node, kNotInScene);
    }
    // Uses the lookup that never creates an instance, since this may run while no Director exists.
    // All nodes then stay unplaced and sort by registration.
    Director* director = Director::getInstanceIfExists();
    // The tree walk is skipped when no listener is bound to a node.
    if (!drawIndex.empty() && director && director->getRunningScene()) {
        size_t next = 0;
        indexDrawOrder(director->getRunningScene(), drawIndex, next);
    }

    ordered_.clear();
    for (EventListener* listener : listeners_) {
        if (listener->registered_) {
            ordered_.push_back(listener);
        }
    }
    // Groups: negative fixed, scene graph (front-most first), then fixed >= 0.
    auto group = [](const EventListener* l) { return l->node_ ? 1 : (l->fixedPriority_ < 0 ? 0 : 2); };
    std::stable_sort(ordered_.begin(), ordered_.end(), [&](const EventListener* a, const EventListener* b) {
        // A fixed priority of -5 falls in group 0, a node's listener in group 1, and fixed
        // priorities 0 and 1 in group 2.
        int ga = group(a), gb = group(b);
        if (ga != gb) {
            return ga < gb;
        }
        if (ga == 1) {
            size_t ia = drawIndex[a->node_], ib = drawIndex[b->node_];
            if (ia != ib) {
                // Unplaced nodes (not in the running scene) go last.
                if (ia == kNotInScene || ib == kNotInScene) {
                    // The indices differ, so only one of the two can be unplaced. The result is
                    // true when that one is b, which puts a first.
                    return ib == kNotInScene;
                }
                // Descending draw index: of nodes with indices 5 and 9, the listener on 9 comes
                // first because it is drawn on top.
                return ia > ib;
            }
            return a->sequence_ < b->sequence_;
        }
        if (a->fixedPriority_ != b->fixedPriority_) {
            // Ascending within a fixed group, so -5 is called before -1.
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->sequence_ < b->sequence_;
    });
    orderedForGraph_ = Node::sceneGraphVersion();
    orderDirty_ = false;
}

// ---- dispatch -----------------------------------------------------------------------------

template <class F> bool EventDispatcher::callListener(EventListener* listener, Event& event, F&& call) {
    // Hold the listener and its node for the call: the handler may remove either.
    RefPtr<EventListener> keepListener(listener);
    RefPtr<Node> keepNode(listener->node_);
    event.setCurrentTarget(listener->node_);
    // An exception ends only this handler's call. It is logged, and the listeners after it still
    // get the event unless it was stopped.
    try {
        call();
    } catch (const std::exception& e) {
        ENGINE_LOG_ERROR("events", "a listener threw: %s", e.what());
    } catch (...) {
        ENGINE_LOG_ERROR("events", "a listener threw an unknown exception");
    }
    event.setCurrentTarget(nullptr);
    // False tells the calling loop that propagation was stopped.
    return !event.isStopped();
}

namespace {
// Restores the depth in its destructor, so it is correct on every way out of the block. The
// dispatch methods close that block before they test for depth 0; a nested dispatch goes from 1 to
// 2 and back to 1, and so leaves the merging to the outer one.
struct DispatchScope {
    int& depth;
    explicit DispatchScope(int& d) : depth(d) { ++depth; }
    ~DispatchScope() { --depth; }
};
} // namespace

// Offers each touch to the one-by-one listeners first, then sends the touches that none of them
// swallowed to the all-at-once listeners as a group. A began looks for listeners that claim the
// touch; later phases go only to those that did.
void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    if (touches.empty()) {
        return;
    }
    std::vector<EventListener*> order;
    { order = orderedListeners(); }
    {
        DispatchScope scope(dispatchDepth_);
        EventTouch event(code, touches);
        // If touches 3 and 4 begin together and a swallowing listener claims 3, only 4 ends up in
        // this list.
        std::vector<Touch*> unswallowed;
        for (Touch* touch : touches) {
            bool swallowed = false;
            for (EventListener* base : order) {
                if (base->type_ != EventListener::Type::TouchOneByOne || !base->isActive()) {
                    continue;
                }
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                bool goOn = true;
                if (code == EventTouch::EventCode::Began) {
                    // Without this handler the listener cannot claim the touch, and so it gets no
                    // later phase of it either.
                    if (!listener->onTouchBegan) {
                        continue;
                    }
                    bool claimed = false;
                    goOn = callListener(listener, event,
                                        [&] { claimed = listener->onTouchBegan(touch, &event); });
                    // A listener that removed itself inside onTouchBegan gets no claim, because
                    // removal has just cleared its claims and a new entry would outlast the
                    // registration.
                    if (claimed && listener->registered_) {
                        // The claim is stored by touch id, which is what the later phases are
                        // matched against.
                        listener->claimed_.push_back(touch->getID());
                        if (listener->swallow_) {
                            swallowed = true;
                            break;
                        }
                    }
                } else {
                    auto& claims = listener->claimed_;
                    auto it = std::find(claims.begin(), claims.end(), touch->getID());
                    if (it == claims.end()) {
                        continue;
                    }
                    const std::function<void(Touch*, Event*)>* handler = &listener->onTouchMoved;
                    if (code != EventTouch::EventCode::Moved) {
                        // An end or cancel closes the claim before the handler runs, as the
                        // handler may remove the listener and clear the list that the iterator
                        // points into.
                        claims.erase(it);
                        handler = code == EventTouch::EventCode::Ended ? &listener->onTouchEnded
                                                                       : &listener->onTouchCancelled;
                    }
                    if (*handler) {
                        goOn = callListener(listener, event, [&] { (*handler)(touch, &event); });
                    }
                    // A swallowing listener keeps its claimed touch to itself in every phase, even
                    // when it has no handler for this one.
                    if (listener->swallow_) {
                        swallowed = true;
                        break;
                    }
                }
                if (!goOn) {
                    break;
                }
            }
            if (!swallowed) {
                unswallowed.push_back(touch);
            }
        }

        if (!unswallowed.empty()) {
            EventTouch groupEvent(code, unswallowed);
            for (EventListener* base : order) {
                if (base->type_ != EventListener::Type::TouchAllAtOnce || !base->isActive()) {
                    continue;
                }
                auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
                // Stays a pointer to the listener's own std::function, which may be empty; that is
                // tested before the call.
                const std::function<void(const std::vector<Touch*>&, Event*)>* handler = nullptr;
                switch (code) {
                case EventTouch::EventCode::Began:
                    handler = &listener->onTouchesBegan;
                    break;
                case EventTouch::EventCode::Moved:
                    handler = &listener->onTouchesMoved;
                    break;
                case EventTouch::EventCode::Ended:
                    handler = &listener->onTouchesEnded;
                    break;
                case EventTouch::EventCode::Cancelled:
                    handler = &listener->onTouchesCancelled;
                    break;
                }
                if (*handler &&
                    !callListener(listener, groupEvent, [&] { (*handler)(unswallowed, &groupEvent); })) {
                    break;
                }
            }
        }
    }
    // Only the outermost dispatch tidies the lists, since an outer loop may still hold pointers to
    // listeners that were removed.
    if (dispatchDepth_ == 0) {
        mergePending();
        compact();
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    std::vector<EventListener*> order = orderedListeners();
    {
        DispatchScope scope(dispatchDepth_);
        EventKeyboard event(key, pressed);
        for (EventListener* base : order) {
            if (base->type_ != EventListener::Type::Keyboard || !base->isActive()) {
                continue;
            }
            auto* listener = static_cast<EventListenerKeyboard*>(base);
            // Bound by reference, so no handler is copied. An empty handler is passed over and the
            // next listener gets its turn.
            auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
            if (handler && !callListener(listener, event, [&] { handler(key, &event); })) {
                break;
            }
        }
    }
    if (dispatchDepth_ == 0) {
        mergePending();
        compact();
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* data) {
    // The order covers listeners of all types, so each dispatch filters by type and this one also
    // by event name.
    std::vector<EventListener*> order = orderedListeners();
    {
        DispatchScope scope(dispatchDepth_);
        // The dispatch is synchronous, so data has to stay valid only until this method returns.
        EventCustom event(eventName, data);
        for (EventListener* base : order) {
            if (base->type_ != EventListener::Type::Custom || !base->isActive()) {
                continue;
            }
            auto* listener = static_cast<EventListenerCustom*>(base);
            if (listener->getEventName() != eventName || !listener->onEvent) {
                continue;
            }
            if (!callListener(listener, event, [&] { listener->onEvent(&event); })) {
                break;
            }
        }
    }
    if (dispatchDepth_ == 0) {
        mergePending();
        compact();
    }
}

// Tells claimants and all-at-once listeners that the given touches are over. Unlike
// dispatchTouches it ignores swallowing and the result of callListener, so one listener cannot
// keep the cancel from the next.
void EventDispatcher::cancelAllTouches(const std::vector<Touch*>& liveTouches) {
    if (liveTouches.empty()) {
        return;
    }
    std::vector<EventListener*> order = orderedListeners();
    {
        DispatchScope scope(dispatchDepth_);
        EventTouch event(EventTouch::EventCode::Cancelled, liveTouches);
        for (Touch* touch : liveTouches) {
            for (EventListener* base : order) {
                // Tests registered_ and not isActive(), so a listener that is registered but
                // currently inactive still learns that its claimed touch is gone.
                if (base->type_ != EventListener::Type::TouchOneByOne || !base->registered_) {
                    continue;
                }
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                auto it = std::find(listener->claimed_.begin(), listener->claimed_.end(), touch->getID());
                if (it == listener->claimed_.end()) {
                    continue;
                }
                // Erased before the call for the same reason as in dispatchTouches: the handler
                // may change the claims.
                listener->claimed_.erase(it);
                if (listener->onTouchCancelled) {
                    callListener(listener, event, [&] { listener->onTouchCancelled(touch, &event); });
                }
            }
        }
        for (EventListener* base : order) {
            if (base->type_ != EventListener::Type::TouchAllAtOnce || !base->isActive()) {
                continue;
            }
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (listener->onTouchesCancelled) {
                callListener(listener, event, [&] { listener->onTouchesCancelled(liveTouches, &event); });
            }
        }
    }
    if (dispatchDepth_ == 0) {
        mergePending();
        compact();
    }
    // Claims of touches that were not live (stale ids) are forgotten too.
    for (EventListener* listener : listeners_) {
        if (listener->type_ == EventListener::Type::TouchOneByOne) {
            static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
        }
    }
}

// ---- queries ------------------------------------------------------------------------------

size_t EventDispatcher::listenerCount() const {
    size_t count = 0;
    for (auto* list : {&listeners_, &pending_}) {
        for (const EventListener* listener : *list) {
            // Removed listeners can remain in the lists until a dispatch ends, so the list sizes
            // alone would count too many.
            count += listener->registered_ ? 1 : 0;
        }
    }
    return count;
}

size_t EventDispatcher::listenerCountForTarget(const Node* node) const {
    // Reads the maintained count, which includes pending listeners. Fixed-priority listeners are
    // not in the map, so a null node gives 0.
    auto it = perNode_.find(node);
    return it == perNode_.end() ? 0 : static_cast<size_t>(it->second);
}

} // namespace engine
