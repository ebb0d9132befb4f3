#pragma once

/// Told by the stage jump confirmation after it has changed the save.
class StageUnlockPopupDelegate {
public:
    virtual ~StageUnlockPopupDelegate() = default;
    virtual void stageUnlockFeedback() {}
};
