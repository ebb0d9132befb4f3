#pragma once

#include "engine/core/Application.h"
#include "game/app/ChallengeStageInfo.h"

/// The game's one application object: the shared state every screen reads through its accessors.
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    /// The current application as a GameApplication (null before one exists).
    static GameApplication* getInstance();

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

    virtual float getPosAdjust() const { return posAdjust; }
    virtual void setPosAdjust(float value) { posAdjust = value; }
    virtual float getIsMusic() const { return isMusic; }
    virtual void setIsMusic(float value) { isMusic = value; }
    virtual bool getIsJapanese() const { return isJapanese; }
    virtual void setIsJapanese(bool value) { isJapanese = value; }
    virtual ChallengeStageInfo getCurrentChallengeStageInfo() const { return currentChallengeStageInfo; }
    virtual void setCurrentChallengeStageInfo(ChallengeStageInfo info) { currentChallengeStageInfo = info; }

protected:
    float posAdjust = 1.0f;
    float isMusic = 1.0f;
    bool isJapanese = true;
    ChallengeStageInfo currentChallengeStageInfo;
};
