#pragma once

#include "engine/core/LayerColor.h"

#include <string>

namespace engine {
class FiniteTimeAction;
} // namespace engine

/// The black title card over a stage while it is built, then the countdown before play. This form
/// shows the three title lines and runs the start call-back 1.5 s after the countdown starts.
class StageTitleLayer : public engine::LayerColor {
public:
    /// Tag of the "Now Loading" line, removed once the stage is built.
    static constexpr int kLoadingTag = 101;
    /// Seconds from startStageProgress to its call-back.
    static constexpr float kCountdownSeconds = 1.5f;

    static StageTitleLayer* create();

    /// Adds the world name, the dungeon name, the stage title and the loading line.
    void showStageTitle(const std::string& worldName, const std::string& dungeonName,
                        const std::string& stageTitle);
    /// The stage is built: the card turns into a light veil and the loading line goes.
    void hiddenStageTitleBackground();
    /// Starts the countdown; `callback` (a one-shot action, retained here) runs at its end.
    void startStageProgress(engine::FiniteTimeAction* callback);

    const std::string& getWorldName() const { return worldName_; }
    const std::string& getDungeonName() const { return dungeonName_; }
    const std::string& getStageTitle() const { return stageTitle_; }

protected:
    StageTitleLayer() = default;

private:
    std::string worldName_;
    std::string dungeonName_;
    std::string stageTitle_;
};
