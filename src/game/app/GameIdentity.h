#pragma once

#include "engine/core/AppIdentity.h"

/// The names and defaults the engine takes from the game: the window title, the executable and
/// data-folder names, the FENNARU_ environment variables, the portrait design frame and the header
/// of the settings file (kept as it always was, so a player's settings keep loading).
class GameIdentity {
public:
    static engine::AppIdentity identity();
};
