#pragma once

/// The push-notification manager: nothing to set up on this side. Lives for the whole process.
/// Main thread only.
class PushManager {
public:
    static PushManager* getInstance();
    void setup() {}

private:
    PushManager() = default;
};
