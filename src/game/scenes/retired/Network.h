#pragma once

namespace helper::network {

/// Calls the host activity's static method `name` with the signature "()Z". True only when the
/// method exists and answered true; a host without it answers false. Main thread only.
bool callStaticBoolMethod(const char* name);

} // namespace helper::network

/// Whether the device is online, as the host activity reports it. Main thread only.
class Network {
public:
    /// The host's "isNetworkConected"; false when the host lacks it (the desktop, unless the
    /// deployment's desktop.networkOnline is set).
    static bool isConected();
};
