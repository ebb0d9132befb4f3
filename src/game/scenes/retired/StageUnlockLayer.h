#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/retired/StageUnlockPopupDelegate.h"
#include "game/talk/ModalTouchListener.h"

namespace engine {
class Button;
} // namespace engine

/// The debug chooser of a stage jump target: the six dungeons of the player's world as rows of five
/// stage buttons (those after the next stage to play tinted, and still working), a game-clear target,
/// a world change and a back button. A target opens the stage jump confirmation, whose report
/// redraws the grid from the changed save. It takes every touch while open. Main thread only.
class StageUnlockLayer : public engine::LayerColor, public StageUnlockPopupDelegate {
public:
    static constexpr int kGridTag = 10;

    static StageUnlockLayer* create();
    bool init() override;
    /// Builds the dungeon labels and the tagged stage and game-clear buttons from the save.
    void setup();
    /// The confirmation changed the save: the tagged buttons are built again.
    void stageUnlockFeedback() override;

    int getChosenDungeon() const { return chosenDungeon; }
    int getChosenStage() const { return chosenStage; }
    int getWorld() const { return world; }
    /// The stage button of (dungeon, stage), 1-based; null outside the grid.
    engine::Button* getStageButton(int dungeon, int stage) const;

protected:
    StageUnlockLayer() : touchListener(this) {}

private:
    void addBackButton();
    void addWorldButton(float titleY, float titleHeight);
    void choose(int dungeon, int stage, int currentDungeon, int currentStage);

    ModalTouchListener touchListener;
    int chosenDungeon = 0;
    int chosenStage = 0;
    int world = 0;
};
