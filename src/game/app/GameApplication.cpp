#include "game/app/GameApplication.h"

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

GameApplication* GameApplication::getInstance() {
    return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

bool GameApplication::launch() { return true; }

void GameApplication::enterBackground() {}

void GameApplication::enterForeground() {}
