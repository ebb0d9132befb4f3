#pragma once

// What the screen benchmarks share: a launched game on a scratch save with a headless renderer,
// figures of repeated runs (first, median, worst) in milliseconds, and their report lines.

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameApplication.h"
#include "game/host/HostServices.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace screenbench {

struct Figures {
    double first = 0.0;
    double median = 0.0;
    double worst = 0.0;
};

inline double millisecondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The first run alone, then the median and the worst of `runs` more.
inline Figures measure(int runs, const std::function<void()>& work) {
    Figures figures;
    figures.first = millisecondsOf(work);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(millisecondsOf(work));
    }
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    figures.worst = times.back();
    return figures;
}

inline void report(const char* what, double value, double target) {
    std::printf("  %-58s %7.2f ms (target %4.0f ms: %s)\n", what, value, target,
                value <= target ? "met" : "MISSED");
}

/// A figure printed for information, with no target of its own.
inline void note(const char* what, double value) {
    std::printf("  %-58s %7.2f ms\n", what, value);
}

/// The game launched in Japanese on a save in a scratch folder, drawn by a headless renderer of
/// 640 × 1136 that draws only when a figure asks. Lives for the whole program; main thread only.
class Bench {
public:
    /// `software` picks SDL's software rasteriser. False (printed) when something could not start.
    bool start(bool software) {
        folder_ = (std::filesystem::temp_directory_path() / "fennaru-bench-XXXXXX").string();
        if (!::mkdtemp(folder_.data())) {
            std::fprintf(stderr, "cannot make a scratch folder\n");
            return false;
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
        files->setWritablePath(folder_ + "/");
        HostServices::setInstance(std::make_unique<HostServices>(DeploymentSettings(), nullptr));
        engine::Clock::getInstance()->setStartUnixSeconds(1800000000);
        platform_ = engine::HeadlessPlatform::create(640, 1136,
                                                     software ? engine::HeadlessPlatform::Backend::Software
                                                              : engine::HeadlessPlatform::Backend::Auto);
        if (!platform_) {
            std::fprintf(stderr, "no headless renderer\n");
            return false;
        }
        director_ = engine::Director::createInstance(*platform_);
        director_->setDrawEachPass(false); // each figure draws its frame itself, once
        app_.setLanguageCode("ja");
        app_.launch();
        return true;
    }

    ~Bench() {
        if (director_) {
            engine::Director::destroyInstance();
        }
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    static bool softwareAsked(int argc, char** argv) {
        return argc > 1 && std::strcmp(argv[1], "--software") == 0;
    }

    engine::Director& director() { return *director_; }
    GameApplication& app() { return app_; }
    engine::SdlRenderer& renderer() { return platform_->sdlRenderer(); }
    /// The running scene's first layer.
    engine::Node* screen() { return director_->getRunningScene()->getChildren().front(); }

    /// Waits until the frame's pixels exist, so the draw is inside the figure.
    void finishFrame() {
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_SetRenderTarget(renderer().sdlRenderer(), renderer().frameTexture());
        SDL_RenderReadPixels(renderer().sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    /// One pass of 1/60 s and its drawn frame.
    void passAndDraw() {
        director_->mainLoopPass(engine::Director::kFrameSeconds);
        director_->drawScene();
        finishFrame();
    }
    /// `scene` running and its first frame drawn.
    void showAndDraw(engine::Scene* scene) {
        director_->replaceScene(scene);
        passAndDraw();
    }

private:
    std::string folder_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    engine::Director* director_ = nullptr;
    GameApplication app_;
};

} // namespace screenbench
