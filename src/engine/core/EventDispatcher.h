#pragma once

#include "engine/core/Event.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

/// Delivers touches, keys and custom events to listeners.
///
/// Order: fixed-priority listeners with a negative priority first (lowest first), then scene-graph
/// listeners from the front-most node in draw order to the back-most, then fixed priorities >= 0.
/// The scene-graph order is recomputed only when the tree's order changed (Node::sceneGraphVersion)
/// or listeners were added or removed. Listeners of the same node keep their adding order.
///
/// Adding a listener during a dispatch takes effect from the next event; removing takes effect at
/// once (a removed listener is never called again). Each call into a listener holds a reference on
/// the listener and its node, so a handler may remove its own node. A handler that throws is caught
/// and logged. Main thread only.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Retains the listener; it follows `node`'s draw order and lives until removed or the node is
    /// cleaned up. Refused (logged) for null arguments or a listener already registered.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Negative priorities run before every scene-graph listener, zero and positive after.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    /// A fixed-priority custom listener; returns it (retained by the dispatcher).
    EventListener* addCustomEventListener(const std::string& eventName,
                                          std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    /// Removes the listeners bound to `node` (and to its descendants when `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    /// Synchronous; `data` is the sender's and only valid during the call.
    void dispatchCustomEvent(const std::string& eventName, void* data = nullptr);

    // ---- the Director's input phase --------------------------------------------------------
    void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    void dispatchKey(KeyCode key, bool pressed);
    /// Sends cancelled to every claimer of a live touch and to the all-at-once listeners, then
    /// forgets every claim (scene replacement, going to the background).
    void cancelAllTouches(const std::vector<Touch*>& liveTouches);

    // ---- queries ---------------------------------------------------------------------------
    /// Registered listeners (active or not).
    size_t listenerCount() const;
    size_t listenerCountForTarget(const Node* node) const;
    bool isDispatching() const { return dispatchDepth_ > 0; }

private:
    void addListener(EventListener* listener);
    const std::vector<EventListener*>& orderedListeners();
    void rebuildOrder();
    void mergePending();
    void compact();
    template <class F> bool callListener(EventListener* listener, Event& event, F&& call);

    std::vector<EventListener*> listeners_;        // retained, registration order
    std::vector<EventListener*> pending_;          // added during a dispatch, retained
    std::vector<EventListener*> ordered_;          // dispatch order cache
    std::unordered_map<const Node*, int> perNode_; // registered listeners per node
    uint64_t orderedForGraph_ = UINT64_MAX;
    bool orderDirty_ = true;
    bool needsCompact_ = false;
    int dispatchDepth_ = 0;
    unsigned long long nextSequence_ = 0;
};

} // namespace engine
