#pragma once

class ComPopupLayer;

/// The network check the store paths make before they reach the store.
class NetworkManager {
public:
    /// Null when the device is online; otherwise a new error dialog saying the store cannot be
    /// reached, autoreleased and not attached: the caller adds it to its screen (or drops it).
    /// Main thread only.
    static ComPopupLayer* isConected();
};
