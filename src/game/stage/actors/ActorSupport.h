#pragma once

#include "game/app/GameApplication.h"

/// Helpers every stage actor shares.
namespace actor_support {

/// The font of every text on a stage.
inline constexpr const char* kFontFile = "PixelMplus12-Bold.ttf";

/// The layout factor design sizes are multiplied by (1 before the application exists, as in tools).
inline float posAdjust() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getPosAdjust() : 1.0f;
}

} // namespace actor_support
