#pragma once

#include "game/scenes/side/EventCheckDelegate.h"

#include <vector>

/// Every report a web checker made to it, in order.
class RecordingEventListener : public EventCheckDelegate {
public:
    void callbackEventCheck(int eventId) override { events.push_back(eventId); }
    void callbackHotenCheck(int amount) override { amounts.push_back(amount); }
    std::vector<int> events;
    std::vector<int> amounts;
};
