#pragma once

class ComPopupLayer;

/// The store's check before it talks to the network. Main thread only.
class NetworkManager {
public:
    /// Null while the device is online. Offline: a new error dialog saying the store cannot be
    /// reached, not attached to anything (the caller adds it to its layer).
    static ComPopupLayer* isConected();
};
