#pragma once

/// What the rare-stage offer tells its owner.
class RareStageDelegate {
public:
    virtual ~RareStageDelegate() = default;
    /// The offer is being destroyed.
    virtual void callbackRareStageLayer() {}
};
