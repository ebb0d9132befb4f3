/*
 * Builds an off-screen SDL renderer, either OpenGL on a hidden window or software on a memory
 * surface, and presents it as a platform without input. Creation works on local objects and moves
 * them into the platform only once a backend is complete, so a failed attempt cleans up after
 * itself. The renderer must go before the window or surface under it, both in the destructor and
 * when an attempt is abandoned.
 */
#include "engine/render/HeadlessPlatform.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlVideoLifetime.h"

#include <SDL.h>

namespace engine {

namespace {
constexpr const char* kTag = "headless";
}

/// The SDL pieces a backend keeps alive besides the renderer (window or surface).
struct HeadlessPlatform::SdlObjects {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    bool videoInitialised = false;

    ~SdlObjects() {
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        // SDL counts subsystem starts, so this gives back only the start made by this object and
        // leaves other users of video running.
        if (videoInitialised) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::create(int width, int height, Backend backend) {
    if (width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR(kTag, "frame size %dx%d refused", width, height);
        return nullptr;
    }
    std::unique_ptr<HeadlessPlatform> platform(new HeadlessPlatform());
    if (backend != Backend::Software) {
        auto objects = std::make_unique<SdlObjects>();
        // The offscreen driver whatever the environment names (tests run with SDL_VIDEODRIVER=dummy).
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Both driver hints must be in place before the calls that read them: SDL_InitSubSystem
        // picks the video driver and SDL_CreateRenderer the render driver. Override priority also
        // beats environment variables.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengl", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        // Naming the render driver turns SDL's command batching off unless asked for; we make no
        // GL calls of our own, so batching is safe and saves a driver round trip per draw.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            objects->videoInitialised = true;
            const std::string title = AppIdentity::current().executableName + "-headless";
            objects->window =
                SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            SDL_Renderer* sdlRenderer =
                objects->window ? SDL_CreateRenderer(objects->window, -1,
                                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                                : nullptr;
            auto renderer = SdlRenderer::create(sdlRenderer, width, height);
            // The hint is only a preference: SDL may hand back another render driver when OpenGL
            // does not work, so the name is checked before the backend is reported as OpenGL.
            if (renderer && renderer->driverName() == "opengl") {
                keepVideoLoadedUntilExit();
                platform->sdl_ = std::move(objects);
                platform->renderer_ = std::move(renderer);
                platform->backend_ = Backend::OpenGL;
                return platform;
            }
        }
        static bool logged = false;
        if (!logged) {
            logged = true;
            ENGINE_LOG_WARN(kTag, "no OpenGL context (%s); drawing with the software renderer",
                            SDL_GetError());
        }
        // Drops the forced drivers so that later SDL use in this process follows the environment
        // or the defaults again.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        // A caller that asked for OpenGL by name gets null; only Auto goes on to software.
        if (backend == Backend::OpenGL) {
            return nullptr;
        }
    }
    // Drawing into a surface needs no video subsystem, so videoInitialised stays false, and both
    // the cleanup and pollEvents skip their video calls.
    auto objects = std::make_unique<SdlObjects>();
    objects->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdlRenderer = objects->surface ? SDL_CreateSoftwareRenderer(objects->surface) : nullptr;
    auto renderer = SdlRenderer::create(sdlRenderer, width, height);
    if (!renderer) {
        ENGINE_LOG_ERROR(kTag, "cannot make the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    platform->sdl_ = std::move(objects);
    platform->renderer_ = std::move(renderer);
    platform->backend_ = Backend::Software;
    return platform;
}

HeadlessPlatform::~HeadlessPlatform() {
    renderer_.reset(); // before the window or surface it draws into
    sdl_.reset();
}

Size HeadlessPlatform::frameSize() const {
    // No null check is needed, because create() hands out a platform only after its renderer is
    // set.
    return renderer_->frameSize();
}

Renderer* HeadlessPlatform::renderer() {
    return renderer_.get();
}

bool HeadlessPlatform::pollEvents(InputSink&) {
    // Events are pumped and thrown away, so the queue cannot fill up and the sink receives
    // nothing.
    if (sdl_ && sdl_->videoInitialised) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    return true;
}

double HeadlessPlatform::wallSeconds() const {
    // Converting to double before dividing keeps the fraction: 1500 ticks at 1000 per second give
    // 1.5. The counter's start is arbitrary, so only differences between two readings mean
    // anything.
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

} // namespace engine
