#pragma once

#include "engine/core/Ref.h"
#include "game/stage/actors/SkillLoadType.h"
#include "game/stage/actors/SkillPosition.h"

#include <string>

/// The record of one timed skill that is running, counted in play frames by the HUD. Not a node.
/// Main thread only.
class SkillResultData : public engine::Ref {
public:
    /// An empty record: numbers 0, no icon, loaded from a file (autoreleased: the HUD keeps a handle).
    static SkillResultData* create();

    /// Counts one frame of the skill's run; true once it has run its full duration.
    bool isFinishProgress();
    /// Counts one frame of the margin; true once the margin has passed.
    bool isMarginProgress();

    virtual int getSkillId() const { return skillId; }
    virtual void setSkillId(int value) { skillId = value; }
    virtual std::string getSkillFileName() const { return skillFileName; }
    virtual void setSkillFileName(const std::string& value) { skillFileName = value; }
    virtual SkillPosition getSkillPos() const { return skillPos; }
    virtual void setSkillPos(SkillPosition value) { skillPos = value; }
    virtual int getMaxDurationFps() const { return maxDurationFps; }
    virtual void setMaxDurationFps(int value) { maxDurationFps = value; }
    virtual int getCurrentDurationFps() const { return currentDurationFps; }
    virtual void setCurrentDurationFps(int value) { currentDurationFps = value; }
    virtual int getMarginFps() const { return marginFps; }
    virtual void setMarginFps(int value) { marginFps = value; }
    virtual int getCurrentMarginFps() const { return currentMarginFps; }
    virtual void setCurrentMarginFps(int value) { currentMarginFps = value; }
    virtual SkillLoadType getLoadType() const { return loadType; }
    virtual void setLoadType(SkillLoadType value) { loadType = value; }
    /// True when the HUD's row must be redrawn.
    virtual bool getIsView() const { return isView; }
    virtual void setIsView(bool value) { isView = value; }

protected:
    SkillResultData() = default;

private:
    int skillId = 0;
    std::string skillFileName;
    SkillPosition skillPos = SkillPosition(0);
    int maxDurationFps = 0;
    int currentDurationFps = 0;
    int marginFps = 0;
    int currentMarginFps = 0;
    SkillLoadType loadType = SKILL_LOAD_TYPE_FILE;
    bool isView = false;
};
