#include "engine/core/Log.h"
#include "game/app/GameApplication.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    ENGINE_LOG_DEBUG("main", "starting");
    // The application lives as long as the process; it is never deleted.
    auto* app = new GameApplication();
    return app->launch() ? 0 : 1;
}
