#pragma once

#include "engine/core/Node.h"

#include <string>

namespace engine {
class Ref;
class Sprite;
} // namespace engine

class TZButton;

/// One skill button of the stage HUD: the button with the skill's icon, greyed while it cannot be
/// used, locked under an overlay while a non-stacking skill runs, and a flag raised by a tap that the
/// stage reads once per play frame. Main thread only.
class SkillObject : public engine::Node {
public:
    /// An empty button node (autoreleased: the HUD keeps a handle).
    static SkillObject* create();

    /// Builds the button of `skillId` (-1 leaves the node empty); `three` when the HUD shows three
    /// buttons. A repeated setup replaces the earlier button, icon and overlay.
    void setup(bool three, int skillId);
    /// The usable look when both are true, the disabled look otherwise; ignored while locked or empty.
    void updateButton(bool ready, bool rested);
    bool getIsLock() const { return isLock; }
    /// A tap on the locked button of a non-stacking skill cancels or toggles it.
    bool getIsCancel() const { return !isStack; }
    /// Locks a non-stacking skill's button under the overlay; nothing for a stacking skill.
    void lockButton();
    /// Unlocks the button and gives it the usable look.
    void unlockButton();
    /// Whether the button was tapped since the last call (the flag is cleared).
    bool isUseSkill();

    virtual int getSkillId() const { return skillId; }
    virtual void setSkillId(int value) { skillId = value; }
    virtual int getCostGauge() const { return costGauge; }
    virtual void setCostGauge(int value) { costGauge = value; }
    /// Frames the skill runs, and frames before its button may be used again.
    virtual int getMaxDurationFps() const { return maxDurationFps; }
    virtual int getMarginFps() const { return marginFps; }
    /// The skill's icon picture file.
    virtual std::string getFileName() const { return fileName; }

    /// The button, its icon and the lock overlay; null while absent.
    TZButton* getButton() const { return button; }
    engine::Sprite* getIcon() const { return icon; }
    engine::Sprite* getUseMark() const { return useMark; }

protected:
    SkillObject() = default;

private:
    void clearButton();
    void onSkillButtonTouched(engine::Ref* sender);

    int skillId = 0;
    int costGauge = 0;
    int maxDurationFps = 0;
    int marginFps = 0;
    std::string fileName;
    TZButton* button = nullptr;        ///< a child; the tree owns it
    engine::Sprite* icon = nullptr;    ///< a child; the tree owns it
    engine::Sprite* useMark = nullptr; ///< a child once made; the tree owns it
    bool isUsed = false;
    bool isLock = false;
    bool isStack = false;
};
