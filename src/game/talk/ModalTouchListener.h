#pragma once

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Node;
}

/// The touch guard of an overlay: one one-by-one listener that claims and swallows every touch,
/// registered with the owner's scene-graph priority, switched on and off as the overlay needs.
///
/// The owner node keeps this as a member; the listener is unregistered when switched off and when
/// this is destroyed. Main thread only.
class ModalTouchListener {
public:
    using BeganHandler = std::function<void()>;

    explicit ModalTouchListener(engine::Node* owner) : owner_(owner) {}
    ~ModalTouchListener() { disable(); }
    ModalTouchListener(const ModalTouchListener&) = delete;
    ModalTouchListener& operator=(const ModalTouchListener&) = delete;

    /// Registers the listener unless it is present; `onBegan` runs on every touch it claims.
    void enable(BeganHandler onBegan = nullptr);
    /// Unregisters and drops the listener, if present.
    void disable();
    bool isEnabled() const { return listener_.get() != nullptr; }

private:
    engine::Node* owner_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
