#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/flow/DungeonSelectMapDelegate.h"

namespace engine {
class Scene;
} // namespace engine
class DungeonSelectMapLayer;
class TZButton;

/// The dungeon selection screen: the map of one dungeon of the current world, arrows to page between
/// dungeons 1 to 6, the relic grid's bonus button and the way back to the title. The dungeon shown
/// last is kept in the store, so every way in comes back to it. Main thread only.
class DungeonSelectScene : public engine::LayerColor, public DungeonSelectMapDelegate {
public:
    /// Store keys: the dungeon shown last (1 to 6), and 1 while the selection music plays.
    static constexpr const char* kDungeonIndexKey = "USER_DEFAULT_DUNGEON_INDEX";
    static constexpr const char* kSelectMusicKey = "USER_DEFAULT_DUNGEONSELECT_BGM";
    static constexpr const char* kSelectMusic = "selected.mp3";
    static constexpr int kFirstDungeon = 1;
    static constexpr int kLastDungeon = 6;

    /// A new scene holding a new selection screen (an empty scene, logged, when it cannot be built).
    static engine::Scene* createScene();
    /// Null when the colour layer cannot be set up.
    static DungeonSelectScene* create();
    bool init() override;

    /// Shows the map of `dungeon` and sets the arrows; stores the number when `save`.
    void changeDungeon(int dungeon, bool save);
    /// The map has stored the stage: the preparation screen opens.
    void nextScene() override;

    int getDungeonIndex() const { return dungeonIndex; }
    DungeonSelectMapLayer* getMapLayer() const { return mapLayer; }
    TZButton* getLeftArrowButton() const { return leftArrowButton; }
    TZButton* getRightArrowButton() const { return rightArrowButton; }

    /// A stored index read back into 1 to 6 (logged when it was outside).
    static int clampDungeonIndex(int stored);

protected:
    DungeonSelectScene() = default;

private:
    void addButtons();
    void onDungeonBackTouched();
    void onBonusTouched();
    void onArrowTouched(int step);

    TZButton* leftArrowButton = nullptr;
    TZButton* rightArrowButton = nullptr;
    int dungeonIndex = 0;
    DungeonSelectMapLayer* mapLayer = nullptr;
};
