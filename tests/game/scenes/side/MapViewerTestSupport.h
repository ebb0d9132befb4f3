#pragma once

#include "engine/render/Label.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/scenes/side/MapViewerScreen.h"
#include "game/stage/StageTestSupport.h"
#include "game/stage/actors/CompleteBox.h"

#include <string>
#include <vector>

/// The stage fixture with the map viewers' own steps: a current stage without opening the stage,
/// the map screen opened and built, and the actors of one class on a map.
class MapViewerTest : public StageTest {
protected:
    /// Frames that cover the screen's 0.1 s delay.
    static constexpr int kBuildFrames = 8;

    void makeCurrent(int world, int dungeon, int stage) {
        ChallengeStageInfo info;
        info.worldId = world;
        info.dungeonId = dungeon;
        info.dungeonName = "dungeon";
        info.stageId = stage;
        info.stageName = "stage";
        app.setCurrentChallengeStageInfo(info);
    }

    /// The map screen of (world, dungeon, stage), run and stepped past its build.
    MapViewerScreen* openScreen(int world, int dungeon, int stage) {
        makeCurrent(world, dungeon, stage);
        driver.runScene(MapViewerScreen::createScene());
        driver.step(kBuildFrames);
        return driver.findByType<MapViewerScreen>();
    }

    /// Every child of `map` of class T, in the map's child order.
    template <class T> static std::vector<T*> actors(engine::Node* map) {
        std::vector<T*> found;
        if (!map) {
            return found;
        }
        for (engine::Node* child : map->getChildren()) {
            if (T* actor = dynamic_cast<T*>(child)) {
                found.push_back(actor);
            }
        }
        return found;
    }

    std::string badgeText(engine::Node* root) const {
        CompleteBox* badge = driver.findByType<CompleteBox>(root);
        return badge && badge->getRateLabel() ? badge->getRateLabel()->getString() : "(no badge)";
    }
};
