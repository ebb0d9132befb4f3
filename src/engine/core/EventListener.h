#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Node;

/// Base of every listener. The EventDispatcher retains a registered listener until it is removed
/// (explicitly, or with its node at cleanup). A scene-graph listener is active while its node is in
/// the running scene and not node-paused; a fixed-priority one while it is enabled.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The node for scene-graph priority, or null for fixed priority.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    /// True when the listener would receive an event now.
    bool isActive() const;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long sequence_ = 0;
};

} // namespace engine
