#pragma once

/// What the stage HUD asks of the stage that owns it.
class SystemLayerDelegate {
public:
    virtual ~SystemLayerDelegate() = default;
    /// A timed skill row of `skillId` ran out: undo what that skill turned on.
    virtual void removeSkillInvoke(int skillId) = 0;
    /// The stage will be played again: keep its sheets loaded.
    virtual void preRetry() = 0;
    /// The stage is left from the pause menu: save what the heroine keeps.
    virtual void retire() = 0;
};
