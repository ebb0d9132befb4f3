#pragma once

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameApplication.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace gamebench {

/// Waits until the frame's pixels exist, so that the draw falls inside the figure around it.
inline void finishFrame(engine::SdlRenderer& renderer) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_SetRenderTarget(renderer.sdlRenderer(), renderer.frameTexture());
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

/// Launches `app` in Japanese; false (printed) when it did not launch.
inline bool launchInJapanese(GameApplication& app) {
    app.setLanguageCode("ja");
    if (!app.launch()) {
        std::fprintf(stderr, "the game did not launch\n");
        return false;
    }
    return true;
}

/// One pass of 1/60 s and its frame drawn, its pixels waited for.
inline void passAndDraw(engine::Director& director, engine::SdlRenderer& renderer) {
    director.mainLoopPass(engine::Director::kFrameSeconds);
    director.drawScene();
    finishFrame(renderer);
}

/// The game launched in Japanese over a headless renderer of 640 x 1136 pixels, with a Director
/// that draws only when a figure asks. The files and the host are the caller's (a ScratchSave).
/// The Director and the game go with the object; main thread only.
class HeadlessGame {
public:
    /// `software` picks SDL's software rasteriser. False when there is no headless renderer or the
    /// game did not launch.
    bool start(bool software) {
        platform_ = engine::HeadlessPlatform::create(640, 1136,
                                                     software ? engine::HeadlessPlatform::Backend::Software
                                                              : engine::HeadlessPlatform::Backend::Auto);
        if (!platform_) {
            std::fprintf(stderr, "no headless renderer\n");
            return false;
        }
        director_ = engine::Director::createInstance(*platform_);
        director_->setDrawEachPass(false); // each figure draws its frame itself, once
        app_.emplace();
        return launchInJapanese(*app_);
    }

    ~HeadlessGame() {
        app_.reset();
        if (director_) {
            engine::Director::destroyInstance();
        }
    }

    /// True when the program's first argument is "--software".
    static bool softwareAsked(int argc, char** argv) {
        return argc > 1 && std::strcmp(argv[1], "--software") == 0;
    }

    engine::Director& director() { return *director_; }
    GameApplication& app() { return *app_; }
    engine::SdlRenderer& renderer() { return platform_->sdlRenderer(); }
    /// The running scene's first layer.
    engine::Node* screen() { return director_->getRunningScene()->getChildren().front(); }

    void finishFrame() { gamebench::finishFrame(renderer()); }
    void passAndDraw() { gamebench::passAndDraw(*director_, renderer()); }
    /// `scene` running and its first frame drawn.
    void showAndDraw(engine::Scene* scene) {
        director_->replaceScene(scene);
        passAndDraw();
    }

private:
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    engine::Director* director_ = nullptr;
    std::optional<GameApplication> app_;
};

/// Runs `measure` on a HeadlessGame made for it and gone after, with the renderer's name printed.
/// Without a headless renderer it prints that `what` is not measured.
inline void onHeadlessGame(const char* what, const std::function<void(HeadlessGame&)>& measure) {
    HeadlessGame game;
    if (!game.start(false)) {
        std::printf("no headless game: %s not measured\n", what);
        return;
    }
    std::printf("headless renderer: %s\n", game.renderer().driverName().c_str());
    measure(game);
}

} // namespace gamebench
