#pragma once

#include "engine/core/EventListener.h"
#include "engine/core/Platform.h"

#include <functional>

namespace engine {

class Event;

/// Key presses and releases; every active keyboard listener gets each key, in scene-graph order.
/// KeyCode::Back is the device back key.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace engine
