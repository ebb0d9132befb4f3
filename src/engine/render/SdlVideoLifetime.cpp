#include "engine/render/SdlVideoLifetime.h"

#include <SDL.h>

namespace engine {

void keepVideoLoadedUntilExit() {
    static bool kept = false;
    if (kept) {
        return;
    }
    kept = true;
    // One more reference each, never given back: the last window no longer unloads them.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_GL_LoadLibrary(nullptr); // a failure only means there is no GL library to keep
    }
}

} // namespace engine
