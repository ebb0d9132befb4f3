#include "game/app/GameApplication.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

GameApplication* GameApplication::getInstance() {
    return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

// Placeholder until the launch routine exists: one empty scene through the Director.
bool GameApplication::launch() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) {
        return false;
    }
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

void GameApplication::enterBackground() {}

void GameApplication::enterForeground() {}
