#pragma once

/// Hears the answers of an EventCheckManager. Both calls do nothing unless overridden.
class EventCheckDelegate {
public:
    virtual ~EventCheckDelegate() = default;
    /// The running event's id arrived (main thread).
    virtual void callbackEventCheck(int eventId) { (void)eventId; }
    /// The gold a compensation code is worth arrived (main thread).
    virtual void callbackHotenCheck(int amount) { (void)amount; }
};
