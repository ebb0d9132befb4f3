#pragma once

#include "engine/core/LayerColor.h"

#include <string>

namespace engine {
class FiniteTimeAction;
class Sprite;
} // namespace engine

/// The black title card over a stage while it is built, then the ready-go countdown before play:
/// a timer disc runs down over 1.5 s while "ready" drops in and "go" follows at 1.25 s. Everything
/// runs on actions, so the engine's pause holds the countdown. Main thread only.
class StageTitleLayer : public engine::LayerColor {
public:
    /// Tags of the timer disc and of the "Now Loading" line (removed once the stage is built).
    static constexpr int kTimerTag = 100;
    static constexpr int kLoadingTag = 101;
    /// Seconds from startStageProgress to its call-back, and to the "go" picture.
    static constexpr float kCountdownSeconds = 1.5f;
    static constexpr float kGoSeconds = 1.25f;
    static constexpr float kReadyDropSeconds = 0.25f;
    static constexpr uint8_t kVeilOpacity = 64;

    static StageTitleLayer* create();

    /// Adds the timer disc, the dungeon name, the stage title, the world name, "Now Loading" and the
    /// hidden ready picture.
    void showStageTitle(const std::string& worldName, const std::string& dungeonName,
                        const std::string& stageTitle);
    /// The stage is built: the card turns into a light veil and the loading line goes.
    void hiddenStageTitleBackground();
    /// Starts the countdown; `callback` (a one-shot action, retained here) runs at its end.
    void startStageProgress(engine::FiniteTimeAction* callback);
    /// The "go" picture takes the ready picture's place.
    void showGoSprite();

    const std::string& getWorldName() const { return worldName_; }
    const std::string& getDungeonName() const { return dungeonName_; }
    const std::string& getStageTitle() const { return stageTitle_; }
    engine::Sprite* getReadySprite() const { return ready_; }
    engine::Sprite* getGoSprite() const { return go_; }

protected:
    StageTitleLayer() = default;

private:
    std::string worldName_;
    std::string dungeonName_;
    std::string stageTitle_;
    engine::Sprite* ready_ = nullptr;
    engine::Sprite* go_ = nullptr;
    float readyDrop_ = 0;
};
