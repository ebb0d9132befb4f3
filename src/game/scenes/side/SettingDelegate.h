#pragma once

/// Listener slot of the settings popup. It declares no call: no screen listens to the popup, and
/// the popup tells a set delegate nothing.
class SettingDelegate {
public:
    virtual ~SettingDelegate() = default;
};
