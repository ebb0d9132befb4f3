#pragma once

/// What the manual popup tells its owner.
class ManualLayerDelegate {
public:
    virtual ~ManualLayerDelegate() = default;
    /// The manual was closed and is being destroyed.
    virtual void callbackManualLayer() {}
};
