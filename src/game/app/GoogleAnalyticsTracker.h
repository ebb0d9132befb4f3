#pragma once

/// The call layer of the analytics: screen and event reports to the host activity.
class GoogleAnalyticsTracker {
public:
    /// Nothing to set up on this side; the host activity owns the tracker.
    static void setup();
    static void sendScreen(const char* name);
    static void sendEvent(const char* category, const char* action, const char* label);
};
