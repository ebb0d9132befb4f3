#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Platform.h"

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

/// Something dispatched to listeners. While a listener runs, getCurrentTarget() names that
/// listener's node (null for fixed-priority listeners). stopPropagation() keeps the event from the
/// listeners after the current one.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

/// A touch phase for one or more touches.
class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

/// A key press or release.
class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

/// A named event with an optional payload the sender owns for the duration of the dispatch.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* data = nullptr)
        : Event(Type::Custom), name_(std::move(name)), data_(data) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return data_; }
    void setUserData(void* data) { data_ = data; }

private:
    std::string name_;
    void* data_;
};

/// Payload of the Director's scroll event (mouse wheel, trackpad): dy > 0 scrolls up.
struct ScrollData {
    Vec2 location;
    float dy = 0.0f;
};

} // namespace engine
