#pragma once

namespace helper::network {

/// Calls the host activity's static method `name` of signature "()Z"; true only when the method
/// exists and answers true. Main thread only.
bool callStaticBoolMethod(const char* name);

} // namespace helper::network

/// Whether the device is online, as the host activity says.
class Network {
public:
    /// True only when the host activity answers that the device is connected; false when it says
    /// not or lacks the check. Main thread only.
    static bool isConected();
};
