/*
 * Swaps the running scene for the given one, or for the dungeon selection on null; if both are
 * null, no swap is made.
 */
#include "game/stage/StageLeave.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "game/scenes/flow/DungeonSelectScene.h"

void StageLeave::replaceScene(engine::Scene* scene, const char* what) {
    if (!scene) {
        ENGINE_LOG_ERROR("stage", "%s could not be made; the dungeon selection instead", what);
        scene = DungeonSelectScene::createScene();
    }
    if (scene) {
        engine::Director::getInstance()->replaceScene(scene);
    }
}
