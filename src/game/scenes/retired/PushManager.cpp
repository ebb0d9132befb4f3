#include "game/scenes/retired/PushManager.h"

PushManager* PushManager::getInstance() {
    static PushManager* instance = new PushManager(); // never destroyed, like the process's other services
    return instance;
}
